// A text line printed on a recording printer looks as it does on the screen:
// its words in their order, each gap between two words in the same proportion
// to the words as on the screen. The printer's text is drawn at the text
// correction's 90 %, so its words are narrower than the screen's mapped to
// the printer; gaps kept at their screen places would widen by what each
// word lost.
//
// The measuring context and the printer measure with fixed widths: a
// character is half the font's height wide. The line's font is 24 pixels
// high (12 a character on the screen, 45 on the 360-dot printer at 100 %).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "RecordingPrintTarget.h"
#include "common/ViewServices.h"
#include "lines/KStrLine.h"
#include "platform/FixedTextMeasurer.h"
#include "support/CaseName.h"

namespace {
namespace printed_text_line_test {

namespace {

constexpr int kLineFont = 1;
constexpr int kOtherFont = 2;
constexpr int kScreenDpi = 96;
constexpr int kPrinterDpi = 360;

struct TextCase {
  const char* name;
  const char* text;
  std::vector<const char*> words;
};

// A word as printed: its text, x, and width in the printer's font.
struct PrintedWord {
  std::string text;
  int x = 0;
  int width = 0;
};

class PrintedTextLine : public printtest::PrintFixture, public ::testing::WithParamInterface<TextCase> {
 protected:
  // The TextOuts of the printed pages whose text is one of the words, in
  // the order drawn, each measured in the font the printer had selected.
  std::vector<PrintedWord> PrintedWords(const std::vector<const char*>& wanted) {
    RecordingPrintTarget printer;
    ui.AnswerPrint([&](KPrintJob& job, KPrintKind) {
      CPrintInfo info;
      if (!job.OnPreparePrinting(info)) return false;
      return RunPrintPages(job, info, printer) > 0;
    });
    view->m_pageNumberFontText = "14,0,0,0,500,0,0,0,0,0,0,0,25,Arial";
    view->OnFilePrint();
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
    std::vector<PrintedWord> drawn;
    const FixedTextMeasurer measurer;
    for (const std::vector<std::string>& page : printer.pages) {
      LOGFONT selected{};
      for (const std::string& record : page) {
        if (record.starts_with("SelectObject font(")) selected.lfHeight = std::atoi(record.c_str() + 18);
        if (!record.starts_with("TextOut ")) continue;
        const size_t quote = record.find('"');
        const std::string text = record.substr(quote + 1, record.rfind('"') - quote - 1);
        for (const char* word : wanted) {
          if (text == word)
            drawn.push_back({text, std::atoi(record.c_str() + 8), measurer.GetTextExtent(selected, text).cx});
        }
      }
    }
    return drawn;
  }
};

TEST_P(PrintedTextLine, GapsBetweenWordsKeepTheirProportionToTheWordsAsOnTheScreen) {
  const TextCase& c = GetParam();
  LOGFONT font{};
  font.lfHeight = 24;
  font.lfWeight = 400;
  view->m_textFonts[kLineFont] = font;
  Add(new KStrLine(c.text, kLineFont));
  AddStaffs(1);
  LOGFONT other = font;
  other.lfHeight = 40;
  view->m_textFonts[kOtherFont] = other;
  Add(new KStrLine("Coda", kOtherFont));
  Layout();

  const std::vector<PrintedWord> printed = PrintedWords(c.words);
  std::vector<std::string> texts;
  for (const PrintedWord& word : printed) texts.push_back(word.text);
  ASSERT_EQ(texts, std::vector<std::string>(c.words.begin(), c.words.end()))
      << "every word once, in the order of the line";

  // The screen: where each word starts and how wide it is, in the line's font.
  const std::string text = c.text;
  const TextMeasurer& screen = host.GetMeasureDC()->Measurer();
  size_t from = 0;
  for (size_t i = 0; i + 1 < printed.size(); ++i) {
    const size_t at = text.find(c.words[i], from);
    const size_t next = text.find(c.words[i + 1], at + printed[i].text.size());
    from = next;
    const auto width = [&](size_t count) { return screen.GetTextExtent(font, text.substr(0, count)).cx; };
    const int screenWord = width(at + printed[i].text.size()) - width(at);
    const int screenGap = width(next) - width(at + printed[i].text.size());
    // The printed gap is the screen's, mapped to the printer and scaled as
    // the word was.
    const int printedGap = printed[i + 1].x - printed[i].x - printed[i].width;
    const double wordScale = static_cast<double>(printed[i].width) / (screenWord * kPrinterDpi / kScreenDpi);
    EXPECT_NEAR(printedGap, screenGap * kPrinterDpi / kScreenDpi * wordScale, 3)
        << "the gap after \"" << printed[i].text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PrintedTextLine,
    ::testing::Values(
        TextCase{"one blank between words", "Amazing grace how sweet", {"Amazing", "grace", "how", "sweet"}},
        TextCase{
            "words set apart by blanks", "  Verse 1      Chorus    Fine", {"Verse", "1", "Chorus", "Fine"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace printed_text_line_test
}  // namespace
