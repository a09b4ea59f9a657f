// The ABC writer's bars in two voices: the rests that fill a voice's
// silences, split where the bar reads back with columns of its own.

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
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

namespace {

// The lengths of one rest of the program's values, longest first: plain,
// or with one to three dots.
const std::vector<int>& OneRestLengths() {
  static const std::vector<int> lengths = [] {
    std::vector<int> all;
    for (int plain = 1920; plain >= 15; plain /= 2) {
      for (const int dotted : {plain, plain * 3 / 2, plain * 7 / 4, plain * 15 / 8}) all.push_back(dotted);
    }
    std::sort(all.rbegin(), all.rend());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return lengths;
}

}  // namespace

bool IsOneRest(int ticks) {
  const std::vector<int>& lengths = OneRestLengths();
  return std::find(lengths.begin(), lengths.end(), ticks) != lengths.end();
}

namespace {

// The rests that fill so many ticks in one voice: one rest where a value
// of the program's lasts so long, else the longest that fit, one after
// another (a rest of another length would read back as a shorter one).
std::vector<int> RestPieces(int ticks) {
  std::vector<int> pieces;
  while (ticks > 0) {
    int piece = ticks;  // shorter than any value: as it is
    for (const int length : OneRestLengths()) {
      if (length <= ticks) {
        piece = length;
        break;
      }
    }
    pieces.push_back(piece);
    ticks -= piece;
  }
  return pieces;
}

bool FilledByRests(int ticks) {
  const std::vector<int> pieces = RestPieces(ticks);
  return std::all_of(pieces.begin(), pieces.end(), [](int piece) { return piece >= kShortestRest; });
}

// The rests of the program's values that fill a voice's silence from
// `from` for so many ticks where the other voice has rests alone (their
// lengths by when they start): read back, rests of the two voices that
// start together are one column, as long as the shorter, the longer one
// going on after it, so a rest that starts with one of the other voice's
// is as long as it. Where no such rests fill it, the longest that fit.
std::vector<int> RestPiecesBeside(int from, int ticks, const std::map<int, int>& otherRests) {
  const int to = from + ticks;
  if (otherRests.lower_bound(from) == otherRests.lower_bound(to)) return RestPieces(ticks);
  std::vector<int> pieces;
  std::set<int> deadEnds;
  const std::function<bool(int)> fill = [&](int at) {
    if (at == to) return true;
    // (A search that goes too deep, through rests too short, gives up.)
    if (deadEnds.contains(at) || pieces.size() > 1000) return false;
    const auto other = otherRests.find(at);
    for (const int length : OneRestLengths()) {
      if (length > to - at || (other != otherRests.end() && length != other->second)) continue;
      pieces.push_back(length);
      if (fill(at + length)) return true;
      pieces.pop_back();
    }
    deadEnds.insert(at);
    return false;
  };
  if (!fill(from)) return RestPieces(ticks);
  return pieces;
}

}  // namespace

std::string RestsText(int from, int ticks, int unit, std::vector<int>& starts,
                      const std::map<int, int>& otherRests) {
  std::vector<int> pieces = FilledByRests(ticks) ? RestPiecesBeside(from, ticks, otherRests) : RestPieces(ticks);
  std::string tail;
  int tailTicks = 0;
  if (!FilledByRests(ticks)) {
    // The fewest rests: a tuplet rest alone where one fills it, else as
    // short a tuplet rest as leaves rests of the program's values.
    std::size_t fewest = 0;
    for (int notes = 2; notes <= 9; ++notes) {
      for (int time = 1; time <= 9; ++time) {
        if (time == notes) continue;
        for (const int written : OneRestLengths()) {
          if (written < kShortestRest || 1LL * written * time % notes != 0) continue;
          const int sounding = static_cast<int>(1LL * written * time / notes);
          if (sounding > ticks || (sounding < ticks && !FilledByRests(ticks - sounding))) continue;
          const std::vector<int> before =
              sounding < ticks ? RestPieces(ticks - sounding) : std::vector<int>();
          if (!tail.empty() && before.size() + 1 >= fewest) continue;
          fewest = before.size() + 1;
          pieces = before;
          tailTicks = sounding;
          // (The time as the tuplet's sign writes it: none where ABC
          // gives that time itself, so it writes the same sign again.)
          tail = "(" + std::to_string(notes) + ":" + (time == AbcTupletTime(notes) ? "" : std::to_string(time)) +
                 ":1z" + LengthText(written, unit);
        }
      }
    }
  }
  std::string out;
  for (const int piece : pieces) {
    starts.push_back(from);
    from += piece;
    out += "z" + LengthText(piece, unit);
  }
  if (tailTicks > 0) starts.push_back(from);
  return out + tail;
}

std::vector<int> GapRests(int from, int to, const std::set<int>& onsets, int num, int den) {
  std::vector<int> rests;
  if (onsets.count(from) == 0) return rests;
  const auto oneRest = [num, den](long long ticks) {
    return ticks * den % num == 0 && ticks * den / num <= INT_MAX && IsOneRest(static_cast<int>(ticks * den / num));
  };
  while (from < to) {
    int next = -1;
    const long long longest = 1LL * OneRestLengths().front() * num / den + 1;
    for (auto it = onsets.upper_bound(from); it != onsets.end() && *it <= to && *it - from <= longest; ++it) {
      if (oneRest(*it - from)) next = *it;
    }
    if (oneRest(to - from)) next = to;
    if (next < 0) return {};
    rests.push_back(next - from);
    from = next;
  }
  return rests;
}

std::vector<int> TupletGapRests(int from, int to, const std::set<int>& onsets, int num, int den) {
  std::vector<int> rests = GapRests(from, to, onsets, num, den);
  if (!rests.empty() || from >= to) return rests;
  // The longest rests of the tuplet's time that fit, one after another.
  for (int at = from; at < to;) {
    int piece = 0;
    for (const int written : OneRestLengths()) {
      const long long sounding = 1LL * written * num;
      if (sounding % den == 0 && sounding / den <= to - at && written >= kShortestRest) {
        piece = static_cast<int>(sounding / den);
        break;
      }
    }
    if (piece == 0) return {};
    rests.push_back(piece);
    at += piece;
  }
  return rests;
}

namespace {

// A rest of a plain value, no dot.
bool IsPlainRest(int ticks) {
  const int fifteenths = ticks / 15;
  return ticks > 0 && ticks % 15 == 0 && (fifteenths & (fifteenths - 1)) == 0;
}

// Rests, each one rest, from `from` to `to` that start with columns of
// `onsets` (the longest first), each of a length `allowed` takes at its
// start; nothing where no such rests fill the time.
std::optional<std::vector<int>> RestsThroughOnsets(int from, int to, const std::set<int>& onsets,
                                                   const std::function<bool(int at, int length)>& allowed) {
  std::vector<int> rests;
  std::set<int> deadEnds;
  const std::function<bool(int)> fill = [&](int at) {
    if (at == to) return true;
    if (deadEnds.contains(at)) return false;
    std::vector<int> nexts;
    if (IsOneRest(to - at) && allowed(at, to - at)) nexts.push_back(to);
    for (auto it = onsets.lower_bound(to); it != onsets.begin();) {
      --it;
      if (*it <= at) break;
      if (IsOneRest(*it - at) && allowed(at, *it - at)) nexts.push_back(*it);
    }
    for (const int next : nexts) {
      rests.push_back(next - at);
      if (fill(next)) return true;
      rests.pop_back();
    }
    deadEnds.insert(at);
    return false;
  };
  if (fill(from)) return rests;
  return std::nullopt;
}

}  // namespace

std::vector<int> GapRestsClearOfDots(int from, int to, const std::set<int>& onsets, const DottedColumns& dots) {
  const std::vector<int> greedy = GapRests(from, to, onsets);
  if (greedy.empty() || !dots.TakesADot(from, greedy)) return greedy;
  return RestsThroughOnsets(from, to, onsets, [&dots](int at, int length) {
           return !dots.TakesADot(at, length) && (IsPlainRest(length) || dots.starts.contains(at));
         }).value_or(greedy);
}

std::vector<int> OverlayGapRests(int from, int to, const std::set<int>& onsets) {
  const std::vector<int> greedy = GapRests(from, to, onsets);
  const bool tooShort = std::any_of(greedy.begin(), greedy.end(), [](int rest) { return rest < kShortestRest; });
  if ((!greedy.empty() && !tooShort) || onsets.count(from) == 0) return greedy;
  // (None shorter than the reader makes a rest.)
  return RestsThroughOnsets(from, to, onsets, [](int, int length) { return length >= kShortestRest; })
      .value_or(greedy);
}

std::vector<int> OverlayLeadingRests(int from, int to, const std::set<int>& onsets) {
  // (The longest first; where those run into a column, others that do not:
  // "z15z15z15/2z2" beside columns at 0, 1440, 3840, 5280, 9120 and 9480.)
  std::vector<int> pieces;
  std::set<int> deadEnds;
  const std::function<bool(int)> fill = [&](int at) {
    if (at == to) return true;
    if ((at != from && onsets.contains(at)) || deadEnds.contains(at) || pieces.size() > 1000) return false;
    for (const int length : OneRestLengths()) {
      if (length > to - at || length < kShortestRest) continue;
      pieces.push_back(length);
      if (fill(at + length)) return true;
      pieces.pop_back();
    }
    deadEnds.insert(at);
    return false;
  };
  if (!fill(from)) return {};
  return pieces;
}

std::vector<int> CatchUpRests(int from, int to, const std::set<int>& onsets, const std::set<int>& restStarts,
                              bool& ok) {
  ok = true;
  if (from >= to) return {};
  std::vector<int> rests = GapRests(from, to, onsets);
  const bool joined = !rests.empty();
  if (!joined) rests = RestPieces(to - from);
  for (int at = from; const int rest : rests) {
    ok = ok && rest >= kShortestRest && (joined || !restStarts.contains(at));
    at += rest;
  }
  return rests;
}

bool HoldsRestsAlone(const KChord& column, const EntryMask& part) {
  bool rests = false;
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < part.size(); ++i) {
    if (!part[static_cast<std::size_t>(i)]) continue;
    const int code = column.GetNote(i).code;
    if (RestTicks(code) > 0)
      rests = true;
    else if (DotEighths(code) <= 0)
      return false;
  }
  return rests;
}

}  // namespace abc_writer
