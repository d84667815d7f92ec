#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/test_support.h"

namespace quarry::test {

// A disk folder "Big" with more folders and files than an archive once
// could hold: 300 folders below it (20 groups of 14) and 10001 files.
struct BigDiskTree {
  // Paths relative to the folder the tree was written in, "Big" first.
  std::vector<std::string> folders;
  // Each file holds its own relative path, so that a copy shows where it came from.
  std::vector<std::string> files;
};

inline BigDiskTree WriteBigDiskTree(const std::string& parent) {
  BigDiskTree tree;
  const auto folder = [&](const std::string& relative, int fileCount) {
    MakeFolder(parent + "/" + relative);
    tree.folders.push_back(relative);
    for (int i = 0; i < fileCount; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%03d.dtx", i);
      const std::string file = relative + "/" + name;
      WriteFileText(parent + "/" + file, file);
      tree.files.push_back(file);
    }
  };
  folder("Big", 101);
  for (int g = 0; g < 20; ++g) {
    const std::string group = "Big/g" + std::to_string(10 + g);
    folder(group, 33);
    for (int s = 0; s < 14; ++s) folder(group + "/s" + std::to_string(10 + s), 33);
  }
  return tree;
}

}  // namespace quarry::test
