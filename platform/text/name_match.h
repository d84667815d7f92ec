#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

// Finds names the way a user searches for them, letter case ignored: a
// pattern with "*" (any run of characters) or "?" (one character) must match
// the whole name; any other pattern matches names that contain it.
// A pattern that holds "/" is matched against the whole archive path
// instead, one folder name at a time: "*" and "?" stay inside one name, a
// "**" between slashes stands for any number of folders, and a pattern
// without "*" or "?" names the one path. A leading "/" is the top folder.
// Names and pattern are UTF-8 text; case is folded by Unicode's simple
// case folding for Latin, Greek and Cyrillic letters.
class CNameMatcher {
 public:
  explicit CNameMatcher(std::string_view pattern);
  // A name without its path: a path pattern needs the path too.
  bool Matches(std::string_view name) const { return MatchesEntry(name, name); }
  // An entry by its name and its archive path ("textures/sky.dtx").
  bool MatchesEntry(std::string_view name, std::string_view path) const;
  // An empty pattern matches every name.
  bool MatchesAll() const { return m_pattern.empty(); }

 private:
  std::u32string m_pattern;  // folded
  bool m_wildcard;
  // The folded folder names of a path pattern; empty for a name pattern.
  std::vector<std::u32string> m_segments;
};

// The letter's case folded as Unicode's simple case folding does, for
// Basic Latin, Latin-1 Supplement, Latin Extended-A, Greek and Cyrillic;
// any other character is its own.
char32_t FoldCase(char32_t c);

}  // namespace quarry
