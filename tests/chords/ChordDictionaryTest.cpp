// Loading the user chord dictionary file into the map, the deferred reports of
// its errors, and the repair of a damaged file.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "ChordRecordTestSupport.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordDictionaryRepair.h"
#include "chords/ChordRecordTuningInfo.h"
#include "common/Globals.h"
#include "platform/FakeUiPort.h"

namespace {
namespace chord_dictionary_test {

using chordtest::MakeRecord;
using chordtest::ReadBytes;
using chordtest::Record;
using chordtest::RecordFields;
using chordtest::WriteBytes;

namespace {

// Tuning keys are the string names, two spaces, then the pitch text; Info() looks these up whole,
// and GetPitchText() gives back the part after the spaces.
const char* const kGuitar = "E A D G B E  323742475156";
// A second tuning key, so records made with it are indexed under a map entry of their own.
const char* const kDropD = "D A D G B E  303742475156";

// 8 December 2026, 06:15:03 local time.
std::time_t FixedTime() {
  // tm_year counts from 1900 and tm_mon from zero; tm_isdst of -1 lets mktime decide daylight
  // saving itself, so the wall-clock fields the backup name is built from come out as set here.
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 8;
  local.tm_hour = 6;
  local.tm_min = 15;
  local.tm_sec = 3;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Puts 'x' at offset 129, where each whole 132-byte record carries '$' before its carriage return
// and line feed, so the record is no longer whole and the load treats it as damage.
std::string Damaged(std::string record) {
  record[129] = 'x';
  return record;
}

// SIGALRM to this thread every few microseconds while it lives, from a timer,
// with a handler that does nothing and asks for no system call to be
// restarted, as a fuzzer's or a debugger's alarm handler does. The handler
// that was there comes back at the end.
class SignalRain {
 public:
  // The handler is installed before the timer is armed, so the first expiry already finds it;
  // sa_flags stays zero, which leaves SA_RESTART off, so a blocking call the signal lands in
  // returns EINTR.
  explicit SignalRain(long intervalNanoseconds) {
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    sigaction(SIGALRM, &quiet, &m_previous);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    // SIGEV_THREAD_ID with this tid sends each expiry to the constructing thread rather than to
    // any thread of the process.
    event._sigev_un._tid = ::gettid();  // the thread the signals go to
    // If timer_create fails, m_armed stays false, the timer is never started or deleted, and the
    // test checks Armed() before relying on it.
    m_armed = timer_create(CLOCK_MONOTONIC, &event, &m_timer) == 0;
    itimerspec every{};
    // The first expiry and the period are both the given count; it must stay below one second, as
    // only tv_nsec is set.
    every.it_interval.tv_nsec = every.it_value.tv_nsec = intervalNanoseconds;
    if (m_armed) timer_settime(m_timer, 0, &every, nullptr);
  }
  ~SignalRain() {
    // A signal the timer sent reaches this thread before the call returns.
    if (m_armed) timer_delete(m_timer);
    // Restoring only after the timer is gone means a late SIGALRM still finds the empty handler
    // rather than the default action, which ends the process.
    sigaction(SIGALRM, &m_previous, nullptr);
  }
  SignalRain(const SignalRain&) = delete;
  SignalRain& operator=(const SignalRain&) = delete;
  bool Armed() const { return m_armed; }

 private:
  // Filled by the constructor's sigaction call with whatever handler was there before.
  struct sigaction m_previous {};
  timer_t m_timer{};
  bool m_armed = false;
};

class ChordDictionary : public ::testing::Test {
 protected:
  // Globals are reset first, then the backup clock is pinned to FixedTime so that Backup() names
  // the copy a repair makes.
  void SetUp() override {
    ResetCommonGlobals();
    ResetChordDictionary();
    SetChordBackupClock(FixedTime);
    // Each test gets its own dictionary file in a fresh temporary folder.
    g_ChordFilePath = m_path.string().c_str();
  }
  void TearDown() override {
    ResetChordDictionary();
    ResetCommonGlobals();
  }

  // Returns null when the key is not in the map; the cast is made only when Lookup succeeds.
  KTuningInfo* Info(const std::string& key) const {
    CObject* found = nullptr;
    return g_ChordDictionary.Lookup(key.c_str(), found) ? static_cast<KTuningInfo*>(found) : nullptr;
  }
  // Built from the dictionary file name and the fields set in FixedTime, in the form the
  // backup-name test checks.
  std::filesystem::path Backup() const { return m_folder.Path() / "ZODireda_12-08-26_06-15-03.dat"; }

  chordtest::TempFolder m_folder;
  std::filesystem::path m_path = m_folder.Path() / "ZODireda.dat";
  FakeUiPort m_ui;
  ScopedUiPort m_scope{m_ui};
};

TEST_F(ChordDictionary, LoadIndexesEachTuningWithTheRootsItHas) {
  RecordFields fretted;
  fretted.details = "0,1,2,3,4,5,6,7,8,9,10,11,12";
  fretted.root = "G ";
  // Five records: C and D under kGuitar, one under drop D, one with fret details, and an A# record
  // cut to 131 bytes so that only its line feed is missing.
  WriteBytes(m_path, Record("C ", "m") + Record("D ", "7") + Record("C ", "", "0333333", kDropD) +
                         MakeRecord(fretted) + Record("A#", "m").substr(0, 131));
  EXPECT_EQ(LoadChordDictionary(), 1);
  EXPECT_EQ(g_ChordLoadResult, 1);
  // All five records are counted, including the one missing its line feed.
  EXPECT_EQ(g_ChordRecordNumber, 5);
  ASSERT_EQ(g_ChordDictionary.GetCount(), 3);
  KTuningInfo* guitar = Info(kGuitar);
  ASSERT_NE(guitar, nullptr);
  // One bit per root at the root's index: C is 5, D is 8 and A# is 2, so the cut A# record is
  // still listed; the fretted G record goes to its own key instead.
  EXPECT_EQ(guitar->GetListedMask(), (1u << 5) | (1u << 8) | (1u << 2));
  EXPECT_EQ(guitar->GetLoadedMask(), 0u);  // the chords stay in the file
  EXPECT_TRUE(guitar->GetChordList().IsEmpty());
  EXPECT_EQ(guitar->GetPitchText(), "323742475156");
  ASSERT_NE(Info(kDropD), nullptr);
  // A record with fret details is keyed by the tuning key, "!@@!" and the details, so its G root
  // sets bit 15 on that entry and not on kGuitar.
  KTuningInfo* withFrets = Info(std::string(kGuitar) + "!@@!0,1,2,3,4,5,6,7,8,9,10,11,12");
  ASSERT_NE(withFrets, nullptr);
  EXPECT_EQ(withFrets->GetListedMask(), 1u << 15);
  EXPECT_TRUE(m_ui.Messages().empty());
  EXPECT_FALSE(std::filesystem::exists(Backup()));  // no repair for a last record without its line feed
}

TEST_F(ChordDictionary, EmptyFileLoadsAnEmptyMap) {
  WriteBytes(m_path, "");
  EXPECT_EQ(LoadChordDictionary(), 1);
  EXPECT_TRUE(g_ChordDictionary.IsEmpty());
  EXPECT_TRUE(m_ui.Messages().empty());
}

TEST_F(ChordDictionary, MissingFileBeepsAndWaitsForTheViewToSayIt) {
  g_ChordFilePath = (m_folder.Path() / "none.dat").string().c_str();
  EXPECT_EQ(LoadChordDictionary(), 0);
  EXPECT_EQ(g_ChordLoadResult, 0);
  // The missing file only beeps here; the message waits in g_ChordFileErrors until
  // ReportPendingChordFileErrors runs, which clears it, so the second call shows nothing.
  EXPECT_EQ(m_ui.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
  EXPECT_TRUE(m_ui.Messages().empty());
  EXPECT_EQ(g_ChordFileErrors, 1001);
  ReportPendingChordFileErrors();
  EXPECT_EQ(m_ui.MessageIds(), std::vector<UINT>{kMsgNoChordFile});
  ReportPendingChordFileErrors();  // once only
  EXPECT_EQ(m_ui.MessageIds().size(), 1u);
}

TEST_F(ChordDictionary, PendingErrorsAreReportedByKind) {
  // By these cases, 1000, 0 and 30 show nothing, 1001 shows the no-file message, 1010 shows
  // message 7053 and sets g_ChordRootErrorShown, and 1021 shows both in that order; every report
  // leaves g_ChordFileErrors at zero.
  const struct {
    int errors;
    std::vector<UINT> messages;
    bool rootFlag;
  } cases[] = {
      {1000, {}, false},    {1001, {kMsgNoChordFile}, false},
      {1010, {7053}, true}, {1021, {kMsgNoChordFile, 7053}, true},
      {0, {}, false},       {30, {}, false},
  };
  for (const auto& c : cases) {
    m_ui.ClearRecords();
    g_ChordFileErrors = c.errors;
    g_ChordRootErrorShown = false;
    ReportPendingChordFileErrors();
    EXPECT_EQ(m_ui.MessageIds(), c.messages) << c.errors;
    EXPECT_EQ(g_ChordRootErrorShown, c.rootFlag) << c.errors;
    EXPECT_EQ(g_ChordFileErrors, 0);
  }
}

TEST_F(ChordDictionary, BadRootInFileIsCountedWhileStarting) {
  WriteBytes(m_path, Record("X ", "m") + Record("C ", "m"));
  EXPECT_EQ(LoadChordDictionary(), 1);
  EXPECT_TRUE(m_ui.Messages().empty());
  // The bad root is counted as 1010 with no message during the load, and only the C record sets a
  // bit.
  EXPECT_EQ(g_ChordFileErrors, 1010);
  EXPECT_EQ(Info(kGuitar)->GetListedMask(), 1u << 5);
}

TEST_F(ChordDictionary, DamagedFileIsBackedUpAndRepaired) {
  const std::string a = Record("C ", "a"), b = Record("D ", "b"), c = Record("E ", "c"),
                    d = Record("F ", "d");
  const std::string e = Record("G ", "e", "0000000", kDropD);
  const struct {
    const char* what;
    std::string file;
    std::string repaired;
    std::vector<std::string> keys;
  } cases[] = {
      {"short tail", a + b + std::string("E A D G"), a + b, {kGuitar}},
      {"one byte tail", a + std::string("\r"), a, {kGuitar}},
      {"130 byte tail", a + b.substr(0, 130), a, {kGuitar}},
      // every whole record after the damaged one comes back, the one right after it too
      {"bad record between good ones", a + Damaged(b) + c + d + e, a + c + d + e, {kGuitar, kDropD}},
      {"two bad records in a row", a + Damaged(b) + Damaged(c) + d + e + a, a + d + e + a, {kGuitar, kDropD}},
      {"first record bad", Damaged(a) + b + e, b + e, {kGuitar, kDropD}},
      {"bad record then a short tail", a + Damaged(b) + c + std::string(60, 'z'), a + c, {kGuitar}},
      {"a record that lost bytes", a + b.substr(0, 100) + c + d, a + c + d, {kGuitar}},
  };
  // Each case clears the map, clock, UI record and any old backup, so the backup read below can
  // only be this case's copy.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetChordDictionary();
    SetChordBackupClock(FixedTime);
    m_ui.ClearRecords();
    std::filesystem::remove(Backup());
    WriteBytes(m_path, c.file);
    EXPECT_EQ(LoadChordDictionary(), 1);
    // Whole records are kept in order and every damaged or partial one is dropped: a 130-byte tail
    // goes, while a 131-byte one missing only its line feed, as in the first test, is kept.
    EXPECT_EQ(ReadBytes(m_path), c.repaired);
    EXPECT_EQ(ReadBytes(Backup()), c.file);
    ASSERT_EQ(m_ui.MessageIds(), std::vector<UINT>{kMsgChordFileRepaired});
    EXPECT_NE(m_ui.Messages()[0].text.find(
                  "It will be repaired, and the original will be saved as:\n        " + Backup().string()),
              std::string::npos);
    // the map holds exactly the tunings of the repaired file
    std::vector<std::string> keys;
    // keys is collected without sorting and compared with a sorted list, so the map must give its
    // keys in ascending order.
    for (POSITION position = g_ChordDictionary.GetStartPosition(); position != nullptr;) {
      CString key;
      CObject* value = nullptr;
      g_ChordDictionary.GetNextAssoc(position, key, value);
      keys.push_back(key.Str());
    }
    std::vector<std::string> expected = c.keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // One record per 132 bytes of the repaired file; for a + c + d + e that is 528 bytes and 4
    // records.
    EXPECT_EQ(g_ChordRecordNumber, static_cast<int>(c.repaired.size() / 132));
    // a second load finds nothing more to mend
    ResetChordDictionary();
    m_ui.ClearRecords();
    EXPECT_EQ(LoadChordDictionary(), 1);
    EXPECT_TRUE(m_ui.Messages().empty());
  }
}

TEST_F(ChordDictionary, DamagedFileIsLeftAloneWhenNoBackupCanBeMade) {
  // With a folder at the backup path the copy cannot be made, so the load skips both the repair
  // and its message and leaves every byte in place.
  std::filesystem::create_directories(Backup());  // a folder where the copy should go
  const std::string a = Record("C ", "a"), b = Record("D ", "b", "0000000", kDropD);
  WriteBytes(m_path, a + Damaged(b) + b + "junk");
  EXPECT_EQ(LoadChordDictionary(), 1);
  EXPECT_TRUE(m_ui.Messages().empty());
  EXPECT_EQ(ReadBytes(m_path), a + Damaged(b) + b + "junk");
  // the whole records are known all the same
  ASSERT_NE(Info(kGuitar), nullptr);
  ASSERT_NE(Info(kDropD), nullptr);
  // The whole b record after the damaged one still indexes root D under drop D.
  EXPECT_NE(Info(kDropD)->HasKey("D "), 0);
}

TEST_F(ChordDictionary, BackupOfAPrivateFileIsPrivateToo) {
  WriteBytes(m_path, Record("C ", "a") + Damaged(Record("D ", "b")));
  const auto mine = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  std::filesystem::permissions(m_path, mine);
  EXPECT_EQ(LoadChordDictionary(), 1);
  // The backup must carry the owner-only bits of the damaged file rather than default permissions.
  EXPECT_EQ(std::filesystem::status(Backup()).permissions(), mine);
}

// A signal that lands in the middle of the backup must not stop the repair: an
// alarm without restarting (a fuzzer's, a profiler's) would otherwise leave the
// file damaged on one load and repaired on the next.
TEST_F(ChordDictionary, DamagedFileIsBackedUpAndRepairedWhileSignalsInterruptTheLoad) {
  std::string good = Record("C ", "a", "0000000", kDropD);
  // Sixty more records lengthen the file, so the backup copy and the rewrite take long enough for
  // the 20-microsecond alarms to land inside them.
  for (int n = 0; n < 60; ++n) good += Record("E ", "c");
  const std::string damaged = Record("D ", "b") + Damaged(Record("F ", "d")) + good;
  const std::string repaired = Record("D ", "b") + good;
  std::vector<std::string> faults;
  {
    SignalRain rain(20'000);
    ASSERT_TRUE(rain.Armed());
    // Up to three rounds, stopping after the first round with a fault, since a single round can
    // miss the window by chance.
    for (int round = 0; round < 3 && faults.empty(); ++round) {
      ResetChordDictionary();
      SetChordBackupClock(FixedTime);
      m_ui.ClearRecords();
      std::filesystem::remove(Backup());
      WriteBytes(m_path, damaged);
      LoadChordDictionary();
      const std::string what = "round " + std::to_string(round) + ": ";
      if (ReadBytes(Backup()) != damaged) faults.push_back(what + "the backup does not hold the damaged file");
      if (ReadBytes(m_path) != repaired) faults.push_back(what + "the file is not repaired");
      if (m_ui.MessageIds() != std::vector<UINT>{kMsgChordFileRepaired})
        faults.push_back(what + "the repair is not reported");
    }
  }
  // Checked after the scope ends, with the timer deleted and the old handler back.
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(ChordDictionary, GarbageFilesLoadWithoutFault) {
  // A fixed seed gives the same 40 files on every run.
  std::mt19937 random(7);
  const std::string good = Record("C ", "m");
  for (int round = 0; round < 40; ++round) {
    std::string bytes(static_cast<size_t>(random() % 2000), '\0');
    // About one byte in four is '$', '\r', '\n' or '^', so terminator-like bytes occur often; the
    // rest take any byte value.
    for (char& ch : bytes) ch = static_cast<char>(random() % 4 == 0 ? "$\r\n^"[random() % 4] : random());
    // Every third round wraps the noise in a whole record at each end, so the repair must keep the
    // good records around the damage.
    if (round % 3 == 0) bytes = good + bytes + good;
    ResetChordDictionary();
    WriteBytes(m_path, bytes);
    EXPECT_EQ(LoadChordDictionary(), 1);
    // what is left is whole records only, and loads cleanly
    const std::string repaired = ReadBytes(m_path);
    EXPECT_EQ(repaired.size() % 132, 0u);
    // Every kept record ends in '$', carriage return and line feed at offsets 129 to 131.
    for (size_t at = 0; at < repaired.size(); at += 132) EXPECT_EQ(repaired.substr(at + 129, 3), "$\r\n");
    ResetChordDictionary();
    m_ui.ClearRecords();
    EXPECT_EQ(LoadChordDictionary(), 1);
    EXPECT_TRUE(m_ui.Messages().empty());
  }
}

TEST(ChordDictionaryPath, DataFolderFromEnvironmentOrHome) {
  // The value is copied before setenv, which may invalidate the pointer getenv returned.
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string keep = savedData ? savedData : "";
  ::setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(DefaultChordFilePath(), std::filesystem::path("/data/here/stavlin/ZODireda.dat"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  const std::filesystem::path fromHome = DefaultChordFilePath();
  EXPECT_EQ(fromHome.filename(), "ZODireda.dat");
  EXPECT_EQ(fromHome.parent_path().filename(), "stavlin");
  EXPECT_EQ(fromHome.parent_path().parent_path().filename(), "share");
  if (savedData)
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

// The name puts month, day and two-digit year, then hour, minute and second, between the stem and
// ".dat"; from FixedTime, tm_mon 11 gives 12, tm_mday 8 gives 08 and tm_year 126 gives 26.
TEST(ChordDictionaryBackupName, DateAndTimeWithDashes) {
  EXPECT_EQ(ChordFileBackupPath("/home/u/ZODireda.dat", FixedTime()),
            std::filesystem::path("/home/u/ZODireda_12-08-26_06-15-03.dat"));
}

}  // namespace

}  // namespace chord_dictionary_test
}  // namespace
