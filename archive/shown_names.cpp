#include "archive/shown_names.h"

#include <vector>

#include "archive/quarry_doc.h"
#include "platform/name_text.h"

namespace quarry {

std::string ShownFileName(const FileEntry& entry) { return DecodeNameForDisplay(entry.name); }

std::string FolderArchivePath(const CQuarryDoc& doc, int folder) {
  std::vector<int> chain;
  // A parent always stands before its folder, so the walk up ends.
  for (int f = folder; f > 0 && f < doc.FolderCount(); f = doc.m_folders[f].parent) {
    chain.push_back(f);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += '/';
    path += DecodeNameForDisplay(doc.m_folders[*it].name);
  }
  return path;
}

std::string FileArchivePath(const CQuarryDoc& doc, int file) {
  const std::string folder = FolderArchivePath(doc, doc.m_files[file].folder);
  const std::string name = ShownFileName(doc.m_files[file]);
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace quarry
