#pragma once
#include <memory>
#include <string>
#include <string_view>

// Disk paths are plain strings joined with the platform's separator.
// Archive names are never split: they are always one path component.
namespace quarry {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for the characters that separate path components on this platform.
bool IsPathSeparator(char c);

// parent, separator, child; nothing is normalised. A parent that is a root
// of its own separator ("C:\\", "/" on Windows) is not given a second one.
std::string JoinPath(std::string_view parent, std::string_view child);
// The same, in place: `path` becomes `path` joined with `child`.
void AppendPathComponent(std::string& path, std::string_view child);

// The text after the last separator (the whole path when it holds none).
std::string LastPathComponent(std::string_view path);

// The text before the last separator (empty when the path holds none).
std::string ParentPath(std::string_view path);

// True for a name Windows will not give a file: a device name (CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension), a name
// ending in a dot or a space, or one holding <>:"|?* or a control character.
bool IsWindowsReservedName(std::string_view name);
// True when this system will not make a file of that name (none on POSIX).
bool IsReservedFileName(std::string_view name);
// True when this system can store a file or folder of exactly this name in
// a folder: not empty, not "." or "..", without a separator or a zero byte,
// and none it reserves. On POSIX that is all: "YAML::XS.3pm" is a file name.
bool IsStorableDiskName(std::string_view name);

// A folder's path kept as its parent's and its own name, the names shared
// with every folder below: a chain of deep folders holds each name once,
// not every folder's whole path. Copies are cheap; the text is made when asked.
class CChainedPath {
 public:
  CChainedPath() = default;
  explicit CChainedPath(std::string path);
  // `name` below this path.
  CChainedPath Child(std::string name) const;
  // The path above: the parent in the chain, or ParentPath of where it began.
  CChainedPath Parent() const;
  // The whole path, joined as JoinPath joins.
  std::string Text() const;

 private:
  struct Node {
    std::shared_ptr<const Node> parent;
    std::string part;  // the whole path where the chain begins, one name below it
  };
  explicit CChainedPath(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
  std::shared_ptr<const Node> m_node;
};

}  // namespace quarry
