// Finding names by a typed text or pattern, and the natural order of names.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/name_match.h"
#include "platform/text/name_order.h"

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

TEST(NameMatcherTest, CaseIsFoldedForLatinGreekAndCyrillicLetters) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"NA\xc3\x8f*", "na\xc3\xafve.wav", true},                 // Latin-1: NAÏ* finds naïve.wav
      {"\xc3\x89T\xc3\x89", "l'\xc3\xa9t\xc3\xa9", true},           // ÉTÉ in l'été
      {"\xc3\x97", "\xc3\xb7", false},                            // × and ÷ are no pair
      {"\xc5\x81\xc3\x93" "D\xc5\xb9", "\xc5\x82\xc3\xb3" "d\xc5\xba.dtx", true},  // Latin Extended-A: ŁÓDŹ
      {"\xc5\xb8", "\xc3\xbf", true},                             // Ÿ and ÿ
      {"\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91", "\xcf\x83\xce\xbf\xcf\x86\xce\xb9\xce\xb1.txt", true},  // ΣΟΦΙΑ
      {"\xcf\x83", "\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82", true},       // final sigma folds to sigma
      {"\xce\x86*", "\xce\xac\xce\xbb\xcf\x86\xce\xb1", true},            // accented capital alpha
      {"\xd0\x9c\xd0\x98\xd0\xa0", "\xd0\xbc\xd0\xb8\xd1\x80.wav", true},  // Cyrillic: МИР
      {"\xd0\x81\xd0\x96", "\xd1\x91\xd0\xb6", true},                   // Ё and Ж
      {"\xd2\x90", "\xd2\x91", true},                             // Ґ in the paired run
      {"\xd0\x9c", "m", false},                                 // a look-alike is another letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CNameMatcher(c.pattern).Matches(c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(NameMatcherTest, APatternWithASlashMatchesTheWholePath) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"doc/*/copyright", "doc/zstd/copyright", true},
      {"doc/*/copyright", "doc/zstd/more/copyright", false},  // "*" stays inside one name
      {"doc/*/copyright", "old/doc/zstd/copyright", false},   // the whole path, not a part
      {"doc/**/copyright", "doc/copyright", true},            // "**" is any number of folders
      {"doc/**/copyright", "doc/a/b/c/copyright", true},
      {"**/copyright", "copyright", true},
      {"**/copyright", "doc/zstd/copyright.txt", false},
      {"DOC/**", "doc/a/b.txt", true},                        // case ignored in paths too
      {"/doc/z?td/*", "doc/zstd/x", true},                    // a leading slash is the top folder
      {"doc/zstd/copyright", "doc/zstd/copyright", true},     // no wildcard: that one path
      {"doc/zstd", "doc/zstd/copyright", false},
      {"**", "any/path/at/all", true},
      {"a/**/b/**/c", "a/x/b/y/z/c", true},
      {"a/**/b/**/c", "a/x/c", false},
  };
  for (const Case& c : cases) {
    const std::string path = c.path;
    const std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(CNameMatcher(c.pattern).MatchesEntry(name, path), c.matches) << c.pattern << " / " << c.path;
  }
  // Without a slash a pattern looks at the name alone.
  EXPECT_TRUE(CNameMatcher("copy*").MatchesEntry("copyright", "doc/zstd/copyright"));
  EXPECT_FALSE(CNameMatcher("doc*").MatchesEntry("copyright", "doc/zstd/copyright"));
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

TEST(NaturalOrderTest, EveryAsciiLetterFoldsAndNothingBesideThem) {
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    SCOPED_TRACE(std::string(1, upper));
    EXPECT_EQ(NaturalSortKey(std::string{'x', upper}), NaturalSortKey(std::string{'x', lower}));
    EXPECT_EQ(NaturalSortKey(std::string{lower}), std::string{lower});
  }
  // The characters next to the letters stay as they are.
  for (const char other : {'@', '[', '`', '{'}) {
    SCOPED_TRACE(std::string(1, other));
    EXPECT_EQ(NaturalSortKey(std::string{other}), std::string{other});
  }
}

}  // namespace
}  // namespace quarry
