// The text side of an attachment: its font and colour made from the font
// text, its link target and the measuring of its text.

#include <charconv>
#include <memory>

#include "common/FontCodec.h"
#include "model/AttachmentServices.h"
#include "model/KExtendedObj.h"
#include "platform/CDC.h"

namespace {
// The height the estimate uses when the font text gives none that is usable.
constexpr int kEstimateHeight = 13;
constexpr int kMinEstimateHeight = 2;
constexpr int kMaxEstimateHeight = 50;
// A link target needs this prefix unless it names a web or ftp host.
constexpr const char* kWebPrefix = "www.";
constexpr const char* kFtpPrefix = "ftp.";
constexpr int kShortestTarget = 5;

// The font text's first number (the font height), or the estimate's height
// when it is missing or outside 2..50.
int EstimateHeight(const CString& fontText) {
  const std::string_view text = fontText.View();
  int height = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), height);
  if (error != std::errc() || end == text.data()) return kEstimateHeight;
  if (height < kMinEstimateHeight || height > kMaxEstimateHeight) return kEstimateHeight;
  return height;
}
}  // namespace

const CString& KExtendedObj::NoText() {
  static const CString empty;
  return empty;
}

KExtendedObj::TextStyle& KExtendedObj::Style() {
  if (!m_style) m_style = std::make_unique<TextStyle>();
  return *m_style;
}

void KExtendedObj::DeleteFont() {
  if (!m_style) return;
  m_style->font.DeleteObject();
  m_style->fontPtr = nullptr;
}

void KExtendedObj::MakeFont() {
  DeleteFont();
  if (GetFontText().IsEmpty()) return;
  TextStyle& style = *m_style;
  LOGFONT font;
  StringToLogFont(style.fontText, font);
  // The font text keeps the text colour in its escapement field.
  style.color = static_cast<COLORREF>(font.lfEscapement);
  font.lfEscapement = 0;
  if (!style.linkTarget.IsEmpty()) {
    font.lfUnderline = 1;
    style.color = style.visited ? kVisitedLinkColor : kLinkColor;
  }
  if (style.font.CreateFontIndirect(&font)) style.fontPtr = &style.font;
}

CFont* KExtendedObj::EnsureFont() {
  if (!GetFont() && !GetFontText().IsEmpty()) MakeFont();
  return GetFont();
}

void KExtendedObj::SetFontText(const CString& fontText) {
  if (fontText.IsEmpty()) return;
  Style().fontText = fontText;
  MakeFont();
}

void KExtendedObj::SetText(const CString& text) {
  m_text = text;
  if (!m_text.IsEmpty() && GetFontText().IsEmpty()) {
    SetFontText(m_kind == kNumberedBracket ? g_defaultNumberFontText : g_defaultTextFontText);
  }
}

void KExtendedObj::SetLinkTarget(const CString& target) {
  if (target.IsEmpty()) {
    // No target: the text is no longer a link, and loses the link's colour
    // and underline.
    if (GetLinkTarget().IsEmpty()) return;
    m_style->linkTarget.Empty();
    m_style->visited = 0;
    MakeFont();
    return;
  }
  const bool namesHost = target.Find(kWebPrefix) >= 0 || target.Find(kFtpPrefix) >= 0;
  Style().linkTarget =
      target.GetLength() < kShortestTarget || !namesHost ? CString(kWebPrefix) + target : target;
  MakeFont();
}

void KExtendedObj::SetVisited(int visited) {
  const int was = IsVisited();
  if (!was && !visited) return;
  Style().visited = visited;
  if (!was && visited) MakeFont();
}

CSize KExtendedObj::TextExtent(CDC* dc) {
  if (dc && EnsureFont()) {
    CFont* old = dc->SelectObject(GetFont());
    SIZE size;
    dc->GetTextExtentPoint32(m_text.View(), &size);
    if (old) dc->SelectObject(old);
    return size;
  }
  const int height = EstimateHeight(GetFontText());
  return {static_cast<int>(static_cast<long long>(m_text.GetLength()) * height * 3 / 8), height};
}
