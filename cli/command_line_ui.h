#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/interaction/ui_services.h"

namespace quarry::cli {

// The command line's UI services: what the editor shows in a message box
// goes to standard error with the same text, as one line that begins with
// the program's name and the archive the command works on. Nothing is ever asked: the
// flags answer every setting before a command runs, so a question that
// still arrives gets the answer that does less (No, Cancel). Existing files
// and entries are replaced, or all kept with --keep-existing; the outcome
// names each one.
class CCommandLineUi : public IUiServices {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Progress goes to standard error once a command runs for `delay`, when
  // that is a terminal and the run was not asked to be quiet: the files
  // begun and their bytes or, once the totals are known, the files begun
  // and the bytes written of them, the rate and the time left.
  explicit CCommandLineUi(bool quiet = false, bool toTerminal = StandardErrorIsTerminal(),
                          std::chrono::milliseconds delay = std::chrono::seconds(1),
                          Clock clock = std::chrono::steady_clock::now);
  static bool StandardErrorIsTerminal();

  int MessageBox(const std::string& text, unsigned type = MB_OK) override;
  ReplaceAnswer AskReplace(const std::string& question) override;
  void SetKeepExisting(bool keep) { m_keepExisting = keep; }
  void SetArchive(const std::string& archive) { m_archive = archive; }
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title) override;
  bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFileDialog(const FileDialogRequest& request, std::string& path) override;
  void AddToRecentFileList(const std::string& path) override;
  // One line of standard error for each.
  void ShowProblems(const std::vector<std::string>& problems, unsigned icon) override;
  void BeginProgress(const std::string& title) override;
  bool StepProgress(const std::string& currentItem, uint64_t bytes) override;
  bool AdvanceProgress(uint64_t bytes) override;
  void SetProgressTotal(uint64_t items, uint64_t bytes) override;
  void EndProgress() override;

 private:
  // Clears the progress line, so that a message starts on a line of its own.
  void ClearProgressLine();
  // The progress line, at most every so often.
  void ShowProgress();
  void PrintMessage(const std::string& text);

  bool m_showProgress;
  bool m_keepExisting = false;
  std::string m_archive;
  std::chrono::milliseconds m_delay;
  Clock m_clock;
  int m_depth = 0;
  std::string m_title;
  uint64_t m_files = 0;
  uint64_t m_bytes = 0;
  // The totals (bytes 0: not known), and the bytes written of them.
  uint64_t m_totalFiles = 0;
  uint64_t m_totalBytes = 0;
  uint64_t m_written = 0;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastShown;
  bool m_lineShown = false;
};

// A message of the command line itself (bad usage, a path that names nothing).
void PrintError(const std::string& text);
// A message about `archive` as every command says it after the program's
// name: "ARCHIVE: text" on one line, the archive named once; the text
// alone without an archive.
std::string ArchiveLine(const std::string& archive, const std::string& text);
// The lines of a text the editor shows in a box, as one line.
std::string OneLine(const std::string& text);

}  // namespace quarry::cli
