#pragma once
#include <string>
#include <string_view>

namespace quarry {

class CQuarryDoc;

// The rules an entry's name must meet, for every way a name comes in: a
// rename in the editor or on the command line, a new folder, an import.

// Why `name` cannot be the new name of folder `self` under `parent`, or,
// with `self` -1, the name of a new folder there; empty when it can.
std::string FolderNameProblem(const CQuarryDoc& doc, int parent, const std::string& name, int self);
// Why `name` cannot be the new name of file `self` of `folder`; empty when it can.
std::string FileNameProblem(const CQuarryDoc& doc, int folder, const std::string& name, int self);

// The type code of an imported disk file: the text after the last "." of
// the file's own name, letter case kept; empty when that name has no ".".
std::string ImportTypeCode(std::string_view path);
// Why a disk file cannot be imported under its own name; empty when it can.
std::string ImportNameProblem(std::string_view path);

}  // namespace quarry
