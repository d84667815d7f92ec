#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/quarry_doc.h"
#include "platform/file.h"

namespace quarry {

// What one path of a mounted archive leads to.
struct MountNode {
  bool isFolder = false;
  int index = -1;  // into the document's folder or file table
  uint64_t size = 0;
  int64_t time = 0;  // seconds since 1970 UTC
};

// A loaded archive as a tree of disk paths, for a file system that shows
// it: each folder and file under the name the list shows, contents read
// straight from the archive file in the pieces asked for. Only names that
// can be one path component appear; of entries that share a shown name in
// a folder, the first in table order does (a file before a folder).
// Once open, every lookup and read may run on many threads at once.
class CMountedArchive {
 public:
  using Children = std::vector<std::pair<std::string, MountNode>>;

  explicit CMountedArchive(CQuarryDoc& doc);

  // Opens the archive the document was loaded from and maps its tables;
  // empty when it is ready, otherwise why not.
  std::string Open();

  // The node at an absolute path ("/", "/textures/sky.DTX"); nothing when
  // no shown entry has that path.
  std::optional<MountNode> Find(std::string_view path) const;
  // The entry `name` of a folder; nothing when it shows none of that name.
  std::optional<MountNode> Child(int folder, std::string_view name) const;
  // The entries of a folder, files first, then sub-folders, each in table order.
  const Children& ChildrenOf(int folder) const;
  // The node of a folder or a file by table index.
  MountNode FolderNode(int folder) const;
  MountNode FileNode(int file) const;
  // The folder that holds a folder other than the top one.
  int FolderParent(int folder) const { return m_doc.m_folders[folder].parent; }
  // A number for each node, as a file system numbers its inodes: 1 for the
  // top folder, then the other folders, then the files.
  uint64_t NodeId(const MountNode& node) const;
  // The node that NodeId gave `id`; nothing for a number it gives none.
  std::optional<MountNode> NodeById(uint64_t id) const;

  // Reads up to `count` bytes of a file's contents from `offset` on: the
  // number of bytes read, or a negative errno. EIO when the archive on disk
  // is no longer the one loaded, or holds fewer bytes than the entry claims.
  long Read(int file, uint64_t offset, char* buffer, size_t count);
  // Whether the archive on disk is still the one loaded.
  bool ArchiveUnchanged() const;
  const std::string& ArchivePath() const { return m_doc.m_archivePath; }

 private:
  struct Folder {
    Children children;
    std::unordered_map<std::string, size_t> byName;
  };
  // Maps the document's tables anew.
  void Rebuild();
  void AddChild(int folder, std::string name, const MountNode& node);

  CQuarryDoc& m_doc;
  std::vector<Folder> m_folders;
  CFile m_archive;
};

}  // namespace quarry
