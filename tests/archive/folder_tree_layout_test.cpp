/*
 * Tests how a tree of new and existing folders is laid out in the folder table: the entries to
 * add, the blocks of slots they take and the index each node ends up with. Each case is laid out
 * once and compared on all three.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/new_folder_tree.h"

namespace quarry::test {
namespace {

// `existing` is the index of a folder already in the table; -1 marks a new one.
NewFolderTree Folder(std::string name, std::vector<NewFolderTree> folders = {}, int existing = -1) {
  NewFolderTree node;
  node.name = std::move(name);
  node.folders = std::move(folders);
  node.existing = existing;
  return node;
}

// Each folder of the tree, first to last met, with the index it gets.
void Indexes(const FolderTreeLayout& layout, const NewFolderTree& node, std::vector<std::pair<std::string, int>>& out) {
  // The layout is asked by the node's address, so the tree walked must be the very object that was
  // laid out, not a copy.
  out.emplace_back(node.name, layout.IndexOf(&node));
  for (const NewFolderTree& child : node.folders) Indexes(layout, child, out);
}

TEST(FolderTreeLayout, NewFoldersTakeTheSlotsAfterTheirExistingFolder) {
  using Named = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* label;
    NewFolderTree tree;
    int parent;
    bool noTop;
    Named folders;  // name and parent of each new folder, in table order
    // First slot and number of slots of each run of new folders, counted in the finished table.
    std::vector<std::pair<int, int>> blocks;
    Named indexes;
  };
  // Of new siblings the last comes first: below N in slot 1, B gets 2 and A gets 3. Parents are
  // indexes after the shift, so in the third case C names 2, where X has moved, and not 1.
  const Case cases[] = {
      {"a new tree below the top", Folder("N", {Folder("A"), Folder("B")}), 0, false,
       {{"N", 0}, {"B", 1}, {"A", 1}}, {{1, 3}}, {{"N", 1}, {"A", 3}, {"B", 2}}},
      {"a new tree below a later folder", Folder("N", {Folder("A")}), 2, false,
       {{"N", 2}, {"A", 3}}, {{3, 2}}, {{"N", 3}, {"A", 4}}},
      // X is existing folder 1: the block for the top folder pushes it to 2.
      {"into existing folders", Folder("top", {Folder("X", {Folder("C")}, 1), Folder("D")}, 0), 0, false,
       {{"D", 0}, {"C", 2}}, {{1, 1}, {3, 1}}, {{"top", 0}, {"X", 2}, {"C", 3}, {"D", 1}}},
      {"no top folder: all below it is new", Folder("top", {Folder("X", {}, 1)}, 0), 0, true,
       {{"X", 0}}, {{1, 1}}, {{"top", 0}, {"X", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FolderTreeLayout layout = LayOutFolderTree(c.tree, c.parent, c.noTop);
    Named folders;
    for (const FolderEntry& folder : layout.folders) folders.emplace_back(folder.name, folder.parent);
    EXPECT_EQ(folders, c.folders);
    EXPECT_EQ(layout.blocks, c.blocks);
    Named indexes;
    Indexes(layout, c.tree, indexes);
    EXPECT_EQ(indexes, c.indexes);
  }
}

}  // namespace
}  // namespace quarry::test
