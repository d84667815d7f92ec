// quarry-cli: runs the one command its arguments name.
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/process.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
  // An interrupted save or extraction leaves no temporary file behind.
  quarry::InstallInterruptCleanup("quarry-cli");
  quarry::UseBinaryStandardStreams();
  std::vector<std::string> arguments = quarry::ProgramArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return quarry::cli::RunCommandLine(static_cast<int>(arguments.size()), pointers.data());
}
