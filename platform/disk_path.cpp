/*
 * Splits and joins disk paths as plain text and tells which names can be files, without touching
 * the disk. The functions that cut or extend a path first ask RootLength how much of it is root,
 * so that a drive or a share is not taken for a component; on POSIX that length is 0. CChainedPath
 * keeps a folder as linked names and builds its text through AppendPathComponent, so the result is
 * the same as from repeated JoinPath calls.
 */
#include "platform/disk_path.h"

#include <array>
#include <vector>

namespace quarry {

namespace {

// Changes ASCII letters only, whatever the locale, so the UTF-8 bytes of a superscript digit reach
// the comparison unaltered.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

#ifdef _WIN32
bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

size_t SkipComponent(std::string_view path, size_t at) {
  while (at < path.size() && !IsPathSeparator(path[at])) ++at;
  return at;
}
#endif

// The start of a path that holds no component: "C:", "C:\", "\" and
// "\\server\share\" (or \\?\ and \\.\ paths with theirs) on Windows;
// nothing on POSIX, where a leading "/" is split off as before.
size_t RootLength(std::string_view path) {
#ifdef _WIN32
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    size_t at = 2;
    if (path.size() > 3 && (path[2] == '?' || path[2] == '.') && IsPathSeparator(path[3])) {
      at = 4;
      // \\?\C:\ and \\?\UNC\server\share\ .
      if (path.size() >= at + 2 && IsDriveLetter(path[at]) && path[at + 1] == ':') {
        return path.size() > at + 2 && IsPathSeparator(path[at + 2]) ? at + 3 : at + 2;
      }
      if (path.substr(at, 4) == "UNC\\" || path.substr(at, 4) == "UNC/") at += 4;
    }
    at = SkipComponent(path, at);  // server
    if (at < path.size()) at = SkipComponent(path, at + 1);  // share
    // In \\server\share\dir the server ends at 8 and the share at 14, so the root is 15 characters
    // with its closing separator.
    return at < path.size() ? at + 1 : at;
  }
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    return path.size() > 2 && IsPathSeparator(path[2]) ? 3 : 2;
  }
  return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
#else
  (void)path;
  return 0;
#endif
}

size_t LastSeparator(std::string_view path) {
  const size_t root = RootLength(path);
  // Stopping at the root keeps its own separators out of the search: "C:\a" has none to find,
  // "C:\a\b" gives 4.
  for (size_t i = path.size(); i > root; --i) {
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
  AppendPathComponent(path, child);
  return path;
}

void AppendPathComponent(std::string& path, std::string_view child) {
  const size_t root = RootLength(path);
  // The test for root 0 comes first, so back() is not called on an empty path. "C:\" already ends
  // in its separator, while "C:" still gets one. On POSIX one is added every time: "/tmp/" and "a"
  // give "/tmp//a".
  if (root == 0 || root != path.size() || !IsPathSeparator(path.back())) path.push_back(kPathSeparator);
  path.append(child);
}

std::string LastPathComponent(std::string_view path) {
  const size_t sep = LastSeparator(path);
  if (sep == std::string_view::npos) return std::string(path.substr(RootLength(path)));
  return std::string(path.substr(sep + 1));
}

std::string ParentPath(std::string_view path) {
  const size_t root = RootLength(path);
  const size_t sep = LastSeparator(path);
  // A path that is nothing but a root has an empty parent.
  if (sep == std::string_view::npos) return std::string(root < path.size() ? path.substr(0, root) : "");
  // The separator that ends a root stays with it: the parent of "C:\a" is "C:\".
  return std::string(path.substr(0, sep < root ? root : sep));
}

bool IsWindowsReservedName(std::string_view name) {
  if (name.empty()) return false;
  if (name.back() == '.' || name.back() == ' ') return true;
  for (char c : name) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      return true;
    }
  }
  // A device name stays one with any extension, and with spaces before it.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  std::string upper;
  for (char c : stem) upper.push_back(Upper(c));
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  // COM0 and LPT0 too, and the superscript digits ¹²³ (UTF-8 C2 B9, C2 B2, C2 B3).
  if (upper.size() >= 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
    const std::string_view digit = std::string_view(upper).substr(3);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
    if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
  }
  return false;
}

bool IsReservedFileName(std::string_view name) {
#ifdef _WIN32
  return IsWindowsReservedName(name);
#else
  (void)name;
  return false;
#endif
}

CChainedPath::CChainedPath(std::string path) : m_node(std::make_shared<const Node>(Node{nullptr, std::move(path)})) {}

// The new node points at this one, which is const and shared, so siblings hold the names above
// them once.
CChainedPath CChainedPath::Child(std::string name) const {
  return CChainedPath(std::make_shared<const Node>(Node{m_node, std::move(name)}));
}

CChainedPath CChainedPath::Parent() const {
  if (!m_node) return CChainedPath();
  // Where the chain begins, the parent is cut from its text: "/a/b" starts a new chain at "/a".
  return m_node->parent ? CChainedPath(m_node->parent) : CChainedPath(ParentPath(m_node->part));
}

std::string CChainedPath::Text() const {
  std::vector<const Node*> chain;
  size_t size = 0;
  // Collects from the deepest name up, so the join below runs in reverse.
  for (const Node* node = m_node.get(); node; node = node->parent.get()) {
    chain.push_back(node);
    size += node->part.size() + 1;
  }
  std::string path;
  if (chain.empty()) return path;
  path.reserve(size);
  path.append(chain.back()->part);
  for (auto node = chain.rbegin() + 1; node != chain.rend(); ++node) AppendPathComponent(path, (*node)->part);
  return path;
}

bool IsStorableDiskName(std::string_view name) {
  // A zero byte would end the name early in system calls that take C strings.
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return false;
  for (char c : name) {
    if (IsPathSeparator(c)) return false;
  }
  return !IsReservedFileName(name);
}

}  // namespace quarry
