#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/desktop_export_folder.h"
#include "platform/file_system.h"
#include "platform/interaction/ui_services.h"
#include "transfer/transfer_settings.h"

namespace quarry {

// Copies of entries opened with other programs, kept to notice when such a
// program saves one: then the user is asked whether the entry takes the
// changed contents, as one step of the history.
class COpenedCopies {
 public:
  COpenedCopies(CQuarryDoc& doc, CDesktopExportFolder& folder, const TransferSettings& settings, IUiServices& ui)
      : m_doc(doc), m_folder(folder), m_settings(settings), m_ui(ui) {}

  // Extracts a copy of the file to hand to another program; its path, or
  // an empty text after the extraction's problems were shown.
  std::string Open(int file);
  // The folders that hold the copies, for watching.
  std::vector<std::string> Folders() const;
  // Asks about every copy that changed since it was made or last asked
  // about; on Yes the entry's contents are replaced. True when an entry was.
  bool CheckForChanges();
  // Forgets every copy; the files stay until the folder goes.
  void Clear() { m_copies.clear(); }

 private:
  struct Copy {
    std::string path;
    std::string archivePath;  // of the document it came from
    int file = -1;
    int32_t id = 0;
    std::string name;  // shown name
    FileStatus seen;
  };
  // The entry the copy came from, found again after other changes; -1 when gone.
  int EntryOf(const Copy& copy) const;
  // Replaces the entry's contents with a snapshot of the copy, which the
  // other program may go on changing.
  Outcome Update(const Copy& copy, int file);

  CQuarryDoc& m_doc;
  CDesktopExportFolder& m_folder;
  const TransferSettings& m_settings;
  IUiServices& m_ui;
  std::vector<Copy> m_copies;
};

}  // namespace quarry
