#include "platform/text/name_match.h"

#include <algorithm>
#include <cstdint>

namespace quarry {

namespace {

// Where a folded letter is not one of the regular runs below.
struct Fold {
  char32_t from;
  char32_t to;
};
constexpr Fold kSingleFolds[] = {
    {0x00B5, 0x03BC}, {0x0178, 0x00FF}, {0x017F, 0x0073}, {0x0345, 0x03B9}, {0x0376, 0x0377}, {0x037F, 0x03F3},
    {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE}, {0x03C2, 0x03C3}, {0x03CF, 0x03D7},
    {0x03D0, 0x03B2}, {0x03D1, 0x03B8}, {0x03D5, 0x03C6}, {0x03D6, 0x03C0}, {0x03F0, 0x03BA}, {0x03F1, 0x03C1},
    {0x03F4, 0x03B8}, {0x03F5, 0x03B5}, {0x03F7, 0x03F8}, {0x03F9, 0x03F2}, {0x03FA, 0x03FB}, {0x03FD, 0x037B},
    {0x03FE, 0x037C}, {0x03FF, 0x037D}, {0x04C0, 0x04CF},
};

// Runs of alternating capital and small letters; `capitalOdd` when the
// capitals stand at the odd code points.
struct PairRun {
  char32_t first;
  char32_t last;
  bool capitalOdd;
};
constexpr PairRun kPairRuns[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true}, {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x0370, 0x0373, false}, {0x03D8, 0x03EF, false}, {0x0460, 0x0481, false},
    {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},  {0x04D0, 0x052F, false},
};

// Runs whose capitals stand a fixed distance below their small letters.
struct ShiftRun {
  char32_t first;
  char32_t last;
  char32_t shift;
};
constexpr ShiftRun kShiftRuns[] = {
    {0x0041, 0x005A, 0x20}, {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20}, {0x0388, 0x038A, 0x25},
    {0x0391, 0x03A1, 0x20}, {0x03A3, 0x03AB, 0x20}, {0x0400, 0x040F, 0x50}, {0x0410, 0x042F, 0x20},
};

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The text as folded code points; a byte that starts no valid UTF-8
// character stands for itself, apart from every character.
std::u32string Folded(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
    size_t k = 1;
    while (k <= extra && i + k < text.size() && IsContinuation(static_cast<uint8_t>(text[i + k]))) {
      cp = (cp << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
      ++k;
    }
    if (k <= extra || (lead >= 0x80 && lead < 0xC0) || lead > 0xF7) {
      out.push_back(0x110000 + lead);  // outside Unicode: equal only to the same byte
      ++i;
      continue;
    }
    out.push_back(FoldCase(cp));
    i += k;
  }
  return out;
}

// Glob matching with one remembered "*": each star takes as little as it can,
// and grows by one character when what follows it fails.
bool WildcardMatches(std::u32string_view pattern, std::u32string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t starP = std::u32string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

std::vector<std::u32string> Segments(const std::u32string& path) {
  std::vector<std::u32string> segments;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find(U'/', start);
    segments.push_back(path.substr(start, slash == std::u32string::npos ? std::u32string::npos : slash - start));
    if (slash == std::u32string::npos) return segments;
    start = slash + 1;
  }
}

// Whether the path's names match the pattern's, a "**" taking any number
// of them: reached[j] says that the pattern so far matches the first j names.
bool SegmentsMatch(const std::vector<std::u32string>& pattern, const std::vector<std::u32string>& path) {
  std::vector<bool> reached(path.size() + 1, false);
  reached[0] = true;
  for (const std::u32string& segment : pattern) {
    std::vector<bool> next(path.size() + 1, false);
    for (size_t j = 0; j <= path.size(); ++j) {
      if (!reached[j]) continue;
      if (segment == U"**") {
        std::fill(next.begin() + static_cast<std::ptrdiff_t>(j), next.end(), true);
        break;
      }
      if (j < path.size() && WildcardMatches(segment, path[j])) next[j + 1] = true;
    }
    reached = std::move(next);
  }
  return reached[path.size()];
}

}  // namespace

char32_t FoldCase(char32_t c) {
  for (const ShiftRun& run : kShiftRuns) {
    if (c >= run.first && c <= run.last) return c + run.shift;
  }
  for (const PairRun& run : kPairRuns) {
    if (c >= run.first && c <= run.last) return (c % 2 == 1) == run.capitalOdd ? c + 1 : c;
  }
  for (const Fold& fold : kSingleFolds) {
    if (c == fold.from) return fold.to;
  }
  return c;
}

CNameMatcher::CNameMatcher(std::string_view pattern)
    : m_pattern(Folded(pattern)), m_wildcard(pattern.find_first_of("*?") != std::string_view::npos) {
  if (pattern.find('/') == std::string_view::npos) return;
  std::u32string path = m_pattern;
  if (path.front() == U'/') path.erase(0, 1);
  m_segments = Segments(path);
}

bool CNameMatcher::MatchesEntry(std::string_view name, std::string_view path) const {
  if (m_pattern.empty()) return true;
  if (!m_segments.empty()) return SegmentsMatch(m_segments, Segments(Folded(path)));
  const std::u32string folded = Folded(name);
  if (m_wildcard) return WildcardMatches(m_pattern, folded);
  return folded.find(m_pattern) != std::u32string::npos;
}

}  // namespace quarry
