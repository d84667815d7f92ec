// quarry-cli: runs the one command its arguments name.
#include "cli/command_line.h"

int main(int argc, char** argv) { return quarry::cli::RunCommandLine(argc, argv); }
