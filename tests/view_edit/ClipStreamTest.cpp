// The word stream's reader: a damaged or foreign stream is refused whole,
// and a paste of one changes nothing in the score.

#include "ClipTestSupport.h"

namespace {
namespace clip_stream_test {

namespace {

using cliptest::ClipFixture;
using cliptest::StoreDocument;

// A valid two-line stream: a staff line with one column and a text line.
KClipData SampleData() {
  // The sample stream covers x from 0 to 32000 and columns 0 to 32000.
  KClipData data;
  data.leftX = 0;
  data.rightX = 32000;
  data.firstColumn = 0;
  data.lastColumn = 32000;
  ClipLine staff;
  staff.family = ClipFamily::kStaff;
  staff.type = 0;
  staff.label = "Flute";
  staff.columns.push_back({2, 8, 0, 0, {{14 + 256 * 8, 0}}});
  staff.attachments.push_back({2, 14, 1, 3, 4, 40, 8, 0, 0, 5, 6, 7, 8, "", "", 0, "", 0});
  data.lines.push_back(staff);
  ClipLine text;
  text.family = ClipFamily::kText;
  text.type = 5;
  // A high byte in the text, so the read-back comparison also covers negative words.
  text.text = CString("Caf\xe9");
  data.lines.push_back(text);
  return data;
}

TEST(ClipStreamReader, ReadsBackWhatWasWritten) {
  const KClipData data = SampleData();
  // The stream goes through ToBytes and FromBytes before it is read, so the byte conversion is
  // checked too.
  const KClipStream stream = WriteClipStream(data);
  const std::optional<KClipData> read = ReadClipStream(KClipStream::FromBytes(stream.ToBytes()));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, data);
}

TEST(ClipStreamReader, HighBytesTravelAsNegativeWords) {
  KClipStream stream;
  stream.PutText(CString("\xe9"));
  // One character gives two words, and the character is the second one.
  ASSERT_EQ(stream.Size(), 2);
  // 0xE9 is 233; read as a signed char it is 233 − 256 = −23, and that is the word written.
  EXPECT_EQ(stream.Words()[1], static_cast<std::int16_t>(-23));
}

struct DamageCase {
  const char* name;
  // Changes the sample stream's words.
  void (*damage)(std::vector<std::int16_t>& words);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStreamTest : public ClipFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStreamTest, IsRefusedAndTheScoreIsUnchanged) {
  // The valid sample's words, which each case then changes in place.
  std::vector<std::int16_t> words = WriteClipStream(SampleData()).Words();
  GetParam().damage(words);
  const KClipStream damaged{words};
  // The whole stream is refused; nothing from the valid part is kept.
  EXPECT_FALSE(ReadClipStream(damaged).has_value());

  AddText("First");
  Add(viewtest::MakeStaff({{0, 14}}));
  Layout(0, 0);
  const std::vector<BYTE> before = StoreDocument(doc);
  // The damaged stream is put on the clipboard, so the paste with a null stream below reads it
  // from there.
  PutStream(damaged);
  view->PasteSerializedLines(viewclip::kPasteInsert, nullptr, 0, -1);
  EXPECT_TRUE(StoreDocument(doc) == before);
  // Refusing the paste shows kMsgNoPasteableData as the latest message.
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_EQ(ui.Messages().back().id, viewclip::kMsgNoPasteableData);

  // An undo snapshot is read the same way.
  view->PasteSerializedLines(viewclip::kPasteInsert, &damaged, 0, -1);
  EXPECT_TRUE(StoreDocument(doc) == before);
}

// The indices are word positions in SampleData's stream, so any change to SampleData or to the
// writer's layout moves what each case damages.
const DamageCase kDamages[] = {
    {"TruncatedInTheMiddle", [](std::vector<std::int16_t>& w) { w.resize(w.size() / 2); }},
    {"WithoutItsEndMarker", [](std::vector<std::int16_t>& w) { w.pop_back(); }},
    {"NegativeLineCount", [](std::vector<std::int16_t>& w) { w[2] = -2; }},
    {"LineCountBeyondTheStream", [](std::vector<std::int16_t>& w) { w[2] = 3000; }},
    {"NegativeLabelLength", [](std::vector<std::int16_t>& w) { w[11] = -5; }},
    {"LabelLongerThanTheStream", [](std::vector<std::int16_t>& w) { w[11] = 32000; }},
    {"UnknownFamily", [](std::vector<std::int16_t>& w) { w[5] = 7; }},
    {"TypeOfAnotherFamily", [](std::vector<std::int16_t>& w) { w[6] = 3; }},
    {"TooManyEntriesInAColumn", [](std::vector<std::int16_t>& w) { w[26] = 200; }},
    {"ForeignBytes",
     [](std::vector<std::int16_t>& w) {
       // Every word gets a rising value that has nothing to do with the format.
       for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int16_t>(0x4141 + i);
     }},
    {"Empty", [](std::vector<std::int16_t>& w) { w.clear(); }},
};

INSTANTIATE_TEST_SUITE_P(Streams, DamagedStreamTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace clip_stream_test
}  // namespace
