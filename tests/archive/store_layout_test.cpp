#include <gtest/gtest.h>

#include "archive/rez_banner.h"
#include "archive/store_fixture.h"

namespace quarry::test {
namespace {

class StoreLayout : public ::testing::Test {
 protected:
  // The compact layout is what a full save writes.
  StoreLayout() { f.doc.SetSaveChangesOnly(false); }
  // Writes the archive and loads it into the fixture's document.
  void Load(const Bytes& bytes, const std::string& name = "in.rez") {
    WriteFileBytes(dir / name, bytes);
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / name));
  }
  Bytes SaveAndRead() {
    EXPECT_TRUE(f.doc.DoFileSave());
    EXPECT_TRUE(f.ui.shown.empty()) << f.ui.Texts().front();
    return ReadFileBytes(f.doc.ArchivePath());
  }
  TempDir dir;
  DocFixture f;
};

// The records of one block as "D:name" and "F:stored name", read straight from the bytes.
std::vector<std::string> BlockRecords(const Bytes& bytes, uint32_t pos, uint32_t size) {
  std::vector<std::string> records;
  size_t at = pos;
  while (at < pos + size) {
    const bool isFile = Get32(bytes, at) == 0;
    size_t name = at + (isFile ? 28 : 16);
    std::string text;
    while (bytes[name] != 0) text.push_back(static_cast<char>(bytes[name++]));
    records.push_back((isFile ? "F:" : "D:") + text);
    at = name + (isFile ? 2 : 1);
  }
  EXPECT_EQ(at, pos + size);
  return records;
}

TEST_F(StoreLayout, ANewDocumentWithOnlyTheRootIs171Bytes) {
  TableBuilder(f.doc).Header().createTime = 123456;
  ASSERT_EQ(f.doc.SaveAs(dir / "new.rez").kind, Outcome::kDone);
  const Bytes bytes = ReadFileBytes(dir / "new.rez");
  ASSERT_EQ(bytes.size(), 171u);
  EXPECT_TRUE(std::equal(RezBanner().begin(), RezBanner().end(), bytes.begin()));
  const std::vector<std::pair<size_t, uint32_t>> fields = {
      {127, 1}, {131, 171}, {135, 0}, {139, 0}, {143, 171}, {147, 123456}, {151, 0}, {155, 0}, {159, 0}, {163, 0}};
  for (const auto& [at, value] : fields) EXPECT_EQ(Get32(bytes, at), value) << "header byte " << at;
  EXPECT_EQ(Get32(bytes, 167), 1u);  // reservedByte40 and the three zero padding bytes
}

TEST_F(StoreLayout, AnEmptyFolderAndOneFileGiveThe230ByteArchive) {
  TableBuilder(f.doc).Header().createTime = 5;
  const int a = f.doc.InsertFolder("A", 0).index;
  AddDiskFile(f.doc, 0, dir / "X.DTX", "0123456789", "DTX");
  // The times and the ID are the program's own; the bytes around them are what this checks.
  const uint32_t folderTime = static_cast<uint32_t>(f.doc.Folders()[a].time);
  const uint32_t fileTime = static_cast<uint32_t>(f.doc.Files()[0].time);
  const uint32_t id = static_cast<uint32_t>(f.doc.Files()[0].id);
  ASSERT_EQ(f.doc.SaveAs(dir / "edge.rez").kind, Outcome::kDone);

  Bytes expected(RezBanner().begin(), RezBanner().end());
  for (uint32_t v : {1u, 181u, 49u, 0u, 181u, 5u, 0u, 1u, 5u, 0u, 1u}) Put32(expected, expected.size(), v);
  for (char c : std::string("0123456789")) expected.push_back(static_cast<uint8_t>(c));
  for (uint32_t v : {1u, 181u, 0u, folderTime}) Put32(expected, expected.size(), v);  // folder record of A
  expected.insert(expected.end(), {'A', 0});
  for (uint32_t v : {0u, 171u, 10u, fileTime, id}) Put32(expected, expected.size(), v);  // file record of X
  expected.insert(expected.end(), {'X', 'T', 'D', 0, 0, 0, 0, 0, 'X', 0, 0});
  ASSERT_EQ(expected.size(), 230u);
  EXPECT_EQ(ReadFileBytes(dir / "edge.rez"), expected);
}

TEST_F(StoreLayout, ContentsFollowTheTableAndBlocksGoFromTheHighestFolderDown) {
  Load(BuildRez(SaveSampleTree()));
  const std::vector<FileEntry> before(f.doc.Files().begin(), f.doc.Files().begin() + f.doc.FileCount());
  std::vector<std::string> contents;
  for (int i = 0; i < f.doc.FileCount(); ++i) contents.push_back(StoredContents(f.doc, i));
  const Bytes bytes = SaveAndRead();
  const CQuarryDoc& d = f.doc;

  uint32_t pos = 171;
  for (int i = 0; i < d.FileCount(); ++i) {
    EXPECT_EQ(d.Files()[i].offset, pos) << i;
    EXPECT_EQ(StoredContents(d, i), contents[i]) << i;
    pos += d.Files()[i].size;
  }
  EXPECT_EQ(d.Header().dataEnd, pos);

  // Folders: 0 root, 1 textures, 2 walls, 3 empty. Each non-root block is followed by a zero run.
  ASSERT_EQ(d.FolderCount(), 4);
  EXPECT_EQ(d.Folders()[3].dirPos, pos);
  EXPECT_EQ(d.Folders()[3].dirSize, 0u);
  for (int k = 2; k >= 0; --k) {
    const FolderEntry& next = d.Folders()[k + 1];
    EXPECT_EQ(d.Folders()[k].dirPos, next.dirPos + 2 * next.dirSize) << k;
    for (uint32_t z = 0; z < next.dirSize; ++z) ASSERT_EQ(bytes[next.dirPos + next.dirSize + z], 0) << k;
  }
  EXPECT_EQ(d.Header().rootDirPos, d.Folders()[0].dirPos);
  EXPECT_EQ(d.Header().rootDirSize, d.Folders()[0].dirSize);
  ASSERT_EQ(bytes.size(), d.Header().rootDirPos + d.Header().rootDirSize);

  // Folder records ascending, file records descending in table order. Table: stone(walls),
  // brick, moss (textures), readme, tree (root).
  EXPECT_EQ(BlockRecords(bytes, d.Folders()[0].dirPos, d.Folders()[0].dirSize),
            (std::vector<std::string>{"D:textures", "D:empty", "F:tree", "F:readme"}));
  EXPECT_EQ(BlockRecords(bytes, d.Folders()[1].dirPos, d.Folders()[1].dirSize),
            (std::vector<std::string>{"D:walls", "F:moss", "F:brick"}));
  EXPECT_EQ(Get32(bytes, d.Folders()[0].dirPos + 12), 77u);  // folder times are written back
  EXPECT_EQ(d.Header().maxFolderNameLen, 8u);                // "textures"
  EXPECT_EQ(d.Header().maxFileNameLen, 9u);                  // "brick.DTX"

  // Every entry keeps its record values.
  for (int i = 0; i < d.FileCount(); ++i) {
    FileEntry expected = before[i];
    expected.offset = d.Files()[i].offset;
    EXPECT_EQ(d.Files()[i], expected) << i;
  }
}

TEST_F(StoreLayout, EverySaveReversesEachFoldersFileOrder) {
  TestFolder root;
  root.files = {{"a", "DTX", "1", 1, 1}, {"b", "DTX", "22", 2, 2}, {"c", "DTX", "333", 3, 3}};
  Load(BuildRez(root));
  const Bytes first = SaveAndRead();
  EXPECT_EQ(BlockRecords(first, f.doc.Header().rootDirPos, f.doc.Header().rootDirSize),
            (std::vector<std::string>{"F:c", "F:b", "F:a"}));
  ASSERT_TRUE(f.doc.OpenDocumentFile(f.doc.ArchivePath()));
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"c.DTX", "b.DTX", "a.DTX"}));

  const Bytes second = SaveAndRead();
  EXPECT_EQ(BlockRecords(second, f.doc.Header().rootDirPos, f.doc.Header().rootDirSize),
            (std::vector<std::string>{"F:a", "F:b", "F:c"}));
  ASSERT_TRUE(f.doc.OpenDocumentFile(f.doc.ArchivePath()));
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"a.DTX", "b.DTX", "c.DTX"}));
  // Two reversals give back the first save byte for byte.
  EXPECT_EQ(SaveAndRead(), first);
}

TEST_F(StoreLayout, HeaderBytesWithoutMeaningAreWrittenBackAndTheRestComputed) {
  ArchiveHeader h = DefaultTestHeader();
  h.reserved0 = 0xA1B2C3D4;
  h.reserved12 = 0x12;
  h.createTime = -77;
  h.reserved24 = 0x24;
  h.reserved36 = 0x36;
  h.reservedByte40 = 0x7F;
  h.padding = {9, 8, 7};
  Load(BuildRez(SaveSampleTree(), h));
  const Bytes bytes = SaveAndRead();
  const std::vector<std::pair<size_t, uint32_t>> kept = {
      {127, 0xA1B2C3D4}, {139, 0x12}, {147, static_cast<uint32_t>(-77)}, {151, 0x24}, {163, 0x36}};
  for (const auto& [at, value] : kept) EXPECT_EQ(Get32(bytes, at), value) << "header byte " << at;
  EXPECT_EQ((Bytes(bytes.begin() + 167, bytes.begin() + 171)), (Bytes{0x7F, 9, 8, 7}));
  EXPECT_EQ(Get32(bytes, 131), f.doc.Folders()[0].dirPos);
  EXPECT_EQ(Get32(bytes, 135), f.doc.Folders()[0].dirSize);
  EXPECT_EQ(Get32(bytes, 143), f.doc.Header().dataEnd);
  EXPECT_EQ(Get32(bytes, 155), 8u);
  EXPECT_EQ(Get32(bytes, 159), 9u);
}

TEST_F(StoreLayout, ADirectoryLargerThan64000BytesIsWrittenWhole) {
  TestFolder root;
  for (int i = 0; i < 2500; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "a_rather_long_file_name_%04d", i);
    root.files.push_back({name, "DTX", std::string(1, static_cast<char>('a' + i % 26)), i, i});
  }
  Load(BuildRez(root));
  const Bytes bytes = SaveAndRead();
  EXPECT_GT(f.doc.Header().rootDirSize, 64000u);
  EXPECT_EQ(bytes.size(), f.doc.Header().rootDirPos + f.doc.Header().rootDirSize);
  ASSERT_TRUE(f.doc.OpenDocumentFile(f.doc.ArchivePath()));
  ASSERT_EQ(f.doc.FileCount(), 2500);
  EXPECT_EQ(f.doc.Files()[0].name, "a_rather_long_file_name_2499.DTX");
  EXPECT_EQ(StoredContents(f.doc, 0), std::string(1, static_cast<char>('a' + 2499 % 26)));
}

TEST_F(StoreLayout, AnEmptyFolderTableWritesNoBlockAndKeepsTheRootPosition) {
  Load(BuildRez(SaveSampleTree()));
  const uint32_t rootPos = f.doc.Header().rootDirPos;
  f.doc.DeleteFolder(0);
  ASSERT_EQ(f.doc.FolderCount(), 0);
  ASSERT_EQ(f.doc.SaveAs(f.doc.ArchivePath()).kind, Outcome::kDone);
  const Bytes bytes = ReadFileBytes(f.doc.ArchivePath());
  ASSERT_EQ(bytes.size(), 171u);
  EXPECT_EQ(Get32(bytes, 131), rootPos);
  EXPECT_EQ(Get32(bytes, 135), 0u);
  EXPECT_EQ(Get32(bytes, 143), 171u);
  EXPECT_EQ(f.doc.FolderCount(), 0);  // the save put no root back
}

// An archive already in the program's layout comes back from Save As byte
// for byte. One file per folder, since a save reverses each folder's files,
// and a chain of folders, since blocks go from the highest folder down and
// the tests' writer puts siblings' blocks in tree order.
TEST_F(StoreLayout, SaveAsOfAnArchiveInTheProgramsLayoutWritesTheSameBytes) {
  TestFolder walls{"walls", 78, {{"deep", 80, {}, {}}}, {{"stone", "DTX", "abc", 101, 6}}};
  TestFolder textures{"textures", 77, {walls}, {{"brick", "WAVE", "0123456789", 100, 5}}};
  TestFolder root{"", 0, {textures}, {{"readme", "", "hello", 102, 7}}};
  ArchiveHeader header = DefaultTestHeader();
  header.maxFolderNameLen = 8;  // "textures"
  header.maxFileNameLen = 10;   // "brick.WAVE"
  const Bytes original = BuildRez(root, header);
  Load(original);
  ASSERT_EQ(f.doc.SaveAs(dir / "copy.rez").kind, Outcome::kDone);
  EXPECT_EQ(ReadFileBytes(dir / "copy.rez"), original);
}

// An entry without a type is shown by its stored name alone; any stored name
// and type, from whichever writer, are written back as they were.
TEST_F(StoreLayout, StoredNamesAndTypesComeBackByteForByte) {
  const struct {
    const char *stored, *type, *shown;
  } cases[] = {
      {"readme", "", "readme"},
      {"README.Debian", "", "README.Debian"},
      {".hidden", "", ".hidden"},
      {"x.", "", "x."},
      {"a.b", "", "a.b"},
      {"sky", "DTX", "sky.DTX"},
      {"a.tar", "gz", "a.tar.gz"},
      {"", "DTX", ".DTX"},
      {"photo", "jpeg", "photo.jpeg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ArchiveHeader header = DefaultTestHeader();
    // Counted with a dot and the type, also for a name without one.
    header.maxFolderNameLen = 0;  // the top folder alone
    header.maxFileNameLen = static_cast<uint32_t>(std::string(c.stored).size() + 1 + std::string(c.type).size());
    const Bytes original = BuildRez(TestFolder{"", 0, {}, {{c.stored, c.type, "contents", 5, 9}}}, header);
    Load(original);
    ASSERT_EQ(f.doc.FileCount(), 1);
    EXPECT_EQ(f.doc.Files()[0].name, c.shown);
    EXPECT_EQ(f.doc.Files()[0].type, c.type);
    ASSERT_EQ(f.doc.SaveAs(dir / "copy.rez").kind, Outcome::kDone);
    EXPECT_EQ(ReadFileBytes(dir / "copy.rez"), original);
  }
}

// The format lets entries share contents. Each range shared exactly is
// written once, however many entries share it, even when their copies would
// not fit in an archive; a range that only overlaps another is its own.
TEST_F(StoreLayout, EntriesSharingOneRangeShareItAgainAfterASave) {
  const std::string big(1u << 20, 'b');
  Load(BuildRez(TestFolder{"", 0, {}, {{"big", "DAT", big, 1, 2}, {"small", "DAT", "0123456789", 3, 4}}}));
  ASSERT_EQ(f.doc.FileCount(), 2);
  const FileEntry bigEntry = f.doc.Files().at(f.doc.FindFile(0, "big.DAT"));
  // Set by hand, as an archive that shares its contents loads.
  const auto share = [&](const std::string& name, uint32_t offset, uint32_t size) {
    FileEntry entry = bigEntry;
    entry.name = name;
    entry.offset = offset;
    entry.size = size;
    TableBuilder(f.doc).AddFile(entry);
  };
  constexpr int kCopies = 4100;  // 4100 MiB copied one by one
  for (int i = 0; i < kCopies; ++i) share("copy" + std::to_string(i) + ".DAT", bigEntry.offset, bigEntry.size);
  share("part.DAT", bigEntry.offset + 10, 20);
  share("part again.DAT", bigEntry.offset + 10, 20);
  f.doc.MarkModified();

  const Bytes bytes = SaveAndRead();
  // The big range and the part of it, once each, then the directory.
  EXPECT_EQ(f.doc.Header().dataEnd, 171u + big.size() + 10 + 20);
  EXPECT_LT(bytes.size(), 2u * big.size());
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(f.doc.ArchivePath()));
  ASSERT_EQ(reloaded.doc.FileCount(), kCopies + 4);
  const int savedBig = reloaded.doc.FindFile(0, "big.DAT");
  const int small = reloaded.doc.FindFile(0, "small.DAT");
  const int part = reloaded.doc.FindFile(0, "part.DAT");
  const int partAgain = reloaded.doc.FindFile(0, "part again.DAT");
  for (const int found : {savedBig, small, part, partAgain}) ASSERT_GE(found, 0);
  const FileEntry& saved = reloaded.doc.Files()[savedBig];
  for (const std::string name : {"copy0.DAT", "copy4099.DAT"}) {
    const FileEntry& copy = reloaded.doc.Files().at(reloaded.doc.FindFile(0, name));
    EXPECT_EQ(copy.offset, saved.offset) << name;
    EXPECT_EQ(copy.size, saved.size) << name;
  }
  EXPECT_EQ(StoredContents(reloaded.doc, savedBig), big);
  EXPECT_EQ(StoredContents(reloaded.doc, part), big.substr(10, 20));
  EXPECT_EQ(reloaded.doc.Files()[partAgain].offset, reloaded.doc.Files()[part].offset);
  EXPECT_EQ(StoredContents(reloaded.doc, small), "0123456789");
}

TEST_F(StoreLayout, LoadSaveLoadKeepsEveryFolderAndEntry) {
  Load(BuildRez(SaveSampleTree()));
  auto describe = [](const CQuarryDoc& doc) {
    std::vector<std::string> rows;
    for (int d = 1; d < doc.FolderCount(); ++d) {
      rows.push_back(doc.Folders()[doc.Folders()[d].parent].name + "/" + doc.Folders()[d].name);
    }
    for (int i = 0; i < doc.FileCount(); ++i) {
      const FileEntry& e = doc.Files()[i];
      rows.push_back(doc.Folders()[e.folder].name + "/" + e.name + " " + e.type + " " + std::to_string(e.size) +
                     " " + std::to_string(e.time) + " " + std::to_string(e.id) + " " + StoredContents(doc, i));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const auto before = describe(f.doc);
  SaveAndRead();
  ASSERT_TRUE(f.doc.OpenDocumentFile(f.doc.ArchivePath()));
  EXPECT_EQ(describe(f.doc), before);
}

}  // namespace
}  // namespace quarry::test
