// mkdir -p, run through the built binary.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using SmallCommands = CliTest;

// Checks mkdir by listing an archive's folders after the command and comparing them with the
// folders it had before plus those the case should add. FolderPaths reads them from the JSON
// listing and sorts them; a failed listing gives an empty vector, which matches no case because
// the root is expected as "". Each case starts from a fresh archive with the same bytes, so no
// case depends on another.
std::vector<std::string> FolderPaths(const std::string& archive) {
  const CliResult r = RunCli({"list", "--json", archive});
  std::vector<std::string> paths;
  if (r.status != 0) return paths;
  const nlohmann::json listing = nlohmann::json::parse(r.out);
  for (const auto& folder : listing.at("folders")) paths.push_back(folder.at("path"));
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST_F(SmallCommands, MkdirParentsMakesWhatIsMissingAndTakesWhatExists) {
  const Bytes bytes = BuildRez(SampleTree());
  const std::vector<std::string> before{"", "sounds", "textures", "textures/walls"};
  struct Case {
    std::vector<std::string> args;  // after the archive
    int status;
    std::vector<std::string> added;  // folders that are new after it
    std::string err;                 // a part of standard error
  };
  // A slash at either end of the path makes no difference: "/textures/walls/new/deeper/" adds two
  // folders below the existing textures/walls.
  const std::vector<Case> cases = {
      {{"-p", "a/b/c"}, 0, {"a", "a/b", "a/b/c"}, ""},
      {{"--parents", "/textures/walls/new/deeper/"}, 0, {"textures/walls/new", "textures/walls/new/deeper"}, ""},
      {{"-p", "textures/walls"}, 0, {}, ""},  // there already: no error
      {{"-p", "sounds"}, 0, {}, ""},
      {{"a/b"}, 2, {}, "a: no such folder in the archive"},  // without -p the parent must exist
      {{"textures"}, 2, {}, "holds a folder of that name"},
  };
  for (const Case& c : cases) {
    const std::string archive = Archive(bytes);
    std::vector<std::string> args{"mkdir", archive};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    // FolderPaths returns sorted paths, so the added ones must be sorted in among the old.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderPaths(archive), expected) << c.args.back();
    // With no folder to add, whether by success or refusal, the archive must keep its exact bytes.
    if (c.added.empty()) EXPECT_EQ(ReadFileBytes(archive), bytes) << c.args.back() << ": rewritten";
    if (!c.err.empty()) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace quarry::test
