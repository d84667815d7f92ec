/*
 * Finds the folders and files whose names cannot be stored on this system's disk and words the
 * message that lists them. The finder keeps each reason as an untranslated text, and the message
 * builder translates it when it writes the line.
 */
#include "archive/disk_names.h"

#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/disk_path.h"
#include "platform/text/text_format.h"

namespace quarry {

std::vector<UnwritableName> FindUnwritableNames(const CQuarryDoc& doc) {
  std::vector<UnwritableName> names;
  for (int i = 1; i < doc.FolderCount(); ++i) {
    if (!IsStorableDiskName(doc.Folders()[i].name)) names.push_back({FolderArchivePath(doc, i), msg::kNoFolderName});
  }
  for (int i = 0; i < doc.FileCount(); ++i) {
    // Extraction writes an entry under the name the list shows.
    if (!IsStorableDiskName(doc.Files()[i].name)) names.push_back({FileArchivePath(doc, i), msg::kNoFileName});
  }
  return names;
}

std::string UnwritableNamesMessage(const std::string& archiveName, const std::vector<UnwritableName>& names,
                                   size_t listed) {
  if (names.empty()) return std::string();
  std::string lines;
  // With 25 names and a limit of 20, this writes 20 lines and the next statement adds one that
  // counts the other 5.
  for (size_t i = 0; i < names.size() && i < listed; ++i) lines += names[i].path + ": " + Translated(names[i].reason) + "\n";
  if (names.size() > listed) lines += Format(msg::kMoreUnwritableNames, static_cast<unsigned long long>(names.size() - listed)) + "\n";
  // Drops the last newline. There is one to drop even when `listed` is 0, because the names are
  // not empty and the counting line is then added.
  lines.pop_back();
  return Format(msg::kUnwritableNames, archiveName.c_str(), lines.c_str());
}

}  // namespace quarry
