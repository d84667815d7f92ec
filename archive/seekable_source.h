#pragma once
#include <string>

namespace quarry {

// Why the archive at `path` cannot be loaded from it: a pipe, socket or
// device (a shell's "<(...)" or "/dev/stdin" fed by a pipe) cannot be
// read by seeking, which the directory at the end of the file needs.
// Empty when it names a file, a folder or nothing, which the load itself reports.
std::string UnseekableArchiveProblem(const std::string& path);

}  // namespace quarry
