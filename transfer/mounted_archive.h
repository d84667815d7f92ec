#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/quarry_doc.h"
#include "platform/file.h"

namespace quarry {

// How a mount's last save ended, as `unmount` learns it.
struct MountOutcome {
  enum Kind {
    kSaved,     // saved, or nothing to save
    kNotSaved,  // `problem` says why
    kUnknown,   // the mount ended without saying
    kBusy,      // still saving when the wait ran out
  };
  Kind kind = kUnknown;
  std::string problem;
};

// Waits up to `seconds` for the outcome a mount of `archive` writes at
// `path` (as OutcomePath gave it) and takes it, removing the file and the
// mount's private folder. kUnknown, touching nothing, for a path that is
// not one a mount of that archive gives.
MountOutcome TakeMountOutcome(const std::string& archive, const std::string& path, double seconds);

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
//
// Opened for changes, it also makes, removes, renames and writes entries
// through the document's operations. Written contents go to a spool file per
// file, in a private folder beside the archive; the entry's disk file is
// that spool file until a save takes its contents into the archive.
//
// Every node keeps its number for as long as its entry exists, whatever the
// changes do to the table indexes. Callers hold Guard(): shared to look up
// and read, which may run on many threads at once, exclusive to change.
class CMountedArchive {
 public:
  // A folder's entries by shown name and node number.
  using Children = std::vector<std::pair<std::string, uint64_t>>;

  explicit CMountedArchive(CQuarryDoc& doc);
  ~CMountedArchive();

  // Opens the archive the document was loaded from and maps its tables;
  // empty when it is ready, otherwise why not. `forChanges` makes the
  // spool folder too.
  std::string Open(bool forChanges = false);

  std::shared_mutex& Guard() { return m_guard; }

  // The node at an absolute path ("/", "/textures/sky.DTX"); nothing when
  // no shown entry has that path.
  std::optional<MountNode> Find(std::string_view path) const;
  // The entry `name` of a folder; nothing when it shows none of that name.
  std::optional<MountNode> Child(int folder, std::string_view name) const;
  // The entries of a folder, files first, then sub-folders, each in table order.
  const Children& ChildrenOf(int folder) const;
  // The node of a folder or a file by table index; a file being written
  // has the size and time of what was written.
  MountNode FolderNode(int folder) const;
  MountNode FileNode(int file) const;
  // The folder that holds a folder other than the top one.
  int FolderParent(int folder) const { return m_doc.Folders()[folder].parent; }
  // A number for each node, as a file system numbers its inodes: 1 for the
  // top folder; at first the other folders, then the files; a new entry a
  // number never given before.
  uint64_t NodeId(const MountNode& node) const;
  // The node that NodeId gave `id`; nothing for a number of no entry. A
  // file removed while it was open is a node with index -1 until its last
  // close, with the size and time of what its handles read.
  std::optional<MountNode> NodeById(uint64_t id) const;

  // Reads up to `count` bytes of a file's contents from `offset` on: the
  // number of bytes read, or a negative errno. EIO when the archive on disk
  // is no longer the one loaded, or holds fewer bytes than the entry claims.
  long Read(int file, uint64_t offset, char* buffer, size_t count);
  // The same through an open handle of node `id`, which reads on after the
  // file is removed, as programs expect of an open file.
  long ReadOpen(uint64_t id, uint64_t offset, char* buffer, size_t count);
  // Whether the archive on disk is still the one loaded.
  bool ArchiveUnchanged() const;
  const std::string& ArchivePath() const { return m_doc.ArchivePath(); }

  // --- Changes: 0 or a negative errno each. A name the rules refuse gives
  // EINVAL, one the folder holds EEXIST.
  // A new empty file or folder; `id` its node.
  int MakeFile(int folder, const std::string& name, uint64_t& id);
  int MakeFolder(int parent, const std::string& name, uint64_t& id);
  int RemoveFile(int folder, const std::string& name);
  int RemoveFolder(int parent, const std::string& name);
  // Moves an entry, taking the place of a file or an empty folder there
  // unless `keepExisting`.
  int Rename(int folder, const std::string& name, int newFolder, const std::string& newName, bool keepExisting);
  // A file opened for writing: its contents go to its spool file from now
  // on, emptied with `truncate`. Each OpenForWriting has one Release.
  int OpenForWriting(uint64_t id, bool truncate);
  void Release(uint64_t id);
  // A file opened for reading only; each has one CloseReading.
  void OpenForReading(uint64_t id);
  void CloseReading(uint64_t id);
  // Bytes written, or a negative errno: EFBIG past what an entry can hold,
  // ENOSPC past what the archive can.
  long Write(uint64_t id, uint64_t offset, const char* data, size_t count);
  int Resize(uint64_t id, uint64_t size);
  int SetTime(uint64_t id, int64_t time);
  // Saves every change into the archive (only what changed, where a save
  // may); empty when saved or nothing changed, otherwise why not.
  std::string Save();

  // --- The last save's outcome, for an unmount that waits for it. A file
  // in the private folder, locked until the outcome is in it; it and the
  // folder stay when the mount ends, for TakeMountOutcome to remove.
  // Its path; empty when there is no private folder or it cannot be made.
  std::string OutcomePath();
  // Nobody waits any more: the file goes.
  void DropOutcome();
  // `problem` as Save gave it; does nothing when nobody asked for the outcome.
  void WriteOutcome(const std::string& problem);

 private:
  struct Folder {
    Children children;
    std::unordered_map<std::string, size_t> byName;
    // Some entry is not shown because another has its name.
    bool hides = false;
  };
  struct Spool;
  // Maps the document's tables anew.
  void Rebuild();
  void AddChild(int folder, std::string name, uint64_t id);
  // Takes a node out of its folder's children; false, leaving them, when
  // the folder hides an entry that might show instead.
  bool RemoveChild(int folder, uint64_t id);
  // The table index of a node; -1 when its entry is gone.
  int FileIndex(uint64_t id) const;
  int FolderIndex(uint64_t id) const;
  Spool* SpoolOf(uint64_t id) const;
  // A new spool file, empty or with a copy of the file's contents.
  std::unique_ptr<Spool> MakeSpool(int copyOf);
  int Commit(uint64_t id, Spool& spool);
  // Removes entries, with their numbers and the spool files nothing holds open.
  void EraseFiles(std::vector<int> files);
  int EraseFolder(int folder);
  // Whether a name may come into `folder` beside what it holds but
  // `skipFile` and `skipFolder`: 0, EINVAL or EEXIST.
  int NameError(int folder, const std::string& name, bool isFile, int skipFile, int skipFolder) const;
  void DropSpool(uint64_t id);
  // Whether a handle still reads or writes through the spool file.
  bool Held(uint64_t id, const Spool& spool) const;
  // Gives the files about to be removed that a reader holds open a spool
  // file with their contents, for the handles to read on.
  void KeepOpenContents(const std::vector<int>& files);
  static long ReadSpool(Spool& spool, uint64_t offset, char* buffer, size_t count);
  void RemoveSpoolFolder();

  CQuarryDoc& m_doc;
  std::vector<Folder> m_folders;
  CFile m_archive;
  std::shared_mutex m_guard;
  // The node number of each table slot, and the slot of each number.
  std::vector<uint64_t> m_folderIds;
  std::vector<uint64_t> m_fileIds;
  std::unordered_map<uint64_t, std::pair<bool, int>> m_nodes;
  uint64_t m_nextId = 1;
  uint64_t m_contentBytes = 0;
  std::string m_spoolFolder;
  uint64_t m_spoolCount = 0;
  std::unordered_map<uint64_t, std::unique_ptr<Spool>> m_spools;
  // Handles that only read, by node.
  std::unordered_map<uint64_t, int> m_readers;
  CFile m_outcome;
};

}  // namespace quarry
