// The autosave question of a score set to "ask for each new file": it comes
// once the interval of characters has been typed, but only when typing
// pauses, so that the keys typed up to then all land in the score and none
// in the question; after the answer the score is saved as chosen.

#include <QApplication>
#include <QTest>
#include <string>

#include "ShellTestSupport.h"
#include "dialogs/AutoSaveDialog.h"
#include "doc/CStavlinDoc.h"
#include "doc/ScoreSettings.h"
#include "lines/KStrLine.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace autosave_question_test {

namespace {

class AutosaveQuestion : public ShellTest {};

TEST_F(AutosaveQuestion, ComesWhenTypingPausesAndTakesNoneOfTheKeysTyped) {
  ASSERT_TRUE(Start());
  const std::string path = (Dir() / "ask.svd").string();
  {
    CStavlinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.AddHeadLine(new KStrLine(CString(""), 0));
    ScoreSettings settings;
    doc.GetSettings(settings);
    settings.autosaveKind = 10;  // count characters, then ask
    settings.autosaveAmount = 5;
    doc.SetSettings(settings, FALSE);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
  }
  KViewWidget* pane = nullptr;
  CChildFrame* child = OpenFocused(path, pane);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(pane, nullptr);
  auto* text = dynamic_cast<KStrLine*>(pane->View().GetDisplayLineObj(pane->View().GetCurrentLine()));
  ASSERT_NE(text, nullptr);

  int asked = 0;
  ui_.AnswerDialog(KAutoSaveDialog::kTemplateId, [&](KModalDialog& d) {
    ++asked;
    auto& dialog = static_cast<KAutoSaveDialog&>(d);
    dialog.choice = 0;  // autosave every 5 characters
    dialog.unit = 1;
    dialog.interval = 5;
    dialog.newFiles = 0;
    return IDOK;
  });
  // Typed without a pause, well past the interval: no question yet, every key in the score.
  const std::string typed = "autosave asks later";
  for (std::size_t i = 0; i < typed.size(); ++i) {
    QTest::keyClicks(pane, QString(QChar(typed[i])));
    QApplication::processEvents();
    ASSERT_EQ(asked, 0) << "after " << i + 1 << " keys";
  }
  EXPECT_EQ(text->GetText().Str(), typed);
  EXPECT_TRUE(child->Document().IsModified());

  // The pause: asked once, and the score saved as chosen.
  QTest::qWait(static_cast<int>(CStavlinView::kTypingPauseMs) + 700);
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(child->Document().IsModified());
  CStavlinDoc reread;
  ASSERT_TRUE(reread.OnOpenDocument(path.c_str()));
  ScoreSettings stored;
  reread.GetSettings(stored);
  EXPECT_EQ(stored.autosaveKind, 1);
  EXPECT_EQ(stored.autosaveAmount, 5);

  // From then on the score saves every 5 characters without asking.
  QTest::keyClicks(pane, QStringLiteral("!!!!!"));
  QApplication::processEvents();
  QTest::qWait(static_cast<int>(CStavlinView::kTypingPauseMs) + 700);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(text->GetText().Str(), typed + "!!!!!");
}

}  // namespace

}  // namespace autosave_question_test
}  // namespace
