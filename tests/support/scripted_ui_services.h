#pragma once
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/interaction/ui_services.h"

namespace quarry {

// UI services with answers given in advance; records every text shown.
// An unscripted question gets its first button (OK, Yes or Replace); an
// unscripted dialog or folder picker is cancelled.
class CScriptedUiServices : public IUiServices {
 public:
  struct Shown {
    std::string text;
    unsigned type;
  };

  // The type a replace question is recorded with among the texts shown.
  static constexpr unsigned kReplaceQuestion = 0x10000;

  int MessageBox(const std::string& text, unsigned type) override;
  ReplaceAnswer AskReplace(const std::string& question) override;
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title) override;
  bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFileDialog(const FileDialogRequest& request, std::string& path) override;
  void AddToRecentFileList(const std::string& path) override;
  // Records each problem as a text shown, and the list as one dialog.
  void ShowProblems(const std::vector<std::string>& problems, unsigned icon) override;
  void BeginProgress(const std::string& title) override { progress.push_back("begin " + title); }
  // Records the item; asks to stop at step number `stopAtStep` (1-based).
  bool StepProgress(const std::string& currentItem, uint64_t bytes) override;
  void EndProgress() override { progress.push_back("end"); }
  void SetProgressTotal(uint64_t items, uint64_t bytes) override { totals.push_back({items, bytes}); }
  void ShowFacts(const std::string& title, const std::vector<FactRow>& rows) override {
    facts.push_back({title, rows});
  }
  void ShowExtracted(const std::string& text, const std::string& folder) override {
    extracted.push_back({text, folder});
  }

  // Texts of every message box, in order.
  std::vector<std::string> Texts() const;
  void Clear();

  std::deque<int> answers;
  std::deque<ReplaceAnswer> replaceAnswers;
  std::deque<std::string> folderChoices;
  std::deque<std::optional<std::vector<std::string>>> openChoices;
  std::deque<std::optional<std::string>> saveChoices;

  std::vector<Shown> shown;
  // How many lists of several problems were shown.
  int problemLists = 0;
  std::vector<std::string> folderTitles;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::vector<std::string> recentFiles;
  // "begin <title>", each current item, "end".
  std::vector<std::string> progress;
  int stopAtStep = 0;
  // Each total given to the progress: items, bytes.
  std::vector<std::pair<uint64_t, uint64_t>> totals;
  // Each table of facts shown: its title and rows.
  struct Facts {
    std::string title;
    std::vector<FactRow> rows;
  };
  std::vector<Facts> facts;
  // Each extraction said done: the text and the folder offered.
  struct Extracted {
    std::string text;
    std::string folder;
  };
  std::vector<Extracted> extracted;
  int steps = 0;
};

}  // namespace quarry
