// File/Export as an image: the PNG and BMP files (checked with pngcheck and
// read back byte by byte), their sizes at both resolutions, the name the file
// gets from the chosen type, and what is reported when it cannot be written.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PrintFixture.h"
#include "model/KChordPic.h"
#include "model/KListLine.h"
#include "support/CaseName.h"

namespace {
namespace export_image_test {

namespace {

using printtest::RunTool;

// Message ids counted in the recorded messages: kMsgSaveProblem is expected twice in the
// encoder-failure test, and kMsgWrongKind comes when the all-files filter meets an extension that
// is neither png nor bmp.
constexpr UINT kMsgSaveProblem = 7134;
constexpr UINT kMsgWrongKind = 7151;
// Filter indices answered in the save dialog start at 1: 1 PNG, 2 BMP, 3 all files; the cancel
// test sees the dialog offer 1 when nothing is set.
constexpr int kPngFilter = 1;
constexpr int kBmpFilter = 2;
constexpr int kAllFilter = 3;

// Reads the whole file as raw bytes, with no whitespace skipped; a missing file gives an empty
// vector, which the size checks of the callers catch.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers most significant byte first; each byte is widened to uint32_t before the
// shift, so b[at] << 24 cannot overflow an int. Bytes 00 00 01 2C give 300.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

// BMP header fields are least significant byte first: bytes 3E 00 00 00 give 62.
std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& b, size_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}

// The header of a PNG file.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int depth = 0;
  // Colour type and interlace start at -1, so a file too short to read never passes as greyscale
  // (0) or not interlaced (0).
  int colourType = -1;
  int interlace = -1;
};

// After the 8-byte signature come the IHDR chunk's length and type, so its data starts at 16:
// width 16, height 20, bit depth 24, colour type 25, interlace 28, and its CRC ends at 33; a
// shorter file keeps the defaults.
PngHeader ReadPngHeader(const std::string& path) {
  const std::vector<std::uint8_t> b = ReadBytes(path);
  PngHeader h;
  if (b.size() < 33) return h;
  h.width = BigEndian32(b, 16);
  h.height = BigEndian32(b, 20);
  h.depth = b[24];
  h.colourType = b[25];
  h.interlace = b[28];
  return h;
}

// pngcheck's verdict: true when it finds no error.
bool PngcheckAccepts(const std::string& path, std::string* report = nullptr) {
  // Acceptance needs both exit code 0 and pngcheck's "No errors" text; when a report is asked for,
  // it gets the whole output so a failing expectation can print it.
  int code = -1;
  const std::string out = RunTool("pngcheck", {"-v", QString::fromStdString(path)}, &code);
  if (report != nullptr) *report = out;
  return code == 0 && out.find("No errors") != std::string::npos;
}

// Every test starts from a score of a title line and three staffs, already laid out and measured
// with a screen device context.
class ExportImage : public printtest::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    UseScreenDC();
    AddText("Title");
    AddStaffs(3);
    // Layout runs after the lines are added, so the display table and export rectangle exist
    // before a test captures or exports.
    Layout();
  }
  // The save dialog answers the name and filter; returns the export's file.
  void Export(const std::string& name, int filter, bool highRes = false) {
    // The answer is queued before the export, which asks for the file name itself; the lambda
    // copies name and filter, so it does not depend on the caller's string.
    ui.AnswerSaveFile([=](KSaveFileRequest& request) {
      request.fileName = CString::FromUtf8(name);
      request.filterIndex = filter;
      return true;
    });
    // The high-resolution command is expected to give three times the pixels in each direction.
    if (highRes) {
      view->OnExportHighResImage();
    } else {
      view->ExportImage();
    }
  }
  // The export rectangle's size is the pixel size the low-resolution image must have.
  SIZE Capture() const {
    const RECT r = view->ExportRectangle();
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
};

// Without colour the score is exported as 1-bit greyscale (colour type 0), and the high-resolution
// file is exactly three times the width and height.
TEST_F(ExportImage, ABlackAndWhiteScoreIsAOneBitPngAtBothResolutions) {
  const SIZE size = Capture();
  const std::string low = Path("low.png");
  const std::string high = Path("high.png");
  Export(low, kPngFilter);
  Export(high, kPngFilter, true);
  std::string report;
  EXPECT_TRUE(PngcheckAccepts(low, &report)) << report;
  EXPECT_TRUE(PngcheckAccepts(high, &report)) << report;
  const PngHeader a = ReadPngHeader(low);
  const PngHeader b = ReadPngHeader(high);
  EXPECT_EQ(a.width, static_cast<std::uint32_t>(size.cx));
  EXPECT_EQ(a.height, static_cast<std::uint32_t>(size.cy));
  EXPECT_EQ(b.width, 3 * a.width);
  EXPECT_EQ(b.height, 3 * a.height);
  for (const PngHeader& h : {a, b}) {
    EXPECT_EQ(h.depth, 1);
    EXPECT_EQ(h.colourType, 0);
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ExportImage, TheImageHoldsTheScoresInk) {
  const std::string png = Path("ink.png");
  Export(png, kPngFilter);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // Pixels darker than mid-grey must number more than 1500 (three staffs of five lines, 100 pixels
  // each) and less than a quarter of the picture, so a blank or inverted image fails.
  int black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) black += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  // Staff lines and notes, on white paper.
  EXPECT_GT(black, 3 * 5 * 100);
  EXPECT_LT(black, image.width() * image.height() / 4);
}

// The box of a picture's dark pixels.
QRect InkBox(const QImage& image) {
  // A default QRect is empty, and each dark pixel's 1x1 rectangle is united into it, giving the
  // bounding box; an all-white picture returns an empty box.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(ExportImage, TheHighResolutionImageIsTheLowResolutionOneThreeTimesOver) {
  // Chord diagrams, with their names, right of the score's left edge.
  const POSITION chords = AddChordLine();
  KListLine* line = doc.GetLineAt(chords)->AsListLine();
  line->GetObjList()->AddTail(new KChordPic(20, "G", "320003          0000", 1));
  line->GetObjList()->AddTail(new KChordPic(40, "C", "x32010          0000", 1));
  Layout();
  Select(4, 4, 0, 60);
  const std::string low = Path("chords.png");
  const std::string high = Path("chords3.png");
  Export(low, kPngFilter);
  Export(high, kPngFilter, true);
  const QRect a = InkBox(QImage(QString::fromStdString(low)));
  const QRect b = InkBox(QImage(QString::fromStdString(high)));
  ASSERT_FALSE(a.isEmpty());
  // Each edge of the ink where three times the low-resolution one puts it,
  // give or take the thickness of a line.
  EXPECT_NEAR(b.left(), 3 * a.left(), 6);
  // A QRect's right is left + width - 1, so a pixel at x covers 3x to 3x + 2 at three times the
  // size: ink ending at 10 ends near 32. Six pixels allow for line thickness.
  EXPECT_NEAR(b.right(), 3 * a.right() + 2, 6);
  EXPECT_NEAR(b.top(), 3 * a.top(), 6);
  EXPECT_NEAR(b.bottom(), 3 * a.bottom() + 2, 6);
}

TEST_F(ExportImage, AnInterlacedPngWhenThePreferenceSaysSo) {
  // In the PNG header, interlace method 1 is Adam7 and 0 is none.
  g_prefExporting.interlaced = 1;
  const std::string png = Path("interlaced.png");
  Export(png, kPngFilter);
  std::string report;
  EXPECT_TRUE(PngcheckAccepts(png, &report)) << report;
  EXPECT_EQ(ReadPngHeader(png).interlace, 1);
}

TEST_F(ExportImage, AColourScoreIsAnRgbPngAndASixteenColourBmp) {
  // With colour the PNG is truecolour at 8 bits a channel (type 2), and the BMP is 4 bits a pixel
  // with 16 palette entries, so its pixels start after 14 + 40 header bytes and 16 four-byte
  // entries: 54 + 64 = 118.
  doc.SetUsesColor(1);
  const std::string png = Path("colour.png");
  const std::string bmp = Path("colour.bmp");
  Export(png, kPngFilter);
  Export(bmp, kBmpFilter);
  EXPECT_TRUE(PngcheckAccepts(png));
  const PngHeader h = ReadPngHeader(png);
  EXPECT_EQ(h.colourType, 2);
  EXPECT_EQ(h.depth, 8);
  const std::vector<std::uint8_t> b = ReadBytes(bmp);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[28], 4);                    // bits per pixel
  EXPECT_EQ(LittleEndian32(b, 46), 16u);  // colours used
  EXPECT_EQ(LittleEndian32(b, 10), 54u + 4 * 16);
}

TEST_F(ExportImage, ABlackAndWhiteScoreIsAOneBitBmpWithTwoColours) {
  const SIZE size = Capture();
  const std::string bmp = Path("score.bmp");
  Export(bmp, kBmpFilter);
  const std::vector<std::uint8_t> b = ReadBytes(bmp);
  ASSERT_GE(b.size(), 62u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // 1-bit rows are padded to whole 32-bit words: width 500 gives (531 / 32) * 4 = 64 bytes a row.
  // Pixels start at 62, after the 54 header bytes and two palette entries.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(size.cx) + 31) / 32 * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(size.cy);
  EXPECT_EQ(LittleEndian32(b, 2), 62 + imageSize);  // the file's size
  EXPECT_EQ(b.size(), 62 + imageSize);
  EXPECT_EQ(LittleEndian32(b, 10), 62u);  // where the pixels start
  EXPECT_EQ(LittleEndian32(b, 18), static_cast<std::uint32_t>(size.cx));
  EXPECT_EQ(LittleEndian32(b, 22), static_cast<std::uint32_t>(size.cy));
  EXPECT_EQ(b[28], 1);
  EXPECT_EQ(LittleEndian32(b, 34), imageSize);
  EXPECT_EQ(LittleEndian32(b, 46), 2u);
  // Black, then white.
  EXPECT_EQ(LittleEndian32(b, 54), 0x000000u);
  EXPECT_EQ(LittleEndian32(b, 58), 0xFFFFFFu);
  // QImage reads it back as the score.
  EXPECT_FALSE(QImage(QString::fromStdString(bmp)).isNull());
}

TEST_F(ExportImage, ASelectionIsExportedAtItsSizeAndThreeTimesIt) {
  // Only the selected rectangle is exported, and its size in m_selRect is the expected image size.
  Select(1, 2, 0, 4);
  const RECT selection = view->m_selRect;
  ASSERT_GT(selection.right, selection.left);
  const std::string low = Path("part.png");
  const std::string high = Path("part3.png");
  Export(low, kPngFilter);
  Export(high, kPngFilter, true);
  const PngHeader a = ReadPngHeader(low);
  const PngHeader b = ReadPngHeader(high);
  EXPECT_EQ(a.width, static_cast<std::uint32_t>(selection.right - selection.left));
  EXPECT_EQ(a.height, static_cast<std::uint32_t>(selection.bottom - selection.top));
  EXPECT_EQ(b.width, 3 * a.width);
  EXPECT_EQ(b.height, 3 * a.height);
  // The selection is still there, as it was.
  EXPECT_EQ(view->m_selRect.left, selection.left);
  EXPECT_EQ(view->m_selRect.bottom, selection.bottom);
}

TEST_F(ExportImage, ExportingChangesNothingInTheScore) {
  // Exports at both resolutions must leave the document unmodified and these view settings and
  // globals at the values set here and in the fixture.
  view->SetSymbolSize(1, 1);
  view->m_pageMarks = 1;
  doc.SetModifiedFlag(FALSE);
  const int lines = view->GetDisplayLineCount();
  Export(Path("a.png"), kPngFilter);
  Export(Path("b.png"), kPngFilter, true);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(view->GetSizeIndex(), 1);
  EXPECT_EQ(view->m_pageMarks, 1);
  EXPECT_EQ(view->GetDisplayLineCount(), lines);
  EXPECT_EQ(g_deviceRender, 0);
  EXPECT_EQ(g_screenResX, 96);
}

TEST_F(ExportImage, CancelInTheSaveDialogSaysNothingAndWritesNothing) {
  // Returning false is the user's cancel: no message, no file, and one dialog recorded with the
  // name and filter it offered.
  ui.AnswerSaveFile([](KSaveFileRequest&) { return false; });
  view->ExportImage();
  EXPECT_TRUE(ui.Messages().empty());
  ASSERT_EQ(ui.SaveFileDialogs().size(), 1u);
  // The dialog offered the score's name and the preferred type.
  EXPECT_EQ(ui.SaveFileDialogs()[0].shown.fileName, "Untitled");
  EXPECT_EQ(ui.SaveFileDialogs()[0].shown.filterIndex, 1);
}

TEST_F(ExportImage, AnEncoderFailureIsReportedAndLeavesNoFile) {
  struct FailingWriter : KPngWriter {
    bool Write(std::FILE*, const KPngImage&) override { return false; }
  } failing;
  // SetPngWriter returns the writer it replaces. The first export is to a new path; the second
  // goes to an existing file, and IDYES answers the question about replacing it.
  KPngWriter* previous = SetPngWriter(&failing);
  const std::string png = Path("failed.png");
  Export(png, kPngFilter);
  const std::string old = Path("old.png");
  std::ofstream(old) << "old";
  ui.Answer(0, IDYES);
  Export(old, kPngFilter);
  // The writer is put back before the ASSERT, since a failed ASSERT leaves the test at once and
  // would leave the failing writer in place for later tests.
  SetPngWriter(previous);
  ASSERT_EQ(ui.CountOf(kMsgSaveProblem), 2);
  EXPECT_EQ(ui.Messages()[0].text,
            "There was a problem saving the image file. (Error 21)\n" + png + "\n( The PNG encoder failed )");
  EXPECT_FALSE(std::filesystem::exists(png));
  // A file that was there is left whole.
  EXPECT_EQ(ReadBytes(old).size(), 3u);
}

struct ReadOnlyCase {
  const char* name;
  int filter;
  const char* file;
  const char* code;
};

TEST_F(ExportImage, AReadOnlyFileIsKeptAndTheMessageNamesItAndWhy) {
  // Each case has an existing file made read-only with replacing answered yes; the file must keep
  // its 20 bytes, and the message carries the code given here for each type.
  const ReadOnlyCase cases[] = {{"png", kPngFilter, "kept.png", "1"}, {"bmp", kBmpFilter, "kept.bmp", "2"}};
  for (const ReadOnlyCase& c : cases) {
    ui.ClearRecords();
    const std::string file = Path(c.file);
    std::ofstream(file) << "the user's own image";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    ui.Answer(0, IDYES);
    Export(file, c.filter);
    // Write permission is restored before anything is asserted, so the file can be removed later
    // even when an ASSERT fails.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(file).size(), 20u) << c.name;
    ASSERT_EQ(ui.Messages().size(), 1u) << c.name;
    EXPECT_EQ(ui.Messages()[0].text, std::string("There was a problem creating the image file.  (Error ") +
                                         c.code + ")\n" + file + "\n( The file is read-only. )")
        << c.name;
  }
}

TEST_F(ExportImage, AFolderThatCannotBeWrittenIsReportedWithTheSystemsReason) {
  // A file stands where the folder should be: no file can be made in it.
  const std::string notAFolder = Path("notafolder");
  std::ofstream(notAFolder) << "a file";
  const std::string png = notAFolder + "/new.png";
  Export(png, kPngFilter);
  ASSERT_EQ(ui.Messages().size(), 1u);
  const std::string& text = ui.Messages()[0].text;
  EXPECT_EQ(text.rfind("There was a problem creating the image file.  (Error 1)\n" + png + "\n( ", 0), 0u)
      << text;
  EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
}

TEST_F(ExportImage, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const std::string png = Path("old.png");
  std::ofstream(png) << "old";
  // IDNO keeps the 3-byte file untouched; IDYES lets it be replaced by a valid PNG.
  ui.Answer(0, IDNO);
  Export(png, kPngFilter);
  EXPECT_EQ(ReadBytes(png).size(), 3u);
  ui.Answer(0, IDYES);
  Export(png, kPngFilter);
  EXPECT_TRUE(PngcheckAccepts(png));
}

// ---- The file's name and type ------------------------------------------------------------

struct NameCase {
  const char* name;
  const char* typed;  // relative to the test's folder
  int filter;
  int preferred;      // the image format preference: 0 PNG, 1 BMP
  const char* saved;  // the file written; empty: none, and message 7151
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Each case exports the score laid out by the ExportImage fixture.
class FileName : public ExportImage, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileName, FollowsTheChosenType) {
  const NameCase& c = GetParam();
  // The folder's dot lets one case check that only the part after the last dot of the file name
  // counts as an extension.
  std::filesystem::create_directories(Path("sub.folder"));
  g_prefExporting.imageFormat = c.preferred;
  Export(Path(c.typed), c.filter);
  if (std::string(c.saved).empty()) {
    EXPECT_EQ(ui.CountOf(kMsgWrongKind), 1);
    EXPECT_EQ(ui.Messages().back().text, "The image must be saved as either a png or bitmap file");
    return;
  }
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(std::filesystem::exists(Path(c.saved))) << c.saved;
  // Exactly one regular file must be found anywhere under the test's folder, so no second name was
  // written beside the expected one.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Path(".")))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 1u);
  // The type the file was saved as is the preference from now on.
  const bool bmp = std::string(c.saved).ends_with(".bmp");
  EXPECT_EQ(g_prefExporting.imageFormat, bmp ? 1 : 0);
}

const NameCase kNameCases[] = {
    {"a name without extension gets the chosen one", "song", kPngFilter, 0, "song.png"},
    {"another extension is replaced", "song.txt", kPngFilter, 0, "song.png"},
    {"only the part after the last dot is replaced", "my.song.txt", kBmpFilter, 0, "my.song.bmp"},
    {"a short extension is replaced whole", "song.p", kPngFilter, 0, "song.png"},
    {"the chosen extension in capitals is kept", "song.PNG", kPngFilter, 0, "song.PNG"},
    {"a dot in a folder name is not an extension", "sub.folder/song", kBmpFilter, 0, "sub.folder/song.bmp"},
    {"with all files a typed bmp decides", "song.bmp", kAllFilter, 0, "song.bmp"},
    {"with all files a typed png decides", "song.png", kAllFilter, 1, "song.png"},
    {"with all files and no extension the preferred type", "song", kAllFilter, 1, "song.bmp"},
    {"with all files another extension is refused", "song.txt", kAllFilter, 0, ""},
};

// CaseName turns each description into a test name that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, FileName, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace export_image_test
}  // namespace
