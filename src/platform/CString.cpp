/*
 * Implements CString over a std::string of raw bytes, using helpers that every method shares.
 * ViewOf turns a null C string into an empty view, ClampIndex bounds indices to the string, and
 * the Windows-1252 case maps serve both MakeUpper/MakeLower and CompareNoCase. Extraction builds
 * new strings from string_view slices, while trims, edits and replacements change m_str in place.
 * FormatV switches the thread to the "C" locale only around its two vsnprintf calls.
 */
#include "platform/CString.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Cp1252.h"

namespace {

std::string_view ViewOf(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Windows-1252 case mapping: ASCII letters, the accented Latin-1 letters
// (except the multiplication and division signs, sharp s and y diaeresis,
// whose capital is 0x9F) and the pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ.
unsigned char ToUpper1252(unsigned char c) {
  // Lower and capital letters differ by 0x20 in both ranges, so 'a' (0x61) becomes 'A' (0x41).
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    case 0xFF:
      return 0x9F;
    default:
      return c;
  }
}

unsigned char ToLower1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // This mirrors ToUpper1252 exactly, so for every letter ToUpper1252 changes, ToLower1252 gives
  // the original back; CompareNoCase uses only this direction.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return c;
  }
}

// '\t' through '\r' is tab, line feed, vertical tab, form feed and carriage return: the "C"
// locale's isspace set, whatever the process locale.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// For example, with a length of 5, an index of 9 becomes 5 (the end, where Insert appends) and -3
// becomes 0.
int ClampIndex(int index, int length) { return std::clamp(index, 0, length); }

// The "C" locale for formatting, made once and kept for the whole run.
locale_t ClassicLocale() {
  // A function-local static is initialised once, even when the first calls race.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// ViewOf lets a null pointer build an empty string rather than a std::string from nullptr.
CString::CString(const char* text) : m_str(ViewOf(text)) {}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

// A null pointer or a length of 0 or less gives an empty string; otherwise exactly length bytes
// are copied, embedded NULs included.
CString::CString(const char* bytes, int length) {
  if (bytes != nullptr && length > 0) m_str.assign(bytes, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(std::string_view bytes) : m_str(bytes) {}

CString& CString::operator=(const char* text) {
  m_str = ViewOf(text);
  return *this;
}

CString& CString::operator=(const unsigned char* text) { return *this = reinterpret_cast<const char*>(text); }

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

void CString::SetAt(int index, char ch) {
  // Out-of-range writes are dropped, just as GetAt reads NUL there.
  if (index < 0 || index >= GetLength()) return;
  m_str[static_cast<std::size_t>(index)] = ch;
}

CString CString::Mid(int first) const {
  // Computed wide: first may be as low as INT_MIN.
  const long long count = static_cast<long long>(GetLength()) - first;
  // With a length of 10: first 3 gives a count of 7. First -5 gives 15, clamped to 10, and Mid
  // then moves start to 0, returning all 10 bytes. First 12 gives -2, clamped to 0, which is
  // empty.
  return Mid(first, static_cast<int>(std::clamp<long long>(count, 0, GetLength())));
}

CString CString::Mid(int first, int count) const {
  const long long length = GetLength();
  // long long keeps start + n from overflowing when count is near INT_MAX.
  long long start = std::max(first, 0);
  long long n = std::max(count, 0);
  // With a length of 10, Mid(4, 20) cuts n to 6, giving bytes 4..9. Mid(12, 3) makes n negative
  // here, which the next checks turn into an empty string.
  if (start + n > length) n = length - start;
  // A start past the end must never reach substr, which throws for such a start.
  if (start > length) n = 0;
  if (n <= 0) return CString();
  return CString(
      std::string_view(m_str).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(n)));
}

CString CString::Left(int count) const {
  const int n = ClampIndex(count, GetLength());
  return CString(std::string_view(m_str).substr(0, static_cast<std::size_t>(n)));
}

CString CString::Right(int count) const {
  const int n = ClampIndex(count, GetLength());
  // With a length of 10, Right(3) takes the slice from 7; a negative count gives an empty string.
  return CString(std::string_view(m_str).substr(static_cast<std::size_t>(GetLength() - n)));
}

CString CString::SpanIncluding(const char* charSet) const {
  // npos (every byte is in the set) makes substr return the whole string. An empty or null set
  // gives an empty span, since the first byte is already outside it.
  const std::size_t end = m_str.find_first_not_of(ViewOf(charSet));
  return CString(std::string_view(m_str).substr(0, end));
}

CString CString::SpanExcluding(const char* charSet) const {
  const std::string_view set = ViewOf(charSet);
  const std::size_t end = set.empty() ? std::string::npos : m_str.find_first_of(set);
  return CString(std::string_view(m_str).substr(0, end));
}

int CString::Find(char ch, int start) const {
  start = std::max(start, 0);
  // For a single character, a start equal to the length finds nothing. The substring overload
  // below allows it, so Find("", 5) on a 5-byte string returns 5.
  if (start >= GetLength()) return -1;
  const std::size_t at = m_str.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  start = std::max(start, 0);
  if (start > GetLength()) return -1;
  const std::size_t at = m_str.find(ViewOf(sub), static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const std::size_t at = m_str.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* charSet) const {
  const std::string_view set = ViewOf(charSet);
  // An empty or null set matches nothing.
  if (set.empty()) return -1;
  const std::size_t at = m_str.find_first_of(set);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
  for (char& c : m_str) c = static_cast<char>(ToUpper1252(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : m_str) c = static_cast<char>(ToLower1252(static_cast<unsigned char>(c)));
}

void CString::MakeReverse() { std::reverse(m_str.begin(), m_str.end()); }

void CString::TrimLeft() {
  // An all-blank string becomes empty, since find_if_not then returns end().
  const auto first = std::find_if_not(m_str.begin(), m_str.end(), IsAsciiSpace);
  m_str.erase(m_str.begin(), first);
}

void CString::TrimLeft(char target) {
  // min turns npos (every byte is the target) into the size, so the whole string is erased.
  m_str.erase(0, std::min(m_str.find_first_not_of(target), m_str.size()));
}

void CString::TrimLeft(const char* targets) {
  m_str.erase(0, std::min(m_str.find_first_not_of(ViewOf(targets)), m_str.size()));
}

void CString::TrimRight() {
  const auto last = std::find_if_not(m_str.rbegin(), m_str.rend(), IsAsciiSpace);
  // base() points one past the last non-blank byte; for an all-blank string it is begin(), so
  // everything goes.
  m_str.erase(last.base(), m_str.end());
}

void CString::TrimRight(char target) {
  const std::size_t last = m_str.find_last_not_of(target);
  // npos means every byte is a target, so the erase starts at 0.
  m_str.erase(last == std::string::npos ? 0 : last + 1);
}

void CString::TrimRight(const char* targets) {
  const std::size_t last = m_str.find_last_not_of(ViewOf(targets));
  m_str.erase(last == std::string::npos ? 0 : last + 1);
}

int CString::Remove(char ch) {
  // std::remove shifts the kept bytes forward in order; the tail it leaves is what was removed.
  const auto newEnd = std::remove(m_str.begin(), m_str.end(), ch);
  const int removed = static_cast<int>(m_str.end() - newEnd);
  m_str.erase(newEnd, m_str.end());
  return removed;
}

int CString::Replace(char oldCh, char newCh) {
  if (oldCh == newCh) return 0;
  int count = 0;
  for (char& c : m_str) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  const std::string_view from = ViewOf(oldText);
  const std::string_view to = ViewOf(newText);
  // An empty pattern would match at every position without advancing, so it counts as no match.
  if (from.empty()) return 0;
  std::string result;
  int count = 0;
  std::size_t done = 0;
  // Each search resumes after the previous match in the unchanged m_str, so inserted text is never
  // rescanned. For example, "aaa" with "aa"→"b" gives "ba" and a count of 1.
  for (std::size_t at = m_str.find(from); at != std::string::npos; at = m_str.find(from, done)) {
    result.append(m_str, done, at - done);
    result.append(to);
    done = at + from.size();
    ++count;
  }
  // With no match, m_str is left untouched.
  if (count == 0) return 0;
  result.append(m_str, done, std::string::npos);
  m_str = std::move(result);
  return count;
}

int CString::Insert(int index, char ch) {
  m_str.insert(static_cast<std::size_t>(ClampIndex(index, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  m_str.insert(static_cast<std::size_t>(ClampIndex(index, GetLength())), ViewOf(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  // std::string::erase trims the count to what remains, so Delete(3, 10) on 5 bytes leaves 3. An
  // index at or past the end deletes nothing.
  if (count > 0 && index < GetLength()) {
    m_str.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    m_str.clear();
    return;
  }
  // uselocale affects only the calling thread; the previous locale is put back before the result
  // is stored.
  const locale_t previous = uselocale(ClassicLocale());
  va_list measure;
  // vsnprintf consumes the va_list it is given, so the sizing pass uses a copy and args stays
  // intact for the real write.
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string result;
  // needed is 0 for empty output and negative on failure; both leave the string empty.
  if (needed > 0) {
    // The extra byte holds the NUL that vsnprintf writes; assigning exactly needed bytes drops it.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    result.assign(buffer.data(), static_cast<std::size_t>(needed));
  }
  uselocale(previous);
  m_str = std::move(result);
}

int CString::CompareBytes(std::string_view other) const {
  // std::char_traits<char>::compare orders bytes as unsigned char, like strcmp.
  const int c = std::string_view(m_str).compare(other);
  // std::string_view's compare may return any magnitude; this folds it to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::Compare(const char* other) const { return CompareBytes(ViewOf(other)); }

int CString::CompareNoCaseBytes(std::string_view other) const {
  const std::size_t n = std::min(m_str.size(), other.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char a = ToLower1252(static_cast<unsigned char>(m_str[i]));
    const unsigned char b = ToLower1252(static_cast<unsigned char>(other[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_str.size() == other.size()) return 0;
  // When the common prefix matches ignoring case, the shorter string sorts first: "ab" against
  // "ABC" gives -1.
  return m_str.size() < other.size() ? -1 : 1;
}

int CString::CompareNoCase(const char* other) const { return CompareNoCaseBytes(ViewOf(other)); }

int CString::CompareNoCase(const CString& other) const { return CompareNoCaseBytes(other.m_str); }

char* CString::GetBuffer(int minLength) {
  // The buffer only grows; a smaller minLength keeps the current contents. std::string keeps a NUL
  // after its data, which provides the terminating byte.
  if (minLength > GetLength()) m_str.resize(static_cast<std::size_t>(minLength));
  return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  std::size_t length;
  if (newLength < 0) {
    // -1 cuts at the first NUL written into the buffer; c_str guarantees one at size(), so strlen
    // stops there at the latest.
    length = std::min(std::strlen(m_str.c_str()), m_str.size());
  } else {
    // A length beyond the buffer is capped to its size.
    length = std::min(static_cast<std::size_t>(newLength), m_str.size());
  }
  m_str.resize(length);
}

CString CString::FromUtf8(std::string_view utf8) { return CString(cp1252::FromUtf8(utf8)); }

std::string CString::ToUtf8() const { return cp1252::ToUtf8(m_str); }

CString& CString::operator+=(const CString& other) {
  m_str += other.m_str;
  return *this;
}

CString& CString::operator+=(const char* text) {
  m_str += ViewOf(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

// Each operator+ copies its left operand and appends the right one with the matching +=. A null
// const char* counts as empty, and a char operand becomes a one-byte string.
CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, const char* b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const char* a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(char a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}
