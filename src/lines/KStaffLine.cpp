#include "lines/KStaffLine.h"

#include <algorithm>

#include "lines/KSpeedLine.h"
#include "model/KChord.h"
#include "model/LineServices.h"
#include "platform/BlockPool.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL(KStaffLine, KListLine, 90);

void* KStaffLine::operator new(std::size_t size) { return PooledNew<KStaffLine>(size); }

void KStaffLine::operator delete(void* line, std::size_t size) noexcept {
  PooledDelete<KStaffLine>(line, size);
}

int g_staffTextAsAbc = 0;

void ResetStaffLineServices() {
  g_staffTextAsAbc = 0;
  g_shiftBassIntoTabRange = 1;
}

namespace {

constexpr int kTreble = 0;

}  // namespace

KStaffLine::KStaffLine() : KStaffLine(kTreble, 0, 0) {}

KStaffLine::KStaffLine(int type, int key, DWORD flags) : KListLine(key, type, 0, kNoGroup, flags) {}

KStaffLine::KStaffLine(const KListLine& source)
    : KListLine(source.GetKeySignatureAt(0), source.GetType(), source.GetStaffLength(), kNoGroup,
                source.GetFlagWord()) {
  if (m_key < 0 || m_key > kMaxKey) m_key = m_layoutKey = 0;
  m_label = source.GetLabelName();
  m_indent = source.GetIndent();
  m_spaceAbove = g_staffSpaceAbove;
  m_spaceBelow = g_staffSpaceBelow;
  const CObList* columns = source.GetObjList();
  for (POSITION node = columns->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(columns->GetNext(node));
    if (column != nullptr) m_objects.AddTail(new KChord(*column, column->GetPos(), true));
  }
  UpdateTimeSigCache();
  CopyAttachmentsFrom(source);
  SetSpaceAbove(m_spaceAbove, 0);
  SetSpaceBelow(m_spaceBelow, 0);
}

KStaffLine::~KStaffLine() {
  // Whoever still points at this staff is unpaired from it first.
  while (!m_pointedBy.empty()) m_pointedBy.back()->SetPartner(nullptr);
  SetPartner(nullptr);
}

void KStaffLine::MakeSpeedLine() {
  auto* cache = new KSpeedLine(m_type, m_key, nullptr, 0, m_staffLength, m_indent, m_flags, CString());
  // What the line's setters would have passed on to a cache made with it.
  cache->SetGroup(m_groupId, m_group);
  cache->SetSpaceAbove(m_spaceAbove, 0);
  cache->SetSpaceBelow(m_spaceBelow, 0);
  cache->SetFlagWord(m_flags);
  SetLinkedLine(cache);
  MirrorKeyOnLinked();
  // Built once the cache is the line's own, from the staff as it stands: the
  // staff is no longer changed for it, so that its first refresh neither
  // builds nor describes the columns again.
  cache->Rebuild(&m_objects, 0);
  ClearChanged();
}

// The cache is made on first use, from the line as it stands then: a long
// tune wraps into tens of thousands of staves, of which few are ever drawn.
// Making it changes the staff, so only a staff held for change can ask.
KSpeedLine* KStaffLine::GetSpeedLine() {
  if (GetLinkedLine() == nullptr) MakeSpeedLine();
  return dynamic_cast<KSpeedLine*>(GetLinkedLine());
}

int KStaffLine::RowOffset(int type) { return ClefStepOffset(type); }

bool KStaffLine::IsStaffKind(int type) { return FamilyOf(type) == kFamilyStaff; }

int KStaffLine::RestRow(int code) {
  constexpr int kWholeRest = 14;
  constexpr int kFourthLine = g_StaffTopLineRow + 2;
  if (code < kFirstRest || code > kLastRest) return -1;
  return code == kWholeRest ? kFourthLine : g_StaffMiddleLineRow;
}

// ---- Partner staff -----------------------------------------------------------------

void KStaffLine::Unpoint(KStaffLine* line) {
  const auto it = std::find(m_pointedBy.begin(), m_pointedBy.end(), line);
  if (it != m_pointedBy.end()) m_pointedBy.erase(it);
}

void KStaffLine::SetPartner(KStaffLine* line) {
  if (line != m_partner) {
    if (m_partner != nullptr) m_partner->Unpoint(this);
    m_partner = line;
    if (line != nullptr) line->m_pointedBy.push_back(this);
  }
  if (line != nullptr && line->TestFlags(kFlagPairedStaff) == 0) line->ModifyFlags(kFlagPairedStaff, 1);
}

void KStaffLine::SetPartnerStaff(KListLine* partner) { SetPartner(dynamic_cast<KStaffLine*>(partner)); }

KListLine* KStaffLine::UnhookPartner() {
  KStaffLine* former = m_partner;
  if (former == nullptr) return nullptr;
  SetPartner(nullptr);
  if (former->m_partner == this) former->SetPartner(nullptr);
  return former;
}

// ---- Slots ------------------------------------------------------------------------------

KLinePair KStaffLine::HandleKey(int code, int subCode, int sizeIndex, int column, int row, int beamFlag,
                                int replace, int removeMode) {
  return EditNoteAt(code, subCode, sizeIndex, column, row, beamFlag, replace, removeMode);
}

KLinePair KStaffLine::DeleteAtCaret(int column, int row, int sizeIndex, int extra) {
  return HandleKey(kDeleteCode, 0, sizeIndex, column, row, 0, extra, 0);
}

KLinePair KStaffLine::InsertObj(CObject* object, int sizeIndex, int column, const int* beamFlags,
                                int replace) {
  KChord* chord = AsChord(object);
  if (chord == nullptr) return {0, -1};
  return InsertObjAt(chord, sizeIndex, column, beamFlags, replace);
}

KLinePair KStaffLine::InsertCopy(const CObject* source, int sizeIndex, int column, const int* beamFlags,
                                 int replace) {
  const KChord* chord = AsChord(source);
  if (chord == nullptr) return {0, -1};
  return InsertObjAt(new KChord(*chord, column, false), sizeIndex, column, beamFlags, replace);
}

std::optional<CString> KStaffLine::WriteText(int, int, int) {
  if (g_staffTextAsAbc != 0) return WriteAbc();
  return CString();
}

const CRuntimeClass* KStaffLine::GetObjClass() const { return RUNTIME_CLASS(KChord); }
