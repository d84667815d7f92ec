// quarry-cli: reads the command line and runs one command.
#include <map>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  using namespace quarry::cli;
  Invocation inv;
  const int parsed = ParseArguments(argc, argv, inv);
  if (parsed >= 0) return parsed;
  static const std::map<std::string, int (*)(const Invocation&)> kCommands = {
      {"list", RunList},
      {"info", RunInfo},
      {"verify", RunVerify},
      {"create", RunCreate},
      {"add", RunAdd},
      {"extract", RunExtract},
      {"repack", RunRepack},
      {"mkdir", RunMkdir},
      {"rm", RunRm},
      {"rename", RunRename},
  };
  return kCommands.at(inv.command)(inv);
}
