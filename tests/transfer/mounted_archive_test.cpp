// A loaded archive as the tree of paths a mount shows: which names appear,
// what each path leads to, and reads of byte ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/file_system.h"
#include "support/test_support.h"
#include "platform/disk_path.h"
#include "transfer/mounted_archive.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

// 10000 bytes that differ from their neighbours, so that a read from the
// wrong place shows.
std::string Pattern() {
  std::string text;
  for (int i = 0; i < 10000; ++i) text.push_back(static_cast<char>('a' + (i * 7 + i / 26) % 26));
  return text;
}

// Names a folder on disk cannot hold, names shown otherwise than stored,
// and names that two entries of one folder share.
TestFolder OddNames() {
  TestFolder root;
  root.files = {{"big", "DAT", Pattern(), 1500000000, 1},
                {"a/b", "DAT", "slash", 0, 2},
                {"..", "", "dots", 0, 3},
                {"caf\xe9", "TXT", "cp1252", 0, 4},
                {"twice", "DAT", "first", 0, 5},
                {"twice", "DAT", "second", 0, 6},
                {"both", "", "file wins", 0, 7}};
  root.folders = {{"maps", 1400000000, {}, {{"m", "DTX", "in maps", 1300000000, 8}}},
                  {".", 0, {}, {}},
                  {"x/y", 0, {}, {}},
                  {"both", 0, {}, {}}};
  return root;
}

class MountedArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "odd.rez", BuildRez(OddNames()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "odd.rez"));
    ASSERT_EQ(mounted.Open(), "");
  }
  std::string ReadAll(const std::string& path) {
    const std::optional<MountNode> node = mounted.Find(path);
    if (!node || node->isFolder) return "(none)";
    std::string text(node->size, '\0');
    const long got = mounted.Read(node->index, 0, text.data(), text.size());
    return got == static_cast<long>(text.size()) ? text : "(failed)";
  }
  TempDir dir;
  DocFixture f;
  CMountedArchive mounted{f.doc};
};

TEST_F(MountedArchive, ShowsTheListedNamesThatCanBePathComponents) {
  Names top;
  for (const auto& [name, node] : mounted.ChildrenOf(0)) top.push_back(name);
  EXPECT_EQ(top, (Names{"big.DAT", "caf\xc3\xa9.TXT", "twice.DAT", "both", "maps"}));

  struct Case {
    const char* path;
    const char* contents;
  };
  for (const Case& c : {Case{"/twice.DAT", "first"}, Case{"/both", "file wins"}, Case{"/caf\xc3\xa9.TXT", "cp1252"},
                        Case{"/maps/m.DTX", "in maps"}, Case{"//maps//m.DTX", "in maps"}, Case{"/a/b.DAT", "(none)"},
                        Case{"/...", "(none)"}, Case{"/maps/missing", "(none)"}, Case{"/big.DAT/x", "(none)"}}) {
    EXPECT_EQ(ReadAll(c.path), c.contents) << c.path;
  }
  const std::optional<MountNode> maps = mounted.Find("/maps");
  ASSERT_TRUE(maps);
  EXPECT_TRUE(maps->isFolder);
  EXPECT_EQ(maps->time, 1400000000);
  const std::optional<MountNode> big = mounted.Find("/big.DAT");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size, 10000u);
  EXPECT_EQ(big->time, 1500000000);
  EXPECT_FALSE(mounted.Find("/x/y"));
  // Each node has a number of its own that leads back to it; 1 is the top folder.
  EXPECT_EQ(mounted.NodeId(*mounted.Find("/")), 1u);
  for (const char* path : {"/", "/maps", "/maps/m.DTX", "/big.DAT", "/both"}) {
    const std::optional<MountNode> node = mounted.Find(path);
    ASSERT_TRUE(node) << path;
    const std::optional<MountNode> back = mounted.NodeById(mounted.NodeId(*node));
    ASSERT_TRUE(back) << path;
    EXPECT_EQ(back->isFolder, node->isFolder) << path;
    EXPECT_EQ(back->index, node->index) << path;
  }
  EXPECT_FALSE(mounted.NodeById(0));
  EXPECT_FALSE(mounted.NodeById(1 + f.doc.FolderCount() + f.doc.FileCount()));
  ASSERT_TRUE(mounted.Find("/"));
  EXPECT_TRUE(mounted.Find("/")->isFolder);
}

TEST_F(MountedArchive, ReadsTheRangeAskedFor) {
  const std::string pattern = Pattern();
  const int big = mounted.Find("/big.DAT")->index;
  struct Case {
    uint64_t offset;
    size_t count;
    size_t expected;
  };
  for (const Case& c : {Case{0, 4096, 4096}, Case{5000, 4096, 4096}, Case{9000, 4096, 1000}, Case{9999, 10, 1},
                        Case{10000, 4096, 0}, Case{20000, 4096, 0}, Case{123, 0, 0}}) {
    std::string buffer(c.count, '\0');
    ASSERT_EQ(mounted.Read(big, c.offset, buffer.data(), c.count), static_cast<long>(c.expected)) << c.offset;
    EXPECT_EQ(buffer.substr(0, c.expected), pattern.substr(std::min<uint64_t>(c.offset, pattern.size()), c.expected))
        << c.offset;
  }
}

TEST_F(MountedArchive, ReadsFailWhenAnotherProgramReplacedTheArchive) {
  const std::optional<MountNode> node = mounted.Find("/maps/m.DTX");
  ASSERT_TRUE(node);
  char buffer[16];
  ASSERT_EQ(mounted.Read(node->index, 0, buffer, sizeof buffer), 7);
  EXPECT_TRUE(mounted.ArchiveUnchanged());
  // The same layout with other bytes, renamed over the archive.
  TestFolder other = OddNames();
  other.folders[0].files[0].contents = "CHANGED";
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  RenameFile(dir / "other.rez", dir / "odd.rez");
  EXPECT_FALSE(mounted.ArchiveUnchanged());
  EXPECT_EQ(mounted.Read(node->index, 0, buffer, sizeof buffer), -EIO);
}

// The mount is a Linux folder: what it lists is what Linux can name.
#ifndef _WIN32
// An unmount takes the outcome only from the mount's own folder, and only
// once the mount has written it.
TEST_F(MountedArchive, AnOutcomeIsTakenFromTheMountsOwnFolderOnceWritten) {
  CMountedArchive writable{f.doc};
  ASSERT_EQ(writable.Open(true), "");
  const std::string archive = dir / "odd.rez";
  const std::string path = writable.OutcomePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ParentPath(ParentPath(path)), dir.path());
  for (const std::string& elsewhere : {dir / "outcome", dir / ".odd.rez.quarry-mount-x/outcome",
                                       ParentPath(path) + "/other", ParentPath(path) + "/../outcome"}) {
    if (MakeFolder(ParentPath(elsewhere)) || IsFolder(ParentPath(elsewhere))) WriteFileText(elsewhere, "saved\n");
    EXPECT_EQ(TakeMountOutcome(archive, elsewhere, 0).kind, MountOutcome::kUnknown) << elsewhere;
    EXPECT_TRUE(FileExists(elsewhere)) << elsewhere;
  }
  EXPECT_EQ(TakeMountOutcome(archive, path, 0).kind, MountOutcome::kBusy);
  writable.WriteOutcome("why not");
  const MountOutcome taken = TakeMountOutcome(archive, path, 0);
  EXPECT_EQ(taken.kind, MountOutcome::kNotSaved);
  EXPECT_EQ(taken.problem, "why not");
  EXPECT_FALSE(FileExists(path));
}

TEST(PathComponent, IsANameThisSystemCanGiveAFile) {
  for (const char* name : {"a", "...", "a b", "caf\xc3\xa9", ".hidden"}) EXPECT_TRUE(IsStorableDiskName(name)) << name;
  for (const char* name : {"", ".", "..", "a/b", "/"}) EXPECT_FALSE(IsStorableDiskName(name)) << name;
  EXPECT_FALSE(IsStorableDiskName(std::string_view("a\0b", 3)));
}
#endif

}  // namespace
}  // namespace quarry::test
