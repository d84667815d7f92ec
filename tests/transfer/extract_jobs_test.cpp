// Extraction with several workers: Cancel and the file faults leave whole
// files and no temporary file, as with one.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"
#include "support/test_support.h"
#include "transfer/extractor.h"

namespace quarry::test {
namespace {

// Six folders of 30 files, each holding its own path.
TestFolder WideTree(std::map<std::string, std::string>& contents) {
  TestFolder root;
  for (int f = 0; f < 6; ++f) {
    TestFolder folder{"f" + std::to_string(f), 0, {}, {}};
    for (int i = 0; i < 30; ++i) {
      const std::string path = folder.name + "/k" + std::to_string(i) + ".TXT";
      contents[path] = path + std::string(i * 11, '.');
      folder.files.push_back({"k" + std::to_string(i), "TXT", contents[path], 0, 0});
    }
    root.folders.push_back(folder);
  }
  return root;
}

class ExtractJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "wide.rez", BuildRez(WideTree(contents)));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "wide.rez"));
    f.settings.ExtractDefault = 1;
    f.settings.ProjectFolder = 0;
  }
  void TearDown() override { fault::Disarm(); }
  // Extracts everything into a fresh `name` with `jobs` workers.
  Outcome Extract(const std::string& name, unsigned jobs) {
    f.settings.DefaultFolder = dir / name;
    f.settings.Jobs = jobs;
    MakeFolder(f.settings.DefaultFolder);
    f.ui.Clear();
    return CExtractor(f.doc, f.settings, f.ui).ExtractFolder(0);
  }
  // The files written, each checked to be whole; no temporary file is left.
  std::vector<std::string> WholeFiles(const std::string& name) {
    std::vector<std::string> files;
    for (const std::string& path : ListTree(dir / name)) {
      EXPECT_FALSE(IsTemporaryName(LastPathComponent(path))) << path;
      if (path.back() == '/') continue;
      EXPECT_EQ(ReadFileText(PathUnder(dir / name, path)), contents[path]);
      files.push_back(path);
    }
    return files;
  }

  TempDir dir;
  DocFixture f;
  std::map<std::string, std::string> contents;
};

TEST_F(ExtractJobs, CancelStopsEveryWorkerAfterTheFilesShownBefore) {
  for (int stop : {2, 45, 100, 170}) {
    SCOPED_TRACE(stop);
    f.ui.stopAtStep = stop;
    ASSERT_EQ(Extract("one" + std::to_string(stop), 1).kind, Outcome::kCancelled);
    f.ui.stopAtStep = stop;
    ASSERT_EQ(Extract("eight" + std::to_string(stop), 8).kind, Outcome::kCancelled);
    EXPECT_EQ(f.ui.progress.size(), static_cast<size_t>(stop) + 2);
    const std::vector<std::string> written = WholeFiles("eight" + std::to_string(stop));
    EXPECT_EQ(written.size(), static_cast<size_t>(stop) - 1);
    EXPECT_EQ(written, WholeFiles("one" + std::to_string(stop)));
  }
}

// A fault at any moment of any worker ends the command or skips its file:
// the files written are whole, and no temporary file stays.
TEST_F(ExtractJobs, AFaultInAnyWorkerLeavesWholeFilesAndNoTemporaryFile) {
  using fault::FileOp;
  const FileOp ops[] = {FileOp::Open, FileOp::Write, FileOp::Close, FileOp::Rename};
  fault::ResetCounts();
  ASSERT_EQ(Extract("clean", 8).kind, Outcome::kDone);
  ASSERT_EQ(WholeFiles("clean").size(), 180u);
  std::map<FileOp, int> counts;
  for (FileOp op : ops) counts[op] = fault::Count(op);
  int run = 0;
  for (FileOp op : ops) {
    // Every 13th: the walk over all of them is long and finds nothing more.
    for (int k = 1; k <= counts[op]; k += 13) {
      for (bool persistent : {false, true}) {
        SCOPED_TRACE(std::string(fault::FileOpName(op)) + " #" + std::to_string(k) + (persistent ? " on" : ""));
        const std::string name = "run" + std::to_string(++run);
        fault::Arm(op, k, ENOSPC, persistent);
        bool ended = false;
        try {
          Extract(name, 8);
        } catch (const CFileException& e) {
          ended = true;
          EXPECT_EQ(e.Error(), ENOSPC);
          EXPECT_FALSE(IsTemporaryName(LastPathComponent(e.Path()))) << e.Path();
        }
        fault::Disarm();
        // Any failure but an open ends the command, whichever worker meets it.
        if (op != FileOp::Open) EXPECT_TRUE(ended);
        WholeFiles(name);
      }
    }
  }
}

#ifndef _WIN32
// Interrupted while several workers create and rename their files, the
// program removes every temporary file, however the threads meet the end.
// POSIX only: the test signals its own process with kill().
TEST_F(ExtractJobs, AnInterruptionAmongWorkersLeavesNoTemporaryFile) {
  for (int moment = 5; moment < 180; moment += 7) {
    SCOPED_TRACE(moment);
    const std::string name = "at" + std::to_string(moment);
    EXPECT_EXIT(
        {
          InstallInterruptCleanup("extract");
          int opens = 0;
          // To the process, not the thread: any thread may take it.
          fault::SetHook(fault::FileOp::Open, [&opens, moment] {
            if (++opens == moment) ::kill(::getpid(), SIGINT);
          });
          Extract(name, 8);
          ::_exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "extract: Interrupted");
    WholeFiles(name);
  }
}
#endif

}  // namespace
}  // namespace quarry::test
