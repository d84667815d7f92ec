#include "platform/name_match.h"

#include <algorithm>

namespace quarry {

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
  return folded;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The length of the UTF-8 character at `at`: a "?" stands for one character, not one byte.
size_t CharacterLength(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && IsContinuation(text[end])) ++end;
  return end - at;
}

// Glob matching with one remembered "*": each star takes as little as it can,
// and grows by one character when what follows it fails.
bool WildcardMatches(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t starP = std::string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharacterLength(name, n);
    } else if (p < pattern.size() && pattern[p] == Fold(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += CharacterLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

CNameMatcher::CNameMatcher(std::string_view pattern)
    : m_pattern(Folded(pattern)), m_wildcard(pattern.find_first_of("*?") != std::string_view::npos) {}

bool CNameMatcher::Matches(std::string_view name) const {
  if (m_pattern.empty()) return true;
  if (m_wildcard) return WildcardMatches(m_pattern, name);
  const auto equal = [](char a, char b) { return Fold(a) == b; };
  return std::search(name.begin(), name.end(), m_pattern.begin(), m_pattern.end(), equal) != name.end();
}

}  // namespace quarry
