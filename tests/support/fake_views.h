/*
 * View doubles that write down the notices a document sends, so that a test can compare them
 * afterwards. FakeTree and FakeList keep counters and lists for the notices they care about, while
 * RecordingView turns each notice it overrides into a line of text and so keeps their order as
 * well. Where a notice names only files, their folders are looked up in the document at that
 * moment, so such a view must be attached to a CQuarryDoc.
 */
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "archive/document_views.h"
#include "archive/quarry_doc.h"
#include "platform/docview/document.h"

namespace quarry::test {

// The folders of a view's document that hold these files, ascending, each once.
inline std::vector<int> FoldersOf(const CView& view, const std::vector<int>& files) {
  // The cast is unchecked: the view needs a document of this type, and each number in files must
  // be a valid index into its table.
  const auto& doc = *static_cast<const CQuarryDoc*>(view.GetDocument());
  std::vector<int> folders;
  for (int file : files) folders.push_back(doc.Files()[file].folder);
  std::sort(folders.begin(), folders.end());
  // std::unique drops only equal neighbours, so the sort has to come first: 5 2 5 becomes 2 5 5
  // and then 2 5.
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

// Stand-ins for the document's views that record what they were told.
class FakeTree : public CView, public ITableView {
 public:
  void OnUpdate(CView*) override { ++updates; }
  void OnTablesReplaced() override { ++replaced; }
  // Recorded as runs of neighbouring folders within a notice: (first, count).
  void OnFoldersInserted(const std::vector<int>& folders) override {
    // Runs from earlier notices lie below this mark and are never extended.
    const size_t before = inserted.size();
    for (int folder : folders) {
      // First plus count is the folder that would continue the run. Folders 2 3 7 give (2, 2) and
      // (7, 1); a later notice with 8 starts (8, 1), although 8 follows 7.
      if (inserted.size() > before && inserted.back().first + inserted.back().second == folder) {
        ++inserted.back().second;
      } else {
        inserted.push_back({folder, 1});
      }
    }
  }
  // Kept as one list for each notice, not joined into runs.
  void OnFoldersRemoved(const std::vector<int>& folders) override { removed.push_back(folders); }
  void OnFolderRenamed(int folder) override { renamed.push_back(folder); }
  int updates = 0;
  int replaced = 0;
  std::vector<std::pair<int, int>> inserted;
  std::vector<std::vector<int>> removed;
  std::vector<int> renamed;
};

class FakeList : public CView, public ITableView {
 public:
  void OnUpdate(CView*) override {}
  // The folders that received new files, ascending for each batch.
  void OnFilesInserted(const std::vector<int>& files) override {
    const std::vector<int> folders = FoldersOf(*this, files);
    // Batches are appended, so a folder filled by two batches is listed twice.
    filledFolders.insert(filledFolders.end(), folders.begin(), folders.end());
  }
  void OnEntriesStored() override { ++stored; }
  std::vector<int> filledFolders;
  int stored = 0;
};

// Every notice as a line: "folders+ 2 3", "files- 4 from 1", "file~ 5 from 0 to 2", "done".
class RecordingView : public CView, public ITableView {
 public:
  void OnUpdate(CView*) override { lines.push_back("update"); }
  void OnTablesReplaced() override { lines.push_back("replaced"); }
  void OnFoldersInserted(const std::vector<int>& folders) override { lines.push_back("folders+" + List(folders)); }
  void OnFoldersRemoved(const std::vector<int>& folders) override { lines.push_back("folders-" + List(folders)); }
  void OnFolderRenamed(int folder) override { lines.push_back("folder~ " + std::to_string(folder)); }
  void OnFilesInserted(const std::vector<int>& files) override {
    lines.push_back("files+" + List(files) + " in" + List(FoldersOf(*this, files)));
  }
  void OnFilesRemoved(const std::vector<int>& files, const std::vector<int>& folders) override {
    lines.push_back("files-" + List(files) + " from" + List(folders));
  }
  void OnFileChanged(int file, int oldFolder) override {
    // The new folder is read from the document, so the line is right only if the table was changed
    // before the notice was sent.
    const auto& doc = *static_cast<const CQuarryDoc*>(GetDocument());
    lines.push_back("file~ " + std::to_string(file) + " from " + std::to_string(oldFolder) + " to " +
                    std::to_string(doc.Files()[file].folder));
  }
  void OnEntriesStored() override { lines.push_back("stored"); }
  void OnChangesDone() override { lines.push_back("done"); }
  // The lines so far, and none kept.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;

 private:
  static std::string List(const std::vector<int>& indexes) {
    std::string text;
    // Each number brings its own leading space, so callers add none, and an empty list leaves just
    // the label, as in "folders+".
    for (int index : indexes) text += " " + std::to_string(index);
    return text;
  }
};

}  // namespace quarry::test
