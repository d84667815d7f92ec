/*
 * Checks how a document opens an archive: what its tables, header, title and undo state hold
 * afterwards, which error is reported, and that a refused load leaves the open archive alone. A
 * typical test builds a tree in memory, turns it into bytes with BuildRez, may alter single fields
 * by their offsets, and opens the written file through the shared fixture. Offsets 131 and 135
 * hold the position and size of the root block. Many expected indexes rest on the order of
 * SampleTree, so a change there reaches far. Injected failures and hooks are cleared once the load
 * they are meant for is over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>

#include "archive/document_messages.h"
#include "archive/rez_banner.h"
#include "archive/rez_reader.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "support/file_faults.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// One document serves a whole test, so a second LoadBytes meets the tables the first one left.
// Tests that need an untouched document make their own DocFixture.
class Load : public ::testing::Test {
 protected:
  // The name matters beyond the path: messages quote it and the root folder takes it, which is why
  // the default "sample.rez" turns up in expected values.
  bool LoadBytes(const Bytes& bytes, const std::string& name = "sample.rez") {
    const std::string path = dir / name;
    WriteFileBytes(path, bytes);
    return f.doc.OpenDocumentFile(path);
  }
  // Members are destroyed in reverse order, so the document goes before the directory that holds
  // its archive.
  TempDir dir;
  DocFixture f;
};

// Loads as folders 1 "textures", 2 "walls", 3 "empty" and files 0 "stone", 1 "brick", 2 "readme".
// Tests address entries by these indexes, and the damage cases also need "readme" to be the last
// record of the root block.
TestFolder SampleTree() {
  TestFolder root;
  TestFolder textures{"textures", 77, {}, {{"brick", "DTX", "0123456789", 100, 5}}};
  textures.folders.push_back({"walls", 78, {}, {{"stone", "DTX", "abc", 101, 6}}});
  root.folders.push_back(textures);
  root.folders.push_back({"empty", 79, {}, {}});
  root.files.push_back({"readme", "", "hello", 102, 7});
  return root;
}

// The root takes slot 0 without having a record, hence one folder. With no contents to store, the
// root block starts at 171, where contents would otherwise begin.
TEST_F(Load, AnEmptyRootLoadsAsTheRootAlone) {
  ASSERT_TRUE(LoadBytes(BuildRez(TestFolder{})));
  EXPECT_EQ(f.doc.FolderCount(), 1);
  EXPECT_EQ(f.doc.FileCount(), 0);
  EXPECT_EQ(f.doc.Header().rootDirPos, 171u);
  EXPECT_EQ(f.doc.Header().rootDirSize, 0u);
}

// Saving with an empty folder table keeps the old root position, which may
// now lie past the end of the shorter file; an empty block reads nothing.
TEST_F(Load, AnEmptyBlockAnywhereReadsNothing) {
  Bytes bytes = BuildRez(TestFolder{});
  // Only the position changes; the size at 135 stays 0. The loaded header keeps 5000 as it was
  // read instead of correcting it.
  Put32(bytes, 131, 5000);
  ASSERT_TRUE(LoadBytes(bytes));
  EXPECT_EQ(f.doc.FolderCount(), 1);
  EXPECT_EQ(f.doc.FileCount(), 0);
  EXPECT_EQ(f.doc.Header().rootDirPos, 5000u);
}

// A folder is entered as soon as its record is met, so "walls" takes slot 2 before its parent's
// sibling "empty" takes slot 3.
TEST_F(Load, FoldersDepthFirstFilesInRecordOrder) {
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree())));
  ASSERT_EQ(f.doc.FolderCount(), 4);
  const FolderEntry* d = f.doc.Folders().data();
  EXPECT_EQ(d[0].name, "sample.rez");
  EXPECT_EQ(d[0].parent, -1);
  EXPECT_EQ(d[1].name, "textures");
  EXPECT_EQ(d[1].parent, 0);
  EXPECT_EQ(d[1].time, 77);  // folder times are kept
  EXPECT_EQ(d[2].name, "walls");
  EXPECT_EQ(d[2].parent, 1);
  EXPECT_EQ(d[3].name, "empty");
  EXPECT_EQ(d[3].parent, 0);

  ASSERT_EQ(f.doc.FileCount(), 3);
  // The file in "walls" comes first because the block of "textures" holds that folder's record
  // ahead of the one for "brick". The root's own file comes last for the same reason.
  const FileEntry& stone = f.doc.Files()[0];
  EXPECT_EQ(stone.name, "stone.DTX");
  EXPECT_EQ(stone.type, "DTX");
  EXPECT_EQ(stone.folder, 2);
  EXPECT_EQ(stone.size, 3u);
  EXPECT_EQ(stone.time, 101);
  EXPECT_EQ(stone.id, 6);
  EXPECT_EQ(stone.offset, 171u);  // contents follow the writer's depth-first order
  EXPECT_EQ(f.doc.Files()[1].name, "brick.DTX");
  // The 3 bytes of "stone" start at 171, so "brick" follows at 171 + 3 = 174.
  EXPECT_EQ(f.doc.Files()[1].offset, 174u);
  EXPECT_EQ(f.doc.Files()[2].name, "readme");  // no type, no dot
  EXPECT_EQ(f.doc.Files()[2].type, "");
  EXPECT_EQ(f.doc.Files()[2].folder, 0);
}

// Open reports through its outcome; OpenDocumentFile shows that outcome.
TEST_F(Load, OpenRefusesWithTheReasonAndShowsNothing) {
  Bytes truncated = BuildRez(SampleTree());
  // Keeps the whole banner and 4 bytes more. The file is thus recognized as an archive and refused
  // for its short header, not as some other kind of file.
  truncated.resize(kBannerSize + 4);
  struct Case {
    const char* label;
    std::optional<Bytes> bytes;  // none: no file at all
    std::string reason;
  };
  const Case cases[] = {
      {"missing", std::nullopt,
       Format(msg::kErrorOpening, (dir / "x.rez").c_str(), ErrorReason(ENOENT).c_str())},
      {"no archive", Bytes{'h', 'e', 'l', 'l', 'o'}, Format(msg::kNotRezFile, "x.rez")},
      {"too short", truncated,
       Format(msg::kDamagedArchive, "x.rez", "the file is too short to hold a header")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir / "x.rez";
    // Clears away what the case before wrote, so that "missing" finds no file wherever it stands
    // in the list.
    TryRemoveFile(path);
    if (c.bytes) WriteFileBytes(path, *c.bytes);
    // A new document for each case lets the counts of shown messages start at zero and leaves the
    // fixture's document for the good archive below.
    DocFixture g;
    const Outcome outcome = g.doc.Open(path);
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{c.reason});
    EXPECT_TRUE(g.ui.shown.empty());
    // The second call goes through the same refusal. The single message counted next therefore
    // comes from OpenDocumentFile alone.
    EXPECT_FALSE(g.doc.OpenDocumentFile(path));
    ASSERT_EQ(g.ui.shown.size(), 1u);
    EXPECT_EQ(g.ui.shown[0].text, c.reason);
    EXPECT_EQ(g.ui.shown[0].type, MB_OK | MB_ICONERROR);
  }
  WriteFileBytes(dir / "good.rez", BuildRez(SampleTree()));
  const Outcome opened = f.doc.Open(dir / "good.rez");
  EXPECT_EQ(opened.kind, Outcome::kDone);
  EXPECT_TRUE(opened.problems.empty());
  EXPECT_EQ(f.doc.FolderCount(), 4);
  EXPECT_TRUE(f.ui.shown.empty());
}

// No record names the root: the reader leaves it unnamed and the document
// names it after the archive's file, as it does after Save As and for a new one.
TEST_F(Load, TheRootIsNamedAfterTheArchiveItWasReadFrom) {
  const std::string path = dir / "stones.rez";
  WriteFileBytes(path, BuildRez(SampleTree()));
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeBinary));
  // Uses the reader without a document, which is the only way to see the root before it gets its
  // name.
  const std::optional<LoadedArchive> read = CRezReader(file).Read();
  ASSERT_TRUE(read.has_value());
  ASSERT_FALSE(read->folders.empty());
  EXPECT_EQ(read->folders[0].name, "");

  ASSERT_TRUE(f.doc.OpenDocumentFile(path));
  EXPECT_EQ(f.doc.Folders()[0].name, "stones.rez");
  EXPECT_EQ(f.doc.RootFolderName(), "stones.rez");
  f.doc.OnNewDocument();
  EXPECT_EQ(f.doc.Folders()[0].name, "Untitled");
  EXPECT_EQ(f.doc.RootFolderName(), "Untitled");
}

TEST_F(Load, SetsTitlePathSavedStateAndClearsModified) {
  // Set beforehand so that the check of IsModified proves the load cleared the flag, not merely
  // that nothing had set it.
  f.doc.MarkModified();
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree())));
  EXPECT_EQ(f.doc.GetTitle(), "sample.rez");
  EXPECT_EQ(f.doc.ArchivePath(), dir / "sample.rez");
  EXPECT_FALSE(f.doc.IsModified());
  // The loaded tables are the saved state that undoing every change leads back to.
  TableState loaded = CaptureState(f.doc);
  f.doc.RenameFile(0, "moved.DTX");
  f.doc.DeleteFolder(1);
  // Takes back the deletion and then the rename. The rename is now the next step to redo, so the
  // redo label is the one field in which the state differs from the freshly loaded one.
  f.doc.UndoAllChanges();
  loaded.redo = "Rename";
  EXPECT_EQ(CaptureState(f.doc), loaded);
  EXPECT_EQ(f.ui.recentFiles, std::vector<std::string>{dir / "sample.rez"});
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(Load, KeepsEveryHeaderValue) {
  // Gives the reserved fields and the padding values that a reader which drops or zeroes them
  // could not return. The negative time shows that its sign survives.
  ArchiveHeader h = DefaultTestHeader();
  h.reserved0 = 0xDEADBEEF;
  h.reserved12 = 12;
  h.reserved24 = 24;
  h.reserved36 = 36;
  h.reservedByte40 = 0x40;
  h.padding = {1, 2, 3};
  h.createTime = -5;
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree(), h)));
  // These three depend on where the blocks and contents were laid out, so they are taken from the
  // loaded header and the comparison covers the other fields.
  h.dataEnd = f.doc.Header().dataEnd;
  h.rootDirPos = f.doc.Header().rootDirPos;
  h.rootDirSize = f.doc.Header().rootDirSize;
  EXPECT_EQ(f.doc.Header(), h);
}

TEST_F(Load, NamesAreKeptAsBytes) {
  TestFolder root;
  root.folders.push_back({"caf\xE9", 0, {}, {}});  // Windows-1252, not UTF-8
  // Mixes a valid UTF-8 sequence with a lone 0xE9 byte. Converting from either encoding would
  // change the name; only the type's ".DTX" may be added.
  root.files.push_back({"\xC3\xA9t\xE9", "DTX", "x", 0, 1});
  ASSERT_TRUE(LoadBytes(BuildRez(root)));
  EXPECT_EQ(f.doc.Folders()[1].name, "caf\xE9");
  EXPECT_EQ(f.doc.Files()[0].name, "\xC3\xA9t\xE9.DTX");
}

// The records of a block, each as its bytes, in the order they stand.
std::vector<Bytes> SplitBlock(const Bytes& bytes, uint32_t pos, uint32_t size) {
  std::vector<Bytes> records;
  size_t at = pos;
  while (at < pos + size) {
    // A first word of 0 marks a file record, any other value a folder record.
    const bool isFile = Get32(bytes, at) == 0;
    // Skips the fixed part, after which the name begins: 28 bytes for a file, 16 for a folder.
    size_t end = at + (isFile ? 28 : 16);
    while (bytes[end] != 0) ++end;
    // A file record has a second text after its name. It is taken to be empty, so its end is one
    // more zero byte: file "a" spans 28 + 1 + 2 = 31 bytes, folder "Z" 16 + 1 + 1 = 18. A record
    // with a longer second text would be split wrongly.
    end += isFile ? 2 : 1;
    records.emplace_back(bytes.begin() + at, bytes.begin() + end);
    at = end;
  }
  return records;
}

TEST_F(Load, EveryRecordOfABlockLoadsInAnyOrderOfFolderAndFileRecords) {
  TestFolder root;
  root.folders.push_back({"Z", 0, {}, {{"inner", "DTX", "2", 0, 2}}});
  root.files.push_back({"a", "DTX", "1", 0, 1});
  root.files.push_back({"c", "", "3", 0, 3});
  Bytes bytes = BuildRez(root);
  const uint32_t rootPos = Get32(bytes, 131);
  const uint32_t rootSize = Get32(bytes, 135);
  std::vector<Bytes> records = SplitBlock(bytes, rootPos, rootSize);
  ASSERT_EQ(records.size(), 3u);
  ASSERT_NE(Get32(records[0], 0), 0u);  // the folder record comes first
  // Files, then the folder, then a file: as another program might write them.
  for (const std::vector<int>& order : {std::vector<int>{1, 0, 2}, std::vector<int>{1, 2, 0}}) {
    // Reordering whole records changes neither the start nor the size of the block, so the header
    // and the offsets inside the records still hold.
    Bytes shuffled(bytes.begin(), bytes.begin() + rootPos);
    for (int r : order) shuffled.insert(shuffled.end(), records[r].begin(), records[r].end());
    shuffled.insert(shuffled.end(), bytes.begin() + rootPos + rootSize, bytes.end());
    ASSERT_TRUE(LoadBytes(shuffled));
    // Sorted, because the order of the file table follows the order of the records, which differs
    // between the two runs and again after the save. Offsets are left out of the comparison.
    const auto entries = [](const CQuarryDoc& doc) {
      std::vector<std::tuple<std::string, int, uint32_t>> files;
      for (const FileEntry& e : doc.Files()) files.emplace_back(e.name, e.folder, e.size);
      std::sort(files.begin(), files.end());
      return files;
    };
    ASSERT_EQ(f.doc.FolderCount(), 2);
    EXPECT_EQ(f.doc.Folders()[1].name, "Z");
    EXPECT_EQ(entries(f.doc),
              (std::vector<std::tuple<std::string, int, uint32_t>>{{"a.DTX", 0, 1}, {"c", 0, 1}, {"inner.DTX", 1, 1}}));
    // A save writes them in the usual order, the folder record first, and keeps them all.
    ASSERT_EQ(f.doc.SaveAs(dir / "again.rez").kind, Outcome::kDone);
    const Bytes again = ReadFileBytes(dir / "again.rez");
    const std::vector<Bytes> saved = SplitBlock(again, Get32(again, 131), Get32(again, 135));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_NE(Get32(saved[0], 0), 0u);
    // Reads the saved file into a separate document, so nothing the first one still holds can
    // stand in for a lost record.
    DocFixture reloaded;
    ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "again.rez"));
    EXPECT_EQ(entries(reloaded.doc), entries(f.doc));
  }
}

// The first archive fills 51 folders and 50 files, the second only 4 and 3. Comparing with a
// document that never saw the large one would show any row left over, and CanUndo shows that no
// step leads back to it.
TEST_F(Load, ASmallArchiveAfterALargeOneLeavesNothingBehind) {
  TestFolder big;
  for (int i = 0; i < 50; ++i) big.folders.push_back({"f" + std::to_string(i), 0, {}, {{"x", "DTX", "x", 0, i}}});
  ASSERT_TRUE(LoadBytes(BuildRez(big), "big.rez"));
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree())));
  DocFixture fresh;
  ASSERT_TRUE(fresh.doc.OpenDocumentFile(dir / "sample.rez"));
  EXPECT_EQ(f.doc.Folders(), fresh.doc.Folders());
  EXPECT_EQ(f.doc.Files(), fresh.doc.Files());
  EXPECT_FALSE(f.doc.CanUndo());
}

TEST_F(Load, OnlyTheFirstEightBannerBytesMatter) {
  Bytes bytes = BuildRez(SampleTree());
  // Index 20 is still banner text but lies past the eight bytes that are compared.
  bytes[20] = 'Q';
  EXPECT_TRUE(LoadBytes(bytes));
}

TEST_F(Load, AWrongBannerIsRefusedWhateverItsLength) {
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree()), "good.rez"));
  const TableState before = CaptureState(f.doc);
  Bytes longer = BuildRez(SampleTree());
  longer[2] = 'r';
  // The first two are shorter than the eight bytes compared, one of them empty and the other a
  // correct beginning. They get the same message as the full-length file, whose only flaw is a
  // lower-case letter at index 2.
  const Bytes cases[] = {Bytes{}, Bytes{'\r', '\n', 'R'}, longer};
  for (const Bytes& bytes : cases) {
    f.ui.Clear();
    EXPECT_FALSE(LoadBytes(bytes, "bad.rez"));
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Can't open 'bad.rez': it is not a REZ archive"});
    EXPECT_EQ(CaptureState(f.doc), before);
  }
}

TEST_F(Load, AFileThatCannotBeOpenedIsReportedWithTheReason) {
  // A directory with an archive's name exists, so the open must fail with EISDIR rather than as a
  // missing file.
  MakeFolder(dir / "folder.rez");
  struct Case {
    std::string path;
    int injected;  // an error the open meets, or 0
    std::string message;
  };
  const std::vector<Case> cases = {
      {dir / "missing.rez", 0, "Can't open " + dir / "missing.rez: " + std::strerror(ENOENT)},
      {dir / "no/such/parent.rez", 0, "Can't open " + dir / "no/such/parent.rez: " + std::strerror(ENOENT)},
      {dir / "in.rez", EACCES, "Can't open " + dir / "in.rez: " + std::strerror(EACCES)},
      {dir / "in.rez", EROFS, "Can't open " + dir / "in.rez: " + std::strerror(EROFS)},
      {dir / "folder.rez", 0, "Can't open " + dir / "folder.rez: " + std::strerror(EISDIR)},
  };
  // A good archive, so the injected error is the only thing that can make its cases fail.
  WriteFileBytes(dir / "in.rez", BuildRez(TestFolder{}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    f.ui.Clear();
    // Fails the first open that follows. It is armed after the files are written, so the writing
    // does not use it up.
    if (c.injected) fault::Arm(fault::FileOp::Open, 1, c.injected, false);
    EXPECT_FALSE(f.doc.OpenDocumentFile(c.path));
    fault::Disarm();
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{c.message});
  }
}

// Each case damages a good archive one way; all are refused and change nothing.
TEST_F(Load, DamagedArchivesAreRefusedAndChangeNothing) {
  const Bytes good = BuildRez(SampleTree());
  // In a folder record the word at +4 is the position of its block and the word at +8 the size. In
  // a file record the same places describe the contents.
  const uint32_t rootPos = Get32(good, 131);
  // The root block begins with the folder record of "textures", then "empty".
  const size_t texturesRecord = rootPos;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
  };
  // The root block ends the file, so one byte more in its size already reaches outside. Its 83
  // bytes (25 + 22 + 36) placed at 0xFFFFFFF0 would wrap round to 0x43 in 32-bit sums, so that
  // case also covers overflow in the range check. Cutting at 150 falls short of 171, where
  // contents start. The 36 bytes of "readme" are 28 fixed ones, 7 for the name with its zero, and
  // 1 for the empty second text.
  const Case cases[] = {
      {"header cut short", [](Bytes& b) { b.resize(150); }, "the file is too short to hold a header"},
      {"root block past the end", [](Bytes& b) { Put32(b, 135, Get32(b, 135) + 1); },
       "a directory block lies outside the file"},
      {"root block position past the end", [](Bytes& b) { Put32(b, 131, 0xFFFFFFF0); },
       "a directory block lies outside the file"},
      {"sub-folder block past the end",
       [&](Bytes& b) { Put32(b, texturesRecord + 4, static_cast<uint32_t>(b.size()) - 2); },
       "a directory block lies outside the file"},
      {"block cycle", [&](Bytes& b) {
         // Copies the root's own position and size into the record of "textures", so that
         // following the folder leads back to the block being read.
         Put32(b, texturesRecord + 4, Get32(b, 131));
         Put32(b, texturesRecord + 8, Get32(b, 135));
       }, "its directory blocks nest in a cycle"},
      {"name without its end", [](Bytes& b) { b[b.size() - 1] = b[b.size() - 2] = 'x'; },
       "a name runs past the end of the file"},
      {"contents past the end", [](Bytes& b) {
         // The root block ends with the 36-byte file record of "readme".
         Put32(b, b.size() - 36 + 8, 1000000);
       }, "an entry's contents lie outside the file"},
      {"contents in the header", [](Bytes& b) { Put32(b, b.size() - 36 + 4, 0); },
       "an entry's contents lie outside the file"},
  };
  ASSERT_TRUE(LoadBytes(good, "good.rez"));
  const TableState before = CaptureState(f.doc);
  for (const Case& c : cases) {
    // Damage is done to a fresh copy, so cases do not add up and each reason belongs to one
    // change.
    Bytes bytes = good;
    c.damage(bytes);
    f.ui.Clear();
    EXPECT_FALSE(LoadBytes(bytes, "bad.rez")) << c.what;
    EXPECT_EQ(f.ui.Texts(),
              std::vector<std::string>{std::string("Can't open 'bad.rez': the archive is damaged: ") + c.reason})
        << c.what;
    EXPECT_EQ(CaptureState(f.doc), before) << c.what;
  }
}

// The tables grow as the archive needs: far more folders, nested, and files
// than the old fixed tables held load whole.
TEST_F(Load, AnArchiveReplacedWhileItLoadsIsNeverReadAsTheOneLoaded) {
  // Another program renames a different archive over the path while the
  // load reads: the tables describe the first file, so nothing may be read
  // from the second at their offsets.
  const std::string path = dir / "sample.rez";
  WriteFileBytes(path, BuildRez(SampleTree()));
  TestFolder other;
  other.files.push_back({"other", "DAT", std::string(64, 'o'), 0, 1});
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  const Bytes replacement = ReadFileBytes(dir / "other.rez");
  bool replaced = false;
  // Runs from within the load, when the file is already open. The swap happens once, at the first
  // read; later reads go on with the file that was opened.
  fault::SetHook(fault::FileOp::Read, [&] {
    if (replaced) return;
    // As the program replaces a file: on Windows (and Wine) an open one needs more than a rename.
    RenameFile(dir / "other.rez", path);
    replaced = true;
  });
  ASSERT_TRUE(f.doc.OpenDocumentFile(path));
  // The hook refers to local variables of this test and must not outlive them, nor act on the
  // reads that follow.
  fault::SetHook(fault::FileOp::Read, nullptr);
  ASSERT_TRUE(replaced);
  // The replacement has only "other.DAT" in its root, so finding "brick.DTX" in folder 1 proves
  // the tables came from the first file.
  EXPECT_GE(f.doc.FindFile(1, "brick.DTX"), 0);

  const std::string changed = Format(msg::kArchiveChanged, path.c_str());
  EXPECT_EQ(f.doc.ArchiveChangedProblem(), changed);
  CFile file;
  EXPECT_EQ(f.doc.OpenArchive(file), CQuarryDoc::ArchiveAccess::kChanged);
  // Gives Save a change to write, so its refusal comes from the replaced file. The bytes at the
  // path must then still be those of the replacement.
  f.doc.MarkModified();
  const Outcome saved = f.doc.Save();
  EXPECT_EQ(saved.kind, Outcome::kRefused);
  EXPECT_EQ(saved.problems, std::vector<std::string>{changed});
  EXPECT_EQ(ReadFileBytes(path), replacement);
}

TEST_F(Load, MoreThanTheOldTableSizesLoads) {
  TestFolder root;
  int id = 0;
  for (int g = 0; g < 20; ++g) {
    TestFolder group{"g" + std::to_string(g), g, {}, {}};
    for (int s = 0; s < 13; ++s) {
      TestFolder sub{"s" + std::to_string(s), s, {}, {}};
      // Numbers run on across all folders from 1, so the file at index i is named with i + 1:
      // index 10139 holds "f10140".
      for (int k = 0; k < 39; ++k) sub.files.push_back({"f" + std::to_string(++id), "DTX", "", 0, id});
      group.folders.push_back(std::move(sub));
    }
    root.folders.push_back(std::move(group));
  }
  for (int k = 0; k < 100; ++k) root.files.push_back({"r" + std::to_string(++id), "DTX", "", 0, id});
  ASSERT_TRUE(LoadBytes(BuildRez(root)));
  EXPECT_TRUE(f.ui.shown.empty());
  ASSERT_EQ(f.doc.FolderCount(), 1 + 20 + 20 * 13);  // 281
  ASSERT_EQ(f.doc.FileCount(), 20 * 13 * 39 + 100);  // 10240
  // Depth first: group g stands at 1 + 14 g, its sub-folders right after it.
  const FolderEntry& last = f.doc.Folders()[280];
  EXPECT_EQ(last.name, "s12");
  // Group 19 stands at 1 + 14 * 19 = 267, and its thirteenth sub-folder at 267 + 13 = 280, the
  // last slot.
  EXPECT_EQ(last.parent, 1 + 14 * 19);
  EXPECT_EQ(f.doc.Folders()[last.parent].name, "g19");
  EXPECT_EQ(f.doc.Files()[10139].name, "f10140.DTX");
  EXPECT_EQ(f.doc.Files()[10139].folder, 280);
  EXPECT_EQ(f.doc.Files()[10239].name, "r10240.DTX");
  EXPECT_EQ(f.doc.Files()[10239].folder, 0);
}

TEST_F(Load, NamesLongerThanTheFormatHoldsAreDamage) {
  const std::string longest(255, 'n');
  const std::string tooLong(256, 'n');
  struct Case {
    std::string folderName;
    std::string fileName;
    bool loads;
  };
  // The loading case must come first, since the check after the loop expects its tables to have
  // outlived both refusals. The limit applies to the name in the record: with ".DTX" added, the
  // name in the table has 259 bytes. Folder and file names are each tried one byte over.
  const Case cases[] = {{longest, longest, true}, {tooLong, "f", false}, {"d", tooLong, false}};
  for (const Case& c : cases) {
    TestFolder root;
    root.folders.push_back({c.folderName, 1, {}, {{c.fileName, "DTX", "x", 0, 1}}});
    f.ui.Clear();
    EXPECT_EQ(LoadBytes(BuildRez(root)), c.loads) << c.folderName.size() << " " << c.fileName.size();
    if (!c.loads) {
      EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{
                                  "Can't open 'sample.rez': the archive is damaged: a name is longer than 255 bytes"});
    }
  }
  // The refused archives left the good load in place.
  EXPECT_EQ(f.doc.Files()[0].name, longest + ".DTX");
}

TEST_F(Load, OpenRemembersTheFolderAndRefreshesTheViews) {
  const std::string path = dir / "open.rez";
  WriteFileBytes(path, BuildRez(SampleTree()));
  // The dialog must start in this stored folder, and the stored value must change to the archive's
  // folder only after the choice.
  f.profile.WriteProfileString("Quarry", "LastOpenFolder", "/start");
  // Queues the answer that the fake dialog gives when OnFileOpen asks for a file.
  f.ui.openChoices.push_back(std::vector<std::string>{path});
  f.doc.OnFileOpen();
  ASSERT_EQ(f.ui.openRequests.size(), 1u);
  EXPECT_EQ(f.ui.openRequests[0].initialFolder, "/start");
  EXPECT_EQ(f.ui.openRequests[0].filter, "Quarry Files (*.rez)|*.REZ|All Files (*.*)|*.*||");
  EXPECT_TRUE(f.ui.openRequests[0].mustExist);
  EXPECT_EQ(f.profile.GetProfileString("Quarry", "LastOpenFolder", ""), dir.path());
  EXPECT_EQ(f.doc.FolderCount(), 4);
}

TEST_F(Load, ACancelledOpenChangesNothing) {
  const TableState before = CaptureState(f.doc);
  // An answer without a value stands for a cancelled dialog. No folder may be stored then, so the
  // key must still be absent.
  f.ui.openChoices.push_back(std::nullopt);
  f.doc.OnFileOpen();
  EXPECT_EQ(CaptureState(f.doc), before);
  EXPECT_FALSE(f.profile.Has("Quarry", "LastOpenFolder"));
}

}  // namespace
}  // namespace quarry::test

namespace quarry::test {
namespace {

TEST_F(Load, AReadErrorIsReportedAndChangesNothing) {
  // Puts an archive in place first, so that the comparison at the end would notice tables emptied
  // by the failed load.
  ASSERT_TRUE(LoadBytes(BuildRez(SampleTree()), "good.rez"));
  const TableState before = CaptureState(f.doc);
  const std::string path = dir / "other.rez";
  WriteFileBytes(path, BuildRez(SampleTree()));
  f.ui.Clear();
  // The first read takes banner and header; the second, the directory.
  fault::Arm(fault::FileOp::Read, 2, EIO, false);
  EXPECT_FALSE(f.doc.OpenDocumentFile(path));
  fault::Disarm();
  // A read error names the whole path, while the damage messages give just the file name.
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Could not read '" + path + "': Input/output error"});
  EXPECT_EQ(CaptureState(f.doc), before);
}

}  // namespace
}  // namespace quarry::test
