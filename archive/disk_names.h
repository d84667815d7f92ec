#pragma once
#include <string>
#include <vector>

#include "platform/text/translation.h"

namespace quarry {

class CQuarryDoc;

namespace msg {
// Why extraction skips an entry or a folder whose name this system cannot store.
inline constexpr const char* kNoFileName = N_("the name cannot be a file name on disk");
inline constexpr const char* kNoFolderName = N_("the name cannot be a folder name on disk");
// The archive's file name, then one line for each such name.
inline constexpr const char* kUnwritableNames =
    N_("'%s' holds names that cannot be written to disk here; extracting skips them:\n%s");
inline constexpr const char* kMoreUnwritableNames = N_("and %llu more");
}  // namespace msg

// A folder or file of the archive whose name no extraction can write on
// this system, with the reason extraction gives.
struct UnwritableName {
  std::string path;  // the archive path (FolderArchivePath, FileArchivePath)
  const char* reason;
};

// Every such folder in table order, then every such file. The top folder
// takes the archive file's name, so it never is one.
std::vector<UnwritableName> FindUnwritableNames(const CQuarryDoc& doc);

// The message that lists them after a load (at most `listed` lines, then
// how many more); empty when there are none.
std::string UnwritableNamesMessage(const std::string& archiveName, const std::vector<UnwritableName>& names,
                                   size_t listed);

}  // namespace quarry
