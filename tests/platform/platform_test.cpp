/*
 * Tests the platform layer from plain string helpers up to real files, signals and the document
 * with its views. The file tests work in a TempDir and compare what is on disk or in the listing
 * with expected values. Failures that a disk seldom gives are armed through the fault hooks, whose
 * state is shared by the whole program, so a test that arms one disarms it again.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <thread>

#include "platform/disk_path.h"
#include "platform/docview/document.h"
#include "platform/file.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/name_text.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"
#include "support/scripted_ui_services.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

#ifndef _WIN32
TEST(DiskPath, JoinAndSplitOnTheSeparator) {
  EXPECT_EQ(JoinPath("/data", "sky.dtx"), "/data/sky.dtx");
  // An empty folder stands for the root when joining. ParentPath gives "" for a bare name too, so
  // splitting "sky.dtx" and joining it again would yield "/sky.dtx".
  EXPECT_EQ(JoinPath("", "x"), "/x");
  EXPECT_EQ(JoinPath("/data/", "x"), "/data//x");  // nothing is normalised
  EXPECT_EQ(LastPathComponent("/data/sky.dtx"), "sky.dtx");
  EXPECT_EQ(LastPathComponent("sky.dtx"), "sky.dtx");
  EXPECT_EQ(LastPathComponent("/"), "");
  EXPECT_EQ(LastPathComponent("a\\b"), "a\\b");  // a backslash is an ordinary character here
  EXPECT_EQ(ParentPath("/data/sky.dtx"), "/data");
  EXPECT_EQ(ParentPath("sky.dtx"), "");
}
#endif

TEST(NameText, DecodesUtf8AsItIsAndOtherBytesAsWindows1252) {
  EXPECT_EQ(DecodeNameForDisplay("plain"), "plain");
  EXPECT_EQ(DecodeNameForDisplay("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
  // A lone E9 is no complete UTF-8 sequence, so the name is read as Windows-1252, where E9 is
  // U+00E9, written C3 A9 in UTF-8.
  EXPECT_EQ(DecodeNameForDisplay("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(DecodeNameForDisplay("\x80"), "\xE2\x82\xAC");      // euro sign
  EXPECT_EQ(DecodeNameForDisplay("\x81"), "\xEF\xBF\xBD");      // undefined in the code page
  EXPECT_EQ(DecodeNameForDisplay("\xC3"), "\xC3\x83");          // a cut sequence is not UTF-8
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                    // surrogate
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                        // overlong
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(File, FailuresRaiseOneExceptionNamingOperationPathAndReason) {
  TempDir dir;
  CFile file;
  EXPECT_FALSE(file.Open(dir / "missing", CFile::modeRead));
  EXPECT_EQ(file.LastOpenError(), ENOENT);
  EXPECT_FALSE(file.Open(dir.path(), CFile::modeRead));  // folders are not files
  ASSERT_TRUE(file.Open(dir / "f", CFile::modeWrite | CFile::modeCreate));
  // Armed for one write only: the write in the try block must throw, and the same open file must
  // accept the write after Disarm.
  fault::Arm(fault::FileOp::Write, 1, ENOSPC, false);
  try {
    file.Write("x", 1);
    // Reached only if the write did not throw; without it a missing exception would pass
    // unnoticed.
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.Operation(), "write");
    EXPECT_EQ(e.Path(), dir / "f");
    EXPECT_EQ(e.Error(), ENOSPC);
    EXPECT_EQ(std::string(e.what()), "Could not write '" + (dir / "f") + "': No space left on device");
  }
  fault::Disarm();
  file.Write("x", 1);  // the fault was once only
}

TEST(FaultInjection, PersistentFaultsFailEveryLaterCall) {
  fault::Disarm();
  // The count checked at the end must hold only the calls of this test.
  fault::ResetCounts();
  fault::Arm(fault::FileOp::Sync, 2, EIO, true);
  EXPECT_EQ(fault::InjectedError(fault::FileOp::Sync), 0);
  EXPECT_EQ(fault::InjectedError(fault::FileOp::Flush), 0);  // other kinds are not affected
  EXPECT_EQ(fault::InjectedError(fault::FileOp::Sync), EIO);
  EXPECT_EQ(fault::InjectedError(fault::FileOp::Sync), EIO);
  // Failed calls are counted like good ones: one passed and two failed, while the Flush is counted
  // under its own kind.
  EXPECT_EQ(fault::Count(fault::FileOp::Sync), 3);
  fault::Disarm();
}

TEST(File, CopyFromCopiesARangeAndStopsAtTheSourcesEnd) {
  TempDir dir;
  std::string text(3 << 20, 'a');
  // The text repeats every 26 bytes, which divides no power of two, so a block of such a size that
  // is skipped or copied twice shows in the comparison.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  WriteFileText(dir / "src", text);
  CFile src, dst;
  ASSERT_TRUE(src.Open(dir / "src", CFile::modeRead));
  ASSERT_TRUE(dst.Open(dir / "dst", CFile::modeWrite | CFile::modeCreate));
  // The leading byte shows that copies go to the target's current position, not to its start.
  dst.Write("<", 1);
  EXPECT_EQ(dst.CopyFrom(src, 5, 2 << 20), uint64_t{2 << 20});
  // Ten bytes are asked for with three left: the result is the number copied, and a short source
  // is no error.
  EXPECT_EQ(dst.CopyFrom(src, text.size() - 3, 10), 3u);
  dst.Close();
  EXPECT_EQ(ReadFileText(dir / "dst"), "<" + text.substr(5, 2 << 20) + text.substr(text.size() - 3));
}

TEST(FileSystem, ListFolderGivesByteOrderAndMarksLinks) {
  TempDir dir;
  WriteFileText(dir / "b", "");
  WriteFileText(dir / "B", "");
  WriteFileText(dir / "\xC3\xA9", "");
  MakeFolder(dir / "a");
#ifdef _WIN32
  // Names differing only in case are one file there: the first name stays.
  std::vector<std::string> expected = {"a", "b", "\xC3\xA9"};
#else
  // Byte order puts capitals first: B is 42, a is 61, b is 62, and the accented letter starts with
  // C3.
  std::vector<std::string> expected = {"B", "a", "b", "\xC3\xA9"};
#endif
  const bool links = CanMakeSymbolicLinks();
  if (links) {
    ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "link").c_str()), 0);
    // "link" starts with 6C, so it belongs after "b" and before the accented name, which is last.
    expected.insert(expected.end() - 1, "link");
  }
  std::vector<FolderEntryInfo> entries;
  ASSERT_TRUE(ListFolder(dir.path(), entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  ASSERT_EQ(names, expected);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    // The link points to the folder "a" but is not marked as a folder itself: an entry describes
    // the link, not its target.
    EXPECT_EQ(e.isFolder, e.name == "a");
    EXPECT_EQ(e.isSymlink, e.name == "link");
  }
}

TEST(FileSystem, ResolveSymbolicLinksFollowsRelativeChains) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  TempDir dir;
  MakeFolder(dir / "real");
  WriteFileText(dir / "real/a.rez", "x");
  ASSERT_EQ(::symlink("real/a.rez", (dir / "one").c_str()), 0);
  // This link has an absolute target and leads to one whose target is relative, which must be
  // resolved from that link's own folder.
  ASSERT_EQ(::symlink((dir / "one").c_str(), (dir / "two").c_str()), 0);
  EXPECT_EQ(ResolveSymbolicLinks(dir / "two"), dir / "real/a.rez");
  // A path that is no link comes back unchanged.
  EXPECT_EQ(ResolveSymbolicLinks(dir / "real"), dir / "real");
}

// The file exists but is not registered yet when the interruption comes: it
// must still be removed. The editor's other threads can take the signal too.
TEST(TemporaryFiles, AnInterruptionWhileOneIsMadeRemovesItOnceRegistered) {
  QUARRY_SKIP_ON_WINDOWS("POSIX signals");
  const struct {
    const char* where;
    void (*interrupt)();
  } cases[] = {
      {"this thread", [] { ::raise(SIGINT); }},
      {"another thread", [] { std::thread([] { ::pthread_kill(::pthread_self(), SIGINT); }).join(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    const std::string path = dir / ".a.rez.quarry-1-0123456789abcdef";
    // The block runs in a child process, so its signal handler and its exit leave the test program
    // alone. The signal comes after the file is written and before it is registered. The child
    // must then end with code 130, as SIGINT is 2, and print the message; running through to the
    // end of the block would fail the test.
    EXPECT_EXIT(
        {
          InstallInterruptCleanup("maker");
          CTemporaryFileCreation creation;
          WriteFileText(path, "part");
          c.interrupt();
          RegisterTemporaryFile(path);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "maker: Interrupted");
    // The folder belongs to the parent process, so this sees what the child left behind.
    EXPECT_TRUE(ListTree(dir.path()).empty());
  }
}

TEST(ScriptedUi, RecordsTextsAndAnswersInOrder) {
  CScriptedUiServices ui;
  // Only questions use up answers: the MB_OK box below returns IDOK and leaves IDNO for "q1".
  ui.answers = {IDNO, IDCANCEL};
  EXPECT_EQ(ui.MessageBox("note", MB_OK), IDOK);
  EXPECT_EQ(ui.MessageBox("q1", MB_YESNO), IDNO);
  EXPECT_EQ(ui.MessageBox("q2", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(ui.MessageBox("q3", MB_YESNO), IDYES);  // unscripted: first button
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"note", "q1", "q2", "q3"}));
  // With no folder scripted the answer is empty, and the title is still recorded.
  EXPECT_EQ(ui.BrowseForFolder(nullptr, "Pick"), "");
  EXPECT_EQ(ui.folderTitles, std::vector<std::string>{"Pick"});
}

class CountingView : public CView {
 public:
  void OnUpdate(CView*) override { ++updates; }
  int updates = 0;
};

TEST(Document, UpdateAllViewsSkipsTheSender) {
  CDocument doc;
  CountingView a, b;
  doc.AddView(&a);
  doc.AddView(&b);
  // The sender is the view that made the change, so only the other one is told.
  doc.UpdateAllViews(&a);
  EXPECT_EQ(a.updates, 0);
  EXPECT_EQ(b.updates, 1);
  // Views are numbered in the order they were added, and adding one also ties it to the document.
  EXPECT_EQ(doc.GetView(0), &a);
  EXPECT_EQ(a.GetDocument(), &doc);
}

}  // namespace
}  // namespace quarry::test
