#pragma once
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quarry::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built quarry-cli with these arguments and waits for it.
CliResult RunCli(const std::vector<std::string>& args);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A small archive: top-level file readme.txt, textures/sky.dtx,
// textures/walls/brick.dtx and sounds/boom.wav.
TestFolder SampleTree();

}  // namespace quarry::test
