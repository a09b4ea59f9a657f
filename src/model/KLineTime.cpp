// Musical time of a note line (see KLineTime.h).

#include "model/KLineTime.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "model/NoteValues.h"
#include "platform/CObList.h"

namespace {

constexpr int kColumnPixels = 18;
constexpr int kChordRepeat = 94;
constexpr int kMiniStyle = 4;
constexpr int kWhole = KChord::kWholeNote;
constexpr int kWholeRest = 14;
constexpr int kGraceValue = 13;  // the note value of no length

bool IsFret(int code) { return code >= KChord::kFirstFret && code <= KChord::kLastFret; }

// The voices a note entry belongs to: 1 voice 0, 2 voice 1, 3 both.
int VoicesOf(const KChord& chord, int i) {
  const NotePair note = chord.GetNote(i);
  int duration = note.code;
  if (chord.IsTabColumn()) {
    if (!IsFret(note.code)) return 0;
    duration = chord.RawEntry(i).value / 10;
    if (duration >= 14 && duration <= 17) duration -= 6;
    if (duration > kWhole) return 0;
  } else if (duration >= 108 && duration <= 111) {
    duration -= 100;
  } else if (duration == KChord::kBreve) {
    duration = kWhole;  // as long as two, of every voice as the whole
  } else if (duration > kWhole) {
    return 0;
  }
  if (duration == kWhole) return 3;
  return duration % 2 == 1 ? 1 : 2;
}

// The voices of the note in the column that the grace column stands before:
// of the column's notes, the one nearest a grace note on the staff (the
// first found of equally near ones); 0 when the column has no note.
// (symbolsOnly: the grace symbols of a column of full-size notes, which are
// the graces.)
int LedVoices(const KChord& grace, const KChord& to, bool symbolsOnly) {
  int best = -1;
  int voices = 0;
  for (int g = 0; g < grace.GetNoteCount(); ++g) {
    const NotePair head = grace.GetNote(g);
    const bool note = grace.IsTabColumn() ? IsFret(head.code)
                                          : KLineTime::IsGraceCode(head.code) ||
                                                (!symbolsOnly && head.code >= 0 && head.code <= 7);
    if (!note) continue;
    for (int i = 0; i < to.GetNoteCount(); ++i) {
      const int v = VoicesOf(to, i);
      if (v == 0) continue;
      const int distance = std::abs(to.GetNote(i).position - head.position);
      if (best < 0 || distance < best) {
        best = distance;
        voices = v;
      }
    }
  }
  return voices;
}

int Positive(int a, int b) {
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::min(a, b);
}

}  // namespace

int KColumnTime::Step() const {
  if (kind == Kind::kRest) return rest;
  if (kind != Kind::kNotes) return 0;
  return Positive(length[0], length[1]);
}

bool KLineTime::InBothVoices(const KChord& chord, int i) { return VoicesOf(chord, i) == 3; }

bool KColumnTime::TupletScales(const KChord& chord, int i, int ticks) const {
  if (tupletNum == tupletDen || ticks % 30 != 0) return false;
  if (tupletVoice < 0) return true;
  const int voices = VoicesOf(chord, i);
  return voices == 3 ? tupletHoldsWhole : voices == (tupletVoice == 0 ? 1 : 2);
}

bool KColumnTime::OtherTupletScales(const KChord& chord, int i, int ticks) const {
  return otherNum != otherDen && ticks % 30 == 0 && tupletVoice >= 0 &&
         VoicesOf(chord, i) == (tupletVoice == 0 ? 2 : 1);
}

std::pair<int, int> KColumnTime::NoteRatio(const KChord& chord, int i, int ticks) const {
  if (TupletScales(chord, i, ticks)) return {tupletNum, tupletDen};
  if (OtherTupletScales(chord, i, ticks)) return {otherNum, otherDen};
  return {1, 1};
}

int KColumnTime::NoteTicks(const KChord& chord, int i) const {
  const int ticks = chord.GetNoteLength(i);
  const auto [num, den] = NoteRatio(chord, i, ticks);
  return num == den ? ticks : static_cast<int>(1LL * ticks * num / den);
}

bool KColumnTime::GraceDelays(const KChord& chord, int i) const {
  return graceVoices == 0 || VoicesOf(chord, i) == graceVoices;
}

bool KLineTime::IsGraceColumn(const KChord& chord) {
  if (chord.IsTabColumn()) {
    // Frets of the grace value (no length) only.
    bool fret = false;
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
      if (!IsFret(chord.GetNote(i).code)) continue;
      if (chord.RawEntry(i).value / 10 != kGraceValue) return false;
      fret = true;
    }
    return fret;
  }
  const bool small = chord.GetNoteStyle() == kMiniStyle;
  bool flaggedOnly = chord.GetNoteCount() > 0 && small;
  bool anyNote = false;
  bool graceSign = false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (IsGraceCode(code)) {
      graceSign = true;
    } else if (code <= kWhole || code == KChord::kBreve) {
      anyNote = true;
      if (code > 7) flaggedOnly = false;
    } else if (IsRestCode(code)) {
      flaggedOnly = false;
    }
  }
  // A grace symbol beside full-size notes leads to them: the column is
  // theirs, and keeps their time.
  if (graceSign) return !anyNote || small;
  return flaggedOnly && anyNote;
}

bool KLineTime::HoldsOwnGraces(const KChord& chord) {
  if (chord.IsTabColumn() || IsGraceColumn(chord)) return false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (IsGraceCode(chord.GetNote(i).code)) return true;
  }
  return false;
}

std::pair<int, int> KLineTime::BracketColumns(const KExtendedObj& bracket) {
  // (Counted wide: a mark read from a file may stand far off.)
  const long long base = 1LL * bracket.GetPos() * kColumnPixels + bracket.GetOffset().x;
  const auto column = [](long long x) {
    return static_cast<int>(std::clamp<long long>(x / kColumnPixels, INT_MIN, INT_MAX));
  };
  return {column(base), column(base + bracket.GetSize().cx)};
}

int KLineTime::StepOf(const KChord& chord) {
  const int first = chord.GetNoteCount() > 0 ? chord.GetNote(0).code : KChord::kEmptyCode;
  if (chord.IsBarColumn() || first == 26 || first == 97 || chord.IsSignatureColumn() || IsGraceColumn(chord))
    return 0;
  KColumnTime c;
  c.kind = KColumnTime::Kind::kRest;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int length = chord.GetNoteLength(i);
    if (length <= 0) continue;
    const int voices = VoicesOf(chord, i);
    if (voices == 0 && IsRestCode(chord.GetNote(i).code)) c.rest = std::max(c.rest, length);
    if ((voices & 1) != 0) c.length[0] = Positive(c.length[0], length);
    if ((voices & 2) != 0) c.length[1] = Positive(c.length[1], length);
    if (voices != 0) c.kind = KColumnTime::Kind::kNotes;
  }
  return c.Step();
}

int KLineTime::GraceTicksOf(const KChord& chord) {
  int ticks = 0;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code;
    if (IsRestCode(code) || (!IsGraceCode(code) && (code < 0 || code > 7))) continue;
    ticks = Positive(ticks, GraceNoteTicks(code));
  }
  return ticks > 0 ? ticks : kGraceHeadTicks;
}

namespace {

// Whether the marks hold tuplet brackets of both voices' signs ("+" and
// "-"), which alone may set the notes of a bar that start together apart.
bool BracketsOfBothSigns(const KListLine& line, const std::vector<const KExtendedObj*>* marks) {
  bool sign[2] = {false, false};
  const auto look = [&sign](const KExtendedObj* mark) {
    const std::string_view text = mark->GetText().View();
    if (mark->GetKind() != KExtendedObj::kNumberedBracket || text.empty()) return;
    if (text[0] == '+') sign[0] = true;
    if (text[0] == '-') sign[1] = true;
  };
  if (marks != nullptr) {
    for (const KExtendedObj* mark : *marks) look(mark);
  } else if (const CObList* attachments = const_cast<KListLine&>(line).GetAttachments(); attachments != nullptr) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;)
      look(static_cast<const KExtendedObj*>(attachments->GetNext(node)));
  }
  return sign[0] && sign[1];
}

}  // namespace

KLineTime::KLineTime(const KListLine& line, KLineTimeOptions options) : m_options(std::move(options)) {
  Measure(line);
  if (m_options.tuplets) {
    // Whether a bar is of two voices decides which voice a bracket there
    // scales; the notes before the tuplets tell, but tuplets of two ratios
    // over one column may set its voices' notes apart, writing the bar in
    // two voices ("(3GAB (3cBA & (2DE F": G lasts two thirds of an eighth, D
    // three halves of one). The brackets over notes alone there are timed
    // again as of one of two voices, each scaling its own voice's notes (F
    // keeps its length).
    // (Only brackets of both signs crossing do that: a line without them
    // is timed once.)
    const bool bothSigns = BracketsOfBothSigns(line, m_options.marks);
    std::vector<KColumnTime> unscaled;
    if (bothSigns) unscaled = m_columns;
    std::vector<bool> inTwoVoices;
    ApplyTuplets(const_cast<KListLine&>(line), inTwoVoices, {});
    const std::vector<bool> placed = bothSigns ? BarsOfTwoVoices() : std::vector<bool>();
    bool again = false;
    for (std::size_t k = 0; k < placed.size() && k < inTwoVoices.size() && !again; ++k)
      again = placed[k] && !inTwoVoices[k];
    if (again) {
      m_columns = std::move(unscaled);
      m_tupletVoices.clear();
      m_tupletParts.clear();
      ApplyTuplets(const_cast<KListLine&>(line), inTwoVoices, placed);
    }
  }
  FillBarRests(const_cast<KListLine&>(line));
  Place();
}

namespace {

// A column of notes that writes its bar in two voices: notes of both voices
// of different lengths, or a rest beside notes of one voice (or beside whole
// notes and breves alone, which take one voice).
bool TwoVoicesAt(const KColumnTime& c) {
  if (c.kind != KColumnTime::Kind::kNotes) return false;
  if (c.length[0] > 0 && c.length[1] > 0 && c.length[0] != c.length[1]) return true;
  return c.rest > 0 && ((c.length[0] > 0) != (c.length[1] > 0) || c.wholesOnly);
}

// The voice a tuplet of both voices of ratio num/den scales over columns
// [first, stop) that all stand under one voice's tuplet of another ratio
// already (or of any ratio, with anyRatio): the other one (-1 where a
// column of notes or rests stands under no such tuplet, or under tuplets of
// both voices' signs).
int OtherVoiceOfOneVoiceTuplet(const std::vector<KColumnTime>& columns, std::size_t first, std::size_t stop,
                               int num, int den, bool anyRatio) {
  int under = -1;
  for (std::size_t k = first; k < stop; ++k) {
    const KColumnTime& c = columns[k];
    if (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest) continue;
    const bool sameRatio = c.tupletNum * den == num * c.tupletDen;
    if (c.tupletVoice < 0 || c.tupletNum == c.tupletDen || (sameRatio && !anyRatio) ||
        (under >= 0 && c.tupletVoice != under))
      return -1;
    under = c.tupletVoice;
  }
  return under < 0 ? -1 : 1 - under;
}

// Every column of notes or rests of [first, stop) stands under a tuplet of
// both voices.
bool ScaledAsBothVoices(const std::vector<KColumnTime>& columns, std::size_t first, std::size_t stop) {
  for (std::size_t k = first; k < stop; ++k) {
    const KColumnTime& c = columns[k];
    if ((c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest) && c.tupletVoice >= 0) return false;
  }
  return true;
}

// The column holds a note of the voice's own (0 or 1), no whole note or
// breve, which stand in both.
bool HoldsOwnNoteOf(const KColumnTime& c, int voice) {
  for (int i = 0; c.chord != nullptr && i < c.chord->GetNoteCount(); ++i) {
    if (VoicesOf(*c.chord, i) == (voice == 0 ? 1 : 2)) return true;
  }
  return false;
}

// Its notes (whole notes and breves alone) are all of one length.
bool OfOneLength(const KColumnTime& c) {
  int length = 0;
  for (int i = 0; c.chord != nullptr && i < c.chord->GetNoteCount(); ++i) {
    if (VoicesOf(*c.chord, i) != 3) continue;
    const int ticks = c.chord->GetNoteLength(i);
    if (length > 0 && ticks != length) return false;
    length = ticks;
  }
  return true;
}

// The column holds notes of both voices (whole notes and breves, which
// stand in both, aside).
bool HoldsNotesOfBothVoices(const KColumnTime& c) {
  if (c.kind != KColumnTime::Kind::kNotes || c.chord == nullptr) return false;
  int voices = 0;
  for (int i = 0; i < c.chord->GetNoteCount(); ++i) {
    const int v = VoicesOf(*c.chord, i);
    if (v != 3) voices |= v;
  }
  return voices == 3;
}

// Whole notes and breves alone in a column, of two lengths, the longer ones
// all above the shorter or all below: the voice that holds the longer ones
// (1 the upper, 0 the lower; -1 for any other column) and how much longer
// they sound than the shortest. With `straddling` (the bar is one of two
// voices already), longer ones above and below the shorter hold the lower
// voice too: "d8C16C16 & [C16f16]z16" holds C and f while d and C follow.
int HoldingVoice(const KColumnTime& c, int* longer, bool straddling = false) {
  if (c.kind != KColumnTime::Kind::kNotes || !c.wholesOnly || c.rest > 0 || c.chord == nullptr) return -1;
  const KChord& chord = *c.chord;
  int shortest = 0;
  int longest = 0;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (VoicesOf(chord, i) != 3) continue;
    const int ticks = c.NoteTicks(chord, i);
    shortest = Positive(shortest, ticks);
    longest = std::max(longest, ticks);
  }
  if (longest <= shortest) return -1;
  // Rows grow downwards: the highest note has the smallest row.
  int longTop = INT_MAX;
  int longBottom = INT_MIN;
  int shortTop = INT_MAX;
  int shortBottom = INT_MIN;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    if (VoicesOf(chord, i) != 3) continue;
    const int row = chord.GetNote(i).position;
    const bool isLong = c.NoteTicks(chord, i) > shortest;
    (isLong ? longTop : shortTop) = std::min(isLong ? longTop : shortTop, row);
    (isLong ? longBottom : shortBottom) = std::max(isLong ? longBottom : shortBottom, row);
  }
  *longer = longest - shortest;
  if (longBottom < shortTop) return 1;
  if (longTop > shortBottom) return 0;
  // Where the longer and the shorter meet on one row, a unison of the two
  // voices, the longer are the lower voice's unless they are all above
  // ("E8 & E16": a chord of one stem splits so).
  if (longTop >= shortBottom) return 0;
  if (longBottom <= shortTop) return 1;
  return straddling ? 0 : -1;
}

// Whether a note of the column stands on the row of one of the longer notes
// of the holding column (a column HoldingVoice finds a voice for).
bool OnAHeldRow(const KColumnTime& held, const KColumnTime& c) {
  if (held.chord == nullptr || c.chord == nullptr) return false;
  int shortest = 0;
  for (int i = 0; i < held.chord->GetNoteCount(); ++i) {
    if (VoicesOf(*held.chord, i) == 3) shortest = Positive(shortest, held.NoteTicks(*held.chord, i));
  }
  for (int i = 0; i < held.chord->GetNoteCount(); ++i) {
    if (VoicesOf(*held.chord, i) != 3 || held.NoteTicks(*held.chord, i) <= shortest) continue;
    for (int j = 0; j < c.chord->GetNoteCount(); ++j) {
      if (VoicesOf(*c.chord, j) != 0 && c.chord->GetNote(j).position == held.chord->GetNote(i).position)
        return true;
    }
  }
  return false;
}

// The column is such whole notes and breves, and the next column that takes
// time is a rest alone: it rests the other voice while the longer notes
// sound, so the bar is written in two voices. So it is where whole notes or
// breves alone of one length come first (the other voice's, struck while
// those sound, on a longer note's row too), and the rest after them: it
// rests the holding voice once its notes end ("G16G16g & G,24z4": the rest
// is G,'s, and g sounds when the second G ends; "d8C16C16 & C16z8": the
// second C sounds when the first ends).
bool RestBesideHeldNotes(const std::vector<KColumnTime>& columns, std::size_t k, std::size_t stop) {
  int longer = 0;
  if (HoldingVoice(columns[k], &longer) < 0) return false;
  bool struck = false;  // the other voice's whole notes have come
  for (std::size_t next = k + 1; next < stop; ++next) {
    const KColumnTime& c = columns[next];
    if (c.kind == KColumnTime::Kind::kGrace || c.kind == KColumnTime::Kind::kNone) continue;
    if (!struck && c.kind == KColumnTime::Kind::kNotes && c.wholesOnly && c.rest == 0 &&
        HoldingVoice(c, &longer) < 0) {
      struck = true;
      continue;
    }
    return c.kind == KColumnTime::Kind::kRest;
  }
  return false;
}

// The next column after k (before stop) that takes time is a rest alone.
bool RestAloneFollows(const std::vector<KColumnTime>& columns, std::size_t k, std::size_t stop) {
  for (std::size_t next = k + 1; next < stop; ++next) {
    const KColumnTime::Kind kind = columns[next].kind;
    if (kind == KColumnTime::Kind::kGrace || kind == KColumnTime::Kind::kNone ||
        kind == KColumnTime::Kind::kSignature)
      continue;
    return kind == KColumnTime::Kind::kRest;
  }
  return false;
}

// Whether the bar of columns [segment, stop) is written in two voices.
bool BarOfTwoVoices(const std::vector<KColumnTime>& columns, std::size_t segment, std::size_t stop) {
  for (std::size_t k = segment; k < stop; ++k)
    if (TwoVoicesAt(columns[k]) || RestBesideHeldNotes(columns, k, stop)) return true;
  return false;
}

// Whether a tuplet bracket other than `bracket` reaches over a column of
// [first, last].
bool OtherBracketOver(const std::vector<const KExtendedObj*>& marks, const KExtendedObj* bracket, int first,
                      int last) {
  return std::any_of(marks.begin(), marks.end(), [&](const KExtendedObj* mark) {
    if (mark == bracket || mark->GetKind() != KExtendedObj::kNumberedBracket) return false;
    const auto [from, to] = KLineTime::BracketColumns(*mark);
    return from <= last && to >= first;
  });
}

}  // namespace

int KLineTime::HoldingVoiceOf(const KColumnTime& c) {
  int longer = 0;
  return HoldingVoice(c, &longer, c.twoVoices);
}

void KLineTime::Measure(const KListLine& line) {
  const CObList* objects = line.GetObjList();
  std::vector<const KChord*> chords;
  chords.reserve(static_cast<std::size_t>(objects->GetCount()) + 1);
  const KChord* replace = m_options.replace;
  POSITION start = objects->GetHeadPosition();
  if (m_options.from > 0) {
    // Found from the end: the columns timed are the last few of a long line.
    start = nullptr;
    for (POSITION back = objects->GetTailPosition(); back != nullptr;) {
      const POSITION here = back;
      if (static_cast<const KPosObj*>(objects->GetPrev(back))->GetPos() < m_options.from) break;
      start = here;
    }
  }
  for (POSITION node = start; node != nullptr;) {
    const KChord* chord = AsChord(objects->GetNext(node));
    if (chord == nullptr || chord->GetPos() < m_options.from) continue;
    if (replace != nullptr && chord->GetPos() >= replace->GetPos()) {
      chords.push_back(replace);
      if (chord->GetPos() == replace->GetPos()) chord = nullptr;
      replace = nullptr;
    }
    if (chord != nullptr) chords.push_back(chord);
  }
  if (replace != nullptr) chords.push_back(replace);
  m_columns.reserve(chords.size());
  const KChord* lastNotes = nullptr;  // the source of a chord repeat marker
  for (const KChord* chord : chords) {
    KColumnTime c;
    c.chord = chord;
    c.pos = chord->GetPos();
    const int first = chord->GetNoteCount() > 0 ? chord->GetNote(0).code : KChord::kEmptyCode;
    if (chord->IsBarColumn() || first == 26 || first == 97) {
      c.kind = KColumnTime::Kind::kBar;
    } else if (chord->IsSignatureColumn()) {
      c.kind = KColumnTime::Kind::kSignature;
    } else if (IsGraceColumn(*chord)) {
      c.kind = m_options.graceNotes ? KColumnTime::Kind::kGrace : KColumnTime::Kind::kNone;
      c.graceLength = GraceTicksOf(*chord);
    } else {
      const KChord* source = chord;
      if (first == kChordRepeat && lastNotes != nullptr) source = lastNotes;
      bool fermata = false;
      bool wholesOnly = true;
      for (int i = 0; i < source->GetNoteCount(); ++i) {
        const int code = source->GetNote(i).code;
        if (code == 87 || code == 10087) fermata = true;
        const int length = source->GetNoteLength(i);
        if (length <= 0) continue;
        const int voices = VoicesOf(*source, i);
        if (voices == 0) {
          if (IsRestCode(code)) c.rest = std::max(c.rest, length);
          continue;
        }
        if ((voices & 1) != 0) c.length[0] = Positive(c.length[0], length);
        if ((voices & 2) != 0) c.length[1] = Positive(c.length[1], length);
        if (voices != 3) wholesOnly = false;
      }
      if (first == kChordRepeat && source == chord) c.length[0] = c.length[1] = 0;
      c.wholesOnly = wholesOnly && (c.length[0] > 0 || c.length[1] > 0);
      const bool notes = c.length[0] > 0 || c.length[1] > 0;
      if (notes && first != kChordRepeat) lastNotes = chord;
      const auto hold = m_options.holds.find(c.pos);
      if (hold != m_options.holds.end()) {
        if (notes) {
          for (int& l : c.length) {
            if (l > 0) l = std::max(l, hold->second);
          }
        } else {
          c.rest = std::max(c.rest, hold->second);
        }
      }
      if (fermata && m_options.fermata) {
        for (int& l : c.length) l *= 2;
        c.rest *= 2;
      }
      c.kind = notes ? KColumnTime::Kind::kNotes
                     : (c.rest > 0 ? KColumnTime::Kind::kRest : KColumnTime::Kind::kNone);
      if (notes && m_options.graceNotes && HoldsOwnGraces(*chord)) c.ownGrace = kGraceHeadTicks;
    }
    m_columns.push_back(c);
  }
}

// Tuplet brackets scale the columns under them by their numbers (n, or
// n:m; m by the usual table); a triplet number "3" over the middle of three
// equal notes of one voice scales those three by 2/3.
//
// A bracket over two voices is the tuplet of one of them: the voice that has
// a note (or a rest of its own) in every column under it, while the other
// holds notes through it; where both or neither do, or where a bracket of
// the other sign over it would be of that voice too, the bracket's sign says
// which ("+" the voice of stems down, else the voice of stems up). A
// bracket over columns of one voice in a bar written in two voices is over
// two voices too, and so is one over a column of notes of both voices and
// another of one voice's notes, or over notes of both voices in a bar that
// holds a bracket of the other sign. Brackets of both voices may overlap,
// each scaling its own voice's notes. (A bracket whose number has no sign
// before it is of both voices.)
void KLineTime::ApplyTuplets(KListLine& line, std::vector<bool>& inTwoVoices, const std::vector<bool>& placedTwo) {
  CObList* attachments = line.GetAttachments();
  if (attachments == nullptr || m_columns.empty()) return;
  // The marks looked at: those the caller names, else every mark of the line.
  std::vector<const KExtendedObj*> lineMarks;
  if (m_options.marks == nullptr) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;)
      lineMarks.push_back(static_cast<const KExtendedObj*>(attachments->GetNext(node)));
  }
  const std::vector<const KExtendedObj*>& marks = m_options.marks != nullptr ? *m_options.marks : lineMarks;
  auto scale = [](KColumnTime& c, int num, int den, int voice) {
    // Under a tuplet of the same voice already, or of both voices: that
    // one's time holds (as a player keeps the outer of two tuplets). Under
    // the other voice's: this one scales its own voice's notes only (a rest
    // alone was scaled once). Where the other voice's, of another ratio,
    // scales nothing here (no note or rest of that voice), the column is
    // this one's. A tuplet of both voices over a column under one voice's
    // tuplet of another ratio already scales the other voice's notes only;
    // so does one of the same ratio where that voice's tuplet holds whole
    // notes alone, or where the other voice has no note of its own here
    // (the column becomes a tuplet of both voices: the notes the voice's
    // tuplet scaled are not scaled twice, "D & (4::2[Dc](4::1D|z").
    if (voice < 0 && c.tupletVoice >= 0 &&
        (c.tupletNum * den != num * c.tupletDen || c.tupletHoldsWhole || !HoldsOwnNoteOf(c, 1 - c.tupletVoice)))
      voice = 1 - c.tupletVoice;
    if (voice >= 0 && c.tupletVoice == 1 - voice && c.tupletNum * den != num * c.tupletDen &&
        c.length[1 - voice] == 0 && c.rest == 0) {
      c.tupletNum = c.tupletDen = 1;
      c.tupletVoice = -1;
    }
    if ((c.tupletVoice == voice || c.tupletVoice < 0) && c.tupletNum != c.tupletDen) return;
    // The other voice's of another ratio over a rest beside notes of one
    // voice: the rest is the voice's that has no note here, and each keeps
    // its own tuplet's time (the column's ratio is the notes').
    // (So is one beside whole notes alone the other voice's tuplet holds.)
    const bool besideHeldWholes = c.TupletHoldsWholesAlone();
    if (voice >= 0 && c.tupletVoice == 1 - voice && (c.tupletNum * den != num * c.tupletDen || besideHeldWholes) &&
        c.rest > 0 && c.restUnscaled == 0 && ((c.length[voice] > 0) != (c.length[1 - voice] > 0) || besideHeldWholes)) {
      if (c.length[voice] == 0 || besideHeldWholes) {
        c.rest = std::max(1, c.rest * num / den);
        return;
      }
      c.tupletNum = num;
      c.tupletDen = den;
      c.tupletVoice = voice;
      c.tupletHoldsWhole = false;
      c.length[voice] = std::max(1, c.length[voice] * num / den);
      return;
    }
    // A rest alone under the other voice's tuplet of another ratio: where
    // it turns out to be this voice's (the voice that is behind there), this
    // tuplet scales it.
    if (voice >= 0 && c.tupletVoice == 1 - voice && c.tupletNum * den != num * c.tupletDen &&
        c.restUnscaled > 0 && c.length[0] == 0 && c.length[1] == 0) {
      c.restOtherTuplet = std::max(1, c.restUnscaled * num / den);
      return;
    }
    if (voice >= 0 && c.tupletVoice == 1 - voice && c.tupletNum * den != num * c.tupletDen) {
      // Notes of this voice beside the other voice's under that voice's
      // tuplet: each tuplet scales its own voice's notes ("(2bc & (3abc":
      // the first b lasts three eighths, the a two thirds of one).
      bool own = false;
      for (int i = 0; c.chord != nullptr && i < c.chord->GetNoteCount() && !own; ++i)
        own = VoicesOf(*c.chord, i) == (voice == 0 ? 1 : 2);
      if (own && c.otherNum == c.otherDen) {
        c.otherNum = num;
        c.otherDen = den;
        c.length[voice] = std::max(1, c.length[voice] * num / den);
      }
      return;
    }
    if (voice >= 0 && c.tupletVoice == 1 - voice) {
      if (c.length[voice] > 0) c.length[voice] = std::max(1, c.length[voice] * num / den);
      // A rest beside the other voice's notes only is this voice's.
      if (c.length[voice] == 0 && c.length[1 - voice] > 0 && c.rest > 0)
        c.rest = std::max(1, c.rest * num / den);
      c.tupletVoice = -1;
      c.tupletHoldsWhole = false;
      return;
    }
    c.tupletNum = num;
    c.tupletDen = den;
    c.tupletVoice = voice;
    if (voice >= 0 && c.chord != nullptr) {
      // A whole note is the tuplet's only where the voice has no note of its own.
      bool own = false;
      for (int i = 0; i < c.chord->GetNoteCount() && !own; ++i)
        own = VoicesOf(*c.chord, i) == (voice == 0 ? 1 : 2);
      c.tupletHoldsWhole = !own;
    }
    for (int v = 0; v < 2; ++v) {
      if ((voice < 0 || voice == v) && c.length[v] > 0) c.length[v] = std::max(1, c.length[v] * num / den);
    }
    // A rest beside the other voice's notes is the tuplet voice's; one alone
    // is whichever voice is behind there, which placing the columns tells.
    if (voice >= 0 && c.restUnscaled == 0 && c.rest > 0 && c.length[0] == 0 && c.length[1] == 0)
      c.restUnscaled = c.rest;
    if ((voice < 0 || c.length[voice] == 0) && c.rest > 0) c.rest = std::max(1, c.rest * num / den);
  };
  // Which columns stand in a bar written in two voices.
  if (inTwoVoices.size() != m_columns.size()) {
    inTwoVoices.assign(m_columns.size(), false);
    for (std::size_t segment = 0; segment < m_columns.size();) {
      std::size_t stop = segment;
      while (stop < m_columns.size() && m_columns[stop].kind != KColumnTime::Kind::kBar) ++stop;
      bool two = false;
      for (std::size_t k = segment; k < stop && !two; ++k) two = TwoVoicesAt(m_columns[k]);
      for (std::size_t k = segment; k < stop; ++k) inTwoVoices[k] = two;
      segment = stop + 1;
    }
  }
  // The columns each bracket that says its voice spans, that voice's sign,
  // and the voice that has a note or a rest in each of its columns up to
  // the first bar line (-1: both or neither).
  struct SignedBracket {
    const KExtendedObj* bracket;
    int first;
    int last;
    char sign;
    int everywhere;
  };
  std::vector<SignedBracket> signedBrackets;
  const auto voiceEverywhere = [this](int first, int last) {
    bool everywhere[2] = {true, true};
    bool timed = false;
    auto it = std::lower_bound(m_columns.begin(), m_columns.end(), first,
                               [](const KColumnTime& c, int p) { return c.pos < p; });
    for (; it != m_columns.end() && it->pos <= last && it->kind != KColumnTime::Kind::kBar; ++it) {
      if (it->kind != KColumnTime::Kind::kNotes && it->kind != KColumnTime::Kind::kRest) continue;
      timed = true;
      for (int v = 0; v < 2; ++v) everywhere[v] = everywhere[v] && (it->length[v] > 0 || it->rest > 0);
    }
    return !timed || everywhere[0] == everywhere[1] ? -1 : (everywhere[0] ? 0 : 1);
  };
  for (const KExtendedObj* attachment : marks) {
    const std::string_view text = attachment->GetText().View();
    if (attachment->GetKind() != KExtendedObj::kNumberedBracket || text.empty() ||
        (text[0] != '-' && text[0] != '+'))
      continue;
    const auto [first, last] = BracketColumns(*attachment);
    signedBrackets.push_back({attachment, first, last, text[0], voiceEverywhere(first, last)});
  }
  for (const KExtendedObj* attachment : marks) {
    const int kind = attachment->GetKind();
    if (kind != KExtendedObj::kNumberedBracket && kind != KExtendedObj::kTextBox) continue;
    const int base = attachment->GetPos() * kColumnPixels + attachment->GetOffset().x;
    // (A mark that ends before the columns timed scales none of them.)
    if (m_options.from > 0 &&
        (1LL * base + std::max(0, attachment->GetSize().cx)) / kColumnPixels + 1 < m_options.from)
      continue;
    const std::string text(attachment->GetText().View());
    if (kind == KExtendedObj::kNumberedBracket) {
      const auto [first, last] = BracketColumns(*attachment);
      const std::size_t digit = text.find_first_of("0123456789");
      if (digit == std::string::npos) continue;
      int n = text[digit] - '0';
      std::size_t after = digit + 1;
      if (n == 1 && after < text.size() && std::isdigit(static_cast<unsigned char>(text[after])) != 0) {
        n = 10 + (text[after] - '0');
        ++after;
      }
      int m = DefaultTupletTime(n);
      if (after < text.size() && text[after] == ':') {
        const int given = std::atoi(text.c_str() + after + 1);
        if (given > 0) m = given;
      }
      if (n <= 1) continue;
      // A bracket whose text says a voice is of one voice where it holds
      // notes of both voices in time of their own, or where, in a bar of two
      // voices, a column under it holds notes of one voice only, or where a
      // bracket of the other voice's sign overlaps it in the bar (each voice
      // keeps its own tuplet, as "(3FGA & c(2ee" plays). A number alone is a
      // tuplet of both (two voices' tuplets read as one).
      const bool voiceSign = !text.empty() && (text[0] == '-' || text[0] == '+');
      // Over a bar line, each bar's part of the bracket is decided by that
      // bar's columns (a tuplet of the lower voice may go on into a bar of
      // one voice); in a later bar of two voices it goes on in the first
      // voice, the one that goes on after a bar line.
      bool recorded = false;
      const bool overBarLine = std::any_of(m_columns.begin(), m_columns.end(), [&](const KColumnTime& c) {
        return c.kind == KColumnTime::Kind::kBar && c.pos >= first && c.pos <= last;
      });
      for (std::size_t k = 0; k < m_columns.size();) {
        if (m_columns[k].pos < first || m_columns[k].pos > last) {
          ++k;
          continue;
        }
        std::size_t stop = k;
        while (stop < m_columns.size() && m_columns[stop].pos <= last &&
               m_columns[stop].kind != KColumnTime::Kind::kBar)
          ++stop;
        bool otherSign = false;
        bool otherSignInBar = false;
        bool crossedInBar = false;  // brackets of both signs over the same columns of the bar
        int otherEverywhere[2] = {0, 0};  // overlapping brackets of the other sign by voice
        if (voiceSign && stop > k) {
          // The bar's columns.
          std::size_t barFirst = k;
          while (barFirst > 0 && m_columns[barFirst - 1].kind != KColumnTime::Kind::kBar) --barFirst;
          std::size_t barStop = stop;
          while (barStop < m_columns.size() && m_columns[barStop].kind != KColumnTime::Kind::kBar) ++barStop;
          for (const SignedBracket& other : signedBrackets) {
            if (other.bracket == attachment || other.sign == text[0]) continue;
            if (other.first <= m_columns[stop - 1].pos && other.last >= m_columns[k].pos) {
              otherSign = true;
              if (other.everywhere >= 0) ++otherEverywhere[other.everywhere];
            }
            if (other.first <= m_columns[barStop - 1].pos && other.last >= m_columns[barFirst].pos)
              otherSignInBar = true;
          }
          for (const SignedBracket& one : signedBrackets) {
            for (const SignedBracket& other : signedBrackets) {
              crossedInBar = crossedInBar ||
                             (one.sign == '-' && other.sign == '+' && one.first <= other.last &&
                              other.first <= one.last && std::max(one.first, other.first) >= m_columns[barFirst].pos &&
                              std::min(one.last, other.last) <= m_columns[barStop - 1].pos);
            }
          }
        }
        bool twoVoices = otherSign;
        // (Where the bracket stays within its bar and the bar holds notes
        // only, none of them whole notes or breves alone: rests alone and
        // those go with whichever voice is behind.)
        std::size_t plainFirst = k;
        while (plainFirst > 0 && m_columns[plainFirst - 1].kind != KColumnTime::Kind::kBar) --plainFirst;
        std::size_t plainStop = stop;
        while (plainStop < m_columns.size() && m_columns[plainStop].kind != KColumnTime::Kind::kBar) ++plainStop;
        const bool plainNotes =
            !overBarLine && std::none_of(m_columns.begin() + static_cast<std::ptrdiff_t>(plainFirst),
                                         m_columns.begin() + static_cast<std::ptrdiff_t>(plainStop),
                                         [](const KColumnTime& c) {
                                           return c.kind == KColumnTime::Kind::kRest || c.rest > 0 || c.wholesOnly;
                                         });
        bool everywhere[2] = {true, true};
        bool somewhere[2] = {false, false};
        bool timed = false;
        bool bothVoices = false;
        bool oneVoice = false;
        for (std::size_t j = k; j < stop; ++j) {
          const KColumnTime& c = m_columns[j];
          if (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest) continue;
          timed = true;
          if (TwoVoicesAt(c)) twoVoices = true;
          const bool alone = c.kind == KColumnTime::Kind::kNotes && (c.length[0] > 0) != (c.length[1] > 0);
          const bool placedInTwo = plainNotes && crossedInBar && j < placedTwo.size() && placedTwo[j];
          if (voiceSign && (inTwoVoices[j] || placedInTwo) && c.rest == 0 && alone) twoVoices = true;
          bothVoices = bothVoices || HoldsNotesOfBothVoices(c);
          oneVoice = oneVoice || alone || c.kind == KColumnTime::Kind::kRest;
          // A rest is the voice's own beside the other voice's notes or alone.
          for (int v = 0; v < 2; ++v) {
            everywhere[v] = everywhere[v] && (c.length[v] > 0 || c.rest > 0);
            somewhere[v] = somewhere[v] || c.length[v] > 0 || c.rest > 0;
          }
        }
        // Notes of both voices in one column and of one voice alone, or a
        // rest alone, in another: the voices go their own ways under the
        // bracket, which is one voice's ("(3dgg & dgg": the first voice's
        // d, g and g are the triplet, the second voice's eighths keep their
        // length; "(3dzz & B": B keeps its length). So too in the first
        // bar of one that goes on over a bar line ("d & (3da | A": d keeps
        // its length).
        if (voiceSign && bothVoices && oneVoice && (!overBarLine || !recorded)) twoVoices = true;
        // One that goes on past the bar line from columns that all hold
        // notes of both voices is one voice's in that first bar ("e & (3d |
        // B D": e keeps its length, and the bar lasts as long as it), and
        // of both voices after the bar line.
        if (voiceSign && bothVoices && !oneVoice && overBarLine && !recorded) twoVoices = true;
        // Notes of both voices under a bracket beside one of the other
        // sign in the bar: each is its own voice's ("d(3de & dGe": the
        // triplet goes on into the second voice's first note).
        if (bothVoices && otherSignInBar && !overBarLine) twoVoices = true;
        // A bracket of the lower voice's sign alone over one column holding
        // notes of both voices is that voice's: a tuplet of both voices is
        // read with a number alone, so the other voice's notes beside it keep
        // their length ("G & (3::1gf": G lasts an eighth). Over more columns
        // the bracket stays both voices' (the editor signs any bracket it
        // draws, also one over two voices moving together).
        if (voiceSign && text[0] == '+' && bothVoices && !oneVoice && !overBarLine && stop == k + 1 &&
            !OtherBracketOver(marks, attachment, m_columns[k].pos, m_columns[stop - 1].pos))
          twoVoices = true;
        int voice = -1;
        bool joins = false;
        if (!voiceSign) {
          // A number alone: the tuplet of both voices, but over columns all
          // under one voice's tuplet already, the other voice's (the scale
          // above gives it that voice's notes only).
          voice = OtherVoiceOfOneVoiceTuplet(m_columns, k, stop, m, n, false);
          // Over one voice's tuplets of its own ratio that lie within it,
          // it scales the other voice's notes, and the two make one tuplet
          // of both voices (below).
          if (voice < 0 && OneVoiceTupletsWithin(m_columns[k].pos, m_columns[stop - 1].pos)) {
            voice = OtherVoiceOfOneVoiceTuplet(m_columns, k, stop, m, n, true);
            joins = voice >= 0;
          }
        } else if (twoVoices && recorded) {
          voice = 1;
        } else if (twoVoices) {
          // Where a bracket of the other sign beside it would be of the
          // same voice by that rule, each is its sign's voice (where that
          // voice has notes or rests under it).
          const int signVoice = text[0] == '+' ? 0 : 1;
          const int byColumns = everywhere[0] == everywhere[1] ? -1 : (everywhere[0] ? 0 : 1);
          const bool clash =
              byColumns >= 0 && otherEverywhere[byColumns] > 0 && somewhere[signVoice] && !overBarLine;
          // A bracket of the lower voice's sign over that voice's notes at
          // its first and last columns alone, the other voice's in every
          // column, is the lower voice's: an overlay's tuplet around the
          // first voice's notes, its last note joining the first voice's
          // column of that onset as it is read ("[CD]CCC & (4::3D4c|C": the
          // lower D4 and c are the quadruplet's, with the C after the bar;
          // the upper C's keep their length).
          const bool lowerAround =
              signVoice == 0 && byColumns == 1 && stop > k + 1 && m_columns[k].length[0] > 0 &&
              m_columns[stop - 1].length[0] > 0 &&
              std::none_of(m_columns.begin() + static_cast<std::ptrdiff_t>(k + 1),
                           m_columns.begin() + static_cast<std::ptrdiff_t>(stop - 1),
                           [](const KColumnTime& c) { return c.length[0] > 0; });
          voice = byColumns >= 0 && !clash && !lowerAround ? byColumns : signVoice;
        }
        for (std::size_t j = k; j < stop; ++j) scale(m_columns[j], m, n, voice);
        // A number alone that scaled the other voice's notes beside one
        // voice's tuplet of its own ratio made each column a tuplet of both
        // voices: the bracket is of both voices.
        if (joins && ScaledAsBothVoices(m_columns, k, stop)) {
          JoinTupletsOfOneVoice(m_columns[k].pos, m_columns[stop - 1].pos);
          voice = -1;
        }
        if ((voiceSign || voice >= 0) && stop > k)
          m_tupletParts.push_back({attachment, m_columns[k].pos, m_columns[stop - 1].pos, voice});
        // The bracket's voice is that of its first bar's part.
        if (timed && !recorded) {
          if (voice >= 0) m_tupletVoices.emplace_back(attachment, voice);
          recorded = true;
        }
        k = stop + 1;
      }
    } else if (kind == KExtendedObj::kTextBox && text == "3") {
      const int column = (base + kColumnPixels / 2) / kColumnPixels;
      std::size_t middle = 0;
      while (middle < m_columns.size() && m_columns[middle].pos != column) ++middle;
      // (Over a tempo mark or a signature the "3" is the mark's own text,
      // no triplet's sign.)
      if (middle == 0 || middle + 1 >= m_columns.size() || m_columns[middle].kind != KColumnTime::Kind::kNotes)
        continue;
      const KChord* three[3] = {m_columns[middle - 1].chord, m_columns[middle].chord,
                                m_columns[middle + 1].chord};
      auto same = [&](int v) {
        const int d = three[0]->GetVoiceDuration(v);
        return d == three[1]->GetVoiceDuration(v) && d == three[2]->GetVoiceDuration(v);
      };
      int voice = -1;
      if (three[1]->GetStemEnd(1) < 0 && same(1))
        voice = 1;
      else if (three[1]->GetStemEnd(0) < 0 && same(0))
        voice = 0;
      if (voice < 0) continue;
      for (std::size_t k = middle - 1; k <= middle + 1; ++k) scale(m_columns[k], 2, 3, -1);
    }
  }
}

void KLineTime::FillBarRests(KListLine& line) {
  const int wholeRest = NoteCodeTicks(kWholeRest);
  // The time-signature columns, gathered at the first whole-rest bar: a line
  // of many such bars asks for the time signature at each of them.
  std::optional<std::vector<POSITION>> signatures;
  std::size_t segment = 0;
  while (segment < m_columns.size()) {
    std::size_t stop = segment;
    while (stop < m_columns.size() && m_columns[stop].kind != KColumnTime::Kind::kBar) ++stop;
    KColumnTime* alone = nullptr;
    int timed = 0;
    for (std::size_t k = segment; k < stop; ++k) {
      KColumnTime& c = m_columns[k];
      if (c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest ||
          c.kind == KColumnTime::Kind::kGrace) {
        ++timed;
        alone = &c;
      }
    }
    // A plain whole rest: no dot, tuplet, fermata or multi-bar hold changed it.
    if (timed == 1 && alone->kind == KColumnTime::Kind::kRest && alone->rest == wholeRest &&
        alone->tupletNum == alone->tupletDen) {
      bool whole = false;
      for (int i = 0; i < alone->chord->GetNoteCount(); ++i)
        whole = whole || alone->chord->GetNote(i).code == kWholeRest;
      if (whole) {
        int beats = 0;
        int beatTicks = 0;
        if (!signatures) signatures = line.GetTimeSignatureNodes();
        line.GetTimeSignatureAt(alone->pos, beats, beatTicks, 0, *signatures);
        alone->barRest = static_cast<int>(BarTicks(beats, beatTicks));
        alone->rest = alone->barRest;
      }
    }
    segment = stop + 1;
  }
}

std::vector<std::size_t> KLineTime::NotesStartingWith(std::size_t first, std::size_t principal) const {
  std::vector<std::size_t> joined;
  if (principal >= m_columns.size() || !m_columns[principal].twoVoices) return joined;
  const int start = m_columns[principal].start;
  for (std::size_t k = first; k-- > 0;) {
    const KColumnTime& before = m_columns[k];
    if (before.kind == KColumnTime::Kind::kNone || before.kind == KColumnTime::Kind::kSignature) continue;
    if (before.kind == KColumnTime::Kind::kBar || before.kind == KColumnTime::Kind::kGrace ||
        before.start != start)
      break;
    if (before.kind == KColumnTime::Kind::kNotes) joined.push_back(k);
  }
  return joined;
}

void KLineTime::PlaceGraces(std::size_t first, std::size_t principal, int clock) {
  // (A rest alone that starts with notes: the grace notes lead to those.)
  const std::vector<std::size_t> joined = NotesStartingWith(first, principal);
  const std::size_t led = principal < m_columns.size() && m_columns[principal].kind == KColumnTime::Kind::kRest &&
                                  principal > first && !joined.empty()
                              ? joined.front()
                              : principal;
  const bool leads = led < m_columns.size() && m_columns[led].kind == KColumnTime::Kind::kNotes;
  // Grace symbols in the column of the note they lead to sound after the
  // grace columns before it, as one run with them. (Those of an earlier
  // column the run leads to were placed with it.)
  const int own = leads && led == principal ? m_columns[principal].ownGrace : 0;
  if (principal == first && own == 0) return;
  int lead = clock;
  long long written = own;
  for (std::size_t k = first; k < principal; ++k) written += m_columns[k].graceLength;
  long long room = written;
  if (leads) {
    KColumnTime& to = m_columns[led];
    lead = to.start;
    // The grace notes take their written values from the note they lead to
    // while it keeps some time of its own; a run that would take all of it
    // shares half of it, each grace in proportion to its value. (The
    // shortest of the notes struck with it, where columns start together.)
    int step = to.Step();
    for (const std::size_t k : joined) step = Positive(step, m_columns[k].Step());
    if (written >= step) room = step / 2;
  }
  int at = lead;
  for (std::size_t k = first; k < principal; ++k) {
    KColumnTime& g = m_columns[k];
    g.start = at;
    // (A signature among the graces takes no time: only the graces share
    // the room.)
    if (room != written && g.kind == KColumnTime::Kind::kGrace)
      g.graceLength = std::max(1, static_cast<int>(g.graceLength * room / written));
    at += g.graceLength;
    g.end = std::max(g.end, g.start);
  }
  if (leads) {
    KColumnTime& to = m_columns[led];
    if (own > 0) {
      to.ownGraceAt = at;
      if (room != written) to.ownGrace = std::max(1, static_cast<int>(own * room / written));
      at += to.ownGrace;
    }
    to.graceDelay = at - lead;
    // In a bar of two voices the graces lead to the note they stand before,
    // in its voice; the other voice keeps its time.
    std::size_t last = principal;
    while (last > first && m_columns[last - 1].kind != KColumnTime::Kind::kGrace) --last;
    if (to.twoVoices && last > first && to.chord != nullptr && m_columns[last - 1].chord != nullptr)
      to.graceVoices = LedVoices(*m_columns[last - 1].chord, *to.chord, false);
    else if (to.twoVoices && own > 0 && to.chord != nullptr)
      to.graceVoices = LedVoices(*to.chord, *to.chord, true);
  }
}

std::vector<bool> KLineTime::BarsOfTwoVoices() const {
  std::vector<bool> two(m_columns.size(), false);
  for (std::size_t segment = 0; segment < m_columns.size();) {
    std::size_t stop = segment;
    while (stop < m_columns.size() && m_columns[stop].kind != KColumnTime::Kind::kBar) ++stop;
    const bool any = BarOfTwoVoices(m_columns, segment, stop);
    for (std::size_t k = segment; k < stop; ++k) two[k] = any;
    segment = stop + 1;
  }
  return two;
}

void KLineTime::Place() {
  std::size_t segment = 0;
  int segmentStart = 0;
  while (segment < m_columns.size()) {
    std::size_t stop = segment;
    while (stop < m_columns.size() && m_columns[stop].kind != KColumnTime::Kind::kBar) ++stop;
    const bool two = BarOfTwoVoices(m_columns, segment, stop);
    int clock[2] = {segmentStart, segmentStart};
    // Whole notes or breves of two lengths that started where the voices
    // were level: the voice holding the longer ones, and when they end.
    int holder = -1;
    int heldUntil = 0;
    int heldLonger = 0;
    std::size_t heldColumn = stop;  // the column of those notes
    int last = segmentStart;
    std::size_t graceRun = stop;  // the first of grace columns waiting for their note
    // A voice had notes alone in a column of the bar so far.
    bool wentAlone[2] = {false, false};
    for (std::size_t k = segment; k < stop; ++k) {
      KColumnTime& c = m_columns[k];
      c.twoVoices = two;
      if (c.kind == KColumnTime::Kind::kGrace) {
        if (graceRun == stop) graceRun = k;
        continue;
      }
      if (!two) {
        c.start = clock[0];
        clock[0] = clock[1] = c.start + c.Step();
      } else if (c.kind == KColumnTime::Kind::kNotes && c.wholesOnly && c.rest == 0 && holder >= 0 &&
                 clock[0] == clock[1] && heldUntil > clock[0] && HoldingVoice(c, &heldLonger, true) < 0 &&
                 (!OnAHeldRow(m_columns[heldColumn], c) || RestAloneFollows(m_columns, k, stop))) {
        // Whole notes or breves alone, of one length, while the longer notes
        // of the column before still sound: they are the other voice's, and
        // the holding voice goes on when its notes end ("D16D16D16 & C28z4C":
        // the second D is the upper voice's, the rest and C the lower's).
        // (Notes on the row of a longer note say no voice: the holding voice
        // may strike that pitch again, as a tie to them shows. Followed by a
        // rest alone, which rests the holding voice once its notes end, they
        // are the other voice's: "d8C16C16 & C16z16" strikes the second C
        // when the first ends.)
        c.start = std::max(last, clock[0]);
        clock[1 - holder] = c.start + Positive(c.length[0], c.length[1]);
        clock[holder] = heldUntil;
        holder = -1;
      } else if (c.kind == KColumnTime::Kind::kNotes) {
        bool uses[2] = {c.length[0] > 0, c.length[1] > 0};
        // Notes of the other voice alone (no rest) while the longer notes of
        // the column before still sound: they follow the shorter notes, and
        // the holding voice goes on when its longer notes end ("ef49&df9":
        // the f after the whole note is the upper voice's, and the lower
        // voice's breve holds it until the breve ends).
        if (!c.wholesOnly && c.rest == 0 && holder >= 0 && clock[0] == clock[1] && heldUntil > clock[0] && uses[1 - holder] &&
            !uses[holder])
          clock[holder] = heldUntil;
        // Notes of the holding voice alone (no rest) there instead: that
        // voice goes on with them after its shorter notes, so the longer
        // notes are the other voice's, which goes on when they end
        // ("cg28 & zg8g/2g28": the upper voice's breve on the row of the
        // lower voice's whole note, the sixteenth after the whole).
        else if (!c.wholesOnly && c.rest == 0 && holder >= 0 && clock[0] == clock[1] && heldUntil > clock[0] &&
                 uses[holder] && !uses[1 - holder])
          clock[1 - holder] = heldUntil;
        // A whole note or breve alone (no note of either voice beside it)
        // is the voice's that is behind, as a rest alone is; both voices'
        // when they are level.
        if (c.wholesOnly && c.rest == 0 && clock[0] != clock[1]) {
          const int behind = clock[0] < clock[1] ? 0 : 1;
          uses[1 - behind] = false;
        }
        // Whole notes or breves alone, of one length, that a tuplet of one
        // voice holds, where the voices are level: they sound as long as the
        // tuplet makes them, and the other voice, with no note of its own
        // there, waits as long ("(2::3e16-e24z & z15z15z15z15g": g starts
        // when the tied e ends). Not where grace notes lead to them (they
        // lead to one voice's note), nor once the other voice has gone its
        // own way in the bar with notes alone: its time is then its own.
        const bool heldByTuplet = graceRun == stop && c.ownGrace == 0 && c.wholesOnly && c.rest == 0 &&
                                  clock[0] == clock[1] && c.tupletVoice >= 0 && c.TupletHoldsWholesAlone() &&
                                  OfOneLength(c) && uses[0] && uses[1] && !wentAlone[1 - c.tupletVoice];
        if (!c.wholesOnly && (c.length[0] > 0) != (c.length[1] > 0)) wentAlone[c.length[0] > 0 ? 0 : 1] = true;
        int restVoice = -1;
        if (c.rest > 0 && uses[0] != uses[1]) restVoice = uses[0] ? 1 : 0;
        // Whole notes or breves alone beside a rest, where the voices are
        // level: the notes are the upper voice's and the rest the lower's,
        // which goes on when its rest ends (as "A16 & z15z" plays).
        // (Under a tuplet of one voice that holds them, they are that
        // voice's, which the tuplet scales, and the rest the other's.)
        if (c.wholesOnly && c.rest > 0 && clock[0] == clock[1]) {
          const int notesVoice = c.tupletVoice >= 0 && c.tupletHoldsWhole ? c.tupletVoice : 1;
          uses[1 - notesVoice] = false;
          restVoice = 1 - notesVoice;
        }
        int start = last;
        for (int v = 0; v < 2; ++v) {
          if (uses[v] || v == restVoice) start = std::max(start, clock[v]);
        }
        c.start = start;
        for (int v = 0; v < 2; ++v) {
          if (uses[v]) clock[v] = start + (heldByTuplet ? c.length[c.tupletVoice] : c.length[v]);
        }
        if (restVoice >= 0) clock[restVoice] = start + c.rest;
        int longer = 0;
        holder = uses[0] && uses[1] ? HoldingVoice(c, &longer, true) : -1;
        heldColumn = k;
        heldUntil = clock[0] + longer;
      } else if (c.kind == KColumnTime::Kind::kRest && holder >= 0 && clock[0] == clock[1] &&
                 heldUntil > clock[0]) {
        // A rest alone while the longer notes of the column before still
        // sound: it is the other voice's, and the holding voice goes on
        // when they end ("c16 A4 & G,8 z12": A after the breve).
        c.start = std::max(last, clock[0]);
        clock[1 - holder] = c.start + c.rest;
        clock[holder] = heldUntil;
        c.restVoice = 1 - holder;
        holder = -1;
      } else if (c.kind == KColumnTime::Kind::kRest) {
        holder = -1;
        // A rest alone: the voice that is behind (both when they are level).
        const int behind = clock[0] == clock[1] ? -1 : (clock[0] < clock[1] ? 0 : 1);
        if (c.restUnscaled > 0 && behind >= 0 && c.tupletVoice >= 0 && behind != c.tupletVoice) {
          c.rest = c.restOtherTuplet > 0 ? c.restOtherTuplet : c.restUnscaled;
          c.restOfOtherVoice = true;
        }
        c.start = std::max(last, behind < 0 ? clock[0] : clock[behind]);
        c.restVoice = behind;
        for (int v = 0; v < 2; ++v) {
          if (behind < 0 || behind == v) clock[v] = c.start + c.rest;
        }
      } else {
        c.start = last;
      }
      last = c.start;
      c.end = std::max(clock[0], clock[1]);
      c.voiceEnd[0] = clock[0];
      c.voiceEnd[1] = clock[1];
      if (graceRun != stop || c.ownGrace > 0) {
        PlaceGraces(graceRun != stop ? graceRun : k, k, c.start);
        if (c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest) graceRun = stop;
      }
    }
    const int segmentEnd = std::max(clock[0], clock[1]);
    if (graceRun != stop) PlaceGraces(graceRun, stop, segmentEnd);
    for (std::size_t k = segment; k < stop; ++k) {
      KColumnTime& c = m_columns[k];
      c.end = std::max(c.end, c.kind == KColumnTime::Kind::kGrace ? c.start + c.graceLength : c.start);
    }
    // The voices meet again at the bar line.
    if (stop < m_columns.size()) {
      m_columns[stop].start = segmentEnd;
      m_columns[stop].end = segmentEnd;
    }
    m_end = std::max(m_end, segmentEnd);
    segmentStart = segmentEnd;
    segment = stop + 1;
  }
}

const KColumnTime* KLineTime::At(int pos) const {
  const auto it = std::lower_bound(m_columns.begin(), m_columns.end(), pos,
                                   [](const KColumnTime& c, int p) { return c.pos < p; });
  return it != m_columns.end() && it->pos == pos ? &*it : nullptr;
}

bool KLineTime::OneVoiceTupletsWithin(int first, int last) const {
  return std::all_of(m_tupletParts.begin(), m_tupletParts.end(), [&](const TupletPart& over) {
    if (over.voice < 0 || over.first > last || over.last < first) return true;
    return std::all_of(m_tupletParts.begin(), m_tupletParts.end(), [&](const TupletPart& part) {
      return part.bracket != over.bracket || (part.first >= first && part.last <= last);
    });
  });
}

void KLineTime::JoinTupletsOfOneVoice(int first, int last) {
  std::vector<const void*> joined;
  for (const TupletPart& part : m_tupletParts) {
    if (part.voice >= 0 && part.first <= last && part.last >= first) joined.push_back(part.bracket);
  }
  const auto isJoined = [&joined](const void* bracket) {
    return std::find(joined.begin(), joined.end(), bracket) != joined.end();
  };
  for (TupletPart& part : m_tupletParts) {
    if (isJoined(part.bracket)) part.voice = -1;
  }
  std::erase_if(m_tupletVoices, [&](const std::pair<const void*, int>& entry) { return isJoined(entry.first); });
}

int KLineTime::TupletVoiceOf(const void* bracket) const {
  for (const auto& [b, voice] : m_tupletVoices) {
    if (b == bracket) return voice;
  }
  return -1;
}

int KLineTime::TupletVoiceAt(const void* bracket, int pos) const {
  for (const TupletPart& part : m_tupletParts) {
    if (part.bracket == bracket && part.first <= pos && part.last >= pos) return part.voice;
  }
  return -1;
}

int KLineTime::TimeAt(int pos) const {
  const auto it = std::lower_bound(m_columns.begin(), m_columns.end(), pos,
                                   [](const KColumnTime& c, int p) { return c.pos < p; });
  return it != m_columns.end() ? it->start : m_end;
}

int KLineTime::EndAfter(int pos) const {
  const auto it = std::upper_bound(m_columns.begin(), m_columns.end(), pos,
                                   [](int p, const KColumnTime& c) { return p < c.pos; });
  if (it == m_columns.begin()) return 0;
  int end = 0;
  for (auto k = m_columns.begin(); k != it; ++k) end = std::max(end, k->end);
  return end;
}

bool KLineTime::IsGraceCode(int code) {
  switch (code) {
    case 13:
    case 10003:
    case 10004:
    case 10005:
    case 10006:
    case 10007:
    case 10013:
    case 10070:
    case 10071:
    case 10076:
    case 10077:
    case 10089:
    case 10090:
      return true;
    default:
      return false;
  }
}
