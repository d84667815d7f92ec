#pragma once

namespace quarry::cli {

// Reads the arguments and runs the command; returns the exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace quarry::cli
