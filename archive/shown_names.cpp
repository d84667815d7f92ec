#include "archive/shown_names.h"

#include <vector>

#include "archive/quarry_doc.h"
#include "platform/text/name_text.h"

namespace quarry {

std::string ShownFileName(const FileEntry& entry) { return DecodeNameForDisplay(entry.name); }

std::string FolderArchivePath(const CQuarryDoc& doc, int folder) {
  std::vector<int> chain;
  // A parent always stands before its folder, so the walk up ends.
  for (int f = folder; f > 0 && f < doc.FolderCount(); f = doc.Folders()[f].parent) {
    chain.push_back(f);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += '/';
    path += DecodeNameForDisplay(doc.Folders()[*it].name);
  }
  return path;
}

std::string FileArchivePath(const CQuarryDoc& doc, int file) {
  const std::string folder = FolderArchivePath(doc, doc.Files()[file].folder);
  const std::string name = ShownFileName(doc.Files()[file]);
  return folder.empty() ? name : folder + "/" + name;
}

namespace {

bool NameMatches(const std::string& stored, std::string_view shown) {
  return stored == shown || DecodeNameForDisplay(stored) == shown;
}

int FindFileNamed(const CQuarryDoc& doc, int folder, std::string_view name) {
  const int exact = doc.FindFile(folder, std::string(name));
  if (exact >= 0) return exact;
  // A name that is not valid UTF-8 is typed as it is shown.
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (doc.Files()[i].folder == folder && ShownFileName(doc.Files()[i]) == name) return i;
  }
  return -1;
}

}  // namespace

int FindFileShown(const CQuarryDoc& doc, int folder, std::string_view name) {
  const int file = FindFileNamed(doc, folder, name);
  if (file >= 0 || !name.ends_with('.')) return file;
  // Scripts written when a name without a type was shown with a dot after it.
  const int undotted = FindFileNamed(doc, folder, name.substr(0, name.size() - 1));
  return undotted >= 0 && doc.Files()[undotted].type.empty() ? undotted : -1;
}

int FindChildFolderShown(const CQuarryDoc& doc, int parent, std::string_view name) {
  for (int i = parent + 1; i < doc.FolderCount(); ++i) {
    if (doc.Folders()[i].parent == parent && NameMatches(doc.Folders()[i].name, name)) return i;
  }
  return -1;
}

}  // namespace quarry
