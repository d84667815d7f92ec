// Finding names by a typed text or pattern, and the natural order of names.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/name_match.h"
#include "platform/name_order.h"

namespace quarry {
namespace {

TEST(NameMatcherTest, TextIsFoundInsideNamesAndPatternsMatchWholeNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"", "anything", true},
      {"sky", "Sky.dtx", true},           // contained, case ignored
      {"DTX", "sky.dtx", true},
      {"skies", "sky.dtx", false},
      {"y.d", "sky.dtx", true},
      {"*.dtx", "sky.DTX", true},         // a pattern matches the whole name
      {"*.dtx", "sky.dtx.bak", false},
      {"sky*", "xsky.dtx", false},
      {"tex_?", "tex_2", true},
      {"tex_?", "tex_10", false},
      {"tex_??", "tex_10", true},
      {"t*_*0", "tex_10", true},
      {"*a*b*c", "aXbYbZc", true},        // a star that has to grow past a false start
      {"*a*b*c", "aXbYbZ", false},
      {"**", "", true},
      {"?", "", false},
      {"caf?", "caf\xc3\xa9", true},      // "?" is one character, not one byte
      {"caf??", "caf\xc3\xa9", false},
      {"\xc3\xa9t\xc3\xa9", "L'\xc3\xa9t\xc3\xa9", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CNameMatcher(c.pattern).Matches(c.name), c.matches) << c.pattern << " / " << c.name;
  }
  EXPECT_TRUE(CNameMatcher("").MatchesAll());
  EXPECT_FALSE(CNameMatcher("a").MatchesAll());
}

TEST(NaturalOrderTest, NumbersByValueAndLetterCaseIgnored) {
  std::vector<std::string> names{"tex_10", "Tex_9", "tex_2", "tex_", "b", "A", "tex_010b", "tex_10a", "a2", "a10", "a1b",
                                 "x_100000000000000000000", "x_99"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalSortKey(a) < NaturalSortKey(b); });
  const std::vector<std::string> expected{"A", "a1b", "a2", "a10", "b", "tex_", "tex_2", "Tex_9", "tex_10", "tex_10a",
                                          "tex_010b", "x_99", "x_100000000000000000000"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(NaturalSortKey("Tex_02"), NaturalSortKey("tex_2"));
  EXPECT_LT(NaturalSortKey("tex_0"), NaturalSortKey("tex_1"));
  EXPECT_LT(NaturalSortKey("a-b"), NaturalSortKey("a0"));  // a digit sorts where "0" does
}

}  // namespace
}  // namespace quarry
