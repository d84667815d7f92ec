/*
 * Checks the fault injection the file tests lean on, then folders that are held open instead of
 * being named by path. The first test drives the hook and the armed fault by calling InjectedError
 * directly, so no real file is touched. The others work in a fresh TempDir: one makes temporary
 * files through a folder handle, the other moves a folder while its handle is open and asks that
 * handle for its parent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/file_error.h"
#include "platform/folder_handle.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

using fault::FileOp;

// A hook and an armed fault share one count of calls, and the order of the entries in calls shows
// which took effect when.
TEST(FaultHook, RunsBeforeEachCallOfItsKindOnlyAndNotFromWithinItself) {
  std::vector<std::string> calls;
  fault::SetHook(FileOp::Rename, [&] {
    calls.push_back("hook");
    // Its own operations of the same kind do not run it again.
    fault::InjectedError(FileOp::Rename);
  });
  // The hook's own call is counted first, so the second is the one it runs before.
  fault::Arm(FileOp::Rename, 2, EIO, false);
  calls.push_back(fault::InjectedError(FileOp::Rename) == 0 ? "ok" : "fault");
  calls.push_back(fault::InjectedError(FileOp::Remove) == 0 ? "ok" : "fault");
  calls.push_back(fault::InjectedError(FileOp::Rename) == 0 ? "ok" : "fault");
  // The hook refers to the local calls, so it must be gone before this test returns.
  fault::SetHook(FileOp::Rename, nullptr);
  calls.push_back(fault::InjectedError(FileOp::Rename) == 0 ? "ok" : "fault");
  fault::Disarm();
  EXPECT_EQ(calls, (std::vector<std::string>{"hook", "fault", "ok", "hook", "ok", "ok"}));
}

TEST(FolderHandle, TemporaryFilesGetFreshRecognisableNamesAndAreHeld) {
  TempDir dir;
  CFolderHandle folder;
  ASSERT_TRUE(folder.Open(dir.path()));
  // A name of 255 bytes has no room for a prefix or suffix, so the temporary name has to shorten
  // it.
  const std::string longName(255, 'n');
  std::set<std::string> names;
  for (const std::string& name : {std::string("brick.DTX"), std::string("brick.DTX"), longName}) {
    SCOPED_TRACE(name.size());
    CFile file;
    std::string temporary;
    ASSERT_TRUE(folder.CreateTemporary(name, file, temporary));
    EXPECT_EQ(file.GetFilePath(), dir / temporary);
    EXPECT_TRUE(IsTemporaryName(temporary)) << temporary;
    EXPECT_EQ(TemporaryFileOwner(temporary), static_cast<long>(::getpid()));
    // "brick.DTX" has nine characters and must appear whole; of the long name the first ten are
    // enough.
    const std::string start = "." + name.substr(0, 10);  // beside its file in a listing
    EXPECT_EQ(temporary.compare(0, start.size(), start), 0) << temporary;
    EXPECT_LE(temporary.size(), 255u);
    CFile other;
    ASSERT_TRUE(other.Open(dir / temporary, CFile::modeRead));
    // A second open of the same file cannot lock it while the creating handle is still open.
    EXPECT_FALSE(other.TryLock());
    file.Write("x", 1);
    file.Close();
    EXPECT_EQ(ReadFileText(dir / temporary), "x");
    names.insert(temporary);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(ListTree(dir.path()).size(), 3u);
}

TEST(FolderHandle, TheParentIsWhereTheFolderIsNowAndKnownByItsStatus) {
  TempDir dir;
  MakeFolder(dir / "a");
  MakeFolder(dir / "b");
  CFolderHandle top, child, parent;
  ASSERT_TRUE(top.Open(dir / "a"));
  ASSERT_TRUE(top.EnterOrMake("sub", child));
#ifdef _WIN32
  // Windows moves no folder that is held open: its parent stays the one it was entered from.
  EXPECT_THROW(RenameFile(dir / "a/sub", dir / "b/sub"), CFileException);
  const std::string holder = dir / "a";
#else
  RenameFile(dir / "a/sub", dir / "b/sub");
  const std::string holder = dir / "b";
#endif
  ASSERT_TRUE(child.OpenParent(parent));
  EXPECT_EQ(parent.Path(), dir / "a");  // the path it was reached by, for messages
  FileStatus opened, now, other;
  ASSERT_TRUE(parent.GetStatus(opened));
  ASSERT_TRUE(GetFileStatus(holder, now));
  // Picks whichever of the two folders does not hold "sub" now, so that the inode check can tell
  // them apart.
  ASSERT_TRUE(GetFileStatus(holder == dir / "a" ? dir / "b" : dir / "a", other));
  EXPECT_TRUE(opened.isFolder);
  EXPECT_EQ(opened.inode, now.inode);
  EXPECT_NE(opened.inode, other.inode);
  // Handles that were never opened report failure and do not throw.
  CFolderHandle closed, none;
  EXPECT_FALSE(closed.OpenParent(none));
  EXPECT_FALSE(closed.GetStatus(opened));
}

}  // namespace
}  // namespace quarry::test
