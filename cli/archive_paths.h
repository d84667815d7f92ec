#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/shown_names.h"

namespace quarry {
class CNameMatcher;
class CQuarryDoc;
class IUiServices;
struct FileEntry;
}

namespace quarry::cli {

// What an archive path names: a folder or a file, by table index.
struct ArchiveTarget {
  bool isFolder = false;
  int index = -1;
};

// Archive paths are folder names joined with "/", relative to the unnamed
// top folder ("" and "/" name the top folder itself); a file is its folder's
// path, "/" and its name as the file list shows it (a name without a type
// also with a dot after it, as it was once shown). A trailing "/" asks for a
// folder; otherwise a file of that name wins over a folder of that name.
// Among entries of the same name the first in table order wins. A path
// copied from a listing, its odd names escaped, names the same entry.
std::optional<ArchiveTarget> ResolveArchivePath(const CQuarryDoc& doc, std::string_view path);

// Every path resolved, in order; false (after saying which, through `ui`) when one names nothing.
bool ResolveArchivePaths(const CQuarryDoc& doc, const std::vector<std::string>& paths,
                         std::vector<ArchiveTarget>& targets, IUiServices& ui);

// The folder a path names, or -1.
int ResolveFolderPath(const CQuarryDoc& doc, std::string_view path);

// The files a pattern matches, in table order.
std::vector<int> MatchedFiles(const CQuarryDoc& doc, const CNameMatcher& matcher);

// The files of every pattern (typed as list shows names), pattern by
// pattern; false (after saying which, through `ui`) when one matches no file.
bool MatchPatterns(const CQuarryDoc& doc, const std::vector<std::string>& patterns,
                   std::vector<ArchiveTarget>& targets, IUiServices& ui);

}  // namespace quarry::cli
