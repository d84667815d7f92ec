#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "archive/rez_banner.h"
#include "archive/store_fixture.h"
#include "platform/archive_lock.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

// Saves that change the archive's own file: only what changed goes after
// its end, then one write of the header switches it over.
class StoreInPlace : public ::testing::Test {
 protected:
  // Contents large enough against the directory that small changes leave
  // little unused, loaded.
  void SetUp() override {
    TestFolder root;
    root.folders.push_back({"sub", 5, {}, {{"a", "DAT", std::string(4000, 'a'), 10, 1}}});
    root.files.push_back({"b", "DAT", std::string(4000, 'b'), 11, 2});
    root.files.push_back({"c", "DAT", "small", 12, 3});
    WriteFileBytes(archive(), BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
  }
  std::string archive() const { return dir / "in.rez"; }

  // Everything a load gives of the archive at `path`, in an order of its
  // own: each folder, each file with a digest of its contents.
  static std::vector<std::string> Tables(const std::string& path) {
    DocFixture loaded;
    if (!loaded.doc.OpenDocumentFile(path)) return {};
    return TablesOf(loaded.doc);
  }
  static std::vector<std::string> TablesOf(const CQuarryDoc& doc) {
    // The root is named after the file it was loaded from.
    const auto folderName = [&doc](int32_t folder) { return folder <= 0 ? std::string("/") : doc.Folders()[folder].name; };
    std::vector<std::string> tables;
    for (int d = 1; d < doc.FolderCount(); ++d) {
      const FolderEntry& folder = doc.Folders()[d];
      tables.push_back("D " + folder.name + " in " + folderName(folder.parent) + " " + std::to_string(folder.time));
    }
    for (int i = 0; i < doc.FileCount(); ++i) {
      const FileEntry& e = doc.Files()[i];
      tables.push_back("F " + e.name + " in " + folderName(e.folder) + " " + std::to_string(e.size) + " " +
                       std::to_string(e.time) + " " + std::to_string(e.id) + " " +
                       std::to_string(std::hash<std::string>{}(StoredContents(doc, i))));
    }
    std::sort(tables.begin(), tables.end());
    return tables;
  }

  // A rename, a new folder and a 10-byte file: the changes of a modder's Ctrl+S.
  void SmallChanges() {
    ASSERT_EQ(f.doc.RenameFile(f.doc.FindFile(0, "b.DAT"), "bee.DAT").kind, Outcome::kDone);
    ASSERT_EQ(f.doc.InsertFolder("new", 0).kind, Outcome::kDone);
    AddDiskFile(f.doc, 1, dir / "ten.DAT", "0123456789", "DAT");
  }

  TempDir dir;
  DocFixture f;
};

#ifndef _WIN32
TEST_F(StoreInPlace, KeepsTheFileItsLinksAndEveryByteInUse) {
  ASSERT_EQ(::chmod(archive().c_str(), 0640), 0);
  ASSERT_EQ(::link(archive().c_str(), (dir / "alias.rez").c_str()), 0);
  const Bytes old = ReadFileBytes(archive());
  const uint64_t inode = FileIdentity(archive());
  // A reader that loaded the archive before the save and keeps its tables.
  DocFixture reader;
  ASSERT_TRUE(reader.doc.OpenDocumentFile(archive()));
  const std::vector<std::string> readerSaw = TablesOf(reader.doc);
  SmallChanges();

  ASSERT_TRUE(f.doc.DoFileSave());
  // Nothing to say: the other link names the saved archive too.
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(FileIdentity(archive()), inode);
  struct stat status {};
  ASSERT_EQ(::stat(archive().c_str(), &status), 0);
  EXPECT_EQ(status.st_nlink, 2u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileBytes(dir / "alias.rez"), ReadFileBytes(archive()));
  // Only the header changed of what was there; the rest went after it.
  const Bytes now = ReadFileBytes(archive());
  ASSERT_GT(now.size(), old.size());
  EXPECT_TRUE(std::equal(old.begin(), old.begin() + kHeaderPosition, now.begin()));
  EXPECT_TRUE(std::equal(old.begin() + kContentsStart, old.end(), now.begin() + kContentsStart));
  // The new contents, then the whole directory, which still ends the file.
  EXPECT_EQ(f.doc.Header().dataEnd, old.size() + 10);
  for (const FolderEntry& folder : f.doc.Folders()) EXPECT_GE(folder.dirPos, f.doc.Header().dataEnd);
  EXPECT_EQ(f.doc.Header().rootDirPos + f.doc.Header().rootDirSize, now.size());
  EXPECT_EQ(TablesOf(reader.doc), readerSaw);
  EXPECT_EQ(Tables(archive()), TablesOf(f.doc));
  EXPECT_FALSE(f.doc.IsModified());
}
#endif

TEST_F(StoreInPlace, AFullSaveAfterwardsLoadsToTheSameTablesInTheCompactLayout) {
  SmallChanges();
  ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);
  const std::vector<std::string> quick = Tables(archive());
  const uint64_t inode = FileIdentity(archive());
  ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);  // nothing changed: in place again
  EXPECT_EQ(FileIdentity(archive()), inode);

  ASSERT_EQ(f.doc.SaveWhole().kind, Outcome::kDone);
  EXPECT_NE(FileIdentity(archive()), inode);
  EXPECT_EQ(Tables(archive()), quick);
  // Byte for byte what a new archive of these tables is.
  const Bytes whole = ReadFileBytes(archive());
  ASSERT_EQ(f.doc.SaveAs(dir / "fresh.rez").kind, Outcome::kDone);
  EXPECT_EQ(whole, ReadFileBytes(dir / "fresh.rez"));
}

// A writer that holds the archive (a command, a mount) keeps it through
// its saves, in place or whole: no other writer gets in after one.
TEST_F(StoreInPlace, AHeldArchiveStaysHeldThroughEitherSave) {
  ASSERT_TRUE(f.doc.LockArchive(archive()));
  struct Case {
    const char* label;
    std::function<Outcome()> save;
    bool inPlace;
  };
  const std::vector<Case> cases = {
      {"quick", [this] { return f.doc.Save(); }, true},
      {"whole", [this] { return f.doc.SaveWhole(); }, false},
  };
  for (const Case& c : cases) {
    const uint64_t inode = FileIdentity(archive());
    AddDiskFile(f.doc, 0, dir / (std::string(c.label) + ".DAT"), c.label, "DAT");
    ASSERT_EQ(c.save().kind, Outcome::kDone) << c.label;
    EXPECT_EQ(FileIdentity(archive()) == inode, c.inPlace) << c.label;
    CArchiveLock other;
    EXPECT_EQ(other.Acquire(archive(), 0), CArchiveLock::kBusy) << c.label;
  }
}

TEST_F(StoreInPlace, AFullSaveTakesOverWhenAQuarterOfTheFileWouldLieUnused) {
  struct Case {
    const char* label;
    std::function<void()> change;
    bool inPlace;
  };
  const std::vector<Case> cases = {
      {"a rename", [this] { f.doc.RenameFile(f.doc.FindFile(0, "c.DAT"), "d.DAT"); }, true},
      {"a small file deleted", [this] { f.doc.DeleteFiles({f.doc.FindFile(0, "c.DAT")}); }, true},
      {"a big file deleted", [this] { f.doc.DeleteFiles({f.doc.FindFile(0, "b.DAT")}); }, false},
      {"a big file's contents replaced",
       [this] {
         FileEntry replacement;
         WriteFileText(dir / "r.DAT", "tiny");
         replacement.diskPath = replacement.name = dir / "r.DAT";
         replacement.size = 4;
         replacement.time = 99;
         f.doc.ReplaceFileContents(f.doc.FindFile(0, "b.DAT"), replacement);
       },
       false},
      // Written elsewhere: entries sharing one range use its bytes once.
      {"a big file deleted beside entries sharing a range",
       [this] {
         FileEntry copy = f.doc.Files()[f.doc.FindFile(1, "a.DAT")];
         for (const char* name : {"a1.DAT", "a2.DAT", "a3.DAT"}) {
           copy.name = name;
           TableBuilder(f.doc).AddFile(copy);
         }
         f.doc.DeleteFiles({f.doc.FindFile(0, "b.DAT")});
       },
       false},
      {"a rename with the setting off",
       [this] {
         f.doc.SetSaveChangesOnly(false);
         f.doc.RenameFile(f.doc.FindFile(0, "c.DAT"), "d.DAT");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    f.doc.SetSaveChangesOnly(true);
    const uint64_t inode = FileIdentity(archive());
    c.change();
    ASSERT_TRUE(f.doc.IsModified());
    ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);
    EXPECT_EQ(FileIdentity(archive()) == inode, c.inPlace);
    EXPECT_EQ(Tables(archive()), TablesOf(f.doc));
  }
}

// A header write cut short after each of its bytes, as a disk without
// atomic sector writes might leave it; the old bytes after the cut are those
// the last sync before the header write made durable.
TEST_F(StoreInPlace, ATornHeaderWriteLoadsAsTheOldOrTheNewArchiveOrIsRefused) {
  const std::vector<std::string> oldTables = Tables(archive());
  const Bytes old = ReadFileBytes(archive());
  std::vector<Bytes> synced;
  fault::SetHookOnAll([&](fault::FileOp op) {
    if (op == fault::FileOp::Sync) synced.push_back(ReadFileBytes(archive()));
  });
  SmallChanges();
  const Outcome outcome = f.doc.Save();
  fault::SetHookOnAll({});
  ASSERT_EQ(outcome.kind, Outcome::kDone);
  const std::vector<std::string> newTables = Tables(archive());
  const Bytes written = ReadFileBytes(archive());
  // The state the header write was issued on: the one the sync before it made durable.
  const Bytes before = synced.size() >= 2 ? synced[synced.size() - 2] : old;

  TempDir scratch;
  std::string outcomes;
  for (size_t cut = 0; cut <= kHeaderSize; ++cut) {
    Bytes torn = before;
    ASSERT_GE(torn.size(), kContentsStart);
    std::copy(written.begin() + kHeaderPosition, written.begin() + static_cast<ptrdiff_t>(kHeaderPosition + cut),
              torn.begin() + kHeaderPosition);
    WriteFileBytes(scratch / "torn.rez", torn);
    const std::vector<std::string> tables = Tables(scratch / "torn.rez");
    outcomes += tables.empty() ? 'R' : tables == oldTables ? 'O' : tables == newTables ? 'N' : '?';
  }
  // Up to the root block's position the old header is whole: the old
  // archive (O). Once the position and the size are both new, the new
  // directory is read (N); a load depends on nothing after them. A cut
  // inside the position leaves one where no block starts: refused (R). A
  // cut between the position and the size reads the new root block with
  // the old size, or one made of old and new bytes: here that ends inside
  // a record, which a load refuses or reads whole (R or N), never a mix of
  // the two archives. Disks write a sector whole or not at all, and the
  // header write lies inside the first one, so only the first and the last
  // cut happen.
  ASSERT_EQ(outcomes.size(), kHeaderSize + 1);
  EXPECT_EQ(outcomes.substr(0, 5), "OOOOO");
  EXPECT_EQ(outcomes.substr(5, 1), "R");
  EXPECT_EQ(outcomes.substr(6, 6).find_first_not_of("RN"), std::string::npos) << outcomes;
  EXPECT_EQ(outcomes.substr(12), std::string(kHeaderSize - 11, 'N'));
}

TEST_F(StoreInPlace, ACancelledOrRefusedSaveLeavesTheFileAsItWas) {
  const Bytes old = ReadFileBytes(archive());
  SmallChanges();
  const TableState before = CaptureState(f.doc);
  f.ui.stopAtStep = 1;
  EXPECT_EQ(f.doc.Save().kind, Outcome::kCancelled);
  EXPECT_EQ(ReadFileBytes(archive()), old);
  EXPECT_EQ(CaptureState(f.doc), before);
  // The file is still the one loaded: the next save goes on in place.
  const uint64_t inode = FileIdentity(archive());
  f.ui.stopAtStep = 0;
  f.doc.SetSaveChangesOnly(true);
  ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);
  EXPECT_EQ(FileIdentity(archive()), inode);

  // Another program changed the file in place: nothing is written.
  ASSERT_EQ(f.doc.RenameFile(f.doc.FindFile(0, "c.DAT"), "cc.DAT").kind, Outcome::kDone);
  const TableState unsaved = CaptureState(f.doc);
  Bytes changed = ReadFileBytes(archive());
  changed.back() ^= 1;
  WriteFileBytes(archive(), changed);
  EXPECT_EQ(f.doc.Save().kind, Outcome::kRefused);
  EXPECT_EQ(ReadFileBytes(archive()), changed);
  EXPECT_EQ(CaptureState(f.doc), unsaved);
}

}  // namespace
}  // namespace quarry::test
