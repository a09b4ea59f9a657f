// The ABC writer against the ABC reader: the input is read as ABC, line by
// line, and every staff line it makes is written back as ABC (under the key
// and clef fields the export writes before it). That text must read back as
// one staff line of the same clef that sounds the same notes at the same
// times for the same lengths, and that writes the same music again.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEnvironment.h"
#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "model/KExtendedObj.h"
#include "support/AbcStaffReadBack.h"
#include "support/MusicNames.h"
#include "translate/AbcReader.h"
#include "translate/AbcReaderState.h"

namespace {

using stavlin_test::AbcMusicOnly;
using stavlin_test::PlayedOnStaff;
using stavlin_test::ReadAbcStaves;

// The written music without the header lines a line read alone starts with.
std::string Music(KStaffLine& line) {
  g_abcUnitLength = 240;
  const std::optional<CString> written = line.WriteAbc();
  std::string text = written ? std::string(written->View()) : std::string();
  return AbcMusicOnly(text);
}

// The staff's columns ("4: quarter@18 dot@18") and its arcs ("tie 2+36"),
// so that a failure shows what the writer was given.
std::string Dump(KStaffLine& line) {
  std::string out;
  for (POSITION node = line.GetObjList()->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(line.GetObjList()->GetNext(node));
    if (column == nullptr) continue;
    out += std::to_string(column->GetPos()) + ":";
    for (int i = 0; i < column->GetNoteCount(); ++i) out += " " + musicnames::EntryToken(*column, i, false);
    out += "\n";
  }
  for (POSITION node = line.GetAttachments()->GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(line.GetAttachments()->GetNext(node));
    if (a == nullptr) continue;
    out += musicnames::ExtendedObjectWord(a->GetKind()) + " " + std::to_string(a->GetPos()) + "+" +
           std::to_string(a->GetOffset().x + a->GetSize().cx) + (a->IsSlurOnly() ? " slur-only" : "") +
           (a->GetKind() == KExtendedObj::kTextBox || a->GetKind() == KExtendedObj::kNumberedBracket
                ? " \"" + std::string(a->GetText().View()) + "\""
                : "") +
           "\n";
  }
  return out;
}

// The two plays differ only in how many ties hold, the one read back having
// lost at most `overlapping` of the staff's: ties into a note of the other
// voice struck while the tied note sounds, which ABC cannot write.
bool LostOnlyOverlappingTies(const std::string& played, const std::string& again, int overlapping) {
  const std::size_t at = played.rfind(" ties ");
  const std::size_t againAt = again.rfind(" ties ");
  if (overlapping == 0 || at == std::string::npos || againAt == std::string::npos ||
      played.compare(0, at, again, 0, againAt) != 0)
    return false;
  const int lost = std::atoi(played.c_str() + at + 6) - std::atoi(again.c_str() + againAt + 6);
  return lost > 0 && lost <= overlapping;
}

// The staff heard with some of its overfull bars of one voice cut to their
// bars (any choice of them, where they are few) is what was read back, but
// for ties into notes struck while the tied note sounds.
bool HeardWithBarsCut(KStaffLine& staff, const std::string& again) {
  int qualifying = 0;
  int overlapping = 0;
  const std::string all = PlayedOnStaff(staff, true, &overlapping, true, ~0ULL, &qualifying);
  if (again == all || LostOnlyOverlappingTies(all, again, overlapping)) return true;
  // (All of them was tried above, none by the caller.)
  if (qualifying < 2 || qualifying > 8) return false;
  for (std::uint64_t bars = 1; bars + 1 < (1ULL << qualifying); ++bars) {
    overlapping = 0;
    const std::string some = PlayedOnStaff(staff, true, &overlapping, true, bars);
    if (again == some || LostOnlyOverlappingTies(some, again, overlapping)) return true;
  }
  return false;
}

// What failed, and what to print about it.
struct Failure {
  const char* what = nullptr;
  std::string detail;
};

// Every staff line the input makes, written, read back and written again;
// the first one that breaks the property.
std::optional<Failure> CheckStaves(const std::uint8_t* data, std::size_t size) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::unique_ptr<KStaffLine>& staff : staves) {
    int overlapping = 0;
    const std::string played = PlayedOnStaff(*staff, true, &overlapping);
    // No note to write: bar lines alone (with a text over them, left out of
    // the export) read back as no staff line at all.
    if (played.find('/') == std::string::npos) continue;
    // STAVLIN_FUZZ_SHOW=1 prints how each staff line plays, its columns and
    // what it writes, failing or not: a quick look at what the reader makes
    // of a line of ABC and the writer of the staff.
    if (const char* show = std::getenv("STAVLIN_FUZZ_SHOW"); show != nullptr && *show == '1')
      std::printf("played:\n%s\nstaff:\n%s\n", played.c_str(), Dump(*staff).c_str());
    g_abcUnitLength = 240;
    const std::optional<CString> written = staff->WriteAbc();
    if (!written) return Failure{"a staff line with music wrote no ABC", {}};
    const std::string music = std::string(written->View());
    const std::string text = "L:1/8\r\nK:" + AbcKeyName(staff->GetKeySignatureAt(0)) +
                             AbcClefClause(staff->GetType()) + "\r\n" + music;
    // (With the key and unit length it is read under, so that another
    // reader, abc2midi say, can be given the same text.)
    if (const char* show = std::getenv("STAVLIN_FUZZ_SHOW"); show != nullptr && *show == '1')
      std::printf("written:\n%s\n", text.c_str());
    ResetAbcReaderState();
    std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves(text);
    if (back.size() != 1)
      return Failure{"the written ABC did not read back as one staff line",
                     "written:\n" + text + "\nplayed:\n" + played + "\nread back as " +
                         std::to_string(back.size()) + " staff lines\n"};
    if (back[0]->GetType() != staff->GetType()) return Failure{"the staff line read back has another clef", {}};
    // (A bar of one voice whose chord holds a note on past the bar's end may
    // be written with the chord's notes as long as its shortest, each such
    // bar of the line or not; the line's ties that overlap may be lost beside
    // such bars as well.)
    if (const std::string again = PlayedOnStaff(*back[0], true);
        again != played && !LostOnlyOverlappingTies(played, again, overlapping) &&
        !HeardWithBarsCut(*staff, again))
      return Failure{"the staff line read back plays other notes", "written:\n" + text + "\nplayed:\n" + played +
                                                                       "\nread back:\n" + again +
                                                                       "\nstaff:\n" + Dump(*staff) +
                                                                       "\nstaff read back:\n" + Dump(*back[0])};
    // The staff's own music is what it wrote above (at the same unit length).
    if (const std::string again = Music(*back[0]); again != AbcMusicOnly(music))
      return Failure{"the staff line read back writes other ABC", "written:\n" + text +
                                                                      "\nread back and written again:\n" + again +
                                                                      "\nstaff:\n" + Dump(*staff) +
                                                                      "\nstaff read back:\n" + Dump(*back[0])};
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StavlinFuzzStart();
  const std::optional<Failure> failure = CheckStaves(data, size);
  ResetAbcReaderState();
  g_abcUnitLength = 240;
  if (failure && !StavlinFuzzKeepFailing(data, size)) {
    std::fputs(failure->detail.c_str(), stderr);
    StavlinFuzzFail(failure->what);
  }
  return 0;
}
