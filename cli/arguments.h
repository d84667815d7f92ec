#pragma once
#include <string>
#include <vector>

namespace quarry::cli {

// Everything one run was asked to do, as read from the command line.
struct Invocation {
  std::string command;
  std::string archive;
  std::string destination;     // extract
  std::string output;          // repack
  std::string folder;          // add --to, mkdir FOLDERPATH
  std::string newName;         // rename
  std::string subFolders = "always";
  std::string start = "new";
  bool json = false;
  bool flat = false;
  bool project = false;
  std::vector<std::string> paths;  // disk paths or archive paths
};

// Reads the arguments. Returns -1 when the command should run, otherwise the
// exit status (0 after --help, 2 after bad usage, with the text printed).
int ParseArguments(int argc, char** argv, Invocation& invocation);

}  // namespace quarry::cli
