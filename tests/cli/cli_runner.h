#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "support/unprivileged_user.h"

namespace quarry::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built quarry-cli with these arguments and waits for it; its
// standard output goes to `outPath` when one is given. A `memoryLimit`
// (bytes of address space, POSIX only) makes an allocation past it fail.
CliResult RunCli(const std::vector<std::string>& args, const std::string& outPath = std::string(),
                 uint64_t memoryLimit = 0);
#ifndef _WIN32
// The same as another user: the child takes that user's ids, without
// supplementary groups, before it starts the program.
CliResult RunCliAs(const UserIds& user, const std::vector<std::string>& args);
// A build folder private to root (a checkout made with mktemp -d) keeps
// the program out of that user's reach: exec then fails with 127.
#define QUARRY_SKIP_UNLESS_CLI_RUNS_AS(user)                     \
  if (::quarry::test::RunCliAs(user, {"--version"}).status == 127) \
  GTEST_SKIP() << "the built quarry-cli lies in a folder that user cannot reach"
#endif

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A small archive: top-level file readme.txt, textures/sky.dtx,
// textures/walls/brick.dtx and sounds/boom.wav.
TestFolder SampleTree();

// The archive paths that `list` prints, sorted; empty when it fails.
std::vector<std::string> ListedPaths(const std::string& archive);

// A test folder with the sample archive written as sample.rez.
class CliTest : public ::testing::Test {
 protected:
  std::string Archive(const Bytes& bytes, const std::string& name = "sample.rez");
  std::string Sample() { return Archive(BuildRez(SampleTree())); }
  TempDir dir;
};


}  // namespace quarry::test
