// The rows of the line grouping dialog as the window lays them out: each
// column heading stands over its column of controls, and nothing is shown
// that has neither a caption nor a column (the brace strip shows only where
// a brace passes a row, and then only the brace, not a white box).

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/KDlgLineGroup.h"
#include "dialogs_qt/DialogShot.h"
#include "platform/CDC.h"
#include "platform/FakeUiPort.h"
#include "platform/SettingsStore.h"
#include "platform/qt/KQtDialogBinder.h"
#include "platform/qt/KQtImageDC.h"
#include "platform_qt/WidgetTestApp.h"

namespace {
namespace line_group_columns_test {

namespace {

constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr int kTab = 2;

// A port whose pictures have pixels, as the program's own port gives.
class PaintingPort : public FakeUiPort {
 public:
  // The 1×1 image is static, so every device context made here refers to one surface that outlives
  // it. KQtImageDC gives bitmaps real pixels to draw into and read back.
  std::unique_ptr<CDC> CreatePictureDC() override {
    static QImage unused(1, 1, QImage::Format_RGB32);
    return std::make_unique<KQtImageDC>(unused);
  }
};

// A column of the rows: its heading and, per shown row, the controls that
// stand under it (the line type is its name and its arrows).
struct Column {
  const char* heading;
  // Maps a shown row index to the ids of the controls that stand under the heading in that row.
  std::vector<UINT> (*controls)(UINT row);
};

// The tests look up heading c at kIdColumnTitle + c, so the order here must match the dialog's
// heading ids. Sets 2 to 4 lie 10, 20 and 30 ids after Set 1; for example, row 2 of Set 3 is
// kIdSet1 + 22.
const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {"In Group", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdInGroup + r}; }},
      {"Curly Brace", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdBrace + r}; }},
      {"Line Type",
       [](UINT r) {
         // The line type column holds two controls, the name text and its arrows, and both must
         // sit under the heading.
         return std::vector<UINT>{KDlgLineGroup::kIdTypeText + r, KDlgLineGroup::kIdTypeSpin + r};
       }},
      {"Label (Optional)", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdLabel + r}; }},
      {"Set 1", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdSet1 + r}; }},
      {"Set 2", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdSet1 + 10 + r}; }},
      {"Set 3", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdSet1 + 20 + r}; }},
      {"Set 4", [](UINT r) { return std::vector<UINT>{KDlgLineGroup::kIdSet1 + 30 + r}; }},
  };
  return columns;
}

// Gathered rows: a treble and a bass staff, braced or not, and a tablature.
struct GroupingCase {
  const char* name;
  bool braced;
};
void PrintTo(const GroupingCase& c, std::ostream* out) { *out << c.name; }

class LineGroupColumns : public ::testing::TestWithParam<GroupingCase> {
 protected:
  LineGroupColumns() { WidgetTestApp(); }

  void SetUp() override {
    // Three rows are gathered: treble, bass and tablature. Only the braced case marks rows 0 and 1
    // as the upper and lower ends of a brace.
    dialog.gatheredCount = 3;
    dialog.types[0] = kTreble;
    dialog.types[1] = kBass;
    dialog.types[2] = kTab;
    if (GetParam().braced) {
      dialog.braces[0] = KDlgLineGroup::kUpperMark;
      dialog.braces[1] = KDlgLineGroup::kLowerMark;
    }
    binder = std::make_unique<KQtDialogBinder>(dialog, nullptr);
    binder->Open();
    binder->Window().show();
    // Showing, sizing and handling pending events settle the layout before any position is
    // measured or the picture is saved.
    binder->Window().adjustSize();
    QApplication::processEvents();
    SaveDialogShot(binder->Window(), QStringLiteral("LineGrouping-") + QString::fromLatin1(GetParam().name));
  }
  void TearDown() override {
    // The check covers a SetUp that failed before the binder was made.
    if (binder) binder->Press(IDCANCEL);
  }

  // A widget's place in the window.
  QRect Place(QWidget* widget) const {
    // The top-left corner is mapped into window coordinates, so controls in different containers
    // can be compared.
    return {widget->mapTo(&binder->Window(), QPoint(0, 0)), widget->size()};
  }
  QWidget* Shown(UINT id) const {
    QWidget* widget = binder->WidgetOf(id);
    // isVisibleTo asks whether the widget would show within the window, so a control hidden by the
    // dialog counts as not shown.
    return widget != nullptr && widget->isVisibleTo(&binder->Window()) ? widget : nullptr;
  }

  PaintingPort ui;
  ScopedUiPort installed{ui};
  // Installs an in-memory settings store for the fixture's lifetime.
  KSettingsStoreScope store{std::make_unique<KMemorySettingsStore>()};
  KDlgLineGroup dialog;
  // Declared last, so it is destroyed before the dialog it refers to.
  std::unique_ptr<KQtDialogBinder> binder;
};

TEST_P(LineGroupColumns, EachHeadingStandsCentredOverItsColumnOfControls) {
  for (size_t c = 0; c < Columns().size(); ++c) {
    const Column& column = Columns()[c];
    SCOPED_TRACE(column.heading);
    auto* heading = qobject_cast<QLabel*>(Shown(KDlgLineGroup::kIdColumnTitle + static_cast<UINT>(c)));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QString::fromLatin1(column.heading));
    const QRect title = Place(heading);
    for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r) {
      // The rectangle starts empty, and uniting an empty QRect with another gives that other
      // rectangle, so under ends as the box around all of the column's controls.
      QRect under;
      for (UINT id : column.controls(r)) {
        QWidget* control = Shown(id);
        ASSERT_NE(control, nullptr) << "row " << r;
        under = under.united(Place(control));
      }
      // Every row's controls must start below the heading's bottom edge.
      EXPECT_GT(under.top(), title.bottom()) << "row " << r << " is below the headings";
      // The heading's centre is over the row's controls, and for a lone box
      // over the box's own centre.
      EXPECT_GE(title.center().x(), under.left()) << "row " << r;
      EXPECT_LE(title.center().x(), under.right()) << "row " << r;
      if (column.controls(r).size() == 1 &&
          qobject_cast<QCheckBox*>(binder->WidgetOf(column.controls(r)[0]))) {
        // A lone check box must be centred under its heading to within 2 pixels.
        EXPECT_LE(std::abs(title.center().x() - under.center().x()), 2) << "row " << r;
      }
    }
  }
}

TEST_P(LineGroupColumns, NothingShowsWithoutACaptionAColumnOrSomethingToSee) {
  std::set<UINT> inColumns;
  for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r) {
    // Row numbers sit outside the headed columns, but they are expected, so they count as placed.
    inColumns.insert(KDlgLineGroup::kIdRowNumber + r);
    for (const Column& column : Columns())
      for (UINT id : column.controls(r)) inColumns.insert(id);
  }
  for (const DialogControl& control : dialog.Controls().All()) {
    QWidget* widget = Shown(control.id);
    // Hidden controls and controls that belong to a column are skipped; only the remaining shown
    // ones are checked.
    if (widget == nullptr || inColumns.count(control.id) != 0) continue;
    SCOPED_TRACE("control " + std::to_string(control.id));
    if (control.kind == DialogControlKind::kPicture) {
      // A piece of the brace, drawn on the window's own background.
      const QImage shown = widget->grab().toImage();
      const bool whiteWindow =
          (binder->Window().palette().color(QPalette::Window).rgb() & 0xFFFFFFu) == 0xFFFFFFu;
      int ink = 0;
      int white = 0;
      for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
          const QRgb pixel = shown.pixel(x, y) & 0xFFFFFFu;
          // Ink here means a grey value below 64, a stricter threshold than mid-grey.
          ink += qGray(pixel) < 64 ? 1 : 0;
          white += !whiteWindow && pixel == 0xFFFFFFu ? 1 : 0;
        }
      }
      EXPECT_GT(ink, 0) << "a picture shown draws something";
      EXPECT_EQ(white, 0) << "no white box behind it";
    } else {
      EXPECT_FALSE(control.caption.empty()) << "a control shown outside the columns has a caption";
    }
  }
  // The strip beside the rows shows exactly where the brace passes.
  for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r) {
    // Only the two braced rows, 0 and 1, may show their strip cell. In the unbraced case no cell
    // shows.
    const bool braced = GetParam().braced && r < 2;
    EXPECT_EQ(Shown(KDlgLineGroup::kIdBraceStrip + r) != nullptr, braced) << "row " << r;
  }
}

TEST_P(LineGroupColumns, TickingTheCurlyBraceShowsTheBraceWithoutMovingTheColumns) {
  std::vector<QRect> before;
  for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r)
    before.push_back(Place(binder->WidgetOf(KDlgLineGroup::kIdBrace + r)));
  auto* brace = qobject_cast<QCheckBox*>(binder->WidgetOf(KDlgLineGroup::kIdBrace));
  ASSERT_NE(brace, nullptr);
  // The click toggles the first row's brace. It adds a brace pair where there was none and removes
  // the existing one in the braced case, so the strip's visibility flips.
  brace->click();
  QApplication::processEvents();
  EXPECT_EQ(Shown(KDlgLineGroup::kIdBraceStrip) != nullptr, !GetParam().braced);
  EXPECT_EQ(Shown(KDlgLineGroup::kIdBraceStrip + 1) != nullptr, !GetParam().braced);
  // Every row's brace box must stay exactly where it was before the click.
  for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r)
    EXPECT_EQ(Place(binder->WidgetOf(KDlgLineGroup::kIdBrace + r)), before[r]) << "row " << r;
}

TEST_P(LineGroupColumns, SteppingTheLineTypeKeepsItsArrowsAndTheLabelsWhereTheyAre) {
  auto* arrows = qobject_cast<QAbstractSpinBox*>(binder->WidgetOf(KDlgLineGroup::kIdTypeSpin));
  ASSERT_NE(arrows, nullptr);
  auto* name = qobject_cast<QLabel*>(binder->WidgetOf(KDlgLineGroup::kIdTypeText));
  ASSERT_NE(name, nullptr);
  std::vector<QRect> before;
  for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r) {
    before.push_back(Place(binder->WidgetOf(KDlgLineGroup::kIdTypeSpin + r)));
    before.push_back(Place(binder->WidgetOf(KDlgLineGroup::kIdLabel + r)));
  }
  std::set<std::string> names;
  // Sixteen steps of the arrows. After each step, the arrows and labels of all rows must be at
  // their first places, whatever length the shown type name has.
  for (int step = 0; step < 16; ++step) {
    arrows->stepBy(1);
    QApplication::processEvents();
    names.insert(name->text().toStdString());
    for (UINT r = 0; r < KDlgLineGroup::kShownRows; ++r) {
      EXPECT_EQ(Place(binder->WidgetOf(KDlgLineGroup::kIdTypeSpin + r)), before[2 * r])
          << "arrows of row " << r << " with \"" << name->text().toStdString() << "\"";
      EXPECT_EQ(Place(binder->WidgetOf(KDlgLineGroup::kIdLabel + r)), before[2 * r + 1])
          << "label of row " << r << " with \"" << name->text().toStdString() << "\"";
    }
  }
  // At least five distinct names show that the steps really changed the line type.
  EXPECT_GE(names.size(), 5U) << "the arrows stepped through the line types";
}

INSTANTIATE_TEST_SUITE_P(Rows, LineGroupColumns,
                         ::testing::Values(GroupingCase{"WithoutABrace", false},
                                           GroupingCase{"Braced", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace line_group_columns_test
}  // namespace
