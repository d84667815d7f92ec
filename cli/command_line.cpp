#include "cli/command_line.h"

#include <cstdio>
#include <map>
#include <string>

#include "cli/arguments.h"
#include "cli/command_line_ui.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/file_error.h"

namespace quarry::cli {

int RunCommandLine(int argc, char** argv) {
  Invocation inv;
  const int parsed = ParseArguments(argc, argv, inv);
  if (parsed >= 0) return parsed;
  static const std::map<std::string, int (*)(const Invocation&)> kCommands = {
      {"list", RunList},       {"info", RunInfo},   {"verify", RunVerify}, {"create", RunCreate},
      {"add", RunAdd},         {"extract", RunExtract}, {"repack", RunRepack}, {"mkdir", RunMkdir},
      {"rm", RunRm},           {"rename", RunRename},  {"cp", RunCp},    {"cat", RunCat}, {"diff", RunDiff},
      {"mount", RunMount},     {"unmount", RunUnmount},
  };
  try {
    return kCommands.at(inv.command)(inv);
  } catch (const CFileException& error) {
    // A file-system error inside an open file ends the command, and this
    // far up nothing is known to be done: a command that gives some of its
    // work out before its end (extract, cat) says so itself.
    return EndedBy(inv, error, false);
  }
}

}  // namespace quarry::cli
