// A save in place killed outright at moments spread over it, on an archive
// large enough that the copying takes most of the save.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "archive/store_fixture.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

constexpr int kMoments = 20;
constexpr int kPending = 24;
constexpr size_t kPendingSize = 256u << 10;

class StoreKill : public ::testing::Test {
 protected:
  std::string archive() const { return dir / "big.rez"; }
  std::string synced() const { return dir / "synced.rez"; }

  // The archive as it was, loaded, with new files to append.
  void Prepare(DocFixture& f) {
    WriteFileBytes(archive(), m_old);
    std::filesystem::remove(synced());
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
    ASSERT_EQ(f.doc.RenameFile(f.doc.FindFile(0, "f0.DAT"), "renamed.DAT").kind, Outcome::kDone);
    for (int i = 0; i < kPending; ++i) {
      const std::string path = dir / ("p" + std::to_string(i) + ".DAT");
      if (!std::filesystem::exists(path)) WriteFileText(path, std::string(kPendingSize, static_cast<char>('a' + i % 26)));
      AddPending(f.doc, 0, path, "DAT", static_cast<uint32_t>(kPendingSize));
    }
  }

  // What a load finds: each file's name and a digest of its contents, sorted.
  static std::vector<std::string> Holds(const std::string& path) {
    DocFixture loaded;
    std::vector<std::string> held;
    if (!loaded.doc.OpenDocumentFile(path)) return held;
    const Bytes bytes = ReadFileBytes(path);
    for (const FileEntry& entry : loaded.doc.Files()) {
      const std::string_view contents(reinterpret_cast<const char*>(bytes.data()) + entry.offset, entry.size);
      held.push_back(entry.name + " " + std::to_string(std::hash<std::string_view>{}(contents)));
    }
    std::sort(held.begin(), held.end());
    return held;
  }

  // Saves in a child that kills itself before its `moment`-th file
  // operation (never with 0), keeping beside the archive the state each sync
  // makes durable. Returns how many operations it made, when not killed.
  int SaveInChild(int moment) {
    DocFixture f;
    Prepare(f);
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      int operations = 0;
      const std::string path = archive();
      const std::string durable = synced();
      fault::SetHookOnAll([&](fault::FileOp op) {
        if (++operations == moment) ::kill(::getpid(), SIGKILL);
        if (op == fault::FileOp::Sync) std::filesystem::copy_file(path, durable, std::filesystem::copy_options::overwrite_existing);
      });
      const bool done = f.doc.Save().kind == Outcome::kDone;
      if (::write(pipeEnds[1], &operations, sizeof operations) != sizeof operations) ::_exit(3);
      ::_exit(done ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    int operations = 0;
    const bool told = ::read(pipeEnds[0], &operations, sizeof operations) == sizeof operations;
    ::close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (moment > 0 && !told) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "moment " << moment;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "moment " << moment;
    }
    return operations;
  }

  TempDir dir;
  Bytes m_old;
};

TEST_F(StoreKill, EveryMomentLeavesTheOldOrTheNewArchiveEvenAfterAPowerCut) {
  TestFolder root;
  for (int i = 0; i < 16; ++i) {
    root.files.push_back({"f" + std::to_string(i), "DAT", std::string(1u << 20, static_cast<char>('A' + i)), i, i + 1});
  }
  m_old = BuildRez(root);
  WriteFileBytes(archive(), m_old);
  const std::vector<std::string> oldHolds = Holds(archive());
  const uint64_t inode = FileIdentity(archive());

  const int operations = SaveInChild(0);
  ASSERT_GT(operations, kMoments);
  EXPECT_EQ(FileIdentity(archive()), inode);
  const std::vector<std::string> newHolds = Holds(archive());
  ASSERT_NE(newHolds, oldHolds);

  // The last operations, around the header write, each; the rest spread out.
  std::vector<int> moments;
  for (int k = operations - 5; k <= operations; ++k) moments.push_back(k);
  const int spread = kMoments - static_cast<int>(moments.size());
  for (int i = 0; i < spread; ++i) moments.push_back(1 + i * (operations - 6) / spread);
  TempDir scratch;
  for (const int moment : moments) {
    SCOPED_TRACE("killed before operation " + std::to_string(moment) + " of " + std::to_string(operations));
    SaveInChild(moment);
    // What the killed process left, as the system holds it.
    const std::vector<std::string> held = Holds(archive());
    EXPECT_TRUE(held == oldHolds || held == newHolds);
    // And after a power cut: the last synced state, with the first sector as it is now.
    Bytes cut = std::filesystem::exists(synced()) ? ReadFileBytes(synced()) : m_old;
    const Bytes now = ReadFileBytes(archive());
    std::copy(now.begin(), now.begin() + 512, cut.begin());
    WriteFileBytes(scratch / "cut.rez", cut);
    const std::vector<std::string> afterCut = Holds(scratch / "cut.rez");
    EXPECT_TRUE(afterCut == oldHolds || afterCut == newHolds);
  }
}

}  // namespace
}  // namespace quarry::test
#endif
