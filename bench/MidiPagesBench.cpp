// How many printed pages a MIDI import of sixteenth notes takes, side by side
// with an engraver. The file: one track of 2,000 sixteenth notes (a melody
// that walks the C major scale in steps and leaps, now and then a sharp), 4/4,
// 120 beats a minute, 480 ticks to the quarter. Stavlin imports it as File |
// Import | MIDI File does with the settings as a user gets them (the settings
// dialog answered with OK), in a score window (offscreen, 1000 x 800), and
// prints it to a PDF file as File | Print does with the default print options;
// beside it midi2abc writes the file as ABC and abcm2ps engraves that ABC to
// PostScript with its own defaults.
//   Prints: the bars each system holds (fewest, median, most), Stavlin's
//   pages (from the printout and from pdfinfo), abcm2ps's pages, the ratio,
//   and the times of the import and of the print.
//   Targets: systems of 2 to 4 bars, at most 1.2 times abcm2ps's pages.
// Usage: bench_midi_pages [notes] (2000 when not given). With --keep folder
// the MIDI file, the ABC, the PostScript and the PDF are left there.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/CChildFrame.h"
#include "dialogs/KDlgMidiImpSettings.h"
#include "doc/CStavlinDoc.h"
#include "model/KChord.h"
#include "model/KLineTime.h"
#include "model/KListLine.h"
#include "platform/PrintJob.h"
#include "platform/qt/KQtPrinting.h"
#include "view/CStavlinView.h"
#include "view/exchange/MidiFileImport.h"
#include "view/qt/KViewWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultNotes = 2000;
constexpr int kDivision = 480;
constexpr std::uint32_t kSixteenth = 120;
constexpr double kMostPageRatio = 1.2;
constexpr int kFewestBars = 2;
constexpr int kMostBars = 4;

// The melody: a walk over two octaves of the C major scale from middle C,
// by steps of up to a third and a leap now and then, turned back at the
// ends; every 11th note a sharp above its scale note when that is not the
// next scale note.
std::vector<int> Melody(int notes) {
  constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};
  std::vector<int> keys;
  keys.reserve(static_cast<std::size_t>(notes));
  std::uint32_t seed = 12345;
  int degree = 7;
  for (int i = 0; i < notes; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int roll = static_cast<int>((seed >> 16) % 16);
    int step = roll < 12 ? roll % 3 + 1 : roll - 10;  // 1..3, or a leap of 2..5
    if ((seed >> 8) % 2 == 0) step = -step;
    degree += step;
    if (degree < 0) degree = -degree;
    if (degree > 14) degree = 28 - degree;
    int key = 60 + 12 * (degree / 7) + kScale[degree % 7];
    const int within = degree % 7;
    if (i % 11 == 10 && within != 2 && within != 6) ++key;
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::uint8_t> SixteenthsFile(int notes) {
  std::vector<std::uint8_t> body = {0x00, 0xFF, 0x03, 0x06, 'M', 'e', 'l', 'o', 'd', 'y'};
  // 4/4 (denominator 2^2), 24 clocks a click, 8 thirty-seconds a quarter.
  body.insert(body.end(), {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8});
  // 500,000 microseconds a quarter: 120 beats a minute.
  body.insert(body.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  for (const int key : Melody(notes)) {
    PutVarLen(body, 0);
    body.insert(body.end(), {0x90, static_cast<std::uint8_t>(key), 90});
    PutVarLen(body, kSixteenth);
    body.insert(body.end(), {0x80, static_cast<std::uint8_t>(key), 64});
  }
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kDivision >> 8, kDivision & 0xFF};
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// Runs the program with its arguments, its output into the file (or thrown
// away when none is given); true when it ran and ended with 0.
bool RunProgram(std::vector<std::string> arguments, const std::string& output = {}) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const char* out = output.empty() ? "/dev/null" : output.c_str();
    if (std::freopen(out, "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
      std::_Exit(126);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The pages of a PostScript file: its "%%Page:" comments.
int PostScriptPages(const std::string& path) {
  std::istringstream text(ReadText(path));
  int pages = 0;
  for (std::string line; std::getline(text, line);) pages += line.starts_with("%%Page:") ? 1 : 0;
  return pages;
}

// The pages of a PDF file as pdfinfo tells them; -1 when it cannot.
int PdfPages(const std::string& pdf, const std::string& scratch) {
  if (!RunProgram({"pdfinfo", pdf}, scratch)) return -1;
  std::istringstream text(ReadText(scratch));
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("Pages:")) return std::atoi(line.c_str() + 6);
  }
  return -1;
}

// The bars a staff line holds: its bar lines that close music, and music
// after the last of them.
int BarsOfLine(const KListLine& line) {
  const KLineTime time(line);
  int bars = 0;
  bool music = false;
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind == KColumnTime::Kind::kBar) {
      bars += music ? 1 : 0;
      music = false;
    } else if (column.kind == KColumnTime::Kind::kNotes || column.kind == KColumnTime::Kind::kRest) {
      music = true;
    }
  }
  return bars + (music ? 1 : 0);
}

struct KOurRun {
  bool ok = false;
  double importSeconds = 0;
  double printSeconds = 0;
  std::vector<int> barsPerSystem;
  int printedPages = 0;
  int pdfPages = -1;
};

KOurRun RunStavlin(const std::string& midi, const std::string& pdf, const std::string& scratch) {
  KOurRun run;
  FakeUiPort& ui = KBenchShell::Get().Ui();
  ui.AnswerDialog(KDlgMidiImpSettings::kTemplateId, [](KModalDialog&) { return IDOK; });
  Clock::time_point start = Clock::now();
  MidiFileImportResult result = ImportMidiFile(CString::FromUtf8(midi));
  if (result.document == nullptr) return run;
  // As the application gives the import its window.
  auto child = std::make_unique<CChildFrame>(std::move(result.document), nullptr);
  child->resize(1000, 800);
  child->show();
  child->InitialUpdate();
  KViewWidget* pane = child->ActivePane();
  if (pane == nullptr) return run;
  CStavlinView& view = pane->View();
  FinishMidiImportInView(view, result);
  run.importSeconds = SecondsSince(start);

  CStavlinDoc& doc = child->Document();
  for (POSITION pos = doc.GetFirstLinePosition(); pos != nullptr;) {
    KLineObj* line = doc.GetNextLine(pos);
    KListLine* list = line != nullptr ? line->AsListLine() : nullptr;
    if (list != nullptr && KLineObj::IsNoteFamily(line->GetFamily()))
      run.barsPerSystem.push_back(BarsOfLine(*list));
  }

  const QString target = QString::fromStdString(pdf);
  ui.AnswerPrint([&](KPrintJob& job, KPrintKind) {
    run.printedPages = qt_printing::PrintToPdf(job, target);
    return run.printedPages > 0;
  });
  start = Clock::now();
  view.OnFilePrint();
  run.printSeconds = SecondsSince(start);
  run.pdfPages = PdfPages(pdf, scratch);
  run.ok = run.printedPages > 0 && !run.barsPerSystem.empty();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int notes = kDefaultNotes;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      notes = std::max(16, std::atoi(argv[i]));
    }
  }
  KBenchShell::Get();
  KBenchFolder folder;
  if (!folder.Ok()) return 2;
  const std::filesystem::path dir = keep.empty() ? folder.Dir() : std::filesystem::path(keep);
  std::filesystem::create_directories(dir);
  const std::string midi = (dir / "sixteenths.mid").string();
  const std::string abc = (dir / "sixteenths.abc").string();
  const std::string ps = (dir / "sixteenths.ps").string();
  const std::string pdf = (dir / "sixteenths.pdf").string();
  const std::string scratch = folder.Path("scratch.txt");
  {
    const std::vector<std::uint8_t> bytes = SixteenthsFile(notes);
    std::ofstream out(midi, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The engraver: midi2abc's reading of the file, engraved by abcm2ps.
  int peerPages = -1;
  if (RunProgram({"midi2abc", "-f", midi, "-o", abc}) && RunProgram({"abcm2ps", "-q", "-O", ps, abc}))
    peerPages = PostScriptPages(ps);

  const KOurRun ours = RunStavlin(midi, pdf, scratch);
  if (!ours.ok) {
    std::printf("the import or its print failed\n");
    return 2;
  }
  std::vector<int> bars = ours.barsPerSystem;
  std::sort(bars.begin(), bars.end());
  const int fewest = bars.front();
  const int median = bars[bars.size() / 2];
  const int most = bars.back();
  // The last system holds what is left: it is not held to the fewest bars.
  const int fewestFull =
      bars.size() > 1 ? *std::min_element(ours.barsPerSystem.begin(), ours.barsPerSystem.end() - 1) : fewest;
  std::printf(
      "%d sixteenths: %zu systems, bars a system %d/%d/%d (fewest/median/most; fewest before the last %d)\n",
      notes, bars.size(), fewest, median, most, fewestFull);
  std::printf("Stavlin: import %.2f s, print %.2f s, %d pages (pdfinfo %d)\n", ours.importSeconds,
              ours.printSeconds, ours.printedPages, ours.pdfPages);
  if (peerPages <= 0) {
    std::printf("midi2abc and abcm2ps could not engrave the file\n");
    return 2;
  }
  const double ratio = static_cast<double>(ours.printedPages) / peerPages;
  const bool fits = fewestFull >= kFewestBars && most <= kMostBars;
  const bool pages = ratio <= kMostPageRatio;
  std::printf("abcm2ps: %d pages; ratio %.2f  [%s]\n", peerPages, ratio,
              fits && pages ? "targets met" : "TARGET MISSED");
  return fits && pages ? 0 : 1;
}
