#pragma once
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/file_error.h"

namespace quarry {

// A file written in full before it takes the place of the file at a path.
// When something exists there, the bytes go to a temporary file beside the
// file the path leads to (through any symbolic links, which stay as they
// are); a commit syncs it, gives it the old file's permission bits and
// renames it over that file in one step, so a complete file is on disk at
// every moment. When nothing exists there, the file is created in place.
// Until the commit, the destructor removes whatever was written.
class CReplacementFile {
 public:
  CReplacementFile(const std::string& path, const std::string& tempName);
  ~CReplacementFile();
  CReplacementFile(const CReplacementFile&) = delete;
  CReplacementFile& operator=(const CReplacementFile&) = delete;

  // The file the bytes are written to: the temporary file, or the path itself.
  const std::string& WritePath() const { return m_writePath; }

  // Creates the file to write, exclusively: whatever stale entry had the
  // temporary name is removed first, never followed. False when it cannot
  // be created.
  bool Open();
  CFile& File() { return m_file; }

  // Flushes, syncs, closes and moves the file into place. Throws
  // CFileException while the old file is still in place. A failure after
  // the new file is in place (syncing the folder) is returned instead.
  std::optional<CFileException> Commit();
  // Closes and removes what was written; the old file stays as it was.
  void Discard() noexcept;

 private:
  std::string m_target;  // the file that is replaced or created
  std::string m_writePath;
  bool m_replaces = false;
  unsigned m_mode = 0;
  bool m_created = false;
  bool m_committed = false;
  CFile m_file;
};

}  // namespace quarry
