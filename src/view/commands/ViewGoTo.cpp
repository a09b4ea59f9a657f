// Edit/Go To: shows where the caret stands (line and bar, counted over all
// lines, over lines of its type, and with a line group counted once) and
// moves the caret to a chosen line or bar. A text line flagged as the start
// of a new piece starts the counting again.

#include "view/commands/ViewGoTo.h"

#include <algorithm>
#include <set>
#include <string>

#include "dialogs/KDlgGoTo.h"
#include "lines/KStrLine.h"
#include "model/KListLine.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"

namespace {

constexpr int kAllLines = 8;
constexpr int kBarAtColumn = 2000;
constexpr int kColumnOfBar = 2001;
constexpr int kWholeLine = 10000;
constexpr UINT kBarWord = 8075;

CString TypeName(int type) {
  static constexpr UINT kIds[] = {8061, 8062, 8069, 8072, 8071, 8060, 8071, 8060, 8060,
                                  8063, 8064, 8065, 8066, 8067, 8068, 8070, 8073};
  // Indices 0 to 16 read a string-table entry, and any other type, negative included, reads "All".
  // kAllLines (8) falls inside the table, so it gets an entry rather than "All".
  return type >= 0 && type < static_cast<int>(std::size(kIds)) ? LoadString(kIds[type]) : CString("All");
}

// A null line is never notation.
bool IsNotation(const KLineObj* line) { return line != nullptr && KLineObj::IsNoteFamily(line->GetFamily()); }

// A text line with the title flag set starts a new piece, and every count restarts after it. A
// null line never does.
bool StartsPiece(const KLineObj* line) {
  return line != nullptr && line->GetFamily() == KLineObj::kFamilyText && line->TestFlags(KStrLine::kFlagTitle) != 0;
}

// Gives 0 for a null line, a line that is not a list, a line outside the note family, or an empty
// list. Otherwise it asks CountBars, in its column mode, for the bars up to the column.
int BarsOf(KLineObj* line, int column) {
  KListLine* list = line != nullptr ? line->AsListLine() : nullptr;
  if (list == nullptr || !IsNotation(line) || list->GetObjCount() == 0) return 0;
  return list->CountBars(kBarAtColumn, column).first;
}

// A counter of lines (of a type, or all) and of bars, once per group when
// counting score lines.
struct Counter {
  Counter(int type_, bool score_) : type(type_), score(score_) {}
  int type = kAllLines;
  // In score mode, a line in a group counts once per group. Ungrouped lines always count.
  bool score = false;
  int lines = 0;
  int bars = 0;
  std::set<int> groups;
  // Groups are kept apart for lines and for bars, so a group already counted as a line still adds
  // its bars once.
  std::set<int> barGroups;

  void Reset() {
    lines = 0;
    bars = 0;
    groups.clear();
    barGroups.clear();
  }
  // kAllLines matches every type.
  bool Counts(const KLineObj* line) const { return type == kAllLines || line->GetType() == type; }
  // Counts the line; true when it counted.
  bool CountLine(const KLineObj* line) {
    if (!Counts(line)) return false;
    // A grouped line counts only when its group id is new. Example: three lines of group 7 add 1
    // to lines, not 3.
    if (score && line->GetGroupId() != KLineObj::kNoGroup && !groups.insert(line->GetGroupId()).second)
      return false;
    ++lines;
    return true;
  }
  // The bars the line adds (up to the column).
  int LineBars(KLineObj* line, int column) {
    if (!Counts(line) || !IsNotation(line)) return 0;
    if (score && line->GetGroupId() != KLineObj::kNoGroup && !barGroups.insert(line->GetGroupId()).second)
      return 0;
    return BarsOf(line, column);
  }
};

}  // namespace

KGoToPosition CountGoToPosition(CStavlinView& view) {
  KGoToPosition out;
  // Keeps the caret inside the display lines. With no lines it becomes 0.
  const int caret = std::clamp(view.m_currentLine, 0, std::max(view.GetDisplayLineCount() - 1, 0));
  KLineObj* caretLine = view.GetDisplayLineObj(caret);
  // With no caret line, byType and score count lines of every type.
  const int caretType = caretLine != nullptr ? caretLine->GetType() : kAllLines;
  Counter absolute{kAllLines, false};
  Counter byType{caretType, false};
  Counter score{caretType, true};
  for (int d = 0; d <= caret; ++d) {
    KLineObj* line = view.GetDisplayLineObj(d);
    if (line == nullptr) continue;
    // A piece start before the caret clears the bar and type counts, but never absolute lines. A
    // title line under the caret itself does not reset the counts.
    if (StartsPiece(line) && d < caret) {
      absolute.bars = 0;
      byType.Reset();
      score.Reset();
    }
    byType.CountLine(line);
    score.CountLine(line);
    // Only the caret's own line is counted up to the caret column.
    const int column = d == caret ? view.m_caretColumn : kWholeLine;
    absolute.bars += absolute.LineBars(line, column);
    byType.bars += byType.LineBars(line, column);
    score.bars += score.LineBars(line, column);
  }
  // One-based display index, unaffected by pieces or null lines.
  out.absoluteLine = caret + 1;
  out.typeLine = byType.lines;
  out.scoreLine = score.lines;
  out.absoluteBar = absolute.bars;
  out.typeBar = byType.bars;
  out.scoreBar = score.bars;
  out.type = caretType;
  return out;
}

void GoToTarget(CStavlinView& view, int number, bool bar, int type, bool score) {
  const int count = view.GetDisplayLineCount();
  if (count <= 0) return;
  // For a bar search, types 5, 3 and 4 are searched over all lines.
  if (bar && (type == 5 || type == 3 || type == 4)) type = kAllLines;
  // A hidden type is shown first so its lines enter the display list. That is why the count is
  // read again below.
  if (type != kAllLines && view.m_show[ScoreSettings::kShowAll] == 0 &&
      view.m_show[static_cast<size_t>(type)] == 0) {
    view.ToggleLineTypeShown(type);
  }
  const int lines = view.GetDisplayLineCount();
  int target = -1;
  int column = 0;
  const CString lineWord = "line";
  if (!bar && type == kAllLines && !score && number > lines) {
    CString wanted;
    wanted.Format("%s %d", lineWord.Str().c_str(), number);
    CString most;
    most.Format("%s %d", lineWord.Str().c_str(), lines);
    CString text;
    AfxFormatString2(text, kGoToNoSuchLine, wanted, most);
    if (AfxMessageBox(text, MB_YESNOCANCEL) != IDYES) return;
    target = lines - 1;
  } else {
    const KGoToPosition here = CountGoToPosition(view);
    const int caret = std::clamp(view.m_currentLine, 0, lines - 1);
    KLineObj* caretLine = view.GetDisplayLineObj(caret);
    const int caretType = caretLine != nullptr ? caretLine->GetType() : kAllLines;
    Counter counter{type, score};
    int start = 0;
    // The caret's own count of the kind searched, as the dialog showed it.
    const int ownCount = bar ? (score ? here.scoreBar : (type == kAllLines ? here.absoluteBar : here.typeBar))
                             : (score ? here.scoreLine : here.typeLine);
    // A number beyond the caret's count is searched onward from the caret. The counter is
    // preloaded with the lines before the caret, so numbering continues inside the caret's piece.
    if ((bar || type == caretType) && number > ownCount) {
      // Onward from the caret's line, whose lines before are counted.
      start = caret;
      for (int d = 0; d < caret; ++d) {
        KLineObj* line = view.GetDisplayLineObj(d);
        if (line == nullptr) continue;
        // Piece starts reset the counter, except for plain absolute lines, which count from the
        // top of the score.
        if (StartsPiece(line) && (bar || type != kAllLines || score)) counter.Reset();
        counter.CountLine(line);
        counter.bars += counter.LineBars(line, kWholeLine);
      }
    } else if (bar) {
      // Any other bar search starts at the title line of the caret's piece, or at 0 when none is
      // above.
      for (int d = caret; d >= 0; --d) {
        if (StartsPiece(view.GetDisplayLineObj(d))) {
          start = d;
          break;
        }
      }
    }
    int highest = 0;
    int highestLine = -1;
    // The loop ends as soon as a target is found.
    for (int d = start; d < lines && target < 0; ++d) {
      KLineObj* line = view.GetDisplayLineObj(d);
      if (line == nullptr) continue;
      // The start line itself never resets, even when it is a title.
      if (StartsPiece(line) && d > start) {
        if (bar) break;  // bars of the next piece are not this piece's
        // Lines of a type count again in each piece; all lines count as the
        // dialog shows them, from the top of the score.
        if (type != kAllLines || score) counter.Reset();
      }
      if (!bar) {
        if (counter.CountLine(line)) {
          if (counter.lines == number) target = d;
          // The highest count reached, and its line, are what the fallback offers.
          if (counter.lines > highest) {
            highest = counter.lines;
            highestLine = d;
          }
        }
        continue;
      }
      const int bars = counter.LineBars(line, kWholeLine);
      // The bar lies in this line once the running total reaches it. Example: 10 bars before it, 5
      // here, and 13 asked for give within = 3, and CountBars then maps bar 3 to a column. A
      // within of 1 keeps column 0.
      if (bars > 0 && counter.bars + bars >= number) {
        target = d;
        const int within = number - counter.bars;
        KListLine* list = line->AsListLine();
        column =
            within <= 1 || list == nullptr ? 0 : std::max(list->CountBars(kColumnOfBar, within).first, 0);
      }
      counter.bars += bars;
    }
    // A missing bar only reports. A line search that counted nothing beeps. Otherwise the user may
    // go to the highest line found.
    if (target < 0) {
      CString text;
      if (bar) {
        AfxFormatString1(text, kGoToNoSuchBar, std::to_string(number).c_str());
        AfxMessageBox(text);
        return;
      }
      if (highestLine < 0) {
        MessageBeep(MB_OK);
        return;
      }
      CString wanted;
      wanted.Format("%s %s %d", TypeName(type).Str().c_str(), lineWord.Str().c_str(), number);
      CString most;
      most.Format("%s %s %d", TypeName(type).Str().c_str(), lineWord.Str().c_str(), highest);
      AfxFormatString2(text, kGoToNoSuchLine, wanted, most);
      if (AfxMessageBox(text, MB_YESNOCANCEL) != IDYES) return;
      target = highestLine;
    }
  }

  target = std::clamp(target, 0, view.GetDisplayLineCount() - 1);
  KLineObj* old = view.GetDisplayLineObj(view.m_currentLine);
  // Leaving an editable notation line marks its list changed before the caret moves.
  if (view.IsReadOnly() == 0 && target != view.m_currentLine && IsNotation(old)) {
    if (KListLine* list = old->AsListLine()) list->MarkChanged();
  }
  view.m_currentLine = target;
  KLineObj* line = view.GetDisplayLineObj(target);
  // Type 0 is used when the target line is null.
  view.m_currentType = line != nullptr ? line->GetType() : 0;
  view.m_currentFamily = KLineObj::FamilyOf(view.m_currentType);
  view.m_caretRow = view.m_currentFamily == KLineObj::kFamilyTab ? 4 : 18;
  view.m_caretColumn = column;
  const RECT client = view.m_host != nullptr ? view.m_host->GetClientRect() : RECT{};
  const int height = static_cast<int>(client.bottom - client.top);
  const int width = static_cast<int>(client.right - client.left);
  // Scrolls so the target line's top sits about half a client height down, aligned by FindTopLine.
  const int top = view.FindTopLine(std::max(view.GetDisplayEntry(target).top - height / 2, 0));
  // The caret is placed first to learn its x, the view is scrolled to centre it, and it is placed
  // again for the new scroll.
  const POINT caret = view.PlaceCaret();
  const POINT scroll = view.GetVirtualScrollPosition();
  view.SetVirtualScrollPosition(std::max(static_cast<int>(caret.x + scroll.x) - width / 2, 0), top);
  view.PlaceCaret();
  view.PublishMirrors();
  if (view.m_host != nullptr) view.m_host->InvalidateRect(nullptr, FALSE);
}

void OnEditGoTo(CStavlinView& view) {
  // An empty view opens no dialog.
  if (view.GetDisplayLineCount() <= 0) return;
  const KGoToPosition here = CountGoToPosition(view);
  const CString absoluteWord = "Absolute";
  const CString scoreWord = "Score";
  const CString lineWord = "line";
  const CString barWord = LoadString(kBarWord);
  const CString typeName = TypeName(here.type);
  // Bar counts are shown only for note-family types.
  const bool notation = KLineObj::IsNoteFamily(KLineObj::FamilyOf(here.type));

  KDlgGoTo dialog;
  dialog.absolute.Format("%s %s # %d, %s # %d", absoluteWord.Str().c_str(), lineWord.Str().c_str(),
                         here.absoluteLine, barWord.Str().c_str(), here.absoluteBar);
  dialog.absoluteByType.Format("%s %s %s # %d", absoluteWord.Str().c_str(), typeName.Str().c_str(),
                               lineWord.Str().c_str(), here.typeLine);
  dialog.scoreByType.Format("%s %s %s # %d", scoreWord.Str().c_str(), typeName.Str().c_str(),
                            lineWord.Str().c_str(), here.scoreLine);
  if (notation) {
    CString bars;
    bars.Format(", %s # %d", barWord.Str().c_str(), here.typeBar);
    dialog.absoluteByType += bars;
    bars.Format(", %s # %d", barWord.Str().c_str(), here.scoreBar);
    dialog.scoreByType += bars;
  }
  // The dialog opens on the current one-based line, in line mode, on the first type radio,
  // counting as a score.
  dialog.number = view.m_currentLine + 1;
  dialog.lineOrBar = 0;
  dialog.typeRadio = 0;
  dialog.countAsScore = 1;
  if (dialog.DoModal() != IDOK) return;
  // A lineOrBar of 1 selects a bar search.
  GoToTarget(view, dialog.number, dialog.lineOrBar == 1, KDlgGoTo::TypeOfRadio(dialog.typeRadio),
             dialog.countAsScore != 0);
}

namespace {

// One handler for kEditGoTo. It ignores the command id it receives.
constexpr KViewCommandHandler kHandlers[] = {
    {cmd::kEditGoTo, cmd::kEditGoTo, [](CStavlinView& v, UINT) { OnEditGoTo(v); }},
};

}  // namespace

// The span refers to the table's static storage, so it stays valid.
std::span<const KViewCommandHandler> GoToCommandHandlers() { return kHandlers; }
