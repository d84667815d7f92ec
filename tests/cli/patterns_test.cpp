// Patterns on paths for list, extract and rm, and escaped names typed back.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "platform/file_system.h"

namespace quarry::test {
namespace {

using Patterns = CliTest;

TestFolder PatternTree() {
  TestFolder zstd{"zstd", 0, {}, {{"copyright", "", "zstd", 0, 1}}};
  TestFolder zlib{"zlib", 0, {}, {{"copyright", "", "zlib", 0, 2}, {"README", "", "read", 0, 3}}};
  TestFolder doc{"doc", 0, {zstd, zlib}, {}};
  return TestFolder{"", 0, {doc, {"empty", 0, {}, {}}},
                    {{"na\xc3\xafve", "WAV", "la", 0, 4}, {"a\\b", "DAT", "back", 0, 5}}};
}

// Cuts each listed line at its first tab, which ends the path column. A tab inside a name is
// listed as a backslash and a t, so it can't end the path early. A line without a tab is kept
// whole.
std::vector<std::string> PathsOf(const CliResult& r) {
  std::vector<std::string> paths;
  for (const std::string& line : Lines(r.out)) paths.push_back(line.substr(0, line.find('\t')));
  return paths;
}

TEST_F(Patterns, ListMatchesPathsWhenThePatternHoldsASlash) {
  const std::string archive = Archive(BuildRez(PatternTree()));
  struct Case {
    std::vector<std::string> patterns;
    std::vector<std::string> paths;  // in table order, as listed
  };
  const std::vector<Case> cases = {
      {{"doc/*/copyright"}, {"doc/zstd/copyright", "doc/zlib/copyright"}},
      {{"**/readme"}, {"doc/zlib/README"}},
      {{"doc/*"}, {}},  // "*" stays inside one folder name
      {{"/doc/zlib/**"}, {"doc/zlib/copyright", "doc/zlib/README"}},
      {{"NA\xc3\x8f*"}, {"na\xc3\xafve.WAV"}},  // case ignored beyond ASCII
      {{"a\\\\b*"}, {"a\\\\b.DAT"}},             // typed as listed
      {{"*.wav", "doc/zstd/*"}, {"doc/zstd/copyright", "na\xc3\xafve.WAV"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"list", archive};
    for (const std::string& pattern : c.patterns) args.insert(args.end(), {"--match", pattern});
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << c.patterns[0] << r.err;
    EXPECT_EQ(PathsOf(r), c.paths) << c.patterns[0];
  }
}

TEST_F(Patterns, ExtractAndRmTakeFilesByPattern) {
  const Bytes bytes = BuildRez(PatternTree());
  const std::vector<std::string> all = [&] { return ListedPaths(Archive(bytes, "all.rez")); }();
  struct Case {
    std::vector<std::string> args;  // after the archive
    int status;
    std::vector<std::string> left;  // the files rm leaves, sorted
  };
  const std::vector<Case> rmCases = {
      {{"--match", "doc/zlib/*", "doc/zstd/copyright"}, 0, {"a\\\\b.DAT", "na\xc3\xafve.WAV"}},
      {{"--match", "**/copyright", "--match", "*.dat"}, 0, {"doc/zlib/README", "na\xc3\xafve.WAV"}},
      // A pattern that matches nothing changes nothing, even beside one that does.
      {{"--match", "*.wav", "--match", "nothing*"}, 2, all},
      {{}, 2, all},
  };
  for (const Case& c : rmCases) {
    const std::string archive = Archive(bytes, "rm.rez");
    std::vector<std::string> args{"rm", archive};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // The label is the first pattern; the case without arguments has no args[1] to read.
    EXPECT_EQ(ListedPaths(archive), c.left) << (c.args.empty() ? "" : c.args[1]);
    // Comparing bytes is stricter than comparing paths: a refused rm may not even rewrite the
    // archive with other offsets or times.
    if (c.status == 2) EXPECT_EQ(ReadFileBytes(archive), bytes);
  }

  // "**" deletes every file and leaves the folders, the top one too.
  const std::string emptied = Archive(bytes, "emptied.rez");
  EXPECT_EQ(RunCli({"rm", emptied, "--match", "**"}).status, 0);
  const CliResult folders = RunCli({"list", "-l", emptied});
  EXPECT_EQ(folders.status, 0) << folders.err;
  EXPECT_EQ(folders.out.find("folder  doc/zlib/\n") != std::string::npos, true) << folders.out;
  EXPECT_EQ(folders.out.find("empty/") != std::string::npos, true) << folders.out;
  EXPECT_EQ(ListedPaths(emptied), std::vector<std::string>{});

  const std::string archive = Archive(bytes);
  const std::string out = dir / "out";
  const CliResult extracted = RunCli({"extract", archive, out, "--match", "doc/**", "--match", "*.wav"});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(ListTree(out), (std::vector<std::string>{"doc/", "doc/zlib/", "doc/zlib/README", "doc/zlib/copyright",
                                                     "doc/zstd/", "doc/zstd/copyright", "na\xc3\xafve.WAV"}));
  const CliResult none = RunCli({"extract", archive, dir / "none", "--match", "*.xyz"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("*.xyz: no file in the archive matches"), std::string::npos) << none.err;
  // The patterns have to be checked before the destination is made, or a failed extract would
  // leave an empty folder behind.
  EXPECT_FALSE(quarry::FileExists(dir / "none"));
}

TEST_F(Patterns, ANameShownEscapedIsTakenBackByEveryCommand) {
  TestFolder tree = PatternTree();
  tree.files.push_back({"t\tab", "TXT", "tab", 0, 6});
  const Bytes bytes = BuildRez(tree);
  // Four backslashes in the source are two in the argument, which stand for one in the stored
  // name.
  const std::string shown = "a\\\\b.DAT";  // as list shows a\b.DAT
  const std::string archive = Archive(bytes);
  const CliResult cat = RunCli({"cat", archive, shown});
  EXPECT_EQ(cat.status, 0) << cat.err;
  EXPECT_EQ(cat.out, "back");

#ifndef _WIN32
  // A Linux disk name takes a tab; a Windows one does not.
  const std::string out = dir / "out";
  const CliResult extracted = RunCli({"extract", "--flat", archive, out, "t\\tab.TXT"});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(ReadFileText(out + "/t\tab.TXT"), "tab");
#endif

  const CliResult renamed = RunCli({"rename", archive, shown, "ab.DAT"});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_EQ(RunCli({"cat", archive, "ab.DAT"}).out, "back");

  // The first archive no longer holds a\b.DAT after the rename, so rm needs a fresh copy.
  const std::string second = Archive(bytes, "second.rez");
  const CliResult removed = RunCli({"rm", second, shown});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(ListedPaths(second), (std::vector<std::string>{"doc/zlib/README", "doc/zlib/copyright",
                                                           "doc/zstd/copyright", "na\xc3\xafve.WAV", "t\\tab.TXT"}));
}

}  // namespace
}  // namespace quarry::test
