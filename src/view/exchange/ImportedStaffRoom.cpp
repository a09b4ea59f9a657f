#include "view/exchange/ImportedStaffRoom.h"

#include <algorithm>
#include <climits>

#include "common/StaffGeometry.h"
#include "lines/KSpeedLine.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "platform/CDC.h"
#include "view/CStavlinView.h"

namespace {

// How far below its corner a picture not placed by its middle is counted
// (a flag, a time-signature figure): the tallest flag's height.
constexpr int kSymbolInk = 24;
// The least room: the clef reaches about two staff spaces beyond the
// staff's outer lines. No room is kept beyond the ink: the empty text line
// after each system parts it from the next.
constexpr int kLeastRoom = 12;
// The staff's lines span four spaces below the top line.
constexpr int kStaffSpaces = 4;

}  // namespace

void FitImportedStaffRoom(CStavlinView& view) {
  const int size = view.GetSizeIndex() != 0 ? 1 : 0;
  CDC* dc = view.MeasureDC();
  bool changed = false;
  for (int d = 0; d < view.GetDisplayLineCount(); ++d) {
    KLineObj* line = view.GetDisplayLineObj(d);
    KListLine* staff = line != nullptr ? line->AsListLine() : nullptr;
    if (staff == nullptr || line->GetFamily() != KLineObj::kFamilyStaff) continue;
    auto* cache = DrawingCacheOf(*staff);
    if (cache == nullptr) continue;
    cache->Refresh(*staff, size, nullptr);
    const int above = staff->GetSpaceAbove(size);
    const int below = staff->GetSpaceBelow(size);
    // From the line's top, which lies `above` over the top staff line.
    auto [low, high] = cache->InkRows(kSymbolInk);
    if (low > high) {
      low = above;
      high = above;
    }
    if (const CObList* attachments = line->GetAttachments()) {
      for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
        auto* attachment = static_cast<KExtendedObj*>(attachments->GetNext(node));
        CRect rect;
        attachment->GetScreenRect(rect, dc, line->GetType(), 0, above, size);
        low = std::min(low, static_cast<int>(rect.top));
        high = std::max(high, static_cast<int>(rect.bottom));
      }
    }
    const int bottomLine = above + kStaffSpaces * g_StaffLineSpacing[size];
    const int wantAbove = std::clamp(above - low, kLeastRoom, std::max(above, kLeastRoom));
    const int wantBelow = std::clamp(high - bottomLine, kLeastRoom, std::max(below, kLeastRoom));
    if (wantAbove < above) {
      staff->SetSpaceAbove(wantAbove, size);
      changed = true;
    }
    if (wantBelow < below) {
      staff->SetSpaceBelow(wantBelow, size);
      changed = true;
    }
  }
  if (changed) view.RebuildDisplayLines(0);
}
