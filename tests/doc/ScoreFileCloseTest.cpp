// Save, Save As, the backup copy, the question before a changed score closes,
// closing, and the line-group check that opening runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "doc/CStavlinDoc.h"
#include "doc/CStavlinDocFile.h"
#include "doc/pref_values/Preferences.h"

namespace {
namespace score_file_close_test {

namespace {

using ScoreFileClose = DocTest;

// These are the message ids that the fake UI records; AnswerNext queues an answer per id, and
// MessageIds lists the ids asked, in order.
constexpr UINT kSettingsQuestion = 7007;
constexpr UINT kUngroupQuestion = 7083;
// The save question has no string of its own: the port knows it as 0.
constexpr UINT kSaveQuestion = 0;

// Installs a Save As prompt for the length of a scope. Copying is deleted, so only one destructor
// clears it.
class KPromptScope {
 public:
  explicit KPromptScope(KSaveAsPrompt prompt) { SetScoreSaveAsPrompt(std::move(prompt)); }
  // The prompt is cleared on exit because the lambda captures locals of one loop pass by
  // reference. Leaving it installed would let a later pass or test call into locals that no longer
  // exist.
  ~KPromptScope() { SetScoreSaveAsPrompt(nullptr); }
  KPromptScope(const KPromptScope&) = delete;
  KPromptScope& operator=(const KPromptScope&) = delete;
};

TEST_F(ScoreFileClose, ChangedScoresAskBeforeTheyClose) {
  struct Case {
    const char* name;
    bool contentChanged;
    bool settingsChanged;
    int answer;
    BOOL mayClose;
    std::vector<UINT> asked;
    bool saved;
  };
  // In "content, Cancel" both flags are set, yet only the save question is expected, so changed
  // content takes the place of the settings question instead of adding to it.
  const Case cases[] = {
      {"nothing changed", false, false, IDYES, TRUE, {}, false},
      {"content, Yes", true, false, IDYES, TRUE, {kSaveQuestion}, true},
      {"content, No", true, false, IDNO, TRUE, {kSaveQuestion}, false},
      {"content, Cancel", true, true, IDCANCEL, FALSE, {kSaveQuestion}, false},
      {"settings only, Yes", false, true, IDYES, TRUE, {kSettingsQuestion}, true},
      {"settings only, No", false, true, IDNO, TRUE, {kSettingsQuestion}, false},
      {"settings only, Cancel", false, true, IDCANCEL, FALSE, {kSettingsQuestion}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.ClearRecords();
    // The file is removed before each case so that the exists check reflects only this case's
    // answer and not an earlier Yes.
    std::filesystem::remove(dir_ / "song.svd");
    CStavlinDoc doc;
    doc.lines.AddTail(new KDocTestLine(5, 0, "words"));
    doc.SetPathName(PathOf("song.svd").c_str());
    doc.fileName = "song.svd";
    if (c.contentChanged) doc.SetModifiedFlag(TRUE);
    if (c.settingsChanged) doc.SetSettings(doc.settings, TRUE);
    // Answers are queued only for the questions a case expects. In "nothing changed" none are
    // queued, and the empty asked list checks that nothing is asked.
    for (UINT question : c.asked) ui_.AnswerNext(question, {c.answer});

    EXPECT_EQ(doc.SaveModified(), c.mayClose);
    EXPECT_EQ(ui_.MessageIds(), c.asked);
    if (c.asked == std::vector<UINT>{kSaveQuestion}) {
      // The save question names the document by its fileName.
      EXPECT_EQ(ui_.Messages()[0].text, "Save changes to song.svd?");
    }
    EXPECT_EQ(std::filesystem::exists(dir_ / "song.svd"), c.saved);
    if (c.saved) {
      EXPECT_FALSE(doc.IsModified());
    }
    // After Cancel, every flag is kept. A second SaveModified answered No then asks the same
    // question again and allows the close.
    if (!c.mayClose) {
      // Still changed, and asked the same way the next time.
      EXPECT_TRUE(doc.IsModified());
      ui_.ClearRecords();
      for (UINT question : c.asked) ui_.AnswerNext(question, {IDNO});
      EXPECT_TRUE(doc.SaveModified());
      EXPECT_EQ(ui_.MessageIds(), c.asked);
    }
  }
}

TEST_F(ScoreFileClose, SaveAsTakesThePromptsPath) {
  struct Case {
    const char* name;
    bool prompt;
    std::string answer;
    BOOL saved;
    const char* file;
  };
  const Case cases[] = {
      {"no prompt", false, "", FALSE, nullptr},
      {"cancelled", true, "", FALSE, nullptr},
      {"a name without extension", true, "tune", TRUE, "tune.svd"},
      {"a name with an extension", true, "tune.SVD", TRUE, "tune.SVD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStavlinDoc doc;
    doc.lines.AddTail(new KDocTestLine(5, 0, "words"));
    doc.SetModifiedFlag(TRUE);
    std::vector<std::string> offered;
    // The prompt records the name it was offered. Returning an empty CString cancels; otherwise it
    // returns the answer under the test directory.
    KPromptScope scope(c.prompt ? KSaveAsPrompt([&](const CString& suggested) {
      offered.push_back(suggested.Str());
      return c.answer.empty() ? CString() : CString(PathOf(c.answer).c_str());
    })
                                : KSaveAsPrompt());
    // Cases: without a prompt, or with a cancelled one, DoFileSave gives FALSE and the score stays
    // changed. "tune" gets ".svd" added, while "tune.SVD" is kept as it is, so the extension check
    // ignores case.
    EXPECT_EQ(doc.DoFileSave(), c.saved);
    // The suggestion offered is empty because this score has no path or fileName.
    EXPECT_EQ(offered, c.prompt ? std::vector<std::string>{""} : std::vector<std::string>{});
    EXPECT_EQ(doc.IsModified(), !c.saved);
    if (c.file) {
      EXPECT_EQ(doc.GetPathName(), PathOf(c.file).c_str());
      EXPECT_TRUE(std::filesystem::exists(dir_ / c.file));
      // Saving again goes to the path without asking.
      offered.clear();
      // Once saved, the score has a path, so a second DoFileSave writes without calling the
      // prompt.
      EXPECT_TRUE(doc.DoFileSave());
      EXPECT_TRUE(offered.empty());
    }
  }
}

// With backups asked for, the first save of a run over an existing file
// keeps the old file as the backup; later saves leave the backup alone.
TEST_F(ScoreFileClose, FirstSaveOverAFileKeepsTheOldOneAsBackup) {
  // Each pass removes both files first, so the backup-off pass cannot see a .bak from the
  // backup-on pass.
  for (const BYTE makeBackups : {BYTE{1}, BYTE{0}}) {
    SCOPED_TRACE(makeBackups ? "backups on" : "backups off");
    std::filesystem::remove(dir_ / "song.svd");
    std::filesystem::remove(dir_ / "song.bak");
    CStavlinDoc doc;
    doc.settings.makeBackups = makeBackups;
    auto* line = new KDocTestLine(5, 0, "first");
    doc.lines.AddTail(line);
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("song.svd").c_str()));
    // This first save has no older file to keep, so no backup appears even with backups on.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "song.bak")) << "nothing was there to keep";
    const std::vector<BYTE> first = ReadFile("song.svd");

    line->text = "second";
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("song.svd").c_str()));
    line->text = "third";
    ASSERT_TRUE(doc.OnSaveDocument(PathOf("song.svd").c_str()));
    EXPECT_TRUE(ui_.Messages().empty());
    if (makeBackups) {
      // The backup holds the bytes of the first save, not the second: only the first save over an
      // existing file makes the copy, and the third save leaves it untouched.
      EXPECT_EQ(ReadFile("song.bak"), first);
      EXPECT_EQ(doc.backupPath, PathOf("song.bak").c_str());
      EXPECT_EQ(doc.backupMade, 1);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "song.bak"));
    }
    doc.OnCloseDocument();
    // Closing keeps the backup while makeBackups is still set.
    EXPECT_EQ(std::filesystem::exists(dir_ / "song.bak"), makeBackups != 0) << "a wanted backup stays";
  }
}

TEST_F(ScoreFileClose, ClosingDeletesABackupNoLongerWanted) {
  CStavlinDoc doc;
  doc.settings.makeBackups = 1;
  doc.lines.AddTail(new KDocTestLine(5, 0, "x"));
  ASSERT_TRUE(doc.OnSaveDocument(PathOf("a.svd").c_str()));
  // The second save is the one that makes a.bak, because the first had no older file to copy.
  ASSERT_TRUE(doc.OnSaveDocument(PathOf("a.svd").c_str()));
  ASSERT_TRUE(std::filesystem::exists(dir_ / "a.bak"));
  // Turning backups off after one was made is what lets OnCloseDocument delete it. Closing also
  // records the score as the last open file and empties its lines.
  doc.settings.makeBackups = 0;
  doc.OnCloseDocument();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.bak"));
  EXPECT_EQ(g_strLastOpenFile, PathOf("a.svd").c_str());
  EXPECT_TRUE(doc.lines.IsEmpty());
}

// A backup that cannot be made is told after the score itself was saved.
TEST_F(ScoreFileClose, BackupThatCannotBeMadeDoesNotStopTheSave) {
  CStavlinDoc doc;
  doc.settings.makeBackups = 1;
  auto* line = new KDocTestLine(5, 0, "old");
  doc.lines.AddTail(line);
  ASSERT_TRUE(doc.OnSaveDocument(PathOf("b.svd").c_str()));
  // A directory in the backup's place makes the copy fail.
  std::filesystem::create_directory(dir_ / "b.bak");
  line->text = "new";
  ui_.ClearRecords();
  // The save still succeeds. One message names the backup path, backupMade stays 0, and reopening
  // shows the new text.
  EXPECT_TRUE(doc.OnSaveDocument(PathOf("b.svd").c_str()));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].text.find("could not make the backup copy " + PathOf("b.bak")),
            std::string::npos)
      << ui_.Messages()[0].text;
  EXPECT_EQ(doc.backupMade, 0);
  CStavlinDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(PathOf("b.svd").c_str()));
  EXPECT_EQ(LineSummary(reopened), std::vector<std::string>{"5/0/new"});
}

TEST_F(ScoreFileClose, BackupNamesReplaceTheExtension) {
  // Only the file name's last extension is replaced. "/a.d/song" has none, so ".bak" is added and
  // the dot in the folder is ignored; "song.tar.svd" gives "song.tar.bak".
  EXPECT_EQ(BackupPathOf("/a/song.svd"), "/a/song.bak");
  EXPECT_EQ(BackupPathOf("/a.d/song"), "/a.d/song.bak");
  EXPECT_EQ(BackupPathOf("song.tar.svd"), "song.tar.bak");
}

// Opening checks the groups: a path asking for the groups to be undone
// always asks, and a file's group binds its line.
TEST_F(ScoreFileClose, OpeningChecksTheLineGroups) {
  CStavlinDoc source;
  source.lines.AddTail(new KDocTestLine(0, 0, "staff", 0, 2));
  auto* group = new KLineGroup(2, 1, 0);
  group->SetSlotType(0, 0);
  source.lineGroups.AddTail(group);
  ASSERT_TRUE(source.OnSaveDocument(PathOf("grouped.svd").c_str()));
  // The same score is saved under a second name whose "-UndoLineGroups" part makes opening ask
  // about undoing the groups.
  ASSERT_TRUE(source.OnSaveDocument(PathOf("grouped-UndoLineGroups.svd").c_str()));

  CStavlinDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(PathOf("grouped.svd").c_str()));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(DescribeGroups(doc), "2:0");
  EXPECT_EQ(doc.GetLineAt(doc.GetFirstLinePosition())->GetGroup(), doc.FindLineGroup(2));

  ui_.AnswerNext(kUngroupQuestion, {IDYES});
  ASSERT_TRUE(doc.OnOpenDocument(PathOf("grouped-UndoLineGroups.svd").c_str()));
  // Answered Yes, the ungroup question is followed by a second message, id 7093. The groups are
  // then gone, and the score does not count as changed.
  EXPECT_EQ(ui_.MessageIds(), (std::vector<UINT>{kUngroupQuestion, 7093}));
  EXPECT_EQ(DescribeGroups(doc), "");
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace

}  // namespace score_file_close_test
}  // namespace
