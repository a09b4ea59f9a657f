#pragma once
// KSpeedLine: the drawing cache of a staff or tablature line. Drawing a line
// column by column needs many decisions per note (which picture, where, which
// ledger lines, how long the stems, where the beams go); the cache makes them
// once and keeps the result as one drawing entry (KBigChord) per column of its
// owner, in column order. A repaint then only walks the entries.
//
// Every staff and tablature line has one KSpeedLine as its linked line
// (KListLine::SetLinkedLine) and owns it (a tablature line makes it with
// itself, a staff on its first use); the owner's setters forward the
// staff length, indent, flags, group, spaces and key to it. The owner's Draw
// brings the cache up to date (Refresh: rebuilt when the owner is marked
// changed, retuned or drawn at another size index, and not otherwise), then
// asks it to Render. An owner marked changed whose columns, and the settings
// that shape the entries, are what the entries were built from is not built
// again: a caret that moves between lines, or a layout pass, marks lines
// changed that are the same as before. One whose columns changed has the
// entries built again from the first changed column on (or from an earlier
// entry whose build looked that far along the line): an edit far along a
// long line does not build the line's whole cache again.
//
// Entry geometry (pixels of the entry's size index, all y values + 100): a
// staff's top line (row 14) lies at 100 and staff step r at 100 + (r - 14) x
// step (step 3 / 4; common/StaffGeometry.h); on a tablature line string row s lies at 100 + (s - 2) x
// (spacing + 1), spacing being the tablature string spacing of the size.
//
// The cache's jobs are split over several files: KSpeedLine.cpp
// (construction, settings and refresh), KSpeedLineBuild.cpp (the entries of
// a column), KSpeedLineStems.cpp (ledger lines, stems, flags and beams),
// KSpeedLinePlacement.cpp (the symbol placement table) and
// KSpeedLineRender.cpp (drawing the entries).

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "model/KListLine.h"
#include "platform/CString.h"

class CDC;
class KBigChord;
class KChord;

// The margin of the opaque box behind tablature fret numbers, in pixels; 0 or
// 99 draws no box (the third number of the "PrintCorr" preference, 2 by
// default).
extern int g_fretBoxMargin;

class KSpeedLine : public KListLine {
 public:
  // Caches come from a pool of their own (platform/BlockPool.h), as the
  // staves that own them do.
  static void* operator new(std::size_t size);
  static void operator delete(void* line, std::size_t size) noexcept;

  static constexpr int kFretLabelCount = 25;
  // Symbol ids: the code (0..111) plus the symbol-set base of the size index.
  static constexpr int kCodesPerSize = 112;
  // Where the top-left corner of a symbol's picture lies from the point it
  // marks (the column's x and the middle of the entry's step or string).
  struct Placement {
    int x;
    int y;
  };

  // The base line gets the kind, key (also the layout key), staff length,
  // indent and flags; the spaces come from the defaults of new staff or
  // tablature lines (0 for other kinds). The entries are built at once from
  // the owner's list (null: none).
  KSpeedLine(int type, int key, const CObList* ownerList, int sizeIndex, int staffLength, int indent,
             DWORD flags, const CString& tuning);
  // Deletes the entries (through the base line).
  ~KSpeedLine() override;

  // ---- State -------------------------------------------------------------------
  int GetSizeIndex() const { return m_sizeIndex; }
  int GetStringCount() const override { return m_stringCount; }
  const CString& GetTuning() const { return m_tuning; }
  // The text drawn for fret 0..24 ("" outside).
  const CString& GetFretLabel(int fret) const;
  // The entry of a column, or null.
  const KBigChord* GetEntryAt(int column) const;
  // Where the staff or string lines end when the line's last column is a bar
  // that closes it (a single, double or final bar or an end repeat): just
  // past the bar's rightmost stroke, measured from the line's origin (after
  // its lead-in and indent); -1 when the last column is no such bar.
  int GetClosingBarRight() const;

  // ---- Keeping the cache current -----------------------------------------------
  // Stores the size index, deletes all entries and builds them again with the
  // string spacing of that size.
  void SetSizeIndex(const CObList* ownerList, int sizeIndex);
  // Stores the tuning, recounts the strings and refills the fret labels; the
  // entries are not rebuilt here (the owner rebuilds next).
  void SetTuning(const CString& tuning);
  // Deletes every entry at or after the column.
  void DeleteObjsFrom(int column);
  // Deletes the entries from fromColumn on and builds new ones for the owner's
  // columns from there. spacing: the tablature string spacing; negative takes
  // the setting of the cache's size index.
  void Rebuild(const CObList* ownerList, int fromColumn, int spacing = -1);
  // What an owner's Draw does before rendering: takes another size index
  // (rebuilding), a different tuning (tuning null: a staff, which has none),
  // and, when the owner is marked changed, rebuilds the entries that what
  // changed reaches: from the first changed column, or from an earlier entry
  // whose build looked that far along the line (a beam group that runs into
  // the change, a group's last column that looks at the column after it);
  // from column 0 when the line's settings changed. Clears the mark.
  // Returns true when entries were rebuilt.
  bool Refresh(KListLine& owner, int sizeIndex, const CString* tuning);

  // ---- Letting go of caches out of use (KSpeedLineKept.cpp) ------------------------
  // The caches refreshed lately keep their entries; once those of all of them
  // pass the kept limit, the caches refreshed longest ago let go of their
  // entries and of the memory of their walks and descriptions, which the
  // caches built next take instead of memory never touched (each first touch
  // of a page of memory costs more than building an entry). A cache let go
  // of is built again, whole, by its next Refresh, to the same entries; until
  // then DrawnRows gives the rows its whole line reached when it let go.
  // The kLeastKept caches refreshed last are kept whatever they hold.
  // Only the thread that refreshed a cache first keeps this account; caches
  // refreshed on other threads are never let go of.
  static constexpr size_t kDefaultKeptEntries = 8192;
  // The caches refreshed last that stay whatever they hold.
  static constexpr size_t kLeastKept = 32;
  // Sets the limits (the entries of all kept caches, the caches kept
  // whatever they hold) and gives the ones before.
  struct KeptLimits {
    size_t entries;
    size_t leastCaches;
  };
  static KeptLimits SetKeptLimits(KeptLimits limits);
  // Lets go of the entries now (nothing when none are kept).
  void LetGo();
  bool IsLetGo() const { return m_letGo; }

  // ---- Drawing (KSpeedLineRender.cpp) -------------------------------------------
  // The rows, from the owner's top (the space above the staff at the cache's
  // size included), that Render paints for the entries from the column on:
  // each symbol counted as reaching kSymbolReach pixels from its point, and
  // its lines, stems and beams. first > second when no entry lies there.
  static constexpr int kSymbolReach = 48;
  std::pair<int, int> DrawnRows(int firstColumn) const;
  // Where the music's ink lies, for all entries: each picture from its
  // corner down, as far below its point as its corner lies above it (one
  // not placed by its middle, symbolReach pixels); key signatures and fret
  // texts symbolReach pixels either side of their row; bars and the markers
  // of flagged symbols add nothing (bars span the staff or the strings);
  // lines, stems and beams as drawn.
  std::pair<int, int> InkRows(int symbolReach) const;
  // Draws the entries whose columns lie in [firstColumn, lastColumn] and whose
  // drawing reaches left of the right edge of dc's clip (an accidental drawn
  // left of its column's x included). x: the line's x origin (the
  // lead-in of the size, the indent and the columns are added); y: the line's
  // top (the space above the staff at the size is added). A staff line also
  // draws its frame (staff lines, clef, key signature and opening bar,
  // KListLine::DrawNotes); a tablature line draws its own frame before.
  // Frets are drawn as text in the font selected into dc. The five view values
  // are kept for the view's call and not read. When printing (or rendering at
  // device resolution) two pens are made first; when one cannot be made,
  // message 7008 ("KSp-1" thin, "KSp-2" thick) is shown once per run and
  // nothing is drawn.
  void Render(CDC* dc, int x, int firstColumn, int lastColumn, int y, int view6 = 0, int view7 = 0,
              int view8 = 0, int view9 = 0, int view10 = 0);

  // ---- Pieces of the build (KSpeedLineBuild.cpp, KSpeedLinePlacement.cpp) -------
  // Fills the entry's ledger lines for notes between highestStep (smallest
  // step number) and lowestStep: one line per even step from the highest
  // note (rounded towards the staff) down to step 12 above the staff, and
  // from step 24 to the lowest note below it.
  void GetLedgerLines(KBigChord& entry, int highestStep, int lowestStep) const;

  // The placement of a symbol id (0..223) and of a flagged symbol (its code -
  // 10000, plus 112 at the large size); (0, 0) outside.
  static Placement GetPlacement(int symbolId);
  static Placement GetFlaggedPlacement(int symbolId);

 private:
  // How far left of its column's x an entry draws (KSpeedLineRender.cpp):
  // accidentals and other pictures placed left of the note they mark, heads
  // nudged left with their ledger lines; and apart, how far its fret texts
  // start left of it, the box behind them reaching the box margin further
  // (kNoFretText: no fret). A repaint whose clip ends in the column before
  // must still draw these.
  static constexpr int kNoFretText = -1000;
  struct LeftReach {
    int pictures = 0;
    int fretText = kNoFretText;
    int Pixels(int fretBox) const { return std::max(pictures, fretText + fretBox); }
    LeftReach& operator|=(const LeftReach& other) {
      pictures = std::max(pictures, other.pictures);
      fretText = std::max(fretText, other.fretText);
      return *this;
    }
  };
  LeftReach EntryLeftReach(const KBigChord& entry) const;

  // The rows (+ 100) an entry's drawing covers on the screen, a row or two
  // to spare: its pictures, fret texts with their boxes (fretTextHeight: the
  // height of the selected font's text; fretBox: the box's margin), ledger
  // lines, stems and beams. An entry with a bar or a key signature, whose
  // drawers draw over the staff or the strings, may draw anywhere.
  static constexpr int kInkSlack = 2;
  std::pair<int, int> EntryInkRows(const KBigChord& entry, int fretTextHeight, int fretBox) const;

  // The rows of DrawnRows: from the column on, symbols reaching symbolReach
  // pixels either side of their item's row.
  std::pair<int, int> RowsReached(int firstColumn, int symbolReach) const;

  // Per voice while the entries are built: the running tick sum (which points
  // the beam stubs of a group's last column) and the beam group the walk is in.
  struct VoiceState {
    int lookedTo = 0;  // the furthest column the present column's build looked at
    int tickSum = 0;
    bool inGroup = false;
    POSITION endNode = nullptr;  // the node of the column that closes the group
    double startX = 0;           // x of the group's first stem from the line's origin
    double startY = 0;           // y (+ 100) of the main beam there
    double slope = 0;
  };
  // Where a voice's stem stands in a column: x from the column's x, the y
  // (+ 100) of its highest and lowest note and of the note end of its stem.
  struct StemPlace {
    bool any = false;
    int x = 0;
    int topY = 0;
    int bottomY = 0;
    int noteEndY = 0;
  };

  // Items of one column (KSpeedLineBuild.cpp).
  void AddItems(KBigChord& entry, const KChord& column, int spacing) const;
  void AddTimeSignature(KBigChord& entry, const KChord& column, int spacing) const;
  void AddEntryItem(KBigChord& entry, const KChord& column, int i, int spacing) const;
  void AddLedgerLines(KBigChord& entry, const KChord& column) const;
  // Stems, flags and beams of a voice (KSpeedLineStems.cpp); entry null for
  // a column before the rebuilt range, whose beam group is followed all the same.
  StemPlace FindStemPlace(const KChord& column, int voice, int spacing) const;
  void AddVoice(KBigChord* entry, const KChord& column, int voice, POSITION here, const CObList& ownerList,
                VoiceState& state, int spacing) const;
  void AddStemAndFlag(KBigChord& entry, const KChord& column, int voice, const StemPlace& place, int stemEnd,
                      bool beamed) const;
  void AddOwnStems(KBigChord& entry, const KChord& column) const;
  void OpenBeamGroup(KBigChord* entry, const KChord& column, int voice, const StemPlace& place, int stemEnd,
                     POSITION here, const CObList& ownerList, VoiceState& state, int spacing) const;
  void BuildBeams(KBigChord& entry, const KChord& column, int voice, const StemPlace& place, bool opening,
                  POSITION here, const CObList& ownerList, VoiceState& state, int spacing) const;
  // Whether a voice's stems point down: voice 0 on a staff, every voice on a
  // tablature line (whose rhythm hangs under the strings).
  bool StemDown(int voice) const { return IsTab() || voice == 0; }
  // The y (+ 100) of a tablature stem's free end under the strings.
  int TabStemEnd(const StemPlace& place) const;
  // The x of a column from the line's origin.
  int ColumnX(int column) const { return column * g_NoteColumnWidth[m_sizeIndex]; }

  // The y (+ 100) of a staff step or a tablature string row.
  int RowY(int row, int spacing) const;
  // The tablature string spacing: the given one, or the setting of the size.
  int Spacing(int spacing) const;
  bool IsTab() const { return GetFamily() == kFamilyTab; }
  // The first and last string row of the tuning.
  int FirstStringRow() const { return TabFirstStringRow(m_stringCount); }
  int LastStringRow() const { return TabLastStringRow(m_stringCount); }
  // Items of a column style other than the column's (100: the column's).
  static int ItemStyleOf(const KChord& column, int i);
  // A voice's length in ticks for beam grouping: dotted lengths count as
  // their plain length.
  static int BeatTicks(const KChord& column, int voice);
  // What entries built now from the owner's columns depend on: this line's
  // settings and, column by column, every field of each column, into out.
  void DescribeSource(const CObList* ownerList, int spacing, std::vector<int>& out) const;
  // How many numbers of a description the line's own settings take.
  static constexpr size_t kSettingsWords = 10;
  // The column from which the entries built from the description `was` must
  // be built again for the owner described by `now` (wasStarts, nowStarts:
  // where their column records start, from IndexColumns): 0 when the
  // entries' reach is not known.
  int RebuildStart(const std::vector<int>& was, const std::vector<int>& now, const std::vector<size_t>& wasStarts,
                   const std::vector<size_t>& nowStarts) const;
  // Where the column records of two descriptions start: false (and nothing
  // to compare column by column) when their settings differ or either is not
  // of columns alone in ascending order.
  bool IndexColumns(const std::vector<int>& was, const std::vector<int>& now, std::vector<size_t>& wasStarts,
                    std::vector<size_t>& nowStarts) const;
  // What the build's walk along the owner's columns knew on coming to an
  // entry's column (the beam group each voice is in, with its closing
  // column's position), and how far along the line the entry's build looked
  // (kToLineEnd: for a column past the last).
  static constexpr int kToLineEnd = INT_MAX;
  struct EntryWalk {
    struct Voice {
      int tickSum = 0;
      bool inGroup = false;
      int endColumn = 0;
      double startX = 0;
      double startY = 0;
      double slope = 0;
    };
    int reach = 0;
    Voice voices[2];
  };
  // Builds the entries of the owner's columns from fromColumn on (the
  // entries there deleted already). With `arrival`, the walk of the columns
  // before fromColumn to learn the beam groups there is not taken: it starts
  // at fromColumn with what the walk knew there.
  // With `resume`, the build stops before the column of a kept entry when
  // the walk comes to it knowing what it knew when that entry was built (no
  // beam group open, the same tick sums): the entries from there on are the
  // kept ones. Gives where it stopped: the kept entry's index in the line's
  // order (0 for the first one kept), or nothing.
  struct Resume {
    std::span<KBigChord* const> entries;  // the kept entries, from the line's end back
    std::span<const EntryWalk> walks;     // their walks, likewise
    int moved = 0;                        // how far the edit moved their columns along
  };
  std::optional<size_t> BuildEntries(const CObList* ownerList, int fromColumn, int spacing,
                                     const EntryWalk* arrival = nullptr, const Resume* resume = nullptr);
  // The columns at the end of the line that an edit left as they were, only
  // moved along by the same number of columns: where they start in the
  // description `was` and in `now`. Nothing when there are none past the
  // first column that differs.
  struct KeptTail {
    int wasColumn = 0;
    int nowColumn = 0;
  };
  std::optional<KeptTail> KeptTailOf(const std::vector<int>& was, const std::vector<int>& now,
                                     const std::vector<size_t>& wasStarts,
                                     const std::vector<size_t>& nowStarts) const;

  int m_sizeIndex = 0;
  int m_stringCount = 6;
  CString m_tuning;
  // The labels of the frets, shared by every line whose labels are the
  // plain numbers (a staff's drawing cache holds no labels of its own: a
  // long score has tens of thousands of lines).
  std::shared_ptr<const std::array<CString, kFretLabelCount>> m_fretLabels;
  // DescribeSource of what every entry was built from; empty when not known
  // (entries built from a column on, deleted, or retuned since).
  std::vector<int> m_builtFrom;
  std::vector<int> m_sourceScratch;  // Refresh's description of the owner now
  // Each entry's walk, in the entries' order.
  std::vector<EntryWalk> m_entryWalks;
  // The account of kept caches: a list from the one refreshed last to the
  // one refreshed longest ago, and the entries each had when last counted.
  // Joining it (or moving to its front) and counting the entries again;
  // before a build of `coming` entries, the caches at its end let go until
  // the build fits under the limit.
  void KeepInUse(size_t coming);
  void CountKept();
  void LeaveKept();
  KSpeedLine* m_keptNewer = nullptr;
  KSpeedLine* m_keptOlder = nullptr;
  size_t m_keptCount = 0;
  bool m_kept = false;
  bool m_letGo = false;
  // DrawnRows of the whole line when it let go.
  std::pair<int, int> m_letGoRows{1, 0};
  // The most any entry built since the entries were last all deleted draws
  // left of its column's x (EntryLeftReach): Render looks that far past
  // its clip for entries that reach back into it.
  LeftReach m_leftReach;
};

// The drawing cache of a staff or tablature line (a staff makes its cache on
// first use); null for a line of another kind.
KSpeedLine* DrawingCacheOf(KListLine& line);
