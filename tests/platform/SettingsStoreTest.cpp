/*
 * Tests the file-backed settings store and its table parser. Every value must come back byte for
 * byte through the text file, and names match without case. Lines it cannot parse stay in place on
 * rewrite, a write that fails leaves the old file whole, and the file is read again only when it
 * has changed on disk. Each test gets a temporary folder, and the store is left to create the
 * settings file's parent folder itself. One test limits file size in a child process to break a
 * write midway, and another varies XDG_CONFIG_HOME to check the default path.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "support/TempFolder.h"

namespace {
namespace settings_store_test {

namespace fs = std::filesystem;

using stavlin_test::RunInChild;

namespace {

// Binary mode and stream-buffer iterators copy every byte, carriage returns and NULs included, so
// file checks are exact.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the text as is; tests that call it create the parent folder first.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class SettingsStore : public ::testing::Test {
 protected:
  // The settings file sits one folder down from the temporary folder, in a folder that does not
  // exist yet.
  void SetUp() override { path_ = dir_ / "stavlin" / "settings.txt"; }

  // A missing group and a group with no value both give nullopt.
  std::optional<std::string> ValueIn(const KSettingsStore& store, const char* group) {
    const std::optional<KSettingsTable::Group> found = store.Find(group);
    return found ? found->value : std::nullopt;
  }

  // Lists the settings folder, to show that no temporary file is left beside the settings file.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  stavlin_test::TempFolder folder_{"settings"};
  // A reference into folder_, so folder_ must be declared first: members initialise in declaration
  // order.
  const fs::path& dir_ = folder_.Path();
  fs::path path_;
};

TEST_F(SettingsStore, EveryTextSurvivesTheFileByteForByte) {
  std::string everyByte;
  // Bytes 1 to 255, all but NUL, to show that any of them survives escaping.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  struct Case {
    const char* group;
    std::string text;
  };
  // Separators, newlines, backslashes, leading and trailing blanks, high bytes and an empty value;
  // the name starting with # must still read back as a group.
  const Case cases[] = {
      {"LineGroups", "1,0,530,0,1,,2,1,,"},
      {"TabFont", "15,0,0,0,700,0,0,0,0,3,2,1,34,Arial"},
      {"TabTuning", "E A D G B E  323742475156"},
      {"BassTabTuning", "  E A D G   "},
      {"StartFolder", "C:\\Users\\Fl\xFCgel\\Stavlin\\Samples\\"},
      {"AltTunings", "^D A D G A D  38455055576250-Dsus \x96 \x80 \x81"},
      {"Odd=Name", "a=b\nc\r\td\\n"},
      {"#NotAComment", ""},
      {"EveryByte", everyByte},
  };
  {
    KFileSettingsStore store(path_);
    for (const Case& c : cases) ASSERT_EQ(store.SetValue(c.group, c.text), KSettingsResult::kDone) << c.group;
  }
  // A second store built from the file alone, so values can only come from what was written.
  const KFileSettingsStore reloaded(path_);
  for (const Case& c : cases) EXPECT_EQ(ValueIn(reloaded, c.group), c.text) << c.group;

  // The file is UTF-8 text, one line per group, readable by a person.
  const std::string file = ReadText(path_);
  // Backslashes are doubled in the file, and the high byte of the folder text is stored as a
  // two-byte UTF-8 sequence.
  EXPECT_NE(file.find("\nLineGroups=1,0,530,0,1,,2,1,,\n"), std::string::npos);
  EXPECT_NE(file.find("\nStartFolder=C:\\\\Users\\\\Fl\xC3\xBCgel\\\\Stavlin\\\\Samples\\\\\n"),
            std::string::npos);
  // Nine groups give ten newlines, so the line breaks inside texts must be escaped rather than
  // written raw.
  EXPECT_EQ(static_cast<size_t>(std::count(file.begin(), file.end(), '\n')), 1 + std::size(cases));
}

TEST_F(SettingsStore, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  KFileSettingsStore store(path_);
  ASSERT_EQ(store.SetValue("StaffLines", "1,700,0,0,1,1,0"), KSettingsResult::kDone);
  // The capitalised name replaces the value of the same group.
  ASSERT_EQ(store.SetValue("STAFFLINES", "0,800,0,0,1,1,0"), KSettingsResult::kDone);

  const std::optional<KSettingsTable::Group> found = KFileSettingsStore(path_).Find("stafflines");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "StaffLines");
  EXPECT_EQ(found->value, "0,800,0,0,1,1,0");
  // The writing store's own table also holds a single group.
  EXPECT_EQ(store.GroupNames(), std::vector<std::string>{"StaffLines"});
}

TEST_F(SettingsStore, ADamagedFileIsReadAsFarAsItIsSoundAndKeptOnRewrite) {
  // Lines this program cannot take as groups: comments, bytes that are not
  // UTF-8, a character Windows-1252 lacks, a bad escape, a line with no name,
  // binary junk. They stay in the file, in place, as they were.
  const std::string kept[] = {
      "Broken\xFF\xFE=1,2",
      "Chinese=\xE4\xB8\xAD",
      "BadEscape=\\q",
      "=no name",
      std::string("\x01\x02junk\0\x7F", 8),
  };
  // The first group line ends in CR LF; the expected rewrite gives it a plain LF.
  std::string file = "# written by hand\nMidi=120,0,0,100,-1,1\r\n";
  for (const std::string& line : kept) file += line + "\n";
  // A second spelling of midi comes after the first and is dropped on rewrite; a line with no = is
  // a group with no value; the last line has no newline.
  file += "UnknownFuture=7,7,7\nmidi=shadowed by the first spelling\nNoValue\nLast=no newline";
  fs::create_directories(path_.parent_path());
  WriteText(path_, file);

  KFileSettingsStore store(path_);
  EXPECT_EQ(ValueIn(store, "MIDI"), "120,0,0,100,-1,1");
  EXPECT_EQ(ValueIn(store, "UnknownFuture"), "7,7,7");
  EXPECT_EQ(ValueIn(store, "Last"), "no newline");
  ASSERT_TRUE(store.Find("NoValue"));
  EXPECT_FALSE(store.Find("NoValue")->value);
  // A bad escape makes the line not a group, even though its name looks valid.
  EXPECT_FALSE(store.Find("BadEscape"));

  // One changed value rewrites the whole file: the changed line stays in place, kept lines stay
  // byte for byte, the shadowed line goes and a final newline is added.
  ASSERT_EQ(store.SetValue("Midi", "90,1,0,100,-1,1"), KSettingsResult::kDone);
  std::string expected = "# written by hand\nMidi=90,1,0,100,-1,1\n";
  for (const std::string& line : kept) expected += line + "\n";
  expected += "UnknownFuture=7,7,7\nNoValue\nLast=no newline\n";
  EXPECT_EQ(ReadText(path_), expected);
}

TEST_F(SettingsStore, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  KFileSettingsStore store(path_);
  ASSERT_EQ(store.SetValue("LineGroups", "1,0,530,0,1,,2,1,,"), KSettingsResult::kDone);
  const std::string before = ReadText(path_);

  // The child may write files of at most 4 KB, so its 100 KB text breaks off
  // in the middle of the temporary file, as a full disk would.
  const int result = RunInChild([&] {
    // Ignoring SIGXFSZ makes a write past the limit fail as a call instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    // 2 marks a setup failure, apart from the store's answer: 0 when it reports kWriteFailed, 1
    // otherwise.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return store.SetValue("ToolBoxPos", std::string(100000, '7')) == KSettingsResult::kWriteFailed ? 0 : 1;
  });
  ASSERT_NE(result, 2) << "could not limit the file size";
  EXPECT_EQ(result, 0) << "the failed write must be reported";

  // The child changed only its own copy of store, so the file and the folder alone show what it
  // did.
  EXPECT_EQ(ReadText(path_), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.txt"});
  const KFileSettingsStore reloaded(path_);
  EXPECT_EQ(ValueIn(reloaded, "LineGroups"), "1,0,530,0,1,,2,1,,");
  EXPECT_FALSE(reloaded.Find("ToolBoxPos"));
}

TEST_F(SettingsStore, RefusesChangesWhereTheFileCannotBeReadOrWritten) {
  // A settings "file" that is a folder cannot be read: replacing it would lose
  // what it holds. A path below a plain file cannot be made at all.
  fs::create_directories(path_);
  WriteText(dir_ / "plain", "x");
  // A folder where the file should be, a file under a plain file, and an empty path: each write
  // fails, and the value is not kept in memory either.
  for (const fs::path& path : {path_, dir_ / "plain" / "settings.txt", fs::path()}) {
    SCOPED_TRACE(path.string());
    KFileSettingsStore store(path);
    EXPECT_EQ(store.SetValue("Midi", "1"), KSettingsResult::kWriteFailed);
    EXPECT_FALSE(store.Find("Midi"));
  }
  // The folder in the settings file's place is left untouched.
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsStore, TwoStoresOnOneFileKeepEachOthersChanges) {
  KFileSettingsStore first(path_);
  KFileSettingsStore second(path_);
  ASSERT_EQ(first.SetValue("Midi", "120,0,0,100,-1,1"), KSettingsResult::kDone);
  ASSERT_EQ(second.SetValue("MidiInput", "2,1,1,0,38,120,100,1,1,3,0,9"), KSettingsResult::kDone);
  // first sees the group that second wrote, so it can delete it, matching without case.
  ASSERT_EQ(first.DeleteGroup("MIDIINPUT"), KSettingsResult::kDone);
  EXPECT_EQ(first.DeleteGroup("MidiInput"), KSettingsResult::kNotFound);

  // A fresh store finds only Midi, so second's write kept first's group and first's delete removed
  // second's.
  EXPECT_EQ(KFileSettingsStore(path_).GroupNames(), std::vector<std::string>{"Midi"});
}

TEST_F(SettingsStore, ReadsTheFileOnceUntilSomeoneElseChangesIt) {
  fs::create_directories(path_.parent_path());
  // The big value makes the file over 1 MB, so an extra read would not go unnoticed.
  std::string text = "Big=" + std::string(1 << 20, '7') + "\n";
  for (int i = 0; i < 110; ++i) text += "Group" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  WriteText(path_, text);

  KFileSettingsStore store(path_);
  // Every preference read at start, and one written back.
  for (int i = 0; i < 110; ++i)
    EXPECT_EQ(ValueIn(store, ("Group" + std::to_string(i)).c_str()), std::to_string(i));
  // All 110 lookups are answered from a single read of the file.
  EXPECT_EQ(store.FileReads(), 1);
  ASSERT_EQ(store.SetValue("Group3", "33"), KSettingsResult::kDone);
  EXPECT_EQ(ValueIn(store, "Group3"), "33");
  EXPECT_EQ(store.FileReads(), 1) << "its own write needs no new read";

  // Another copy of the program writes: the store sees it, and keeps it.
  KFileSettingsStore other(path_);
  ASSERT_EQ(other.SetValue("Group4", "44"), KSettingsResult::kDone);
  // other changed the file on disk, so store reads it again on its next lookup.
  EXPECT_EQ(ValueIn(store, "Group4"), "44");
  EXPECT_EQ(store.FileReads(), 2);
  // store's write keeps its own Group3 change as well as other's Group4.
  ASSERT_EQ(store.SetValue("Group5", "55"), KSettingsResult::kDone);
  const KFileSettingsStore reloaded(path_);
  EXPECT_EQ(ValueIn(reloaded, "Group3"), "33");
  EXPECT_EQ(ValueIn(reloaded, "Group4"), "44");
  EXPECT_EQ(ValueIn(reloaded, "Group5"), "55");

  // A hand edit in place (same file, new contents) is seen too.
  WriteText(path_, "Group6=hand\n");
  EXPECT_EQ(ValueIn(store, "Group6"), "hand");
  // The table is replaced by the edited file, so store's earlier Group3 change is not kept.
  EXPECT_FALSE(store.Find("Group3"));
}

TEST_F(SettingsStore, DefaultPathFollowsTheXdgConfigFolder) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string, since the setenv calls below may leave the pointer getenv returned no
  // longer valid.
  const std::string saved = savedConfig ? savedConfig : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* config;  // null: unset
    fs::path expected;
  };
  // An absolute value is used as the config folder; unset, empty or relative values fall back to
  // .config under HOME.
  const Case cases[] = {
      {"/srv/cfg", "/srv/cfg/stavlin/settings.txt"},
      {nullptr, fs::path(home) / ".config/stavlin/settings.txt"},
      {"", fs::path(home) / ".config/stavlin/settings.txt"},
      {"relative/cfg", fs::path(home) / ".config/stavlin/settings.txt"},
  };
  for (const Case& c : cases) {
    if (c.config) {
      ::setenv("XDG_CONFIG_HOME", c.config, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(KFileSettingsStore::DefaultPath(), c.expected) << (c.config ? c.config : "unset");
  }
  // Puts the variable back as it was, so later tests see the original environment.
  if (savedConfig) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace

namespace {

// A line kept as it was read keeps the carriage returns it ends with: each
// rewrite of the file used to lose one of them.
TEST(SettingsTable, KeptLineEndingInCarriageReturnsIsStableThroughRewrites) {
  // One kept line ends in four CRs before its LF, another in CR LF; format after parse must return
  // the input, and a second round must change nothing.
  const std::string file = "# by hand\nStaff=1\ndup=2\r\r\r\r\n\xFF\xFE\r\n";
  const std::string first = KSettingsTable::Parse(file).Format();
  EXPECT_EQ(first, "# by hand\nStaff=1\ndup=2\r\r\r\r\n\xFF\xFE\r\n");
  EXPECT_EQ(KSettingsTable::Parse(first).Format(), first);
}

}  // namespace

}  // namespace settings_store_test
}  // namespace
