#include "chords/ChordScanDeclined.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/Registry.h"

namespace {

constexpr const char* kGroup = "Software\\Stavlin\\ChordsNotOffered";
// Enough for many scores' chords; the oldest answers go first.
constexpr std::size_t kMostRemembered = 1000;

// FNV-1a over the parts that tell two scanned chords apart, under the score
// and the tuning: 16 hexadecimal digits.
std::string Fingerprint(const CString& scorePath, const CString& tuningKey, const ScannedChord& chord) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](const std::string& text) {
    for (const char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    hash ^= 0xFF;  // a separator no text holds, so "ab"+"c" differs from "a"+"bc"
    hash *= 1099511628211ull;
  };
  add(scorePath.Str());
  add(tuningKey.Str());
  add(chord.identity.Left(9).Str());
  add(chord.identity.Mid(22).Str());
  add(chord.tail.Mid(3).Str());
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

std::vector<std::string> Remembered() {
  std::string text;
  std::vector<std::string> out;
  if (RegQueryValueString(HKEY_CURRENT_USER, kGroup, text) != ERROR_SUCCESS) return out;
  std::istringstream words(text);
  for (std::string word; words >> word;)
    if (word.size() == 16) out.push_back(word);
  return out;
}

}  // namespace

bool ChordDeclinedForScore(const CString& scorePath, const CString& tuningKey, const ScannedChord& chord) {
  if (scorePath.IsEmpty()) return false;
  const std::vector<std::string> remembered = Remembered();
  return std::find(remembered.begin(), remembered.end(), Fingerprint(scorePath, tuningKey, chord)) !=
         remembered.end();
}

void DeclineChordsForScore(const CString& scorePath, const CString& tuningKey,
                           const std::vector<ScannedChord>& chords) {
  if (scorePath.IsEmpty() || chords.empty()) return;
  std::vector<std::string> remembered = Remembered();
  for (const ScannedChord& chord : chords) {
    const std::string print = Fingerprint(scorePath, tuningKey, chord);
    std::erase(remembered, print);
    remembered.push_back(print);
  }
  if (remembered.size() > kMostRemembered)
    remembered.erase(remembered.begin(), remembered.end() - static_cast<std::ptrdiff_t>(kMostRemembered));
  std::string text;
  for (const std::string& print : remembered) text += (text.empty() ? "" : " ") + print;
  const CString value(text.c_str());
  RegSetValue(HKEY_CURRENT_USER, kGroup, REG_SZ, value, static_cast<DWORD>(value.GetLength() + 1));
}
