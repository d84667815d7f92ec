#pragma once
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/file_error.h"

namespace quarry {

// A file written in full before it takes the place of the file at a path,
// or appears there when there was none. The bytes go to a temporary file
// beside the file the path leads to (through any symbolic links, which stay
// as they are), under a name no other process can take; a commit syncs it,
// gives it the old file's permission bits and renames it into place in one
// step, so the path only ever holds a whole file. The replaced file's owner
// and group stay where the process may set them. Until the commit, the
// destructor removes what was written; nothing else is ever removed but the
// temporary files of saves whose program has gone.
class CReplacementFile {
 public:
  explicit CReplacementFile(const std::string& path);
  ~CReplacementFile();
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  // The file that is replaced or created (links resolved), and the temporary file.
  const std::string& TargetPath() const { return m_target; }
  const std::string& WritePath() const { return m_writePath; }
  // False when something that is no regular file is at the target.
  bool TargetIsReplaceable() const { return m_replaces || !m_occupied; }
  // True when the file replaced is one the system would not let this process
  // write in place: a rename must not get round its permissions.
  bool TargetIsReadOnly() const;
  // True when the file replaced has other hard links: they go on naming the
  // old file, since a rename gives only this path the new one.
  bool TargetHasOtherLinks() const { return m_replaces && m_linkCount > 1; }

  // Creates the temporary file, exclusively and locked while it lives; first
  // removes the temporary files that ended programs left in the folder.
  // False when it cannot be created.
  bool Open();
  CFile& File() { return m_file; }

  // Flushes, gives it the old file's owner, group and permission bits,
  // syncs and moves the file into place; it stays open (File() tells
  // its status) until the object goes. Throws CFileException while the old
  // file is still in place, also when a file appeared at a path that had
  // none. A failure after the new file is in place (syncing the folder) is
  // returned instead.
  std::optional<CFileException> Commit();
  // Closes and removes what was written; the old file stays as it was.
  void Discard() noexcept;

 private:
  void KeepOwner();

  std::string m_target;
  std::string m_folder;
  std::string m_writePath;
  bool m_replaces = false;
  bool m_occupied = false;
  unsigned m_mode = 0;
  uint32_t m_owner = 0;
  uint32_t m_group = 0;
  uint64_t m_linkCount = 1;
  bool m_created = false;
  bool m_committed = false;
  CFile m_file;
};

// Removes the temporary files in `folder` whose programs have ended: their
// lock is free. Those of running programs stay, and so do links and every
// other name.
void RemoveAbandonedTemporaryFiles(const std::string& folder);
// The same in an open folder, through its handle: extraction's output folders.
void RemoveAbandonedTemporaryFiles(const CFolderHandle& folder);

}  // namespace quarry
