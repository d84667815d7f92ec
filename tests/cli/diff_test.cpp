// diff of two archives through the built binary: its lines, JSON and exit statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Diff = CliTest;

// The trees start identical, and changed is then altered by index, so each edit below accounts for
// one or two of the expected lines. The edits rely on SampleTree putting textures before sounds in
// its folders.
TEST_F(Diff, PrintsEachDifferenceAndExitsAsDiffDoes) {
  const std::string first = Archive(BuildRez(SampleTree()), "first.rez");
  const std::string same = Archive(BuildRez(SampleTree()), "same.rez");
  TestFolder changed = SampleTree();
  changed.files[0].time = 1;                             // readme: a time only
  changed.folders[0].files[0].contents = "SKYSKI";       // sky: same size and time, other bytes
  changed.folders[0].folders[0].name = "wal\tls";         // brick moves with its folder
  changed.folders[1].files[0].storedName = "a\\b";       // boom: renamed, ID and bytes kept
  const std::string other = Archive(BuildRez(changed), "other.rez");

  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
    int status;
  };
  // Without --contents, sky goes unreported because its size and time still match; with it, sky is
  // listed and readme, whose bytes are the same, drops out. Names are escaped in these lines since
  // a tab separates the fields: a tab in a name prints as \t and a backslash as two. Status 2
  // covers both a missing archive and a missing argument, with nothing on standard output.
  const std::vector<Case> cases = {
      {{"diff", first, same}, {}, 0},
      {{"diff", "--contents", first, same}, {}, 0},
      {{"diff", first, other},
       {"removed\ttextures/walls/", "added\ttextures/wal\\tls/", "changed\treadme.TXT\ttime",
        "renamed\ttextures/walls/brick.DTX\ttextures/wal\\tls/brick.DTX", "renamed\tsounds/boom.WAV\tsounds/a\\\\b.WAV"},
       1},
      {{"diff", first, other, "--contents"},
       {"removed\ttextures/walls/", "added\ttextures/wal\\tls/", "changed\ttextures/sky.DTX\tcontents",
        "renamed\ttextures/walls/brick.DTX\ttextures/wal\\tls/brick.DTX", "renamed\tsounds/boom.WAV\tsounds/a\\\\b.WAV"},
       1},
      {{"diff", first, dir / "missing.rez"}, {}, 2},
      {{"diff", first}, {}, 2},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
    EXPECT_EQ(Lines(r.out), c.lines) << c.args.back();
    if (c.status < 2) EXPECT_EQ(r.err, "");
  }

  const CliResult json = RunCli({"diff", "--json", first, other});
  EXPECT_EQ(json.status, 1) << json.err;
  const nlohmann::json d = nlohmann::json::parse(json.out);
  EXPECT_EQ(d.at("equal"), false);
  EXPECT_EQ(d.at("removed"), nlohmann::json::array({"textures/walls/"}));
  EXPECT_EQ(d.at("added"), nlohmann::json::array({"textures/wal\tls/"}));
  EXPECT_EQ(d.at("changed"), (nlohmann::json::array(
                                 {{{"path", "readme.TXT"}, {"size", false}, {"time", true}, {"contents", false}}})));
  // This has to be an ASSERT, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(d.at("renamed").size(), 2u);
  // JSON carries the raw name, so after parsing there is one backslash where the plain lines show
  // two. The extra parentheses keep the macro from splitting its arguments at the commas inside
  // the braces.
  EXPECT_EQ(d.at("renamed")[1], (nlohmann::json{{"from", "sounds/boom.WAV"}, {"to", "sounds/a\\b.WAV"}}));
  const CliResult equal = RunCli({"diff", "--json", first, same});
  EXPECT_EQ(equal.status, 0);
  EXPECT_EQ(nlohmann::json::parse(equal.out).at("equal"), true);
}

}  // namespace
}  // namespace quarry::test
