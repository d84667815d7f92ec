#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quarry {

// Message box buttons and icons, and the answers.
enum MessageBoxType : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_BUTTONMASK = 0xF,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The answers to "replace it?" about one name of several; an "All" answer
// stands for the rest of the command.
enum class ReplaceAnswer { kReplace, kSkip, kReplaceAll, kSkipAll, kCancel };

// An opaque owner window for a dialog; null for none.
using OwnerWindow = void*;

// One line of a table of facts: what it is, and its value.
struct FactRow {
  std::string label;
  std::string value;
};

struct FileDialogRequest {
  std::string filter;            // "Name|pattern|Name|pattern||"
  std::string defaultExtension;  // ".rez"; empty for none
  std::string initialFolder;
  bool mustExist = false;
  bool confirmOverwrite = false;
  bool multiSelect = false;
  OwnerWindow owner = nullptr;
};

// Everything the core asks of the user or shows to the user. The editor
// implements it with dialogs, the command line with standard error and its
// flags, the tests with scripted answers.
class IUiServices {
 public:
  virtual ~IUiServices() = default;

  virtual int MessageBox(const std::string& text, unsigned type = MB_OK) = 0;
  // Whether a new file takes the place of one that exists already.
  virtual ReplaceAnswer AskReplace(const std::string& question) = 0;
  // The chosen folder's path, or an empty string when cancelled.
  virtual std::string BrowseForFolder(OwnerWindow owner, const std::string& title) = 0;
  // The chosen paths; false when cancelled.
  virtual bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) = 0;
  virtual bool SaveFileDialog(const FileDialogRequest& request, std::string& path) = 0;
  virtual void AddToRecentFileList(const std::string& path) = 0;
  // Several problems of one command, shown together; by default one box
  // that lists them all.
  virtual void ShowProblems(const std::vector<std::string>& problems, unsigned icon);

  // Progress of long work; the editor shows it once the work runs for a
  // while. A step names the item begun and its size in bytes; false when the
  // user asked to stop the work.
  virtual void BeginProgress(const std::string& title) { (void)title; }
  virtual bool StepProgress(const std::string& currentItem, uint64_t bytes = 0) {
    (void)currentItem;
    (void)bytes;
    return true;
  }
  virtual void EndProgress() {}
  // Bytes copied since the last call, also within an item: a large file
  // advances as it is copied, and stops within it when this gives false,
  // as StepProgress does. Always on the thread that began the progress.
  virtual bool AdvanceProgress(uint64_t bytes) {
    (void)bytes;
    return true;
  }
  // The steps (items) and bytes the running work takes in all, once known.
  virtual void SetProgressTotal(uint64_t items, uint64_t bytes) {
    (void)items;
    (void)bytes;
  }

  // A titled table of facts to read (an archive's properties, what a test
  // found); nothing by default.
  virtual void ShowFacts(const std::string& title, const std::vector<FactRow>& rows) {
    (void)title;
    (void)rows;
  }
  // Says that an extraction is done, and offers to show `folder`, where it
  // wrote, in the file manager; by default a message box.
  virtual void ShowExtracted(const std::string& text, const std::string& folder) {
    (void)folder;
    MessageBox(text, MB_OK | MB_ICONINFORMATION);
  }
};

// Shows progress for as long as it lives: long work stays responsive-looking
// whichever way it ends.
class ProgressScope {
 public:
  ProgressScope(IUiServices& ui, const std::string& title) : m_ui(ui) { m_ui.BeginProgress(title); }
  ~ProgressScope() { m_ui.EndProgress(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  IUiServices& m_ui;
};

}  // namespace quarry
