#pragma once
#include <string>

#include "archive/quarry_doc.h"
#include "cli/command_line_ui.h"
#include "cli/folder_handles.h"
#include "platform/profile.h"

namespace quarry::cli {

// Exit statuses: all done; done, but some entry was reported; nothing done.
enum ExitStatus : int { kExitDone = 0, kExitReported = 1, kExitNothingDone = 2 };

// One document with the command line's services, as the editor's frame
// would hold it, for the run of one command.
class CCommandSession {
 public:
  explicit CCommandSession(const TransferSettings& settings = TransferSettings{});
  ~CCommandSession();
  CCommandSession(const CCommandSession&) = delete;
  CCommandSession& operator=(const CCommandSession&) = delete;

  // Loads the archive as File Open does; false (after the core's message) when refused.
  bool Open(const std::string& path);
  // A new, empty document as File New makes it.
  void New();
  // Marks the change and saves: to the archive path, or as `saveAs` when given.
  bool MarkAndSave(const std::string& saveAs = std::string());
  // kExitDone, or kExitReported when the core reported something on the way.
  int Status() const;

  CQuarryDoc& Doc() { return m_doc; }
  CCommandLineUi& Ui() { return m_ui; }

 private:
  CCommandLineUi m_ui;
  CMemoryProfile m_profile;
  TransferSettings m_settings;
  CQuarryDoc m_doc;
  CFolderHandles m_handles;
};

}  // namespace quarry::cli
