#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>

#include "archive/store_fixture.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

using fault::FileOp;

// Walks a fault over every file-system call of one kind of save: for each
// kind of call and each of its calls in a clean run, with two errors, once
// and from then on.
class FaultWalk : public ::testing::Test {
 protected:
  struct Scenario {
    const char* label;
    std::function<Outcome(CQuarryDoc&, const std::string& dir)> save;
    std::string written;  // the file the save produces, relative to the folder
    bool inPlace = false;  // the save changes the archive's own file
    bool withCopy = false;  // top.WAV is copied into sub before the save
  };

  // A fresh folder state and a document with old and pending entries.
  std::unique_ptr<DocFixture> Prepare() {
    TestFolder root;
    root.folders.push_back({"sub", 5, {}, {{"old", "DTX", "old contents", 10, 1}}});
    root.files.push_back({"top", "WAV", "top contents", 11, 2});
    WriteFileBytes(dir / "in.rez", BuildRez(root));
    WriteFileText(dir / "other.rez", "an unrelated file that Save As may replace");
    TryRemoveFile(dir / "new.rez");
    auto f = std::make_unique<DocFixture>();
    EXPECT_TRUE(f->doc.OpenDocumentFile(dir / "in.rez"));
    AddDiskFile(f->doc, 0, dir / "p1.DTX", "first pending", "DTX");
    AddDiskFile(f->doc, 1, dir / "p2.DTX", "second pending", "DTX");
    if (m_withCopy) EXPECT_EQ(f->doc.CopyFiles({f->doc.FindFile(0, "top.WAV")}, 1).kind, Outcome::kDone);
    return f;
  }

  std::vector<std::string> Files() const { return ListTree(dir.path()); }

  // What a load of the archive file finds: each file's folder, name and
  // contents, sorted; empty when the load refuses it.
  static std::vector<std::string> Holds(const std::string& path) {
    DocFixture loaded;
    std::vector<std::string> held;
    if (!loaded.doc.OpenDocumentFile(path)) return held;
    for (int i = 0; i < loaded.doc.FileCount(); ++i) {
      const FileEntry& entry = loaded.doc.Files()[i];
      held.push_back(std::to_string(entry.folder) + "/" + entry.name + "=" + StoredContents(loaded.doc, i));
    }
    std::sort(held.begin(), held.end());
    return held;
  }

  // The disk after a power cut, at each operation of a save in place: what
  // the last sync made durable, with the first sector as the file holds it
  // now, since the system may write that page out ahead of the rest.
  struct CrashStates {
    Bytes synced;
    std::vector<Bytes> states;
    int syncs = 0;
  };
  void WatchCrashStates(CrashStates& crash, FileOp op, int k, bool persistent) {
    fault::SetHookOnAll([this, &crash, op, k, persistent](FileOp at) {
      const Bytes now = ReadFileBytes(dir / "in.rez");
      Bytes state = crash.synced;
      for (size_t i = 0; i < std::min<size_t>({512, now.size(), state.size()}); ++i) state[i] = now[i];
      crash.states.push_back(std::move(state));
      if (at != FileOp::Sync) return;
      ++crash.syncs;
      const bool fails = op == FileOp::Sync && (crash.syncs == k || (persistent && crash.syncs > k));
      if (!fails) crash.synced = now;
    });
  }
  // Each state the old archive or the new one, whole: the one a clean save
  // gives, or the one this save left, without a disk file it could not read.
  void ExpectWholeCrashStates(const CrashStates& crash, const Bytes& old) {
    TempDir scratch;
    const std::vector<std::string> left = Holds(dir / "in.rez");
    const std::vector<std::string> oldHolds = (WriteFileBytes(scratch / "old.rez", old), Holds(scratch / "old.rez"));
    for (size_t n = 0; n < crash.states.size(); ++n) {
      WriteFileBytes(scratch / "crash.rez", crash.states[n]);
      const std::vector<std::string> held = Holds(scratch / "crash.rez");
      EXPECT_TRUE(held == oldHolds || held == m_newHolds || held == left) << "a power cut before operation " << n + 1;
    }
  }

  // A completed save: the written file holds every entry, the document describes it.
  void ExpectSaved(const CQuarryDoc& doc, const std::string& written, int expectedFiles) {
    EXPECT_EQ(doc.ArchivePath(), dir / written);
    for (const std::string& name : Files()) EXPECT_FALSE(IsTemporaryName(name)) << name;
    DocFixture reloaded;
    ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / written));
    EXPECT_EQ(reloaded.doc.FileCount(), expectedFiles);
    for (const auto& [folder, name, contents] :
         std::vector<std::tuple<int, std::string, std::string>>{{1, "old.DTX", "old contents"},
                                                                 {0, "top.WAV", "top contents"},
                                                                 {0, "p1.DTX", "first pending"},
                                                                 {1, "p2.DTX", "second pending"},
                                                                 {1, "top.WAV", "top contents"}}) {
      const int i = reloaded.doc.FindFile(folder, name);
      if (i < 0) continue;  // left out after "Error adding"
      EXPECT_EQ(StoredContents(reloaded.doc, i), contents) << name;
    }
  }

  void Walk(const Scenario& scenario) {
    SCOPED_TRACE(scenario.label);
    m_withCopy = scenario.withCopy;
    m_entries = scenario.withCopy ? 5 : 4;
    std::array<int, fault::kFileOpCount> counts{};
    {
      auto f = Prepare();
      const uint64_t inode = FileIdentity(dir / "in.rez");
      fault::ResetCounts();
      ASSERT_EQ(scenario.save(f->doc, dir.path()).kind, Outcome::kDone);
      for (int op = 0; op < fault::kFileOpCount; ++op) counts[op] = fault::Count(static_cast<FileOp>(op));
      ASSERT_TRUE(f->ui.shown.empty());
      ExpectSaved(f->doc, scenario.written, m_entries);
      m_newHolds = Holds(dir / scenario.written);
      // A save in place keeps the file; a full one puts a new file there.
      EXPECT_EQ(FileIdentity(dir / scenario.written) == inode, scenario.inPlace);
    }
    EXPECT_GT(counts[static_cast<int>(FileOp::Write)], 0);
    EXPECT_GT(counts[static_cast<int>(FileOp::Sync)], 0);

    // Faults after the rename, each reported by a save that is done: the folder sync's.
    int lateFaults = 0;
    for (int op = 0; op < fault::kFileOpCount; ++op) {
      for (int k = 1; k <= counts[op]; ++k) {
        for (const int error : {EIO, ENOSPC}) {
          for (const bool persistent : {false, true}) {
            SCOPED_TRACE(std::string(fault::FileOpName(static_cast<FileOp>(op))) + " #" + std::to_string(k) +
                         (error == EIO ? " EIO" : " ENOSPC") + (persistent ? " persistent" : " once"));
            WalkPoint(scenario, static_cast<FileOp>(op), k, error, persistent, lateFaults);
            if (HasFatalFailure()) return;
          }
        }
      }
    }
    // The new archive's name is made durable: the folder sync is reached, once
    // per save, and its failure, with either error, once or from then on, is
    // reported. A save in place has no name to make durable.
    EXPECT_EQ(lateFaults, scenario.inPlace ? 0 : 4);
  }

  // Counts in `lateFaults` a fault after the rename, reported by a save that is done.
  void WalkPoint(const Scenario& scenario, FileOp op, int k, int error, bool persistent, int& lateFaults) {
    auto f = Prepare();
    const TableState before = CaptureState(f->doc);
    const Bytes archive = ReadFileBytes(dir / "in.rez");
    const Bytes other = ReadFileBytes(dir / "other.rez");
    const std::vector<std::string> files = Files();

    CrashStates crash{archive};
    if (scenario.inPlace) WatchCrashStates(crash, op, k, persistent);
    fault::Arm(op, k, error, persistent);
    const Outcome outcome = scenario.save(f->doc, dir.path());
    fault::Disarm();
    fault::SetHookOnAll({});
    ExpectWholeCrashStates(crash, archive);
    // The save reports through its outcome and shows nothing itself.
    EXPECT_TRUE(f->ui.shown.empty());
    const std::vector<std::string>& texts = outcome.problems;
    ASSERT_FALSE(texts.empty());

    if (!outcome.Succeeded()) {
      EXPECT_EQ(outcome.kind, Outcome::kRefused);
      const Bytes now = ReadFileBytes(dir / "in.rez");
      if (scenario.inPlace && persistent) {
        // The appended bytes may stay when even cutting them off fails; the old archive is whole before them.
        ASSERT_GE(now.size(), archive.size());
        EXPECT_EQ(Bytes(now.begin(), now.begin() + static_cast<ptrdiff_t>(archive.size())), archive);
      } else {
        EXPECT_EQ(now, archive);
      }
      EXPECT_EQ(ReadFileBytes(dir / "other.rez"), other);
      EXPECT_EQ(Files(), files);  // no temporary or partly written file
      EXPECT_EQ(CaptureState(f->doc), before);
    } else if (op == FileOp::Open) {
      EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
      // Only a pending entry's disk file may fail to open and the save go on without it.
      for (const std::string& text : texts) EXPECT_EQ(text.rfind("Can't add " + (dir / "p"), 0), 0u) << text;
      EXPECT_TRUE(f->doc.IsModified());
      ExpectSaved(f->doc, scenario.written, m_entries - static_cast<int>(texts.size()));
    } else {
      // Syncing the folder after the rename: the new archive is in place, the document follows it.
      EXPECT_EQ(op, FileOp::Sync);
      EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
      EXPECT_EQ(texts, std::vector<std::string>{"Could not sync '" + dir.path() + "': " + std::strerror(error)});
      EXPECT_FALSE(f->doc.IsModified());
      ExpectSaved(f->doc, scenario.written, m_entries);
      ++lateFaults;
    }

    ASSERT_EQ(scenario.save(f->doc, dir.path()).kind, Outcome::kDone);
    EXPECT_FALSE(f->doc.IsModified());
    ExpectSaved(f->doc, scenario.written, m_entries);
  }

  TempDir dir;
  std::vector<std::string> m_newHolds;
  bool m_withCopy = false;
  int m_entries = 4;
};

TEST_F(FaultWalk, Save) {
  Walk({"Save", [](CQuarryDoc& doc, const std::string&) { return doc.SaveWhole(); }, "in.rez"});
}

TEST_F(FaultWalk, SaveOnSeveralThreads) {
  Walk({"Save on several threads",
        [](CQuarryDoc& doc, const std::string&) {
          doc.SetSaveJobs(4);
          return doc.SaveWhole();
        },
        "in.rez"});
}

TEST_F(FaultWalk, SaveOfTheChangesOnly) {
  Walk({"Save of the changes", [](CQuarryDoc& doc, const std::string&) { return doc.Save(); }, "in.rez", true});
}

TEST_F(FaultWalk, SaveOfTheChangesWithACopy) {
  Walk({"Save of the changes with a copy", [](CQuarryDoc& doc, const std::string&) { return doc.Save(); }, "in.rez",
        true, true});
}

TEST_F(FaultWalk, SaveAsOverAnExistingFile) {
  Walk({"Save As over a file",
        [](CQuarryDoc& doc, const std::string& folder) { return doc.SaveAs(folder + "/other.rez"); }, "other.rez"});
}

TEST_F(FaultWalk, SaveAsToANewFile) {
  Walk({"Save As to a new file",
        [](CQuarryDoc& doc, const std::string& folder) { return doc.SaveAs(folder + "/new.rez"); }, "new.rez"});
}

}  // namespace
}  // namespace quarry::test
