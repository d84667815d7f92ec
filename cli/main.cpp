// quarry-cli: runs the one command its arguments name.
#include "cli/command_line.h"
#include "platform/temporary_files.h"

int main(int argc, char** argv) {
  // An interrupted save or extraction leaves no temporary file behind.
  quarry::InstallInterruptCleanup("quarry-cli");
  return quarry::cli::RunCommandLine(argc, argv);
}
