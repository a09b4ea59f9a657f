/*
 * Builds large synthetic scores directly in a CStavlinDoc for the benchmarks, without any file.
 * PrepareScoreClasses must run before the document is used, so that its classes and line hooks are
 * known. MakeLargeScore adds a title line, then staff and tablature lines filled by FillLine with
 * NoteColumn columns, pairs them into bracketed line groups, and finally checks the groups.
 */
#include "LargeScore.h"

#include <vector>

#include "doc/CStavlinDoc.h"
#include "doc/DocLineHooks.h"
#include "lines/KStaffLine.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineGroup.h"
#include "model/ModelClasses.h"

namespace {

constexpr const char* kGuitarTuning = "E A D G B E  323742475156";
constexpr int kBarCode = 21;
constexpr int kTabRhythm = 72;

// A note column of one to three notes, varied by the column's number.
KChord* NoteColumn(int pos, int n, bool tab) {
  auto* column = new KChord(pos);
  // Note counts cycle 1, 2, 3: n=4 gives two notes, with values 18 and 20 and codes 6 and 7 on a
  // staff.
  const int notes = 1 + n % 3;
  column->SetNoteCount(notes);
  for (int i = 0; i < notes; ++i) {
    if (tab) {
      // Tab values stay in 2..7 and codes run from kFirstFret to 12 above it. Staff values stay in
      // 12..25 and codes in 6..9.
      column->SetNoteValue(i, 2 + (n + 2 * i) % 6);
      column->SetNoteCode(i, KChord::kFirstFret + (n * 7 + i * 3) % 13);
    } else {
      column->SetNoteValue(i, 12 + (n * 5 + i * 2) % 14);
      column->SetNoteCode(i, 6 + (n + i) % 4);
    }
  }
  column->SetRhythmCode(tab ? kTabRhythm : 0);
  return column;
}

void FillLine(KListLine& line, const KLargeScoreShape& shape, bool tab) {
  CObList* objects = line.GetObjList();
  // pos advances for bar columns too, so column positions stay consecutive. With the default shape
  // a line holds 200 note columns plus 25 bar columns, with positions 0..224.
  int pos = 0;
  for (int n = 0; n < shape.noteColumns; ++n) {
    objects->AddTail(NoteColumn(pos++, n, tab));
    // The attachment sits on the note column just added, at pos-1. The default of 16 gives
    // attachments at n = 0, 16, …, 192, thirteen per line.
    if (shape.attachmentEvery > 0 && n % shape.attachmentEvery == 0)
      line.AppendAttachment(new KExtendedObj(pos - 1, tab ? 3 : 18, n % 2, 0, 0, 36, 10));
    if (shape.columnsPerBar > 0 && (n + 1) % shape.columnsPerBar == 0) {
      // The bar-column constructor gives the column its bar stems, which is
      // what makes it count as a bar (a bar code alone does not).
      objects->AddTail(new KChord(pos++, 1, kBarCode, tab ? KChord::kTabRhythm : 0));
    }
  }
  // Runs once, after the line holds all its columns.
  line.UpdateTimeSigCache();
}

}  // namespace

void PrepareScoreClasses() {
  RegisterModelClasses();
  CRuntimeClass::Register({RUNTIME_CLASS(KLineGroup), RUNTIME_CLASS(KStaffLine), RUNTIME_CLASS(KTabLine),
                           RUNTIME_CLASS(KStrLine)});
  SetDocLineHooks(StavlinLineHooks());
}

void MakeLargeScore(CStavlinDoc& doc, const KLargeScoreShape& shape) {
  doc.AddTailLine(new KStrLine("A large generated score", 1));
  // In pairs, i steps by 2. With lines=5, i is 0, 2 and 4; at i=4 the staff is added and the break
  // below leaves it without a tab line or group.
  for (int i = 0; i < shape.lines; i += shape.alone ? 1 : 2) {
    auto* staff = new KStaffLine(0, 2, 0);
    FillLine(*staff, shape, false);
    const POSITION staffPos = doc.AddTailLine(staff);
    if (shape.alone) {
      // In alone mode the text interval counts staves (i+1); in grouped mode it counts groups
      // (id+1).
      if (shape.textLineEvery > 0 && (i + 1) % shape.textLineEvery == 0)
        doc.AddTailLine(new KStrLine("Words sung under the music above, as a lyric line holds them", 0));
      continue;
    }
    if (i + 1 >= shape.lines) break;
    auto* tab = new KTabLine(2, kGuitarTuning, 0);
    FillLine(*tab, shape, true);
    const POSITION tabPos = doc.AddTailLine(tab);
    // One group per pair: the staff at i=4 would belong to group id 2.
    const int id = i / 2;
    auto* group = new KLineGroup(id, std::vector<POSITION>{staffPos, tabPos}, std::vector<int>{0, 2}, 2);
    group->SetSlotBracket(0, 1);
    group->SetSlotBracket(1, 1);
    doc.AddLineGroup(group);
    // Both lines are pointed at the group after the document holds it.
    staff->SetGroup(id, group);
    tab->SetGroup(id, group);
    if (shape.textLineEvery > 0 && (id + 1) % shape.textLineEvery == 0)
      doc.AddTailLine(new KStrLine("Words sung under the music above, as a lyric line holds them", 0));
  }
  doc.CheckLineGroups();
}
