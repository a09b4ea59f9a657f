/*
 * Edits the lines of a staff group. The data lives in the arrays types, labels, sets and braces,
 * and the dialog shows kShownRows of them at a time on two pages, mapped through RowOf. Every
 * handler changes those arrays and then calls ShowRows, which copies them into the shown members
 * and reloads the controls; m_showing makes the checkbox handlers return at once if that reload
 * reaches them. A row left out of the group holds its kind plus kOutOfGroup, and a brace pair
 * holds the distance to its partner, positive on the upper row and negative on the lower.
 * OnInitDialog starts from the gathered group or from the saved defaults text, and OnOK renumbers
 * sets, marks joined bars and writes new defaults text.
 */
#include "dialogs/KDlgLineGroup.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "common/HelpTopics.h"
#include "dialogs/ChordPictures.h"
#include "platform/CDC.h"
#include "platform/UiPort.h"

namespace {

// Kind numbers as TypeName names them: 5 text, 0 treble, 1 bass, 15 bass tablature; kHighestKind
// is the largest kind a defaults code may give.
constexpr int kText = 5;
constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr int kBassTab = 15;
constexpr int kHighestKind = 16;
// ReadDefaults reads no more than this many row entries.
constexpr int kMaxDefaultsEntries = 20;
// Captions of the frame: the first when OnInitDialog gets a gathered group, the second otherwise.
constexpr const char* kGatheredFrame = "Modify properties of the current group:";
constexpr const char* kNewFrame = "Define a set of lines which will constitute a group:";
// Shown by OnSet when a text row that is in no set is put into one.
constexpr const char* kNoTextTranslation = "Automatic translation cannot involve text lines.";

// The kinds the arrows step through: the common ones, or every staff kind.
constexpr int kShortList[] = {5, 0, 1, 2, 15, 4, 3, 5, 5};
// BuildTypeList picks one of these two lists by includeAll; the long list also supplies every name
// the type label may show.
constexpr int kLongList[] = {5, 0, 1, 9, 10, 11, 12, 13, 14, 16, 2, 15, 4, 3};

// Each set's boxes take a block of ten ids, e.g. set 2 on shown row 3 is kIdSet1 + 13.
UINT SetBox(int set, int shownRow) {
  return KDlgLineGroup::kIdSet1 + static_cast<UINT>(10 * (set - 1) + shownRow);
}

// Kinds that carry notes: treble, bass, TAB and 9 to 16. Rhythm, chord and text (3 to 5) do not,
// and BraceBoxEnabled looks past them.
bool IsNoteKind(int kind) { return (kind >= 0 && kind <= 2) || (kind >= 9 && kind <= 16); }

// The code a kind has in the saved defaults text, and back.
std::string DefaultsCode(int kind) {
  // Bass tablature takes code 3, so rhythm, chord and text move up to codes 4 to 6. Kinds from 10
  // up write a 1 before their last digit, e.g. 13 gives "13", and the rest write their own number,
  // e.g. 9 gives "9".
  if (kind == kBassTab) return "3";
  if (kind >= 3 && kind <= 5) return std::to_string(kind + 1);
  if (kind >= 10) return "1" + std::to_string(kind % 10);
  return std::to_string(kind);
}

int KindOfDefaultsCode(const std::string& code) {
  // Two-character codes starting with 1 are the kinds from 10 up, capped at kHighestKind, e.g.
  // "19" gives 16; a lone "1" falls through to bass.
  if (code.size() >= 2 && code[0] == '1') return std::min(10 + (code[1] - '0'), kHighestKind);
  // An empty or non-digit code reads as text.
  if (code.empty() || code[0] < '0' || code[0] > '9') return kText;
  const int digit = code[0] - '0';
  // This undoes DefaultsCode: "3" is bass tablature and "4" to "6" are kinds 3 to 5.
  if (digit == 3) return kBassTab;
  if (digit >= 4 && digit <= 6) return digit - 1;
  return std::min(digit, kHighestKind);
}

}  // namespace

// Every row starts empty until OnInitDialog fills the arrays.
KDlgLineGroup::KDlgLineGroup() : KModalDialog(kTemplateId) { types.fill(kEmptyRow); }

// Kinds without a name of their own, such as 6 to 8, show as Text.
const char* KDlgLineGroup::TypeName(int type) {
  switch (type) {
    case 0:
      return "Treble";
    case 1:
      return "Bass";
    case 2:
      return "TAB";
    case 3:
      return "Rhythm";
    case 4:
      return "Chord";
    case 5:
      return "Text";
    case 9:
      return "Alto";
    case 10:
      return "Tenor";
    case 11:
      return "8va";
    case 12:
      return "8vb";
    case 13:
      return "Drum";
    case 14:
      return "No Clef";
    case 15:
      return "BassTAB";
    case 16:
      return "Perc.L";
    default:
      return "Text";
  }
}

// ---- Controls ---------------------------------------------------------------------------

void KDlgLineGroup::DeclareControls(DialogControls& c) {
  c.SetTitle("Line Grouping");
  c.Group(kIdFrame, kNewFrame);
  static constexpr std::array<const char*, kColumnTitles> kTitles = {
      "In Group", "Curly Brace", "Line Type", "Label (Optional)", "Set 1", "Set 2", "Set 3", "Set 4"};
  for (size_t t = 0; t < kTitles.size(); ++t) c.Static(kIdColumnTitle + static_cast<UINT>(t), kTitles[t]);
  // Each shown row's controls bind to the shown members by position on the page; their handlers
  // map that position to the real row with RowOf.
  for (int r = 0; r < kShownRows; ++r) {
    const auto row = static_cast<UINT>(r);
    c.Static(kIdRowNumber + row, std::to_string(r + 1));
    c.Check(kIdInGroup + row, "", m_inGroupShown[row]).WhenChanged([this, r] { OnInGroup(r); });
    c.Picture(kIdBraceStrip + row, m_braceCells[row], kBraceCellWidth, kBraceCellHeight).InkOnly();
    c.Check(kIdBrace + row, "", m_braceShown[row]).WhenChanged([this, r] { OnBrace(r); });
    // The arrows beside the type's name stay put whichever name it shows.
    DialogControl& typeName = c.Static(kIdTypeText + row, "");
    for (const int kind : kLongList) typeName.items.emplace_back(TypeName(kind));
    c.Spin(kIdTypeSpin + row, [this, r](int delta) { OnTypeStep(r, delta); });
    c.Edit(kIdLabel + row, m_shownLabels[row], kMaxLabelChars).WhenChanged([this, r] {
      // The typed label goes straight into labels for the real row, so it survives a change of
      // page before OnOK.
      m_shownLabels[static_cast<size_t>(r)] =
          CString(std::string_view(Controls().Text(kIdLabel + static_cast<UINT>(r))));
      labels[static_cast<size_t>(RowOf(r))] = m_shownLabels[static_cast<size_t>(r)];
    });
    // Each row gets one box for each set, with ids from SetBox.
    for (int set = 1; set <= kSets; ++set) {
      c.Check(SetBox(set, r), "", m_setShown[static_cast<size_t>(set - 1)][row]).WhenChanged([this, r, set] {
        OnSet(r, set);
      });
    }
  }
  c.Static(kIdSetsLegend, kSetsLegend);
  c.Static(kIdLongBarsLabel, "Use long bars connecting     staff lines in each set");
  for (int set = 1; set <= kSets; ++set) {
    c.Check(kIdLongBars + static_cast<UINT>(set - 1), "Set " + std::to_string(set),
            m_longBarBoxes[static_cast<size_t>(set - 1)]);
  }
  c.Check(kIdSpaceBelow, "&Add space at bottom of group", spaceAtBottom);
  c.Check(kIdDefaults, "Use these settings as new &defaults", useAsDefaults);
  c.Check(kIdIncludeAll, "&Include all staff type options (Alto, Tenor, 8va, etc.)", includeAll)
      .WhenChanged([this] { OnIncludeAll(); });
  c.Button(kIdFirstPage, "Show Lines 1-10", DialogButtonRole::kAction, [this] { ShowPage(0); });
  c.Button(kIdSecondPage, "Show Lines 11-20", DialogButtonRole::kAction, [this] { ShowPage(1); });
  c.Button(kIdHelp, "&Help", DialogButtonRole::kHelp, [this] { OnHelp(); });
  c.Button(IDCANCEL, "Cancel", DialogButtonRole::kCancel);
  c.Button(IDOK, "OK", DialogButtonRole::kOk);
  for (int row = 0; row < kRows; ++row) {
    c.Keep(types[static_cast<size_t>(row)]);
    c.Keep(labels[static_cast<size_t>(row)]);
    c.Keep(sets[static_cast<size_t>(row)]);
    c.Keep(braces[static_cast<size_t>(row)]);
  }
  for (int& state : longBars) c.Keep(state);
  c.Keep(newDefaultsText);
}

void KDlgLineGroup::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // One grid: each heading stands over its column of boxes. The brace strip
  // has a column of its own, without a heading, left of the Curly Brace boxes.
  const auto title = [](int column) { return Ctl(kIdColumnTitle + static_cast<UINT>(column)); };
  // The Stretch items stand over the row numbers and the brace strip, so the eight titles line up
  // with the remaining columns: In Group, Curly Brace, type with its arrows, label and the four
  // sets.
  DialogLayoutItem headings = Row(
      {Stretch(), title(0), Stretch(), title(1), title(2), title(3), title(4), title(5), title(6), title(7)});
  std::vector<DialogLayoutItem> grid = {headings};
  for (UINT r = 0; r < kShownRows; ++r) {
    DialogLayoutItem row =
        Row({Ctl(kIdRowNumber + r), Ctl(kIdInGroup + r), Ctl(kIdBraceStrip + r), Ctl(kIdBrace + r),
             Row({Ctl(kIdTypeText + r), Ctl(kIdTypeSpin + r)}), Ctl(kIdLabel + r)});
    for (int set = 1; set <= kSets; ++set) row.children.push_back(Ctl(SetBox(set, static_cast<int>(r))));
    grid.push_back(row);
  }
  const DialogLayoutItem rows = Grid(std::move(grid));
  DialogLayoutItem longBarRow = Row({Ctl(kIdLongBarsLabel)});
  for (UINT set = 0; set < kSets; ++set) longBarRow.children.push_back(Ctl(kIdLongBars + set));
  layout.children = {Box(kIdFrame, {rows}), Ctl(kIdSetsLegend), longBarRow,
                     Row({Ctl(kIdSpaceBelow), Ctl(kIdFirstPage), Ctl(kIdSecondPage)}),
                     Row({Ctl(kIdIncludeAll), Ctl(kIdDefaults)})};
}

// ---- Rows -------------------------------------------------------------------------------

int KDlgLineGroup::KindOf(int row) const {
  // Out-of-group rows hold their kind plus kOutOfGroup, and this strips the offset, e.g.
  // kOutOfGroup + 1 reads as bass.
  const int type = types[static_cast<size_t>(row)];
  return type >= kOutOfGroup ? type - kOutOfGroup : type;
}

// This compares the raw type, so a treble or bass row that is out of the group is never a grand
// staff.
bool KDlgLineGroup::IsGrandStaff(int row) const {
  return InGroup(row) &&
         (types[static_cast<size_t>(row)] == kTreble || types[static_cast<size_t>(row)] == kBass);
}

void KDlgLineGroup::BuildTypeList() {
  // ShowRows and OnTypeStep look kinds up in this list.
  if (includeAll != 0) {
    m_typeList.assign(std::begin(kLongList), std::end(kLongList));
  } else {
    m_typeList.assign(std::begin(kShortList), std::end(kShortList));
  }
}

std::pair<int, int> KDlgLineGroup::BraceCell(int row) const {
  // The brace runs from an upper row down to its partner.
  for (int upper = 0; upper <= row; ++upper) {
    // Only upper halves are positive. The remainder after kJoinedBars drops the joined-bars flag
    // that OnOK may add, e.g. braces[2] = 3 covers rows 2 to 5, so row 4 gets {2, 4}.
    const int d = braces[static_cast<size_t>(upper)];
    if (d <= 0) continue;
    const int reach = d % kJoinedBars;
    if (row <= upper + reach) return {row - upper, reach + 1};
  }
  // The row is under no brace.
  return {-1, 0};
}

// A row's piece of a curly brace that covers `count` cells, this one the
// index-th from the top: the ends curl in towards the rows, the arms bow
// back and meet in the point half way down, heavier in their middle.
void KDlgLineGroup::DrawBraceCell(int shownRow) {
  const auto [index, count] = BraceCell(RowOf(shownRow));
  Controls().Show(kIdBraceStrip + static_cast<UINT>(shownRow), index >= 0 && count > 0);
  KPictureCanvas canvas(m_braceCells[static_cast<size_t>(shownRow)], kBraceCellWidth, kBraceCellHeight);
  CDC* dc = canvas.Dc();
  // The picture is hidden for rows under no brace, and nothing is drawn then, or when the canvas
  // gives no device context.
  if (dc == nullptr || index < 0 || count <= 0) return;
  constexpr double kPoint = 1;                  // x of the point
  constexpr double kArm = 5;                    // x of the arms
  constexpr double kEnd = kBraceCellWidth - 2;  // x of the ends
  constexpr COLORREF kInk = 0;
  const double total = static_cast<double>(count) * kBraceCellHeight;
  int previous = -1;
  for (int y = 0; y < kBraceCellHeight; ++y) {
    // t is the pixel's fraction of the way down the whole brace, all its cells together, so the
    // pieces drawn in neighbouring rows meet.
    const double t = (index * kBraceCellHeight + y + 0.5) / total;
    // s runs from an end (0) to the point (1).
    const double s = t < 0.5 ? 2 * t : 2 * (1 - t);
    // At s = 0 the terms give kEnd and at s = 1 they give kPoint; in between, the sixth powers
    // keep x near kArm, e.g. s = 0.5 gives a little above kArm.
    const double x = kPoint + (kArm - kPoint) * (1 - std::pow(s, 6)) + (kEnd - kArm) * std::pow(1 - s, 6);
    const int column = static_cast<int>(std::lround(x));
    // The stroke width is 1 at the ends and at the point, and 2 where s is 0.5, since 1.2 rounds
    // to 1.
    const int weight = 1 + static_cast<int>(std::lround(1.2 * std::sin(3.14159265358979 * s)));
    // Join the step from the row above so that the curls stay unbroken.
    const int from = previous < 0 ? column : std::min(previous, column);
    const int to = previous < 0 ? column : std::max(previous, column);
    // Each scanline fills from the previous column to this one, plus the stroke width.
    dc->FillSolidRect(from, y, to - from + weight, 1, kInk);
    previous = column;
  }
}

bool KDlgLineGroup::BraceBoxEnabled(int row) const {
  if (!IsGrandStaff(row)) return false;
  const int brace = braces[static_cast<size_t>(row)];
  // A braced upper row keeps its box so the brace can be taken off, and a lower half never gets
  // one.
  if (brace > 0) return true;
  if (brace < 0) return false;
  // Otherwise the nearest in-group note row below decides, skipping rhythm, chord and text rows:
  // it must be treble or bass and carry no brace yet.
  for (int below = row + 1; below < kRows; ++below) {
    if (!InGroup(below) || !IsNoteKind(types[static_cast<size_t>(below)])) continue;
    return IsGrandStaff(below) && braces[static_cast<size_t>(below)] == 0;
  }
  // There is no note row below.
  return false;
}

void KDlgLineGroup::ClearUnbalancedBraces() {
  int sum = 0;
  // Each pair adds to zero, so a sum other than zero shows a half without its partner, and then
  // every brace is cleared.
  for (int brace : braces) sum += brace;
  if (sum != 0) braces.fill(0);
}

void KDlgLineGroup::ShowRows() {
  // This flag stays set while the boxes are reloaded, so OnInGroup, OnBrace, OnSet and
  // OnIncludeAll return at once if the reload reaches them.
  m_showing = true;
  DialogControls& c = Controls();
  // What the user set in the boxes that no row holds stays as set.
  if (m_opened) {
    for (int set = 0; set < kSets; ++set)
      m_longBarBoxes[static_cast<size_t>(set)] = c.Checked(kIdLongBars + static_cast<UINT>(set));
    spaceAtBottom = c.Checked(kIdSpaceBelow);
    useAsDefaults = c.Checked(kIdDefaults);
    includeAll = c.Checked(kIdIncludeAll);
  }
  ClearUnbalancedBraces();
  for (int r = 0; r < kShownRows; ++r) {
    const auto shown = static_cast<size_t>(r);
    // Shown row r stands for the real row RowOf(r) on the current page.
    const int row = RowOf(r);
    const auto i = static_cast<size_t>(row);
    c.SetCaption(kIdRowNumber + static_cast<UINT>(r), std::to_string(row + 1));
    m_inGroupShown[shown] = InGroup(row) ? 1 : 0;
    c.SetCaption(kIdTypeText + static_cast<UINT>(r), TypeName(KindOf(row)));
    m_shownLabels[shown] = labels[i];
    for (int set = 1; set <= kSets; ++set)
      m_setShown[static_cast<size_t>(set - 1)][shown] = sets[i] == set ? 1 : 0;
    // Only the upper half of a brace checks its box.
    m_braceShown[shown] = IsGrandStaff(row) && braces[i] > 0 ? 1 : 0;
    c.Enable(kIdBrace + static_cast<UINT>(r), BraceBoxEnabled(row));
    DrawBraceCell(r);
    // The spin's position is the kind's place in the type list, or 0 if the list lacks it, e.g. an
    // Alto row while the short list is in use.
    const auto place = std::find(m_typeList.begin(), m_typeList.end(), KindOf(row));
    c.SetShown(kIdTypeSpin + static_cast<UINT>(r),
               place == m_typeList.end() ? 0 : static_cast<int>(place - m_typeList.begin()));
  }
  // This pushes the shown members into the controls.
  c.Load();
  m_showing = false;
}

void KDlgLineGroup::RemoveBrace(int row) {
  const int brace = braces[static_cast<size_t>(row)];
  if (brace == 0) return;
  // The partner lies the reach below an upper half, with the flag dropped, or the negative offset
  // above a lower half; a partner outside the rows is left alone.
  const int other = row + (brace > 0 ? brace % kJoinedBars : brace);
  if (other >= 0 && other < kRows) braces[static_cast<size_t>(other)] = 0;
  braces[static_cast<size_t>(row)] = 0;
}

void KDlgLineGroup::RemoveSet(int set) {
  // Set 0 means no set, so there is nothing to dissolve.
  if (set == 0) return;
  // Every row of the set leaves it, not only the caller's row.
  for (int& s : sets) {
    if (s == set) s = 0;
  }
}

// ---- Opening ----------------------------------------------------------------------------

void KDlgLineGroup::BracesFromMarks() {
  // Each upper mark is paired with the next row marked kLowerMark, e.g. an upper mark on row 1 and
  // kLowerMark on row 3 give braces[1] = 2 and braces[3] = -2.
  int open = -1;
  for (int row = 0; row < kRows; ++row) {
    const int mark = braces[static_cast<size_t>(row)];
    if (mark == kLowerMark && open >= 0) {
      braces[static_cast<size_t>(open)] = row - open;
      braces[static_cast<size_t>(row)] = -(row - open);
      open = -1;
    } else if (mark > 0 && mark != kLowerMark) {
      // A second upper mark before a lower one takes over, and the earlier mark stays as it was
      // for ClearUnbalancedBraces to weigh.
      open = row;
    }
  }
  ClearUnbalancedBraces();
}

void KDlgLineGroup::ReadDefaults() {
  // "space,include all,unused" then entries of kind code, set digit, label.
  std::vector<std::string> fields;
  std::string field;
  // The text is split at every comma, so a trailing comma leaves an empty last field.
  for (char ch : defaultsText.View()) {
    if (ch == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += ch;
    }
  }
  fields.push_back(field);
  // A text that is too short changes nothing.
  if (fields.size() < 3) return;
  spaceAtBottom = fields[0] == "0" ? 0 : 1;
  // includeAll is only switched on here, never off.
  if (fields[1] == "1") includeAll = 1;
  // Entries are triples from field 3 on, read into rows 0 upwards. E.g. "1,0,700,0,1,Piano,1,1,,"
  // gives row 0 treble in set 1 labelled Piano and row 1 bass in set 1, and the empty code that
  // follows ends the loop.
  for (size_t next = 3, row = 0; next < fields.size() && row < static_cast<size_t>(kMaxDefaultsEntries);
       next += 3, ++row) {
    const std::string& code = fields[next];
    if (code.empty()) break;
    const std::string set = next + 1 < fields.size() ? fields[next + 1] : std::string();
    const std::string label = next + 2 < fields.size() ? fields[next + 2] : std::string();
    types[row] = KindOfDefaultsCode(code);
    // Only a single digit 0 to 4 counts as a set; anything else leaves the row in no set.
    sets[row] = set.size() == 1 && set[0] >= '0' && set[0] <= '4' ? set[0] - '0' : 0;
    // Labels longer than kMaxLabelChars are cut to that length.
    labels[row] = CString(std::string_view(label.substr(0, kMaxLabelChars)));
  }
}

BOOL KDlgLineGroup::OnInitDialog() {
  // ShowRows reads no boxes until m_opened is set at the end.
  m_opened = false;
  KModalDialog::OnInitDialog();
  m_page = 0;
  // This default comes before ReadDefaults, which may turn it off.
  spaceAtBottom = 1;
  // A positive gatheredCount means the rows came filled from the current group. Otherwise it is
  // forced to 0, so every row is emptied below and the defaults refill them.
  const bool gathered = gatheredCount > 0;
  if (!gathered) gatheredCount = 0;
  Controls().SetCaption(kIdFrame, gathered ? kGatheredFrame : kNewFrame);
  if (gathered) {
    BracesFromMarks();
  } else {
    braces.fill(0);
  }
  // Rows past the gathered ones start empty.
  for (int row = gatheredCount; row < kRows; ++row) {
    types[static_cast<size_t>(row)] = kEmptyRow;
    labels[static_cast<size_t>(row)].Empty();
    sets[static_cast<size_t>(row)] = 0;
    braces[static_cast<size_t>(row)] = 0;
  }
  for (int set = 0; set < kSets; ++set)
    m_longBarBoxes[static_cast<size_t>(set)] = longBars[static_cast<size_t>(set)] > 0;
  if (!gathered) ReadDefaults();
  // The list is built after ReadDefaults, because that call may switch includeAll on.
  BuildTypeList();
  ShowRows();
  m_opened = true;
  return TRUE;
}

// ---- Handlers ---------------------------------------------------------------------------

void KDlgLineGroup::OnTypeStep(int shownRow, int delta) {
  const int row = RowOf(shownRow);
  const auto i = static_cast<size_t>(row);
  const int places = static_cast<int>(m_typeList.size());
  const auto found = std::find(m_typeList.begin(), m_typeList.end(), KindOf(row));
  // A kind absent from the list counts as place 0.
  const int place = found == m_typeList.end() ? 0 : static_cast<int>(found - m_typeList.begin());
  // Up steps to the next place of the list, down to the one before.
  const int next = delta > 0 ? (place + 1) % places : (place + places - 1) % places;
  // The list holds plain kinds, so a row that was out of the group comes back into it.
  types[i] = m_typeList[static_cast<size_t>(next)];
  // A new kind breaks the row's brace and dissolves its whole set.
  RemoveBrace(row);
  RemoveSet(sets[i]);
  ShowRows();
}

void KDlgLineGroup::OnInGroup(int shownRow) {
  if (m_showing) return;
  const int row = RowOf(shownRow);
  const auto i = static_cast<size_t>(row);
  // Leaving the group adds kOutOfGroup to the type and drops the row's brace and set; rejoining
  // subtracts it, which restores the kind.
  if (InGroup(row)) {
    types[i] += kOutOfGroup;
    RemoveBrace(row);
    sets[i] = 0;
  } else {
    types[i] -= kOutOfGroup;
  }
  ShowRows();
}

void KDlgLineGroup::OnBrace(int shownRow) {
  if (m_showing) return;
  const int row = RowOf(shownRow);
  // A second click on a braced row takes the brace off.
  if (braces[static_cast<size_t>(row)] != 0) {
    RemoveBrace(row);
    ShowRows();
    return;
  }
  // The partner: the first treble or bass row below; rows left out of the
  // group between them come in as text rows.
  for (int below = row + 1; below < kRows; ++below) {
    // IsGrandStaff also requires the row to be in the group.
    if (!IsGrandStaff(below)) continue;
    for (int between = row + 1; between < below; ++between) {
      if (!InGroup(between)) types[static_cast<size_t>(between)] = kText;
    }
    braces[static_cast<size_t>(row)] = below - row;
    braces[static_cast<size_t>(below)] = -(below - row);
    break;
  }
  // This runs even when no partner was found, so the box falls back to unchecked.
  ShowRows();
}

void KDlgLineGroup::OnSet(int shownRow, int set) {
  if (m_showing) return;
  const int row = RowOf(shownRow);
  const auto i = static_cast<size_t>(row);
  // Clicking the row's own set clears it, and a row in another set moves. A text row in no set is
  // refused with a message, and any other row joins.
  if (sets[i] == set) {
    sets[i] = 0;
  } else if (sets[i] != 0) {
    sets[i] = set;
  } else if (KindOf(row) == kText) {
    AfxMessageBox(kNoTextTranslation, MB_OK | MB_ICONEXCLAMATION);
  } else {
    sets[i] = set;
  }
  // This also redraws the clicked box from sets, which unchecks it when the set was refused.
  ShowRows();
}

void KDlgLineGroup::OnIncludeAll() {
  if (m_showing) return;
  // Switching lists keeps each row's kind; only the arrows' steps and the spin positions change.
  includeAll = Controls().Checked(kIdIncludeAll);
  BuildTypeList();
  ShowRows();
}

void KDlgLineGroup::ShowPage(int page) {
  // Only pages 0 and 1 exist.
  m_page = std::clamp(page, 0, 1);
  ShowRows();
}

void KDlgLineGroup::OnHelp() { ShowHelpTopic(HelpTopic::kLineGrouping); }

// ---- OK ---------------------------------------------------------------------------------

void KDlgLineGroup::CompactSets() {
  // These are the set numbers in use by in-group rows.
  std::set<int> used;
  for (int row = 0; row < kRows; ++row) {
    if (InGroup(row) && sets[static_cast<size_t>(row)] > 0) used.insert(sets[static_cast<size_t>(row)]);
  }
  const int k = static_cast<int>(used.size());
  // The largest number moves down into the smallest free one until all numbers fit 1 to k. E.g.
  // {2, 4} has k = 2, so rows of set 4 become set 1 and the loop stops at {1, 2}.
  while (!used.empty() && *used.rbegin() > k) {
    const int largest = *used.rbegin();
    int free = 1;
    while (used.count(free) != 0) ++free;
    // Every row is renumbered, whether it is in the group or not.
    for (int& s : sets) {
      if (s == largest) s = free;
    }
    used.erase(largest);
    used.insert(free);
  }
}

bool KDlgLineGroup::OnOK() {
  // The controls are read into their members first; a failed read keeps the dialog open.
  if (!UpdateData(TRUE)) return false;
  // The shown page's labels win over what the arrays hold.
  for (int r = 0; r < kShownRows; ++r)
    labels[static_cast<size_t>(RowOf(r))] = m_shownLabels[static_cast<size_t>(r)];
  CompactSets();
  for (int set = 0; set < kSets; ++set)
    longBars[static_cast<size_t>(set)] = m_longBarBoxes[static_cast<size_t>(set)];
  // A treble staff braced to the bass staff right below it joins its bars to
  // it, unless its set has long bars already.
  for (int row = 0; row + 1 < kRows; ++row) {
    const auto i = static_cast<size_t>(row);
    if (!InGroup(row)) continue;
    // Rows whose set draws long bars are skipped.
    if (sets[i] > 0 && longBars[static_cast<size_t>(sets[i] - 1)] != 0) continue;
    // Adding kJoinedBars marks the joined bars; BraceCell and RemoveBrace see past the flag by
    // taking the remainder.
    if (types[i] == kTreble && types[i + 1] == kBass && braces[i] >= 1 && braces[i] <= 99)
      braces[i] += kJoinedBars;
  }
  if (useAsDefaults != 0) {
    // This is the layout ReadDefaults reads: the space flag, includeAll, a third field that
    // ReadDefaults skips, then kind code, set and label for each in-group row. Out-of-group rows
    // are left out, so the saved rows close up.
    std::string text =
        std::to_string(spaceAtBottom != 0 ? 1 : 0) + "," + std::to_string(includeAll) + ",700,";
    for (int row = 0; row < kRows; ++row) {
      if (!InGroup(row)) continue;
      const auto i = static_cast<size_t>(row);
      std::string label(labels[i].View());
      std::erase(label, ',');  // the text separates its fields with commas
      text += DefaultsCode(types[i]) + "," + std::to_string(sets[i]) + "," + label + ",";
    }
    newDefaultsText = CString(std::string_view(text));
  }
  return true;
}
