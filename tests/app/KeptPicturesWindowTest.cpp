// A score window keeps the rows of the score it has drawn twice and shows
// them again when a page or line-end key comes back to them: what it shows after
// every such key must be what the view draws afresh, the kept rows must
// really be shown, and a change made while they are kept must show at once
// when the place comes back. A page key that moves the window by less than
// its height repaints only the rows it brings into view, the rest moved with
// the score; what was drawn over the rows left in place (the caret's ledger
// lines) must not stay behind. The fresh picture is the view rendered into a
// picture of its own (a grab), which never goes through the kept rows.

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "ShellTestSupport.h"
#include "ViewOnScreen.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "support/CaseName.h"
#include "view/CStavlinView.h"

namespace {
namespace kept_pictures_window_test {

namespace {

constexpr int kStaves = 30;
constexpr int kNotes = 100;  // a bar after every fourth
constexpr int kQuarter = 8;
constexpr int kBarCode = 21;

// A new score's title and staves of notes, taller and wider than the window.
bool WriteLongScore(const std::string& path) {
  CStavlinDoc doc;
  if (!doc.OnNewDocument()) return false;
  for (int s = 0; s < kStaves; ++s) {
    auto* staff = new KStaffLine(0, 0, 0);
    CObList* objects = staff->GetObjList();
    int pos = 0;
    for (int n = 0; n < kNotes; ++n) {
      objects->AddTail(new KChord(pos++, 12 + (n * 5 + s) % 14, kQuarter, 0));
      if (n % 4 == 3) objects->AddTail(new KChord(pos++, 1, kBarCode, 0));
    }
    staff->UpdateTimeSigCache();
    doc.AddTailLine(staff);
  }
  return doc.OnSaveDocument(path.c_str());
}

struct Step {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers held;
};

class KeptPicturesWindow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const std::string path = (Dir() / "long.svd").string();
    ASSERT_TRUE(WriteLongScore(path));
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenFocused(path, pane_), nullptr);
    ASSERT_NE(pane_, nullptr);
    const QSize window = pane_->viewport()->size();
    ASSERT_GT(pane_->View().GetScrollHeight(), 2 * window.height()) << "the score is taller than two windows";
    ASSERT_GT(pane_->View().GetScrollWidth(), window.width()) << "its lines are wider than the window";
  }

  void Press(const Step& step) {
    QTest::sendKeyEvent(QTest::Click, pane_, step.key, QString(), step.held);
    QApplication::processEvents();
    QApplication::processEvents();
  }
  // Pixels that differ between the window as shown and the view drawn
  // afresh (no event in between: the caret, drawn in both, cannot blink),
  // where no other window covers the view.
  int DifferingFromFresh() const {
    const QImage shown =
        viewscreen::UncoveredPart(pane_, viewscreen::OnScreen(pane_).convertToFormat(QImage::Format_RGB32));
    const QImage fresh =
        viewscreen::UncoveredPart(pane_, pane_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    if (shown.size() != fresh.size() || shown.isNull()) return -1;
    return viewscreen::DifferingPixels(shown, fresh);
  }
  long long RowsShown() const { return pane_->KeptPictures().RowsShown(); }

  KViewWidget* pane_ = nullptr;
};

// Adds up the pixels of the paints a widget takes while it is watched.
class KPaintedPixels : public QObject {
 public:
  explicit KPaintedPixels(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~KPaintedPixels() override { m_widget->removeEventFilter(this); }
  KPaintedPixels(const KPaintedPixels&) = delete;
  KPaintedPixels& operator=(const KPaintedPixels&) = delete;
  long long Pixels() const { return m_pixels; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_widget && event->type() == QEvent::Paint) {
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
        m_pixels += static_cast<long long>(rect.width()) * rect.height();
    }
    return false;
  }

 private:
  QWidget* m_widget;
  long long m_pixels = 0;
};

TEST_F(KeptPicturesWindow, APageKeyRepaintsOnlyTheRowsItBringsIntoView) {
  const QSize window = pane_->viewport()->size();
  const long long windowPixels = static_cast<long long>(window.width()) * window.height();
  // From the top: Page Down twice, then back up once (the window holds more
  // than one line, so that a page moves it by less than its height).
  const Step steps[] = {
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
      {"Page Down again", Qt::Key_PageDown, Qt::NoModifier},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
  };
  for (const Step& step : steps) {
    const int before = pane_->GetScrollPosition().y;
    long long painted = 0;
    {
      const KPaintedPixels watch(pane_->viewport());
      Press(step);
      painted = watch.Pixels();
    }
    const int moved = std::abs(pane_->GetScrollPosition().y - before);
    ASSERT_GT(moved, 0) << step.name << " scrolls";
    ASSERT_LT(moved, window.height()) << step.name << " moves by less than the window";
    EXPECT_LT(painted, windowPixels) << step.name << " repaints less than the whole window";
    EXPECT_EQ(DifferingFromFresh(), 0) << "after " << step.name;
  }
}

TEST_F(KeptPicturesWindow, TheCaretsLedgerLinesGoWithTheCaretFromRowsLeftInPlace) {
  // The caret on the last line the window shows whole, well below its
  // staff, after a low C typed there: the ledger lines between the staff and
  // the note show at its column, most of them outside the caret.
  CStavlinView& view = pane_->View();
  // Up and Down move between lines or within a staff by the score's
  // setting; Ctrl swaps them.
  const bool withinStaff = view.m_options.arrowKeysWithinStaff != 0;
  const Qt::KeyboardModifiers lineKey = withinStaff ? Qt::ControlModifier : Qt::NoModifier;
  const Qt::KeyboardModifiers rowKey = withinStaff ? Qt::NoModifier : Qt::ControlModifier;
  for (int i = 0; i < kStaves && view.m_currentLine < view.m_lastVisible; ++i)
    Press({"Down a line", Qt::Key_Down, lineKey});
  ASSERT_EQ(view.m_currentLine, view.m_lastVisible);
  constexpr int kLowRow = 30;  // D3; the C typed there is the one below it
  for (int i = 0; i < 40 && view.m_caretRow < kLowRow; ++i)
    Press({"Down within the staff", Qt::Key_Down, rowKey});
  ASSERT_GE(view.m_caretRow, kLowRow);
  QTest::keyClicks(pane_, QStringLiteral("c"));
  QApplication::processEvents();
  ASSERT_NE(view.m_ledger.shown, 0) << "the caret shows ledger lines";
  ASSERT_GE(view.m_ledger.toRow - view.m_ledger.fromRow, 4) << "three ledger lines or more";
  ASSERT_EQ(view.m_currentLine, view.m_lastVisible);
  // The whole window painted as the view draws it; Page Down brings that
  // line to the top, its rows left in place, and moves the caret on.
  pane_->viewport()->repaint();
  const int line = view.m_currentLine;
  Press({"Page Down", Qt::Key_PageDown, Qt::NoModifier});
  ASSERT_EQ(view.m_firstVisible, line) << "the caret's line is the first the window shows";
  ASSERT_NE(view.m_currentLine, line) << "the caret left it";
  EXPECT_EQ(DifferingFromFresh(), 0) << "no ledger line left where the caret was";
}

TEST_F(KeptPicturesWindow, EveryPageAndLineEndKeyShowsWhatTheViewDrawsAfresh) {
  const Step steps[] = {
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
      {"Page Down again", Qt::Key_PageDown, Qt::NoModifier},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
      {"Page Up again", Qt::Key_PageUp, Qt::NoModifier},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"Ctrl+End again", Qt::Key_End, Qt::ControlModifier},
      {"Ctrl+Home again", Qt::Key_Home, Qt::ControlModifier},
      {"Down, onto the first staff", Qt::Key_Down, Qt::NoModifier},
      {"End", Qt::Key_End, Qt::NoModifier},
      {"Home", Qt::Key_Home, Qt::NoModifier},
      {"End again", Qt::Key_End, Qt::NoModifier},
      {"Shift+Home, selecting", Qt::Key_Home, Qt::ShiftModifier},
      {"Shift+Page Down, selecting lines", Qt::Key_PageDown, Qt::ShiftModifier},
      {"Page Up, the selection let go", Qt::Key_PageUp, Qt::NoModifier},
      {"Page Down after the selection", Qt::Key_PageDown, Qt::NoModifier},
  };
  for (const Step& step : steps) {
    Press(step);
    EXPECT_EQ(DifferingFromFresh(), 0) << "after " << step.name;
  }
}

TEST_F(KeptPicturesWindow, ComingBackToAPlaceShowsItsKeptRows) {
  const int height = pane_->viewport()->height();
  struct RoundTrip {
    const char* name;
    Step there;
    Step back;
  };
  // Ctrl+Home leaves the caret on the title; End and Home scroll sideways on
  // a staff.
  const Step down{"Down", Qt::Key_Down, Qt::NoModifier};
  const RoundTrip trips[] = {
      {"the end of the score and its top",
       {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
       {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}},
      {"a staff's end and its start",
       {"End", Qt::Key_End, Qt::NoModifier},
       {"Home", Qt::Key_Home, Qt::NoModifier}},
  };
  for (const RoundTrip& trip : trips) {
    if (&trip != &trips[0]) Press(down);
    // Drawn the first time, kept the second, shown from then on.
    for (int visit = 0; visit < 2; ++visit) {
      Press(trip.there);
      Press(trip.back);
    }
    for (const Step& step : {trip.there, trip.back}) {
      const long long before = RowsShown();
      Press(step);
      EXPECT_EQ(RowsShown() - before, height) << step.name << " comes back to " << trip.name;
    }
  }
}

TEST_F(KeptPicturesWindow, AWindowThatLosesTheKeyboardLetsGoOfTheMemoryOfItsKeptRows) {
  const Step end{"Ctrl+End", Qt::Key_End, Qt::ControlModifier};
  const Step top{"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier};
  for (int visit = 0; visit < 2; ++visit) {
    Press(end);
    Press(top);
  }
  ASSERT_TRUE(pane_->KeptPictures().HoldsStore()) << "both places kept";
  const std::string other = (Dir() / "other.svd").string();
  ASSERT_TRUE(WriteLongScore(other));
  KViewWidget* second = nullptr;
  ASSERT_NE(OpenFocused(other, second), nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(pane_->hasFocus());
  EXPECT_FALSE(pane_->KeptPictures().HoldsStore());
  for (int visit = 0; visit < 2; ++visit) {
    for (const Step& step : {end, top}) {
      QTest::sendKeyEvent(QTest::Click, second, step.key, QString(), step.held);
      QApplication::processEvents();
    }
  }
  EXPECT_TRUE(second->KeptPictures().HoldsStore()) << "the window with the keyboard keeps its rows";

  // Back in the first window, its places are drawn and kept again.
  pane_->window()->activateWindow();
  pane_->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(pane_->hasFocus());
  for (int visit = 0; visit < 3; ++visit) {
    for (const Step& step : {end, top}) {
      Press(step);
      EXPECT_EQ(DifferingFromFresh(), 0) << "after " << step.name << ", visit " << visit;
    }
  }
  EXPECT_TRUE(pane_->KeptPictures().HoldsStore());
  EXPECT_FALSE(second->KeptPictures().HoldsStore());
}

TEST_F(KeptPicturesWindow, AWindowThatTakesTheKeyboardHoldsItsStoreBeforeAKeyKeepsRows) {
  EXPECT_TRUE(pane_->KeptPictures().HoldsStore()) << "made on taking the keyboard";
  const long long made = KViewPictures::StoreBlocksMade();
  const Step end{"Ctrl+End", Qt::Key_End, Qt::ControlModifier};
  const Step top{"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier};
  for (int visit = 0; visit < 2; ++visit) {
    Press(end);
    Press(top);
  }
  EXPECT_GT(pane_->KeptPictures().StripCount(), 0) << "both places kept";
  EXPECT_EQ(KViewPictures::StoreBlocksMade(), made) << "the keys took no memory for the store";
}

struct Change {
  std::string name;
  const char* titleBefore;  // typed into the title before the places are kept
  std::function<void(KeptPicturesWindow&)> make;
};
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class KeptPicturesChange : public KeptPicturesWindow, public ::testing::WithParamInterface<Change> {
 public:
  void TypeKeys(const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c) QTest::keyClicks(pane_, QString(QChar::fromLatin1(*c)));
    QApplication::processEvents();
  }
  void Run(UINT command) { Trigger(command); }
};

TEST_P(KeptPicturesChange, MadeWhileThePlaceIsKeptShowsWhenItComesBack) {
  const Step end{"Ctrl+End", Qt::Key_End, Qt::ControlModifier};
  const Step top{"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier};
  // Both places kept (drawn twice), the caret back on the title at the top.
  TypeKeys(GetParam().titleBefore);
  for (int visit = 0; visit < 2; ++visit) {
    Press(end);
    Press(top);
  }
  const QImage before = viewscreen::OnScreen(pane_);
  GetParam().make(*this);
  ASSERT_NE(viewscreen::DifferingPixels(viewscreen::OnScreen(pane_), before), 0) << "the change shows";
  Press(end);
  EXPECT_EQ(DifferingFromFresh(), 0) << "the end of the score";
  Press(top);
  EXPECT_EQ(DifferingFromFresh(), 0) << "the top, where the change is";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPicturesChange,
    ::testing::Values(
        Change{"a letter typed into the title, the lines' places kept", "Song",
               [](KeptPicturesWindow& t) { static_cast<KeptPicturesChange&>(t).TypeKeys("X"); }},
        Change{"the symbol size", "",
               [](KeptPicturesWindow& t) { static_cast<KeptPicturesChange&>(t).Run(cmd::kViewSymbolSize); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace kept_pictures_window_test
}  // namespace
