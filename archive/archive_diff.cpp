#include "archive/archive_diff.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "archive/entry_contents.h"
#include "archive/quarry_doc.h"
#include "archive/shown_names.h"

namespace quarry {

namespace {

// True when both entries' contents are the same bytes, and both are whole.
bool SameContents(CFile& firstFile, const FileEntry& first, CFile& secondFile, const FileEntry& second) {
  if (first.size != second.size) return false;
  CEntryContents a(firstFile, first);
  CEntryContents b(secondFile, second);
  if (!a.Whole() || !b.Whole()) return false;
  for (;;) {
    const std::string_view pieceA = a.Next();
    const std::string_view pieceB = b.Next();
    if (pieceA != pieceB) return false;
    if (pieceA.empty()) return a.Whole() && b.Whole();
  }
}

// Each archive path of the folders below the top one, with its trailing "/".
std::vector<std::string> FolderPaths(const CQuarryDoc& doc) {
  std::vector<std::string> paths;
  for (int i = 1; i < doc.FolderCount(); ++i) paths.push_back(FolderArchivePath(doc, i) + "/");
  return paths;
}

}  // namespace

ArchiveDifference CompareArchives(const CQuarryDoc& first, CFile& firstFile, const CQuarryDoc& second,
                                  CFile& secondFile, bool byContents) {
  ArchiveDifference difference;
  // Folders: by path alone; the top folder is named after each archive's file.
  const std::vector<std::string> firstFolders = FolderPaths(first);
  const std::vector<std::string> secondFolders = FolderPaths(second);
  const std::unordered_set<std::string> inFirst(firstFolders.begin(), firstFolders.end());
  const std::unordered_set<std::string> inSecond(secondFolders.begin(), secondFolders.end());
  for (const std::string& path : firstFolders) {
    if (!inSecond.count(path)) difference.removed.push_back(path);
  }

  // Files: of the entries of one path (an archive may hold a name twice),
  // the n-th of the first archive meets the n-th of the second.
  std::unordered_map<std::string, std::vector<int>> secondByPath;
  std::vector<std::string> secondPaths(second.FileCount());
  for (int i = second.FileCount() - 1; i >= 0; --i) {
    secondPaths[i] = FileArchivePath(second, i);
    secondByPath[secondPaths[i]].push_back(i);
  }
  std::vector<bool> secondMet(second.FileCount(), false);
  std::vector<int> gone;
  for (int i = 0; i < first.FileCount(); ++i) {
    const std::string path = FileArchivePath(first, i);
    auto same = secondByPath.find(path);
    if (same == secondByPath.end() || same->second.empty()) {
      gone.push_back(i);
      continue;
    }
    const int j = same->second.back();
    same->second.pop_back();
    secondMet[j] = true;
    const FileEntry& a = first.Files()[i];
    const FileEntry& b = second.Files()[j];
    ArchiveDifference::Changed changed{path};
    changed.size = a.size != b.size;
    if (byContents) {
      changed.contents = !SameContents(firstFile, a, secondFile, b);
    } else {
      changed.time = a.time != b.time;
    }
    if (changed.size || changed.time || changed.contents) difference.changed.push_back(std::move(changed));
  }

  // A file gone from one path and new at another is a rename when its ID
  // and bytes came along.
  std::map<std::pair<int32_t, uint32_t>, std::vector<int>> newByIdAndSize;
  for (int j = second.FileCount() - 1; j >= 0; --j) {
    if (!secondMet[j]) newByIdAndSize[{second.Files()[j].id, second.Files()[j].size}].push_back(j);
  }
  for (int i : gone) {
    const FileEntry& a = first.Files()[i];
    auto candidates = newByIdAndSize.find({a.id, a.size});
    bool renamed = false;
    if (candidates != newByIdAndSize.end()) {
      for (auto j = candidates->second.rbegin(); j != candidates->second.rend(); ++j) {
        if (!SameContents(firstFile, a, secondFile, second.Files()[*j])) continue;
        difference.renamed.push_back({FileArchivePath(first, i), secondPaths[*j]});
        secondMet[*j] = true;
        candidates->second.erase(std::next(j).base());
        renamed = true;
        break;
      }
    }
    if (!renamed) difference.removed.push_back(FileArchivePath(first, i));
  }

  for (const std::string& path : secondFolders) {
    if (!inFirst.count(path)) difference.added.push_back(path);
  }
  for (int j = 0; j < second.FileCount(); ++j) {
    if (!secondMet[j]) difference.added.push_back(secondPaths[j]);
  }
  return difference;
}

}  // namespace quarry
