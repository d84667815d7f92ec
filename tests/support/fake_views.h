/*
 * Callbacks append their arguments to public vectors or raise a counter, so a test can act on the
 * document and then read back what its views were told. Separate members hold separate kinds of
 * call, so the order between different kinds is not recorded.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "archive/document_views.h"
#include "platform/document.h"

namespace quarry::test {

// Stand-ins for the document's two views that record what they were told.
class FakeTree : public CView, public IFolderTreeView {
 public:
  void OnUpdate(CView*) override { ++updates; }
  void OnFoldersInserted(int first, int count) override { inserted.push_back({first, count}); }
  void OnFoldersRemoved(const std::vector<int>& folders) override { removed.push_back(folders); }
  void OnFolderRenamed(int folder) override { renamed.push_back(folder); }
  int updates = 0;
  std::vector<std::pair<int, int>> inserted;
  std::vector<std::vector<int>> removed;
  std::vector<int> renamed;
};

class FakeList : public CView, public IFileListView {
 public:
  // Ignored, so a general update leaves no mark among the list's records.
  void OnUpdate(CView*) override {}
  void ShowFolderFiles(int folder) override { shown.push_back(folder); }
  void OnEntriesStored() override { ++stored; }
  std::vector<int> shown;
  int stored = 0;
};

}  // namespace quarry::test
