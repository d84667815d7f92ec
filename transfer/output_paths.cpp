#include "transfer/output_paths.h"

#include "platform/disk_path.h"
#include "platform/file_system.h"

namespace quarry {

bool IsSafeOutputName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

OutputFolder EnterOutputFolder(const OutputFolder& parent, const std::string& name) {
  OutputFolder folder{JoinPath(parent.path, name), false};
  if (!parent.usable) return folder;
  MakeFolder(folder.path);
  folder.usable = IsFolder(folder.path) && !IsSymbolicLink(folder.path);
  return folder;
}

}  // namespace quarry
