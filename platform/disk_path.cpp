#include "platform/disk_path.h"

namespace quarry {

namespace {
size_t LastSeparator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}
}  // namespace

bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

std::string JoinPath(std::string_view parent, std::string_view child) {
  std::string path;
  path.reserve(parent.size() + 1 + child.size());
  path.append(parent);
  path.push_back(kPathSeparator);
  path.append(child);
  return path;
}

std::string LastPathComponent(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string ParentPath(std::string_view path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep));
}

}  // namespace quarry
