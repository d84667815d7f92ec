/*
 * Turns a document into a single JSON value by walking its folders and then its files by index.
 * The document is only read, and the caller's filter thins out the files but not the folders.
 */
#include "cli/json_output.h"

#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/text/name_text.h"

namespace quarry::cli {

namespace {

nlohmann::json HeaderToJson(const ArchiveHeader& h) {
  // A braced list whose elements are all pairs starting with a string becomes an object; the three
  // padding values form an array.
  return {{"reserved0", h.reserved0},
          {"rootDirPos", h.rootDirPos},
          {"rootDirSize", h.rootDirSize},
          {"reserved12", h.reserved12},
          {"dataEnd", h.dataEnd},
          {"createTime", h.createTime},
          {"reserved24", h.reserved24},
          {"maxFolderNameLen", h.maxFolderNameLen},
          {"maxFileNameLen", h.maxFileNameLen},
          {"reserved36", h.reserved36},
          {"reservedByte40", h.reservedByte40},
          {"padding", {h.padding[0], h.padding[1], h.padding[2]}}};
}

}  // namespace

// `keepFile` must hold a function: an empty one throws std::bad_function_call at the first file.
nlohmann::json ArchiveToJson(const CQuarryDoc& doc, const std::function<bool(int)>& keepFile) {
  nlohmann::json folders = nlohmann::json::array();
  for (int i = 0; i < doc.FolderCount(); ++i) {
    const FolderEntry& f = doc.Folders()[i];
    folders.push_back({{"index", i},
                       {"path", FolderArchivePath(doc, i)},
                       {"name", DecodeNameForDisplay(f.name)}, {"parent", f.parent}, {"time", f.time}});
  }
  nlohmann::json files = nlohmann::json::array();
  for (int i = 0; i < doc.FileCount(); ++i) {
    // Skipped files leave gaps: keeping files 0 and 2 gives "index" 0 and 2, not 0 and 1.
    if (!keepFile(i)) continue;
    const FileEntry& e = doc.Files()[i];
    files.push_back({{"index", i},
                     {"path", FileArchivePath(doc, i)},
                     {"folder", e.folder},
                     {"name", ShownFileName(e)},
                     {"type", DecodeNameForDisplay(e.type)},
                     {"size", e.size},
                     {"time", e.time},
                     {"id", e.id},
                     {"offset", e.offset}});
  }
  // Moving spares a deep copy of both arrays.
  return {{"header", HeaderToJson(doc.Header())}, {"folders", std::move(folders)}, {"files", std::move(files)}};
}

}  // namespace quarry::cli
