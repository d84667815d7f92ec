#pragma once
#include <string>
#include <vector>

#include "transfer/transfer_settings.h"

namespace quarry::cli {

// Everything one run was asked to do, as read from the command line.
struct Invocation {
  std::string command;
  std::string archive;
  std::string destination;     // extract, mount and unmount DIR
  std::string output;          // repack
  std::string other;           // diff: the second archive
  std::string folder;          // add --to, mkdir FOLDERPATH
  std::string entry;           // rename ARCHIVEPATH
  std::string newName;         // rename NEWNAME
  std::vector<std::string> patterns;  // --match of list, extract, rm
  SubFolderChoice subFolders = SubFolderChoice::kInclude;     // --sub-folders always or never
  StartFolderChoice start = StartFolderChoice::kNewFolder;    // --start new or selected
  bool json = false;
  bool longListing = false;  // list -l
  bool byContents = false;   // diff --contents
  bool flat = false;
  bool toStandardOutput = false;  // cat, extract -O
  bool project = false;
  bool quiet = false;
  bool full = false;          // write the whole archive again, not only what changed
  bool keepExisting = false;  // create, add, extract
  bool all = false;           // rm: the top folder may go too
  bool parents = false;       // mkdir -p
  bool foreground = false;    // mount -f
  bool write = false;         // mount --write
  unsigned jobs = 0;          // extract, create, add, repack: threads; 0 the default
  unsigned stripComponents = 0;  // extract: leading folder names dropped
  std::vector<std::string> paths;  // disk paths or archive paths; for cp the destination last
};

// Reads the arguments. Returns -1 when the command should run, otherwise the
// exit status (0 after --help, 2 after bad usage, with the text printed).
int ParseArguments(int argc, char** argv, Invocation& invocation);

// The insertion and extraction settings that answer the editor's questions:
// the flags, a fixed extraction folder, and no question left to ask.
TransferSettings SettingsFor(const Invocation& invocation);

}  // namespace quarry::cli
