// The plain-text and ABC writers of a text line and its translations into
// other line kinds; the ABC reader and the chord-name recogniser of the
// translation code are scripted.

#include <string>
#include <vector>

#include "StrLineTestSupport.h"
#include "lines/KRhythmLine.h"
#include "model/KRhythmObj.h"

namespace {
namespace k_str_line_writers_test {

namespace {

using namespace strline;

// Records what the text line hands over and answers a line of the asked kind.
class ScriptedTranslator : public KTextLineTranslator {
 public:
  // Logs the text and option, then returns a bare line of type 0, so the test can tell that
  // reading happened.
  std::unique_ptr<KLineObj> ReadAbc(const KStrLine& line, int option) override {
    calls.push_back("abc " + std::string(line.GetText().View()) + " " + std::to_string(option));
    return std::make_unique<KLineObj>(0, 0, KLineObj::kNoGroup, 0, 0);
  }
  // Logs the source and option as well, and returns a line of type 4.
  std::unique_ptr<KLineObj> RecognizeChordNames(const KStrLine& line, int source, int option) override {
    calls.push_back("chords " + std::string(line.GetText().View()) + " " + std::to_string(source) + " " +
                    std::to_string(option));
    return std::make_unique<KLineObj>(4, 0, KLineObj::kNoGroup, 0, 0);
  }
  std::vector<std::string> calls;
};

class KStrLineWriters : public StrLineTest {
 protected:
  // Every TranslateTo in these tests reaches this translator, until a test installs nullptr in its
  // place.
  KStrLineWriters() { SetTextLineTranslator(&translator); }
  ScriptedTranslator translator;
};

constexpr const char* kRhythmFont = "16,0,0,0,400,0,0,0,0,3,2,1,34,Arial";

TEST_F(KStrLineWriters, WriteTextGivesTheColumnRange) {
  // The end column is exclusive: {0, 5} gives "hello". An end past 11 stops at the line end, a
  // negative start counts from 0, and a start at or past the end, or past the end column, gives an
  // empty string.
  const std::tuple<int, int, const char*> cases[] = {
      {0, 5, "hello"}, {6, 11, "world"}, {0, 40, "hello world"}, {6, 40, "world"}, {20, 30, ""},
      {-5, 3, "hel"},  {5, 2, ""},
  };
  KStrLine line("hello world", 1);
  for (const auto& [from, to, text] : cases) {
    const std::optional<CString> written = line.WriteText(from, to, 0);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, text) << from << ".." << to;
  }
}

TEST_F(KStrLineWriters, WriteAbcWritesATitleOrANote) {
  // Blanks at either end are trimmed. A title line writes "X:" and then "T:" with the text, any
  // other line writes "N:", and the print-as-screen flag changes nothing.
  const std::tuple<const char*, DWORD, const char*> cases[] = {
      {"  My Song  ", KStrLine::kFlagTitle, "X:\r\nT:My Song\r\n"},
      {"", 0, "N:\r\n"},
      {" a note ", 0, "N:a note\r\n"},
      {"   ", KStrLine::kFlagTitle, "X:\r\nT:\r\n"},
      {"x", KStrLine::kFlagPrintAsScreen, "N:x\r\n"},
  };
  for (const auto& [text, flags, abc] : cases) {
    KStrLine line(text, 1);
    line.SetFlagWord(flags);
    const std::optional<CString> written = line.WriteAbc();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, abc) << '"' << text << '"';
  }
}

TEST_F(KStrLineWriters, TranslationToAStaffReadsAbcOnlyDuringTheCommand) {
  struct Case {
    int translating;
    const char* text;
    bool read;
  };
  // Reading needs g_abcTranslating to be nonzero. The text goes to ReadAbc untrimmed, blanks
  // included, as "  ABC|  " shows. Comment, blank, empty and plain-word lines are not read here.
  const Case cases[] = {
      {1, "  ABC|  ", true},  {1, "z2 z2", true}, {1, "\\=^", true}, {1, "|:", true},     {0, "ABC", false},
      {1, "%comment", false}, {1, "   ", false},  {1, "", false},    {1, "Hello", false},
  };
  for (const Case& c : cases) {
    translator.calls.clear();
    g_abcTranslating = c.translating;
    KStrLine line(c.text, 1);
    // Kind 0 asks for a staff; the first argument, here 0, is what the chord recogniser receives
    // as its source.
    std::unique_ptr<KLineObj> staff = line.TranslateTo(0, 0, 0, 0, 0, CString(kRhythmFont), 0);
    EXPECT_EQ(staff != nullptr, c.read) << c.text;
    const std::vector<std::string> expected =
        c.read ? std::vector<std::string>{"abc " + std::string(c.text) + " 0"} : std::vector<std::string>{};
    EXPECT_EQ(translator.calls, expected) << c.text;
    EXPECT_EQ(line.GetText(), c.text);
  }
}

TEST_F(KStrLineWriters, OtherKindsGiveNoLine) {
  g_abcTranslating = 1;
  // None of these kinds yields a line or calls the translator, even with ABC text and reading
  // switched on.
  for (int kind : {1, 2, 5, 6, 9, 15, 16, 17, -1}) {
    KStrLine line("ABC", 1);
    EXPECT_EQ(line.TranslateTo(0, kind, 0, 0, 0, CString(kRhythmFont), 0), nullptr) << kind;
  }
  EXPECT_TRUE(translator.calls.empty());
}

TEST_F(KStrLineWriters, ChordNamesGoToTheRecogniser) {
  KStrLine line("Am  G7  C", 1);
  // Kind 4 passes the first argument, 7, on as the recogniser's source.
  std::unique_ptr<KLineObj> chords = line.TranslateTo(7, 4, 0, 0, 0, CString(), 0);
  ASSERT_NE(chords, nullptr);
  EXPECT_EQ(chords->GetType(), 4);
  EXPECT_EQ(translator.calls, std::vector<std::string>{"chords Am  G7  C 7 0"});
}

TEST_F(KStrLineWriters, WithoutATranslatorNothingIsRead) {
  // Without a translator, both the staff kind and the chord kind give nullptr.
  SetTextLineTranslator(nullptr);
  g_abcTranslating = 1;
  KStrLine line("ABC", 1);
  EXPECT_EQ(line.TranslateTo(0, 0, 0, 0, 0, CString(), 0), nullptr);
  EXPECT_EQ(line.TranslateTo(0, 4, 0, 0, 0, CString(), 0), nullptr);
}

TEST_F(KStrLineWriters, RhythmLineHoldsTheWholeTextInOneItem) {
  KStrLine line("  la  la W  ", 1);
  // Kind 3 builds the rhythm line itself, with no translator call, and copies the font text from
  // the argument. The whole text, blanks kept, goes into one item at position 0.
  std::unique_ptr<KLineObj> result = line.TranslateTo(0, 3, 0, 0, 0, CString(kRhythmFont), 0);
  auto* rhythm = dynamic_cast<KRhythmLine*>(result.get());
  ASSERT_NE(rhythm, nullptr);
  EXPECT_EQ(rhythm->GetFontText(), kRhythmFont);
  ASSERT_EQ(rhythm->GetObjList()->GetCount(), 1);
  auto* item = dynamic_cast<KRhythmObj*>(rhythm->GetObjList()->GetHead());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetPos(), 0);
  EXPECT_EQ(item->GetText(), "  la  la W  ");
  EXPECT_EQ(line.GetText(), "  la  la W  ");
  EXPECT_TRUE(translator.calls.empty());
}

}  // namespace

}  // namespace k_str_line_writers_test
}  // namespace
