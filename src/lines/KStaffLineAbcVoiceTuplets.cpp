// The ABC writer's bars in two voices: the tuplet signs each voice writes.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "lines/KStaffLineAbcVoiceTupletColumns.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

namespace {

// The bar's columns of notes or rests by position, as the voices write them
// (settled, byLength: as in SplitTuplets).
std::map<int, WrittenColumn> WrittenColumns(const std::vector<const KChord*>& columns, const KLineTime& time,
                                            const std::multiset<int>& columnStarts, int barStart,
                                            const SettledParts* settled, bool byLength) {
  std::map<int, WrittenColumn> written;
  int clock[2] = {barStart, barStart};
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) continue;
    EntryMask parts[2];
    ColumnVoiceParts(*column, timed, clock, byLength, columnStarts, parts,
                     timed.wholesOnly && LowerNotesNext(columns, time, column->GetPos()));
    // (A column whose notes a tie took over into the other voice whole.)
    const auto known = settled != nullptr ? settled->find(column->GetPos()) : SettledParts::const_iterator();
    const bool isSettled = settled != nullptr && known != settled->end();
    if (isSettled && known->second[kUpper] == parts[kLower] && known->second[kLower] == parts[kUpper])
      std::swap(parts[kUpper], parts[kLower]);
    WrittenColumn& w = written[column->GetPos()];
    // (Of the lower voice's notes before further overlays took the longer.)
    w.unequal = !parts[kLower].empty() && HasUnequalNotes(*column, &parts[kLower]);
    // The parts the writing of the bar gave each voice are the notes and
    // rests each counts under a tuplet (a rest both voices could take goes
    // to the voice there alone, the longer notes to further overlays).
    if (isSettled) {
      parts[kLower] = known->second[kLower];
      parts[kUpper] = known->second[kUpper];
    }
    w.chord = column;
    for (const int voice : {kUpper, kLower}) {
      w.part[voice] = parts[voice];
      if (parts[voice].empty()) continue;
      w.has[voice] = true;
      w.gap[voice] = timed.start > clock[voice];
      w.silentFrom[voice] = clock[voice];
      clock[voice] = std::max(clock[voice], timed.start + PartStep(*column, parts[voice], timed, voice));
    }
  }
  return written;
}

}  // namespace

bool TakeTupletSign(Pieces& pieces, int pos, const std::string& sign, int voice) {
  auto [from, to] = pieces.before.equal_range(pos);
  const auto at = std::find_if(from, to, [&sign](const auto& piece) { return piece.second == sign; });
  if (sign.empty() || at == to) return false;
  auto [own, last] = pieces.tupletVoices.equal_range(pos);
  const auto hasSign = [&sign](const auto& entry) { return entry.second.first == sign; };
  const auto ofVoice =
      std::find_if(own, last, [&](const auto& entry) { return hasSign(entry) && entry.second.second == voice; });
  const auto ofAny = std::find_if(own, last, hasSign);
  if (ofVoice == last && ofAny != last) return false;
  pieces.before.erase(at);
  if (ofVoice != last) pieces.tupletVoices.erase(ofVoice);
  return true;
}

std::vector<std::pair<int, int>> VoiceRuns(const std::map<int, WrittenColumn>& written, int first, int last,
                                           int voice) {
  std::vector<std::pair<int, int>> runs;
  for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
    if (!it->second.has[voice]) continue;
    if (runs.empty() || it->second.gap[voice]) runs.emplace_back(it->first, 0);
    ++runs.back().second;
  }
  return runs;
}

std::vector<VoiceBracket> VoiceBracketsOfBar(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                             const CObList& attachments) {
  std::vector<VoiceBracket> brackets;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const int voice = time.TupletVoiceOf(bracket);
    if (voice < 0 || bracket->GetPos() > written.rbegin()->first) continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    brackets.push_back({bracket, voice, first, last});
  }
  return brackets;
}

bool UnderBracketOfVoice(const CObList& attachments, const KLineTime& time, int pos, int other) {
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket ||
        time.TupletVoiceOf(bracket) != other)
      continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    if (pos >= first && pos <= last) return true;
  }
  return false;
}

bool PartedTupletOfBothVoices(const KExtendedObj& bracket, const KLineTime& time, const CObList& attachments,
                              int first, int last) {
  if (bracket.GetKind() != KExtendedObj::kNumberedBracket || time.TupletVoiceOf(&bracket) >= 0 ||
      bracket.GetPos() > last)
    return false;
  const auto [start, to] = KLineTime::BracketColumns(bracket);
  // (One going on from a bar of one voice is the later bar's from the bar
  // line, where it may scale one voice of a column alone.)
  const int barLine = TupletPartAfterBarLine(bracket, time).first;
  const bool goesOn = barLine >= 0 && barLine < first;
  const int from = goesOn ? barLine + 1 : start;
  bool scales = false;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos < from || c.pos > to ||
        (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest))
      continue;
    if (c.pos < first || c.pos > last || (c.tupletVoice >= 0 && !goesOn)) return false;
    scales = true;
  }
  if (!scales) return false;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (mark == nullptr || mark == &bracket || mark->GetKind() != KExtendedObj::kNumberedBracket ||
        time.TupletVoiceOf(mark) < 0)
      continue;
    const auto [markFrom, markTo] = KLineTime::BracketColumns(*mark);
    // (Going on from a bar of one voice, it leaves the columns of a voice's
    // own bracket to that one.)
    if (markFrom <= to && markTo >= from && !goesOn) return false;
  }
  return true;
}

namespace {

// A tuplet from an earlier bar that goes on past the bar line over columns
// of both voices, where the line's time scales the notes of both: its sign,
// written in the earlier bar, counts on in the upper voice alone (a reader
// goes on counting an open tuplet after a bar line in the voice read first),
// so the lower voice's columns under it take a sign of their own, one for
// each run of them ("(3e|bb & (3::1b(3:1:1z2b": the lower voice's first b
// is the triplet's too). Left out where a tuplet's sign stands at a column
// under it already (a bracket of its own there says the lower voice's).
void SignLowerVoiceOfTupletsGoingOn(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                    const CObList& attachments, const Pieces& pieces,
                                    std::map<int, std::string> voiceTuplets[2]) {
  const int barFirst = written.begin()->first;
  const auto signAt = [&pieces](int pos) {
    const auto [from, to] = pieces.before.equal_range(pos);
    return std::any_of(from, to, [](const auto& piece) { return IsTupletSign(piece.second); }) ||
           pieces.tupletVoices.contains(pos);
  };
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    // (One from a key or meter change before the bar's first note starts
    // in the bar. The line's columns are in order of position: only those
    // from the bracket's first to the bar's are looked at.)
    const auto& columns = time.Columns();
    const auto before = [](const KColumnTime& c, int pos) { return c.pos < pos; };
    const auto from = std::lower_bound(columns.begin(), columns.end(), first, before);
    const auto to = std::lower_bound(from, columns.end(), barFirst, before);
    const bool fromEarlierBar =
        std::any_of(from, to, [](const KColumnTime& c) { return c.kind == KColumnTime::Kind::kBar; });
    if (!fromEarlierBar || last < barFirst) continue;
    // (Only where the line's time scales every column of the lower voice
    // under it as a tuplet of both voices.)
    bool scalesBoth = true;
    bool signedThere = false;
    for (auto it = written.lower_bound(barFirst); it != written.end() && it->first <= last; ++it) {
      signedThere = signedThere || signAt(it->first);
      if (!it->second.has[kLower]) continue;
      const KColumnTime& timed = *time.At(it->first);
      scalesBoth = scalesBoth && timed.tupletVoice < 0 && timed.tupletNum != timed.tupletDen;
    }
    if (!scalesBoth || signedThere) continue;
    const std::vector<std::pair<int, int>> runs = VoiceRuns(written, barFirst, last, kLower);
    if (std::any_of(runs.begin(), runs.end(),
                    [&](const auto& run) { return voiceTuplets[kLower].contains(run.first); }))
      continue;
    for (const auto& [at, notes] : runs) voiceTuplets[kLower][at] += TupletSign(bracket->GetText(), notes);
  }
}

// A tuplet of the lower voice from an earlier bar that goes on past the bar
// line over columns where the line's time scales the notes of both voices:
// its sign after the bar line is the lower voice's (the overlay's part of
// the earlier bar closed at the bar line), so the upper voice's columns
// under it take a sign of their own, one for each run of them, counting the
// run ("D & (4::1D2|(4::1c3 & (4::1c3": the upper c is the tuplet's too).
// Left out where the upper voice has a sign there already, or where another
// bracket starts under it in the bar, but for a tuplet of every voice whose
// sign there the lower voice takes: the overlay's sign before the bar line
// closed at the bar line, and a reader scales the upper voice's notes after
// it only with a sign of their own ("D & (3::1D2|(3::1c3 & (3::1c3").
void SignUpperVoiceOfLowerTupletsGoingOn(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                         const CObList& attachments, const Pieces& pieces,
                                         std::map<int, std::string> voiceTuplets[2]) {
  const int barFirst = written.begin()->first;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket ||
        time.TupletVoiceOf(bracket) != kLower)
      continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    if (first >= barFirst || last < barFirst) continue;
    const auto& columns = time.Columns();
    const bool fromEarlierBar = std::any_of(columns.begin(), columns.end(), [&](const KColumnTime& c) {
      return c.pos >= first && c.pos < barFirst && c.kind == KColumnTime::Kind::kBar;
    });
    // (Only where the lower voice writes a sign of its own after the bar
    // line: one left open in the overlay would count on in the upper voice.)
    const auto lowerSignAt = [&pieces](int from, int to) {
      return std::any_of(pieces.tupletVoices.lower_bound(from), pieces.tupletVoices.upper_bound(to),
                         [](const auto& entry) { return entry.second.second == kLower; });
    };
    // (Not where another bracket starts under it in the bar: that one's
    // sign stands at its first column. A tuplet of every voice whose sign
    // there went to the lower voice leaves the upper voice unsigned.)
    bool otherStarts = false;
    for (POSITION other = attachments.GetHeadPosition(); other != nullptr;) {
      const auto* mark = dynamic_cast<const KExtendedObj*>(attachments.GetNext(other));
      if (mark == nullptr || mark == bracket || mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
      const int markFirst = KLineTime::BracketColumns(*mark).first;
      otherStarts = otherStarts || (markFirst >= barFirst && markFirst <= last &&
                                    (time.TupletVoiceOf(mark) >= 0 || !lowerSignAt(markFirst, markFirst)));
    }
    if (!fromEarlierBar || otherStarts || !lowerSignAt(barFirst, last)) continue;
    bool scalesBoth = true;
    bool upper = false;
    for (auto it = written.lower_bound(barFirst); it != written.end() && it->first <= last; ++it) {
      if (!it->second.has[kUpper]) continue;
      upper = true;
      const KColumnTime& timed = *time.At(it->first);
      scalesBoth = scalesBoth && timed.tupletVoice < 0 && timed.tupletNum != timed.tupletDen &&
                   time.TupletVoiceAt(bracket, it->first) < 0;
    }
    if (!upper || !scalesBoth) continue;
    const std::vector<std::pair<int, int>> runs = VoiceRuns(written, barFirst, last, kUpper);
    if (std::any_of(runs.begin(), runs.end(),
                    [&](const auto& run) { return voiceTuplets[kUpper].contains(run.first); }))
      continue;
    for (const auto& [at, notes] : runs) voiceTuplets[kUpper][at] += TupletSign(bracket->GetText(), notes);
  }
}

// The line's time's voice whose tuplet scales note entry i of the column
// (0 or 1; -1 a tuplet of every voice), or -2: none scales it.
int ScalingVoice(const KColumnTime& timed, const KChord& column, int i) {
  const int ticks = column.GetNoteLength(i);
  if (timed.TupletScales(column, i, ticks)) return timed.tupletVoice;
  if (timed.OtherTupletScales(column, i, ticks)) return 1 - timed.tupletVoice;
  return -2;
}

// A bar split by its notes' lengths writes every tuplet sign in the upper
// voice. A tuplet of one voice of the line's time that scales notes of the
// lower voice's text under it, and none of the upper voice's but those a
// bracket of the other voice spans too, would scale the upper voice's notes
// there and leave the lower voice's at their length: its sign goes with the
// lower voice, one for each run of that voice's columns, counting the run
// ("(6::4[_g=a][_gb][f=a]e & (6::1C6": the C is the lower tuplet's alone).
// (Under brackets of both voices of one ratio a column is scaled in every
// voice: its notes are both brackets'.)
void SignLowerVoiceTupletsOfSplitBar(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                     const CObList& attachments, Pieces& pieces,
                                     std::map<int, std::string> voiceTuplets[2]) {
  for (const auto& [bracket, voice, first, last] : VoiceBracketsOfBar(written, time, attachments)) {
    const auto [notes, notesTime] = TupletNotesAndTime(bracket->GetText());
    bool lowerScaled = false;
    bool fits = true;
    for (auto it = written.lower_bound(first); fits && it != written.end() && it->first <= last; ++it) {
      const KColumnTime& timed = *time.At(it->first);
      const KChord& column = *it->second.chord;
      const bool ratio = timed.tupletNum * notes == timed.tupletDen * notesTime;
      for (const int part : {kUpper, kLower}) {
        const EntryMask& mask = it->second.part[part];
        for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
          if (!mask[static_cast<std::size_t>(i)] || !IsNoteEntry(column.GetNote(i).code)) continue;
          const int scaling = ScalingVoice(timed, column, i);
          const bool own = scaling == voice || (scaling == -1 && ratio);
          if (part == kLower) {
            lowerScaled = lowerScaled || own;
            fits = fits && own;
          } else if (scaling == voice ||
                     (own && !UnderBracketOfVoice(attachments, time, it->first, 1 - voice))) {
            fits = false;
          }
        }
      }
    }
    if (!fits || !lowerScaled) continue;
    const int signAt = FirstCountedColumn(*bracket, time, bracket->GetPos());
    if (!TakeTupletSign(pieces, signAt, TupletSign(bracket->GetText(), TupletSpan(*bracket, time)), voice))
      continue;
    for (const auto& [at, count] : VoiceRuns(written, first, last, kLower))
      voiceTuplets[kLower][at] += TupletSign(bracket->GetText(), count);
  }
}

}  // namespace

void SplitTuplets(const std::vector<const KChord*>& columns, const KLineTime& time, const CObList& attachments,
                  const std::multiset<int>& columnStarts, const std::set<int>& onsets, int barStart,
                  Pieces& pieces, std::map<int, std::string> voiceTuplets[2],
                  std::map<int, std::pair<int, int>> gapTuplets[2], std::map<int, std::string>& extraTuplets,
                  const SettledParts* settled, bool byLength) {
  const std::map<int, WrittenColumn> written =
      WrittenColumns(columns, time, columnStarts, barStart, settled, byLength);
  if (written.empty()) return;
  if (byLength) SignLowerVoiceTupletsOfSplitBar(written, time, attachments, pieces, voiceTuplets);
  SplitTupletsAtSilences(written, time, attachments, onsets, pieces, voiceTuplets, gapTuplets);
  SignLowerVoiceOfTupletsGoingOn(written, time, attachments, pieces, voiceTuplets);
  SignUpperVoiceOfLowerTupletsGoingOn(written, time, attachments, pieces, voiceTuplets);
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    // (A tuplet of one voice stays in it.)
    if (bracket == nullptr || !PartedTupletOfBothVoices(*bracket, time, attachments, written.begin()->first,
                                                        written.rbegin()->first))
      continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    int count[2] = {0, 0};
    int at[2] = {-1, -1};
    std::map<int, std::pair<int, int>> gaps[2];
    // A voice silent under the bracket where no such rests fill the silence
    // (none start with the bar's columns) writes a sign for each run of its
    // columns that follow one another, each counting that run, and rests of
    // the line's time between them (runs: where each starts, and how many
    // columns it holds).
    bool parted[2] = {false, false};
    const auto [notes, notesTime] = TupletNotesAndTime(bracket->GetText());
    // (One going on from a bar of one voice: its notes from the bar line.)
    const auto [goesOnFrom, afterBar] = TupletPartAfterBarLine(*bracket, time);
    const int barLine = goesOnFrom >= 0 && goesOnFrom < written.begin()->first ? goesOnFrom : -1;
    const int before = barLine >= 0 ? TupletSpanUpTo(*bracket, time, barLine) : 0;
    for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
      const KColumnTime& timed = *time.At(it->first);
      // (A column an earlier bracket of another ratio scales, the two
      // overlapping, keeps that one's time: it is none of this one's.)
      if (timed.tupletNum * notes != timed.tupletDen * notesTime) continue;
      for (const int voice : {kUpper, kLower}) {
        // (Where it scales one voice of the column alone, the other's notes
        // there are none of its.)
        if (!it->second.has[voice] || (timed.tupletVoice >= 0 && timed.tupletVoice != voice) ||
            (barLine >= 0 && UnderBracketOfVoice(attachments, time, it->first, voice)))
          continue;
        if (count[voice] > 0 && it->second.gap[voice]) {
          const std::vector<int> rests =
              GapRests(it->second.silentFrom[voice], timed.start, onsets, timed.tupletNum, timed.tupletDen);
          parted[voice] = parted[voice] || rests.empty();
          count[voice] += static_cast<int>(rests.size());
          gaps[voice][it->first] = {timed.tupletNum, timed.tupletDen};
        }
        if (count[voice]++ == 0) at[voice] = it->first;
      }
    }
    if ((count[kUpper] == 0 || count[kLower] == 0) && (barLine < 0 || count[kUpper] + count[kLower] == 0)) continue;
    // The sign the bracket left before its column (one going on from a bar
    // of one voice: after the bar line, counting its notes from there).
    const std::string whole = TupletSign(bracket->GetText(), TupletSpan(*bracket, time) - before);
    // (One that starts at grace notes has its sign at the bar's first notes.)
    const KColumnTime* starts = time.At(bracket->GetPos());
    const auto notesAt = written.lower_bound(bracket->GetPos());
    const int signAt =
        barLine >= 0 ? afterBar
        : starts != nullptr && starts->kind == KColumnTime::Kind::kGrace && notesAt != written.end()
            ? notesAt->first
            : bracket->GetPos();
    auto [from, to] = pieces.before.equal_range(signAt);
    const auto sign = std::find_if(from, to, [&whole](const auto& piece) { return piece.second == whole; });
    if (whole.empty() || sign == to) continue;
    pieces.before.erase(sign);
    for (const int voice : {kUpper, kLower}) {
      if (count[voice] == 0) continue;
      if (parted[voice]) {
        for (const auto& [run, notes] : VoiceRuns(written, first, last, voice))
          voiceTuplets[voice][run] += TupletSign(bracket->GetText(), notes);
        continue;
      }
      voiceTuplets[voice][at[voice]] += TupletSign(bracket->GetText(), count[voice]);
      gapTuplets[voice].insert(gaps[voice].begin(), gaps[voice].end());
    }
    // The longer notes of the lower voice's columns under it, which go out
    // as further overlays, each take a tuplet of their own note.
    for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
      if (it->second.unequal) extraTuplets[it->first] += TupletSign(bracket->GetText(), 1);
    }
  }
}

namespace {

// The sign of a tuplet of one note of the ratio of a bracket over the column
// of the voice `want` (-1: any; ofVoice: a bracket of one voice only).
std::string OneNoteTupletSign(const CObList& attachments, const KLineTime& time, const KColumnTime& timed, int want,
                              bool ofVoice) {
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [first, last] = KLineTime::BracketColumns(*bracket);
    const int voice = time.TupletVoiceOf(bracket);
    if (timed.pos < first || timed.pos > last || (want >= 0 && voice >= 0 && voice != want) ||
        (ofVoice && voice < 0))
      continue;
    if (std::string sign = TupletSign(bracket->GetText(), 1); !sign.empty()) return sign;
  }
  return {};
}

}  // namespace

std::string OverlayTupletSign(const KChord& column, const EntryMask& part, const CObList& attachments,
                              const KLineTime& time, const KColumnTime& timed) {
  // (Not under a tuplet of the upper voice alone: the sign would start one
  // of the lower voice's own, where it has none. Under the lower voice's
  // own of another ratio beside it, that one scales them.)
  const bool other = timed.tupletVoice == kUpper && timed.otherNum != timed.otherDen;
  if (timed.tupletVoice == kUpper && !other) return {};
  bool scaled = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int ticks = column.GetNoteLength(i);
    scaled = scaled ||
             (part[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code) &&
              (other ? timed.OtherTupletScales(column, i, ticks) : timed.TupletScales(column, i, ticks)));
  }
  if (!scaled) return {};
  return OneNoteTupletSign(attachments, time, timed, other ? kLower : timed.tupletVoice, other);
}

std::string SharedRestTupletSign(const EntryMask& part, const CObList& attachments, const KLineTime& time,
                                 const KColumnTime& timed, int voice) {
  if (!SharedRestOfOtherTuplet(timed, part, voice)) return {};
  return OneNoteTupletSign(attachments, time, timed, timed.tupletVoice, true);
}

}  // namespace abc_writer
