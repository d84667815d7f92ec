#pragma once
#include <optional>
#include <string>
#include <vector>

#include "archive/new_folder_tree.h"
#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/file_system.h"
#include "platform/interaction/ui_services.h"
#include "transfer/insert_clashes.h"
#include "transfer/transfer_settings.h"

namespace quarry {

// Import of disk files and disk folder trees as pending entries: file
// status only, the contents stay on disk until the next save. Each command
// is one operation of the document. One importer serves one command: the
// inputs of its calls never replace each other.
class CDiskTreeLook;

// A disk file's status as read, or the errno reading it failed with.
struct DiskLook {
  bool found = false;
  int error = 0;
  FileStatus status;
};

class CImporter {
 public:
  CImporter(CQuarryDoc& doc, const TransferSettings& settings, IUiServices& ui)
      : m_doc(doc), m_settings(settings), m_ui(ui) {}

  // Disk files into `folder`.
  Outcome AddFiles(const std::vector<std::string>& paths, int folder);
  // A disk folder into `target`, asking or deciding by the settings whether
  // its sub-folders come along and whether it gets a folder of its own.
  Outcome InsertDiskFolder(std::string path, int target);
  // New contents for an entry from a disk file; the entry keeps its name.
  Outcome ReplaceFileContents(int file, const std::string& path);

 private:
  // The pending entry for a disk file; nothing (after a problem) when it is
  // not a readable file an entry can hold.
  std::optional<FileEntry> PendingEntry(const std::string& path, Outcome& outcome);
  // The same from the disk file's status as read already.
  std::optional<FileEntry> PendingEntry(const std::string& path, const DiskLook& look, Outcome& outcome);
  // The disk folder's files and, with `includeSubFolders`, its folders, as
  // `disk` has read them; false when it cannot be read.
  bool ReadFolder(const std::string& path, bool includeSubFolders, CDiskTreeLook& disk, NewFolderTree& tree,
                  Outcome& outcome);
  // Settles the tree's names, inserts it and keeps what it brought in; the
  // outcome of the insert, which `outcome` has gathered so far.
  Outcome Insert(NewFolderTree tree, int target, bool intoTarget, Outcome outcome);

  CQuarryDoc& m_doc;
  const TransferSettings& m_settings;
  IUiServices& m_ui;
  // The entries this importer's calls made or gave new contents: the inputs
  // of one command, which never take each other's names.
  CommandFiles m_commandFiles;
};

}  // namespace quarry
