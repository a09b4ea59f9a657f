/*
 * Notes, before a wrap moves bars, the key in force at each column of a part's staff lines, and
 * afterwards finds where columns play in a key other than the one they were written in. Note walks
 * each staff line once, carrying the key forward through key-change columns; when every staff line
 * shares one key and holds no change, only that key is kept. Noted, WrittenStartKey and
 * FirstMismatch read these notes, so Note must run before them. ChangeBlock builds a key-change
 * column and notes it too.
 */
#include "view/music/ViewWrapKeys.h"

#include <memory>

#include "model/KChord.h"
#include "model/KListLine.h"

namespace {

constexpr int kKeyCount = 16;

// The key a key-change column sets: a change to C names the key it cancels
// (16 + that key).
int KeyOfChange(const KChord& column) {
  // A column with fewer than two notes sets no key: -1, which every caller here skips.
  if (column.GetNoteCount() < 2) return -1;
  const int code = column.GetRawNote(1).code;
  // Codes of 16 or more read as key 0; for example code 19 (a change to C from key 3) gives 0.
  return code < kKeyCount ? code : 0;
}

bool IsKeyChange(const KChord* column) {
  return column != nullptr && column->GetNoteCount() > 0 && column->GetRawNote(0).code == KChord::kKeySignature;
}

// Bars and time signatures sound in no key: a key change never needs to
// stand before them.
bool SoundsInNoKey(const KChord* column) {
  return column == nullptr || column->IsBarColumn() || (column->GetNoteCount() > 0 && column->GetRawNote(0).code == KChord::kTimeSignature);
}

bool IsStaff(const KListLine& line) { return line.GetFamily() == KLineObj::kFamilyStaff; }


bool ChangesKey(const KListLine& line) {
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(objects->GetNext(node));
    if (IsKeyChange(column) && KeyOfChange(*column) >= 0) return true;
  }
  return false;
}

}  // namespace

void KWrapKeys::Note(const std::vector<KListLine*>& lines) {
  // One key for the whole part: nothing to note column by column.
  std::optional<int> uniform;
  bool oneKey = true;
  for (const KListLine* line : lines) {
    if (line == nullptr || !IsStaff(*line)) continue;
    // The first staff line whose key differs from an earlier one, or that holds a change, ends the
    // one-key case.
    if ((uniform && *uniform != line->GetKey()) || ChangesKey(*line)) {
      oneKey = false;
      break;
    }
    uniform = line->GetKey();
  }
  if (oneKey) {
    // When no staff line was seen, m_uniform stays empty and Noted finds no key for any column.
    m_uniform = uniform;
    return;
  }
  for (const KListLine* line : lines) {
    if (line == nullptr || !IsStaff(*line)) continue;
    int key = line->GetKey();
    const CObList* objects = line->GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const CObject* object = objects->GetNext(node);
      // The key stored is the one before the column itself, so a key-change column is noted with
      // the key it replaces.
      m_before[static_cast<const KPosObj*>(object)] = key;
      const KChord* column = AsChord(object);
      if (IsKeyChange(column) && KeyOfChange(*column) >= 0) key = KeyOfChange(*column);
    }
  }
}

std::optional<int> KWrapKeys::Noted(const KPosObj* column) const {
  if (const auto found = m_before.find(column); found != m_before.end()) return found->second;
  // Every column of the part's staff lines is in the part's one key.
  return m_uniform;
}

int KWrapKeys::WrittenStartKey(KListLine& line) const {
  // Only the columns of staff lines are noted.
  if (!IsStaff(line)) return line.GetKey();
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const CObject* object = objects->GetNext(node);
    const KChord* column = AsChord(object);
    // Columns that were not noted are passed over as well, through the empty optional below.
    if (SoundsInNoKey(column)) continue;
    if (const std::optional<int> noted = Noted(static_cast<const KPosObj*>(object))) return *noted;
  }
  return line.GetKey();
}

int KWrapKeys::KeyAtEnd(KListLine& line) {
  int key = line.GetKey();
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(objects->GetNext(node));
    if (IsKeyChange(column) && KeyOfChange(*column) >= 0) key = KeyOfChange(*column);
  }
  return key;
}

int KWrapKeys::FirstMismatch(KListLine& line, int from, int& key, int& playing) const {
  if (!IsStaff(line)) return -1;
  int inForce = line.GetKey();
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const CObject* object = objects->GetNext(node);
    const KChord* column = AsChord(object);
    if (IsKeyChange(column)) {
      // A key change updates the key in force even before `from`, so the comparison after `from`
      // uses the key really playing there.
      if (KeyOfChange(*column) >= 0) inForce = KeyOfChange(*column);
      continue;
    }
    if (SoundsInNoKey(column)) continue;
    const auto* placed = static_cast<const KPosObj*>(object);
    const std::optional<int> noted = Noted(placed);
    // Columns before `from` are not reported, which lets HoldKeys step past a change it has just
    // put in.
    if (!noted || *noted == inForce || placed->GetPos() < from) continue;
    key = *noted;
    playing = inForce;
    return placed->GetPos();
  }
  return -1;
}

bool KWrapKeys::HasKeyChange(KListLine& line) {
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    if (IsKeyChange(AsChord(objects->GetNext(node)))) return true;
  }
  return false;
}

KColumnBlock KWrapKeys::ChangeBlock(KListLine& line, int key, int previous) {
  // Built in a scratch line so that the block takes it as cut columns.
  std::unique_ptr<KListLine> scratch = line.CloneEmpty(0);
  // Without a scratch line the block is empty, so the caller opens bare columns.
  if (scratch == nullptr) return {};
  auto* change = new KChord(0);
  change->AddNote(1, KChord::kKeySignature);
  // A change to C stores 16 plus the previous key, which KeyOfChange reads back as 0.
  change->AddNote(1, key != 0 ? key : previous + kKeyCount);
  scratch->GetObjList()->AddTail(change);
  // Once any change is noted, m_before is no longer empty and AllWrittenIn gives false.
  m_before[change] = previous;
  return CutColumns(*scratch, 0, 1);
}
