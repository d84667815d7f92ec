#include "transfer/output_paths.h"

#include "platform/disk_path.h"

namespace quarry {

bool IsSafeOutputName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

OutputFolder OpenDestination(const std::string& path) {
  OutputFolder folder;
  folder.path = path;
  folder.handle.Open(path);
  return folder;
}

OutputFolder EnterOutputFolder(const OutputFolder& parent, const std::string& name) {
  OutputFolder folder;
  folder.path = JoinPath(parent.path, name);
  if (parent.Usable()) parent.handle.EnterOrMake(name, folder.handle);
  return folder;
}

}  // namespace quarry
