/*
 * Turns archive paths and name patterns typed on the command line into indexes of the document's
 * folder and file tables. Paths are walked folder by folder, first as typed and then unescaped;
 * patterns are tested against the whole file table. The functions that take a list append to the
 * caller's targets, and stop at the first item that finds nothing, reporting it through `ui`.
 */
#include "cli/archive_paths.h"

#include <vector>

#include "archive/quarry_doc.h"
#include "platform/interaction/ui_services.h"
#include "cli/text_output.h"
#include "platform/text/name_match.h"
#include "platform/text/name_text.h"

namespace quarry::cli {

namespace {

// The parts are views into `path`, whose text must outlive them. Doubled slashes are kept as an
// empty name: "a//b" gives "a", "" and "b".
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

std::optional<ArchiveTarget> ResolveTypedPath(const CQuarryDoc& doc, std::string_view path) {
  if (doc.FolderCount() == 0) return std::nullopt;
  // The leading slash goes first, so that "/" is empty by the next test and ends up as the top
  // folder, index 0.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const bool folderOnly = !path.empty() && path.back() == '/';
  if (folderOnly) path.remove_suffix(1);
  const std::vector<std::string_view> parts = SplitComponents(path);
  if (parts.empty()) return ArchiveTarget{true, 0};

  int folder = 0;
  for (size_t k = 0; k + 1 < parts.size(); ++k) {
    folder = FindChildFolderShown(doc, folder, parts[k]);
    if (folder < 0) return std::nullopt;
  }
  if (!folderOnly) {
    const int file = FindFileShown(doc, folder, parts.back());
    if (file >= 0) return ArchiveTarget{false, file};
  }
  const int child = FindChildFolderShown(doc, folder, parts.back());
  if (child >= 0) return ArchiveTarget{true, child};
  return std::nullopt;
}

}  // namespace

std::optional<ArchiveTarget> ResolveArchivePath(const CQuarryDoc& doc, std::string_view path) {
  const auto target = ResolveTypedPath(doc, path);
  // The typed form is tried first, so a name that really holds a backslash is found before the
  // text is read as escaped.
  if (target || path.find('\\') == std::string_view::npos) return target;
  // Copied from a listing, where odd names are escaped.
  return ResolveTypedPath(doc, UnescapeLine(path));
}

std::vector<int> MatchedFiles(const CQuarryDoc& doc, const CNameMatcher& matcher) {
  std::vector<int> files;
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (matcher.MatchesEntry(ShownFileName(doc.Files()[i]), FileArchivePath(doc, i))) files.push_back(i);
  }
  return files;
}

bool MatchPatterns(const CQuarryDoc& doc, const std::vector<std::string>& patterns, std::vector<ArchiveTarget>& targets,
                   IUiServices& ui) {
  // A file named twice is still one file to act on.
  std::vector<bool> taken(doc.FileCount(), false);
  // Files already among the targets count as taken, so a pattern does not add them again.
  for (const ArchiveTarget& target : targets) {
    if (!target.isFolder) taken[target.index] = true;
  }
  for (const std::string& pattern : patterns) {
    const std::vector<int> files = MatchedFiles(doc, CNameMatcher(UnescapeLine(pattern)));
    if (files.empty()) {
      ui.MessageBox(pattern + ": no file in the archive matches", MB_OK | MB_ICONERROR);
      return false;
    }
    for (int file : files) {
      if (!taken[file]) targets.push_back({false, file});
      taken[file] = true;
    }
  }
  return true;
}

bool ResolveArchivePaths(const CQuarryDoc& doc, const std::vector<std::string>& paths,
                         std::vector<ArchiveTarget>& targets, IUiServices& ui) {
  for (const std::string& path : paths) {
    const auto target = ResolveArchivePath(doc, path);
    if (!target) {
      ui.MessageBox(path + ": no such file or folder in the archive", MB_OK | MB_ICONERROR);
      return false;
    }
    // Unlike MatchPatterns, this keeps duplicates: a path given twice yields two targets.
    targets.push_back(*target);
  }
  return true;
}

int ResolveFolderPath(const CQuarryDoc& doc, std::string_view path) {
  // The added slash rules out files: where a file and a folder are both named "sky", "sky" gives
  // the folder's index. An empty path stays as it is and gives 0.
  if (!path.empty() && path.back() != '/') {
    const std::string withSlash = std::string(path) + "/";
    const auto target = ResolveArchivePath(doc, withSlash);
    return target ? target->index : -1;
  }
  const auto target = ResolveArchivePath(doc, path);
  return target ? target->index : -1;
}

}  // namespace quarry::cli
