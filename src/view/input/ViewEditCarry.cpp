// What an edited line's group carries on to the lines below
// (ViewEditCarry.h).

#include "view/input/ViewEditCarry.h"

#include <algorithm>

#include "model/KChord.h"
#include "model/KLineObj.h"
#include "model/KListLine.h"
#include "view/CStavlinView.h"
#include "view/input/ViewEditDamage.h"

namespace view_carry {

namespace {
// The bar count of a whole line, as the layout numbers the next line's bars.
constexpr int kBarCountMode = 2000;
constexpr int kWholeLine = 10000;
}  // namespace

KCarried Carried(CStavlinView& view, int displayLine) {
  KCarried carried;
  const int count = view.GetDisplayLineCount();
  if (view.m_barNumbersShown == 0 || count <= 0) return carried;
  const int current = std::clamp(displayLine, 0, count - 1);
  const KLineObj* edited = view.GetDisplayLineObj(current);
  if (edited == nullptr) return carried;
  const auto [first, last] = view_damage::GroupDisplayLines(view, current, edited->GetGroupId());
  for (int d = first; d <= last; ++d) {
    KLineObj* line = view.GetDisplayLineObj(d);
    KListLine* list = line != nullptr ? line->AsListLine() : nullptr;
    if (list == nullptr || !KLineObj::IsNoteFamily(line->GetFamily())) continue;
    carried.bars.push_back(list->CountBars(kBarCountMode, kWholeLine).first);
  }
  return carried;
}

bool HoldsTimeSignature(const KLineObj& line, int column) {
  const KListLine* list = line.AsListLine();
  if (list == nullptr || column < 0) return false;
  const KChord* chord = AsChord(list->GetObjAt(column, 0));
  return chord != nullptr && chord->GetRawNote(0).code == KChord::kTimeSignature;
}

}  // namespace view_carry
