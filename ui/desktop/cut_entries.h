#pragma once
#include <string>
#include <vector>

#include "archive/quarry_doc.h"

namespace quarry {

// The entries a Cut marked to move: files and folders with their trees.
// They are remembered as they were, so that a Paste after other changes
// still finds them where they went, and none that is gone.
class CCutEntries {
 public:
  void MarkEntries(const CQuarryDoc& doc, const std::vector<int>& files, const std::vector<int>& folders);
  void Clear();
  bool IsEmpty() const { return m_files.empty() && m_folders.empty(); }
  // Tells this Cut from earlier ones on the clipboard.
  const std::string& Mark() const { return m_mark; }

  // The marked files as they are now in the table; those gone are left out.
  std::vector<int> Files(const CQuarryDoc& doc) const;
  // Whether any of them is still in the archive; stops at the first found.
  bool AnyLeft(const CQuarryDoc& doc) const;
  // The marked folders as they are now in the table; those gone are left out.
  std::vector<int> Folders(const CQuarryDoc& doc) const;

 private:
  void NewMark();
  // The marked file's or folder's index now; -1 when it is gone.
  int IndexNow(const CQuarryDoc& doc, size_t marked) const;
  int FolderNow(const CQuarryDoc& doc, size_t marked) const;

  struct MarkedFile {
    int index;
    FileEntry entry;
    std::string folderPath;
  };
  struct MarkedFolder {
    int index;
    FolderEntry entry;
    std::string path;
  };
  std::vector<MarkedFile> m_files;
  std::vector<MarkedFolder> m_folders;
  std::string m_mark;
  unsigned m_cuts = 0;
};

}  // namespace quarry
