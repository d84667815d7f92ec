#pragma once
#include <string>
#include <string_view>

namespace quarry {

// Finds names the way a user searches for them, letter case ignored: a
// pattern with "*" (any run of characters) or "?" (one character) must match
// the whole name; any other pattern matches names that contain it. Names
// and pattern are UTF-8 text; case is folded for ASCII letters.
class CNameMatcher {
 public:
  explicit CNameMatcher(std::string_view pattern);
  bool Matches(std::string_view name) const;
  // An empty pattern matches every name.
  bool MatchesAll() const { return m_pattern.empty(); }

 private:
  std::string m_pattern;  // folded
  bool m_wildcard;
};

}  // namespace quarry
