/*
 * Stands in for the user: each call records what it was shown, then takes the next scripted answer
 * from the front of its queue. An empty queue gives a fixed default, so a test scripts just the
 * answers it cares about. Records pile up until Clear, while answers are used up one by one.
 */
#include "support/scripted_ui_services.h"

namespace quarry {

int CScriptedUiServices::MessageBox(const std::string& text, unsigned type) {
  shown.push_back({text, type});
  const unsigned buttons = type & MB_BUTTONMASK;
  // A box with OK alone leaves the queue untouched, so notices between two questions do not shift
  // the scripted answers.
  if (buttons == MB_OK) return IDOK;
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == MB_OKCANCEL ? IDOK : IDYES;
}

ReplaceAnswer CScriptedUiServices::AskReplace(const std::string& question) {
  shown.push_back({question, kReplaceQuestion});
  if (replaceAnswers.empty()) return ReplaceAnswer::kReplace;
  const ReplaceAnswer answer = replaceAnswers.front();
  replaceAnswers.pop_front();
  return answer;
}

void CScriptedUiServices::ShowProblems(const std::vector<std::string>& problems, unsigned icon) {
  ++problemLists;
  for (const std::string& problem : problems) shown.push_back({problem, MB_OK | icon});
}

bool CScriptedUiServices::StepProgress(const std::string& currentItem, uint64_t) {
  progress.push_back(currentItem);
  // With stopAtStep 3 the third call returns false and later ones true again; 0 lets the progress
  // run on.
  return ++steps != stopAtStep;
}

std::string CScriptedUiServices::BrowseForFolder(OwnerWindow, const std::string& title) {
  folderTitles.push_back(title);
  if (folderChoices.empty()) return std::string();
  std::string choice = folderChoices.front();
  folderChoices.pop_front();
  return choice;
}

bool CScriptedUiServices::OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) {
  openRequests.push_back(request);
  if (openChoices.empty()) return false;
  auto choice = openChoices.front();
  openChoices.pop_front();
  // An empty optional scripts a cancel at this point in the sequence; it is used up, and paths
  // keeps its value.
  if (!choice) return false;
  paths = *choice;
  return true;
}

bool CScriptedUiServices::SaveFileDialog(const FileDialogRequest& request, std::string& path) {
  saveRequests.push_back(request);
  if (saveChoices.empty()) return false;
  auto choice = saveChoices.front();
  saveChoices.pop_front();
  if (!choice) return false;
  path = *choice;
  return true;
}

void CScriptedUiServices::AddToRecentFileList(const std::string& path) { recentFiles.push_back(path); }

std::vector<std::string> CScriptedUiServices::Texts() const {
  std::vector<std::string> texts;
  for (const Shown& s : shown) texts.push_back(s.text);
  return texts;
}

// Scripted answers and stopAtStep survive; steps restarts at 0, so the same stop applies to the
// next run.
void CScriptedUiServices::Clear() {
  shown.clear();
  problemLists = 0;
  folderTitles.clear();
  openRequests.clear();
  saveRequests.clear();
  recentFiles.clear();
  progress.clear();
  steps = 0;
  facts.clear();
  totals.clear();
  extracted.clear();
}

}  // namespace quarry
