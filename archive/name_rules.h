#pragma once
#include <string>
#include <unordered_map>
#include <string_view>

namespace quarry {

class CQuarryDoc;

// The rules an entry's name must meet, for every way a name comes in: a
// rename in the editor or on the command line, a new folder, an import.

// The name and type code a file entry gets from the name it is given (a disk
// file's own name, or a name typed for a rename). The type code is the text
// after the last dot when that text holds 1 to 4 bytes and the dot is not the
// name's first character; a longer extension, a leading-only dot or no dot
// leaves the name whole with no type. A trailing dot is dropped, since a
// record keeps the name only up to its last dot: "x." and "x" are one name;
// but where dropping it would leave no name (".." of "..."), the name stays whole.
struct EntryNaming {
  std::string name;
  std::string type;
};
EntryNaming NameFileEntry(std::string_view given);
// The name and type a file brought in from the disk takes: its disk file's own name, cut as above.
EntryNaming NameFromDiskPath(std::string_view path);

// What folder `folder` holds under `name`, compared byte for byte as an
// extraction onto a case-sensitive disk compares: its first file and its first sub-folder of that
// name, in table order, passing over `skipFile` and `skipFolder`; -1 for none.
struct NamedChild {
  int file = -1;
  int folder = -1;
  bool Found() const { return file >= 0 || folder >= 0; }
};
NamedChild FindNamedChild(const CQuarryDoc& doc, int folder, std::string_view name, int skipFile = -1,
                          int skipFolder = -1);

// Every name folder `folder` holds, true for a file's and false for a
// folder's (a file's where both have it), for checking many names at once.
std::unordered_map<std::string, bool> NamesInFolder(const CQuarryDoc& doc, int folder);

// `base`, or the first of "BASE (2)", "BASE (3)", ... that `parent` holds
// neither as a file nor as a folder (just `base` when there is no folder table).
std::string UnusedFolderName(const CQuarryDoc& doc, int parent, const std::string& base);

// Why `name` cannot stand as one name of an archive, whatever its folder
// ("a name cannot be empty"); empty when it can.
std::string NameRuleProblem(std::string_view name);

// Why `name` cannot be the new name of folder `self` under `parent`, or,
// with `self` -1, the name of a new folder there; empty when it can.
std::string FolderNameProblem(const CQuarryDoc& doc, int parent, const std::string& name, int self);
// Why file `self` of `folder` cannot be renamed to `typed`; empty when it can.
std::string FileNameProblem(const CQuarryDoc& doc, int folder, const std::string& typed, int self);

// Why a disk file cannot be imported under its own name; empty when it can.
std::string ImportNameProblem(std::string_view path);

}  // namespace quarry
