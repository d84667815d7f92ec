#pragma once
#include <string>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "cli/arguments.h"
#include "cli/command_line_ui.h"
#include "platform/file_error.h"
#include "platform/profile.h"
#include "transfer/transfer_settings.h"

namespace quarry::cli {

// Exit statuses: all done; done, but some entry was reported; nothing done.
enum ExitStatus : int { kExitDone = 0, kExitReported = 1, kExitNothingDone = 2 };

// The one rule for the exit status: 0 when everything asked was done and
// nothing reported, 1 when some of it was done, 2 when nothing was.
int ExitStatusOf(bool anythingDone, bool anythingReported);

// Says the file-system error that ended a command, as the editor's error box
// does; the exit status says whether anything was done before it.
int EndedBy(const Invocation& invocation, const CFileException& error, bool anythingDone);

// One document with the command line's services, as the editor's frame
// would hold it, for the run of one command. Outcomes of the command's
// operations are reported as they come and gathered for the exit status.
class CCommandSession {
 public:
  // The settings and the progress as the invocation's flags ask.
  explicit CCommandSession(const Invocation& invocation);

  // Loads the archive as File Open does; false (after the core's message) when refused.
  bool Open(const std::string& path);
  // Loads the archive to change it: other writers wait until this command
  // has saved it; false (after a message) when another writer kept it busy.
  bool OpenForChanges(const std::string& path);
  // Opens the loaded archive to read contents from it; false (after saying
  // why) when it cannot be opened or another program changed it.
  bool OpenContents(CFile& file);
  // A new, empty document as File New makes it.
  void New();
  // Reports an operation's outcome and keeps it for the exit status.
  void Take(Outcome outcome);
  // Saves, as `saveAs` when given, when the operations changed something
  // or `evenIfUnchanged` (then whole, in the compact layout); then the exit
  // status of everything taken.
  int SaveAndFinish(const std::string& saveAs = std::string(), bool evenIfUnchanged = false);
  // The exit status of everything taken.
  int Finish() const;

  CQuarryDoc& Doc() { return m_doc; }
  const TransferSettings& Settings() const { return m_settings; }
  CCommandLineUi& Ui() { return m_ui; }

 private:
  CCommandLineUi m_ui;
  CMemoryProfile m_profile;
  TransferSettings m_settings;
  CQuarryDoc m_doc;
  bool m_anyDone = false;
  bool m_anyProblems = false;
};

}  // namespace quarry::cli
