#include <gtest/gtest.h>
#ifndef _WIN32
#include <pthread.h>
#include <sys/wait.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "big_disk_tree.h"
#include "platform/text/text_format.h"
#include "support/file_faults.h"
#include "support/test_support.h"
#include "transfer/extractor.h"
#include "transfer/importer.h"
#include "transfer/transfer_messages.h"

namespace quarry::test {
namespace {

using Tree = std::vector<std::string>;

// The expected text comes from the same message template the program has, so a reworded message
// needs no change here; what the tests pin down is the path and the reason put into it.
std::string CantCreate(const std::string& path, const std::string& reason) {
  return Format(msg::kCantCreateOutput, path.c_str(), reason.c_str());
}
// Takes an errno value where CantCreate takes finished text, because a refused file may also carry
// one of the program's own reasons, such as msg::kNotAFileInTheWay.
std::string CantCreateFolder(const std::string& path, int error) {
  return Format(msg::kCantCreateFolder, path.c_str(), std::strerror(error));
}
// `name` is the folder's stored name and `in` the disk folder it was to be made in. The two stay
// apart in the message, since joining them could give a path that leads elsewhere.
std::string UnsafeFolder(const std::string& name, const std::string& in) {
  return Format(msg::kUnsafeFolderName, name.c_str(), in.c_str(), msg::kNoFolderName);
}
// The question expected for an output that was on disk before the command began. An output the
// same command wrote gives a msg::kSameNameTwice problem instead.
std::string ReplaceQuestion(const std::string& path) { return Format(msg::kReplaceOutput, path.c_str()); }

// The first time a file or folder is opened after the folder at `path` exists,
// the folder is moved to `moved` and a link to `outside`, if given, takes its place.
class FolderSwap {
 public:
  // The hook captures `this`, so the object must stay where it is and live through the extraction
  // it disturbs. Create it after the archive is loaded and keep it in the scope of one case.
  FolderSwap(std::string path, std::string moved, std::string outside = "")
      : m_path(std::move(path)), m_moved(std::move(moved)), m_outside(std::move(outside)) {
    fault::SetHook(fault::FileOp::Open, [this] {
      // Runs at each open until the swap has been made. Before the folder exists there is nothing
      // to move, so the hook returns and waits for a later open; a link found at the path is left
      // alone.
      if (m_swapped || !IsFolder(m_path) || IsSymbolicLink(m_path)) return;
      std::error_code moved;
      // The error_code form keeps a failed rename from throwing through the code being tested.
      // After such a failure m_swapped stays false and the next open tries again. If the rename
      // works but the link cannot be made, the path is gone, later opens return early, and
      // Swapped() stays false for the test to notice.
      std::filesystem::rename(DiskPath(m_path), DiskPath(m_moved), moved);
      m_swapped = !moved &&
                  (m_outside.empty() || ::symlink(m_outside.c_str(), m_path.c_str()) == 0);
    });
  }
  // Takes the hook out before the object it points to is gone; a later open would otherwise call
  // into a dead object.
  ~FolderSwap() { fault::SetHook(fault::FileOp::Open, nullptr); }
  bool Swapped() const { return m_swapped; }

 private:
  std::string m_path, m_moved, m_outside;
  bool m_swapped = false;
};

// root > textures > walls (stone), textures (brick), empty, root (readme).
TestFolder SampleTree() {
  TestFolder root;
  TestFolder textures{"textures", 0, {}, {{"brick", "DTX", "0123456789", 0, 5}}};
  // walls has to go into textures before textures goes into the root, because push_back stores a
  // copy and later changes to the local variable would not reach it.
  textures.folders.push_back({"walls", 0, {}, {{"stone", "DTX", "abc", 0, 6}}});
  root.folders.push_back(textures);
  root.folders.push_back({"empty", 0, {}, {}});
  // The sizes matter to the tests that count bytes: readme holds 5, brick 10 and stone 3.
  root.files.push_back({"readme", "TXT", "hello", 0, 7});
  return root;
}

// The members are public because the lambdas in the test tables, and the thread function of the
// small-stack test, reach them through an Extract& or Extract*. Protected members could not be
// reached that way from the class TEST_F derives.
class Extract : public ::testing::Test {
 public:
  // GoogleTest calls this even when an ASSERT left the test body early, so a fault or open hook
  // set by a failed test does not carry over into the next one.
  void TearDown() override {
    fault::Disarm();
    fault::SetHook(fault::FileOp::Open, nullptr);
  }
  // The starting point for each test: write straight to `out` without a picker, add no project
  // folder, and recreate folder names. These switches count as on at 1 and at no other number
  // tried here, as the destination test shows with 2.
  void SetUp() override {
    MakeFolder(out);
    f.settings.ExtractDefault = 1;
    f.settings.DefaultFolder = out;
    f.settings.ProjectFolder = 0;
    f.settings.ExtractFolder = 1;
  }
  // The file name matters as well as the tree, because the top folder is named after the archive
  // and the project folder is derived from it. A failed ASSERT in here returns from Load alone;
  // the calling test goes on.
  void Load(const TestFolder& root, const std::string& name = "sample.rez") {
    WriteFileBytes(dir / name, BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / name));
    f.ui.Clear();
  }
  // Gives the first folder of that name, or -1. Index 0 is the top folder, found under the
  // archive's file name, for example "sample.rez". With twins of one name the second cannot be
  // reached this way.
  int Folder(const std::string& name) const {
    for (int i = 0; i < f.doc.FolderCount(); ++i) {
      if (f.doc.Folders()[i].name == name) return i;
    }
    return -1;
  }
  // Looks for the full entry name, stored name, dot and type, as in "stone.DTX". The -1 for a
  // missing name is an index the extractor passes over, so a misspelt name shows up as a missing
  // output and not as an error here.
  int File(const std::string& name) const {
    for (int i = 0; i < f.doc.FileCount(); ++i) {
      if (f.doc.Files()[i].name == name) return i;
    }
    return -1;
  }
  std::string Out(const std::string& relative) const { return ReadFileText(PathUnder(out, relative)); }
  // Builds a new extractor for each call, so no count carries over from one command to the next.
  // The test of running totals keeps an extractor of its own for that reason.
  Outcome ExtractFiles(const std::vector<int>& files) {
    return CExtractor(f.doc, f.settings, f.ui).ExtractFiles(files);
  }
  Outcome ExtractFolder(int folder) { return CExtractor(f.doc, f.settings, f.ui).ExtractFolder(folder); }
  // Added entries go to the end of the file table, which is why tests find them at FileCount() - 1
  // and FileCount() - 2. Their contents are still read from the disk files when they are
  // extracted.
  Outcome AddFiles(const std::vector<std::string>& paths, int folder) {
    return CImporter(f.doc, f.settings, f.ui).AddFiles(paths, folder);
  }

  // The order of these members counts: `out` is built from `dir`, so `dir` must be declared first.
  // Destruction runs the other way, so the document goes before the folder its archive lies in.
  TempDir dir;
  std::string out = dir / "out";
  DocFixture f;
};

// The archive's own name makes no disk folder when it ends in ".rez", but "sample.REZ" does, since
// the comparison heeds case. A sub-folder extracted by itself starts at its own name: walls gives
// walls/stone.DTX, not textures/walls/stone.DTX.
TEST_F(Extract, FolderExtractionRecreatesNamesBelowTheChosenFolder) {
  struct Case {
    const char* what;
    int extractFolder;
    std::string archiveName, folder;
    Tree expected;
  };
  const std::vector<Case> cases = {
      {"top folder, names on", 1, "sample.rez", "sample.rez",
       {"empty/", "readme.TXT", "textures/", "textures/brick.DTX", "textures/walls/", "textures/walls/stone.DTX"}},
      {"top folder, names off", 0, "sample.rez", "sample.rez", {"brick.DTX", "readme.TXT", "stone.DTX"}},
      {"sub-folder starts with its own name", 1, "sample.rez", "walls", {"walls/", "walls/stone.DTX"}},
      {"sub-folder, names off", 0, "sample.rez", "textures", {"brick.DTX", "stone.DTX"}},
      {"top folder without .rez gets its own", 1, "sample.REZ", "sample.REZ",
       {"sample.REZ/", "sample.REZ/empty/", "sample.REZ/readme.TXT", "sample.REZ/textures/",
        "sample.REZ/textures/brick.DTX", "sample.REZ/textures/walls/", "sample.REZ/textures/walls/stone.DTX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new destination for each case, because files of the case before would show up in the tree
    // and bring up replace questions.
    TempDir fresh;
    f.settings.DefaultFolder = fresh.path();
    f.settings.ExtractFolder = c.extractFolder;
    Load(SampleTree(), c.archiveName);
    const Outcome outcome = ExtractFolder(Folder(c.folder));
    EXPECT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(ListTree(fresh.path()), c.expected);
    EXPECT_TRUE(f.ui.shown.empty());
    // Keyed by the last part of the path, since the same file lands at different depths from case
    // to case. at() throws for a name not listed here, so a new expected file needs its contents
    // added.
    const std::map<std::string, std::string> contents = {
        {"stone.DTX", "abc"}, {"brick.DTX", "0123456789"}, {"readme.TXT", "hello"}};
    for (const std::string& written : c.expected) {
      if (written.back() != '/') {
        EXPECT_EQ(ReadFileText(fresh / written), contents.at(LastPathComponent(written)));
      }
    }
  }
}

// The steps also fix the order of the walk: a folder's sub-folders come before its own files, so
// stone (walls) precedes brick (textures) and readme (top). Selected files keep the order they
// were given in.
TEST_F(Extract, ExtractionShowsProgressThroughEveryEntry) {
  Load(SampleTree());
  using Steps = std::vector<std::string>;
  ExtractFolder(0);
  EXPECT_EQ(f.ui.progress, (Steps{"begin Extracting files", "stone.DTX", "brick.DTX", "readme.TXT", "end"}));
  f.ui.Clear();
  ExtractFiles({File("readme.TXT"), File("brick.DTX")});
  EXPECT_EQ(f.ui.progress, (Steps{"begin Extracting files", "readme.TXT", "brick.DTX", "end"}));
}

TEST_F(Extract, CancelKeepsTheWholeFilesAlreadyWritten) {
  Load(SampleTree());
  // Step 3 is readme.TXT. Its step is announced and appears in the progress list, but the stop
  // takes effect before anything of it is written; "end" still follows, so the progress display is
  // closed on a cancel too.
  f.ui.stopAtStep = 3;
  const Outcome outcome = ExtractFolder(0);
  EXPECT_EQ(outcome.kind, Outcome::kCancelled);
  EXPECT_EQ(f.ui.progress, (std::vector<std::string>{"begin Extracting files", "stone.DTX", "brick.DTX", "readme.TXT", "end"}));
  // Two files went out whole; the third was not begun.
  EXPECT_EQ(ListTree(out),
            (Tree{"empty/", "textures/", "textures/brick.DTX", "textures/walls/", "textures/walls/stone.DTX"}));
  EXPECT_EQ(Out("textures/brick.DTX"), "0123456789");
}

TEST_F(Extract, AFolderIsExtractedByItsIndexAndAnIndexOfNoFolderDoesNothing) {
  Load(SampleTree());
  EXPECT_EQ(ExtractFolder(Folder("walls")).kind, Outcome::kDone);
  EXPECT_EQ(ListTree(out), (Tree{"walls/", "walls/stone.DTX"}));
  // The two values just outside the valid range, one below the first index and one past the last.
  // The tree left by the walls extraction must not change.
  for (int none : {-1, f.doc.FolderCount()}) {
    SCOPED_TRACE(none);
    const Outcome outcome = ExtractFolder(none);
    EXPECT_TRUE(outcome.problems.empty());
    EXPECT_EQ(ListTree(out), (Tree{"walls/", "walls/stone.DTX"}));
  }
  EXPECT_TRUE(f.ui.shown.empty());
}

// For selected files the chain starts below the top folder, so stone.DTX comes out under
// textures/walls/, while extracting the walls folder itself gives walls/ alone. With names off,
// files of different folders land side by side.
TEST_F(Extract, FileExtractionRecreatesTheWholeChainOfEachEntrysFolder) {
  struct Case {
    int extractFolder;
    std::vector<std::string> files;
    Tree expected;
  };
  const std::vector<Case> cases = {
      {1, {"stone.DTX"}, {"textures/", "textures/walls/", "textures/walls/stone.DTX"}},
      // Files of several folders, as a search of the whole archive finds them.
      {1, {"stone.DTX", "readme.TXT", "brick.DTX"}, {"readme.TXT", "textures/", "textures/brick.DTX", "textures/walls/", "textures/walls/stone.DTX"}},
      {1, {"readme.TXT", "stone.DTX"}, {"readme.TXT", "textures/", "textures/walls/", "textures/walls/stone.DTX"}},
      {1, {"readme.TXT"}, {"readme.TXT"}},
      {0, {"stone.DTX", "brick.DTX"}, {"brick.DTX", "stone.DTX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front());
    TempDir fresh;
    f.settings.DefaultFolder = fresh.path();
    f.settings.ExtractFolder = c.extractFolder;
    Load(SampleTree());
    // Names become indexes only after Load, because the indexes belong to the tables just read.
    std::vector<int> indexes;
    for (const std::string& name : c.files) indexes.push_back(File(name));
    EXPECT_EQ(ExtractFiles(indexes).kind, Outcome::kDone);
    EXPECT_EQ(ListTree(fresh.path()), c.expected);
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

// The project folder is the part of the archive's name before ".rez": "textures.rez" gives
// textures/ and "maps.rez.bak" gives maps/, while "TEXTURES.REZ" has no lower-case ".rez" and
// gives none. An unsaved change to the document makes no difference to it.
TEST_F(Extract, DestinationFromTheDefaultOrThePickerAndTheProjectFolder) {
  struct Case {
    const char* what;
    int extractDefault, projectFolder;
    std::string archiveName;
    bool modified;
    std::string expectedFolder;  // relative to the base
  };
  const std::vector<Case> cases = {
      {"default, project", 1, 1, "textures.rez", false, "textures/"},
      {"default, project of a modified title", 1, 1, "textures.rez", true, "textures/"},
      {"project name is case-sensitive", 1, 1, "TEXTURES.REZ", false, ""},
      {"picker, project", 0, 1, "maps.rez.bak", false, "maps/"},
      {"picker, no project", 0, 0, "textures.rez", false, ""},
      {"switch only on at 1", 2, 2, "textures.rez", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir base;
    f.settings.ExtractDefault = c.extractDefault;
    f.settings.ProjectFolder = c.projectFolder;
    // When the picker is to be used, the default names a folder that was never made, so an
    // extraction that went by the default would fail the case.
    f.settings.DefaultFolder = c.extractDefault == 1 ? base.path() : dir / "unused";
    // Names are off so that the project folder is the one thing that can stand between the base
    // and the file.
    f.settings.ExtractFolder = 0;
    Load(SampleTree(), c.archiveName);
    if (c.modified) f.doc.MarkModified();
    // Two choices, one for each of the two commands below; the picker is expected to come up anew
    // for each command.
    if (c.extractDefault != 1) f.ui.folderChoices = {base.path(), base.path()};
    EXPECT_EQ(ExtractFiles({File("readme.TXT")}).kind, Outcome::kDone);
    EXPECT_EQ(ExtractFolder(Folder("walls")).kind, Outcome::kDone);
    EXPECT_EQ(ReadFileText(base / (c.expectedFolder + "readme.TXT")), "hello");
    EXPECT_EQ(ReadFileText(base / (c.expectedFolder + "stone.DTX")), "abc");
    const std::string picker = "Select an extraction Folder";
    const std::vector<std::string> titles =
        c.extractDefault == 1 ? std::vector<std::string>{} : std::vector<std::string>{picker, picker};
    EXPECT_EQ(f.ui.folderTitles, titles);
    EXPECT_TRUE(f.ui.shown.empty());
  }
  EXPECT_FALSE(FileExists(dir / "unused"));
}

// The project folder is switched on to show that not even that is made before a destination has
// been chosen. Both commands end as cancelled and without a problem, since the user ended them.
TEST_F(Extract, ACancelledPickerCreatesNothing) {
  f.settings.ExtractDefault = 0;
  f.settings.ProjectFolder = 1;
  Load(SampleTree());
  const Outcome files = ExtractFiles({File("stone.DTX")});
  const Outcome folder = ExtractFolder(0);
  for (const Outcome* outcome : {&files, &folder}) {
    EXPECT_EQ(outcome->kind, Outcome::kCancelled);
    EXPECT_TRUE(outcome->problems.empty());
  }
  EXPECT_EQ(f.ui.folderTitles, (std::vector<std::string>{"Select an extraction Folder", "Select an extraction Folder"}));
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(ListTree(dir.path()), (Tree{"out/", "sample.rez"}));
}

TEST_F(Extract, ARefusedExtractionWritesNothing) {
  struct Case {
    const char* what;
    // Both functions take the fixture and run inside the loop, after Load. That lets a case change
    // the freshly opened document or its archive, and lets the expected paths be built when they
    // are needed.
    std::function<void(Extract&)> arrange;
    std::function<std::vector<std::string>(Extract&)> messages;
  };
  const std::vector<Case> cases = {
      {"never saved",
       [](Extract& t) { t.f.doc.OnNewDocument(); },
       [](Extract&) { return std::vector<std::string>{std::string("Can't open : ") + msg::kNotSavedYet}; }},
      {"archive gone",
       [](Extract& t) { RemoveFile(t.dir / "sample.rez"); },
       [](Extract& t) {
         // The division binds tighter than the plus, so the path is built from the name with ": "
         // already at its end, and the reason is appended to that.
         return std::vector<std::string>{"Can't open " + t.dir / "sample.rez: " + std::strerror(ENOENT)};
       }},
      {"default folder gone",
       [](Extract& t) { t.f.settings.DefaultFolder = t.dir / "gone"; },
       [](Extract& t) {
         return std::vector<std::string>{"Can't open the extraction folder " + t.dir / "gone: " + std::strerror(ENOENT)};
       }},

      {"changed by another program",
       [](Extract& t) {
         // One more entry is enough to make the archive on disk differ from the tables the
         // document holds. Offsets and sizes read from the old archive say nothing reliable about
         // the new bytes, so nothing may be extracted.
         TestFolder other = SampleTree();
         other.files.push_back({"extra", "DTX", "more", 0, 9});
         WriteFileBytes(t.dir / "sample.rez", BuildRez(other));
       },
       [](Extract& t) {
         return std::vector<std::string>{Format(msg::kArchiveChanged, (t.dir / "sample.rez").c_str())};
       }},
      {"no default folder",
       [](Extract& t) { t.f.settings.DefaultFolder.clear(); },
       [](Extract&) { return std::vector<std::string>{msg::kNoDefaultFolder}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Load restores the archive for each case but not the settings. The case with the changed
    // archive therefore still runs with the missing default folder and expects the archive's
    // message alone: the archive is looked at before the destination. Keep this in mind when
    // reordering the cases.
    Load(SampleTree());
    // The index is taken before `arrange`, which may replace the document's tables.
    const int stone = File("stone.DTX");
    c.arrange(*this);
    f.ui.Clear();
    const Outcome files = ExtractFiles({stone});
    const Outcome folder = ExtractFolder(0);
    for (const Outcome* outcome : {&files, &folder}) {
      EXPECT_EQ(outcome->kind, Outcome::kRefused);
      EXPECT_EQ(outcome->problems, c.messages(*this));
    }
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.ui.folderTitles.empty());
    EXPECT_EQ(ListTree(out), Tree{});
  }
}

// WrittenFiles and WrittenBytes start over with each command, while Written adds up over the life
// of the extractor. The folder textures gives 2 files and 10 + 3 = 13 bytes; readme then gives 1
// file and 5 bytes, for 3 in all. The refused command sets the first two to 0 and leaves the 3.
TEST_F(Extract, CountsOfTheLastExtractionAndOfAllOfThem) {
  Load(SampleTree());
  // One extractor for all steps, unlike the fixture's helpers, because the total is kept in it.
  CExtractor extractor(f.doc, f.settings, f.ui);
  struct Step {
    std::function<Outcome()> extract;
    size_t lastFiles;
    uint64_t lastBytes;
    size_t inAll;
  };
  const std::vector<Step> steps = {
      {[&] { return extractor.ExtractFolder(Folder("textures")); }, 2, 13, 2},
      {[&] { return extractor.ExtractFiles({File("readme.TXT")}); }, 1, 5, 3},
      // Refused before anything is written: nothing of its own, the others still count.
      {[&] {
         RemoveFile(dir / "sample.rez");
         return extractor.ExtractFiles({File("readme.TXT")});
       },
       0, 0, 3},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].extract();
    EXPECT_EQ(extractor.WrittenFiles(), steps[i].lastFiles);
    EXPECT_EQ(extractor.WrittenBytes(), steps[i].lastBytes);
    EXPECT_EQ(extractor.Written(), steps[i].inAll);
  }
}

TEST_F(Extract, OnlyTheTwentyInnermostFolderNamesOfADeepFileAreRecreated) {
  TestFolder root;
  TestFolder* at = &root;
  for (int depth = 1; depth <= 25; ++depth) {
    at->folders.push_back({"d" + std::to_string(depth), 0, {}, {}});
    // `at` points into its parent's vector. That holds because each level gets a single
    // sub-folder; a second push_back to the same vector could move its elements and leave `at`
    // dangling.
    at = &at->folders.back();
  }
  at->files.push_back({"deep", "DTX", "bottom", 0, 1});
  Load(root);
  ExtractFiles({File("deep.DTX")});
  std::string expected;
  // 25 levels less the 20 that are kept leaves d1 to d5 out, so the path on disk begins at d6.
  for (int depth = 6; depth <= 25; ++depth) expected += "d" + std::to_string(depth) + "/";
  EXPECT_EQ(ReadFileText(PathUnder(out, expected + "deep.DTX")), "bottom");
  EXPECT_FALSE(FileExists(PathUnder(out, "d5")));
  EXPECT_FALSE(FileExists(PathUnder(out, "d1")));
}

// A ".rez" inside the name is enough, it need not be at the end. What old.rez.files holds, both
// its file and its sub-folder inner, goes into the folder above it, here maps/.
TEST_F(Extract, AFolderNamedWithRezGetsNoDiskFolderOfItsOwn) {
  TestFolder root;
  TestFolder old{"old.rez.files", 0, {{"inner", 0, {}, {{"i", "DTX", "in", 0, 1}}}}, {{"o", "DTX", "old", 0, 2}}};
  root.folders.push_back({"maps", 0, {old}, {}});
  Load(root);
  ExtractFolder(0);
  EXPECT_EQ(ListTree(out), (Tree{"maps/", "maps/inner/", "maps/inner/i.DTX", "maps/o.DTX"}));
}

TEST_F(Extract, ContentsOfEverySizeAndOverwrittenOutputs) {
  std::string big(3 * 1024 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes. As 251 is prime, it never lines up with blocks of a
  // power-of-two size, so a block left out, doubled or put in the wrong place changes the
  // contents.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  TestFolder root;
  root.files = {{"zero", "DTX", "", 0, 1}, {"one", "DTX", "1", 0, 2}, {"big", "DTX", big, 0, 3}};
  Load(root);
  // Both old files are longer than what replaces them, so a leftover tail of the old contents
  // would show.
  WriteFileText(PathUnder(out, "one.DTX"), "a longer file that was there before");
  WriteFileText(PathUnder(out, "zero.DTX"), "not empty");
  EXPECT_EQ(ExtractFolder(0).kind, Outcome::kDone);
  EXPECT_EQ(Out("zero.DTX"), "");
  EXPECT_EQ(Out("one.DTX"), "1");
  EXPECT_EQ(Out("big.DTX"), big);
  // No answers were queued, and the interface then answers with replace, as the new contents show.
  // big.DTX was not on disk and so brings up no question.
  EXPECT_EQ(f.ui.Texts(), (Tree{ReplaceQuestion(PathUnder(out, "zero.DTX")), ReplaceQuestion(PathUnder(out, "one.DTX"))}));
}

// The link is an ordinary file under two names. The new contents must arrive as a new file that
// takes over the name; writing into the existing one would change the text under the other name as
// well.
TEST_F(Extract, AnOverwrittenHardLinkLeavesItsOtherNameAlone) {
  TestFolder root;
  root.files = {{"one", "DTX", "from the archive", 0, 1}};
  Load(root);
  const std::string elsewhere = dir / "elsewhere.txt";
  WriteFileText(elsewhere, "outside the destination");
  ASSERT_EQ(::link(elsewhere.c_str(), (PathUnder(out, "one.DTX")).c_str()), 0);
  EXPECT_EQ(ExtractFolder(0).kind, Outcome::kDone);
  EXPECT_EQ(Out("one.DTX"), "from the archive");
  EXPECT_EQ(ReadFileText(elsewhere), "outside the destination");
  EXPECT_EQ(f.ui.Texts(), Tree{ReplaceQuestion(PathUnder(out, "one.DTX"))});
}

// Written elsewhere, an archive may hold one name twice in a folder; flat,
// names of several folders meet in one.
TEST_F(Extract, OfTwoEntriesForOneOutputTheFirstIsWrittenAndTheOtherReported) {
  // With names on, the second twin is reported and skipped whole, so b.DTX is missing from the
  // tree; the second top brick clashes with the first, and the file c.DTX finds a folder of that
  // name already made. With names off there are no folders to clash: a, b, c and inner all come
  // out, and both top bricks lose to the one from sub.
  TestFolder root;
  root.folders.push_back({"sub", 0, {}, {{"brick", "DTX", "from sub", 0, 1}}});
  root.folders.push_back({"twin", 0, {}, {{"a", "DTX", "first twin", 0, 4}}});
  root.folders.push_back({"twin", 0, {}, {{"b", "DTX", "second twin", 0, 5}}});
  root.files.push_back({"brick", "DTX", "from top", 0, 2});
  root.files.push_back({"brick", "DTX", "second top", 0, 3});
  root.folders.push_back({"c.DTX", 0, {}, {{"inner", "DTX", "in a folder named like a file", 0, 7}}});
  root.files.push_back({"c", "DTX", "a file named like a folder", 0, 6});
  struct Case {
    int extractFolder;
    Tree tree;
    std::string brick;
    Tree problems;
  };
  const std::vector<Case> cases = {
      {1, {"brick.DTX", "c.DTX/", "c.DTX/inner.DTX", "sub/", "sub/brick.DTX", "twin/", "twin/a.DTX"}, "from top",
       {"twin", "brick.DTX", "c.DTX"}},
      // Sub-folders go first.
      {0, {"a.DTX", "b.DTX", "brick.DTX", "c.DTX", "inner.DTX"}, "from sub", {"brick.DTX", "brick.DTX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extractFolder);
    TempDir fresh;
    // `out` moves along with the destination, because Out() and the expected paths are built from
    // it.
    out = fresh.path();
    f.settings.DefaultFolder = out;
    Load(root);
    f.settings.ExtractFolder = c.extractFolder;
    const Outcome outcome = ExtractFolder(0);
    EXPECT_EQ(ListTree(out), c.tree);
    EXPECT_EQ(Out("brick.DTX"), c.brick);
    Tree problems;
    for (const std::string& at : c.problems) problems.push_back(Format(msg::kSameNameTwice, PathUnder(out, at).c_str()));
    EXPECT_EQ(outcome.problems, problems);
    EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
    // No question: nothing was there before the command.
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

TEST_F(Extract, PendingEntriesComeFromTheirDiskFilesUnderTheirDisplayNames) {
  Load(SampleTree());
  MakeFolder(dir / "disk");
  WriteFileText(dir / "disk/new.dtx", "fresh");
  WriteFileText(dir / "disk/renamed.dtx", "kept");
  const int walls = Folder("walls");
  ASSERT_TRUE(AddFiles({dir / "disk/new.dtx", dir / "disk/renamed.dtx"}, walls).Succeeded());
  // Changes the name in the document's tables only. The disk file is still renamed.dtx, so the
  // output has to take its name from the entry and its contents from the path remembered when it
  // was added.
  TableBuilder(f.doc).File(f.doc.FileCount() - 1).name = "other.dtx";
  // The -1 in the middle of the list must be passed over without a message and without ending the
  // command.
  EXPECT_EQ(ExtractFiles({f.doc.FileCount() - 2, -1, f.doc.FileCount() - 1, File("stone.DTX")}).kind, Outcome::kDone);
  EXPECT_EQ(ListTree(out), (Tree{"textures/", "textures/walls/", "textures/walls/new.dtx", "textures/walls/other.dtx",
                                 "textures/walls/stone.DTX"}));
  EXPECT_EQ(Out("textures/walls/new.dtx"), "fresh");
  EXPECT_EQ(Out("textures/walls/other.dtx"), "kept");
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(Extract, ShortOrMissingSourcesAreReportedAndLeaveNoOutput) {
  Load(SampleTree());
  MakeFolder(dir / "disk");
  WriteFileText(dir / "disk/shrinks.dtx", "0123456789");
  WriteFileText(dir / "disk/vanishes.dtx", "x");
  ASSERT_TRUE(AddFiles({dir / "disk/shrinks.dtx", dir / "disk/vanishes.dtx"}, 0).Succeeded());
  // The entry was added at 10 bytes and its disk file now holds 5. The extractor has to compare
  // the two before it touches the output, so the older file there stays and no replace question
  // comes up.
  WriteFileText(dir / "disk/shrinks.dtx", "01234");
  RemoveFile(dir / "disk/vanishes.dtx");
  TableBuilder(f.doc).File(File("readme.TXT")).size = 1000;  // more than the archive holds there
  f.settings.ExtractFolder = 0;
  WriteFileText(PathUnder(out, "shrinks.dtx"), "before");  // a skipped entry leaves it as it was

  // The three entries that fail come first, so brick.DTX on disk proves that a problem with one
  // source does not stop those after it.
  const Outcome outcome =
      ExtractFiles({f.doc.FileCount() - 2, f.doc.FileCount() - 1, File("readme.TXT"), File("brick.DTX")});
  EXPECT_EQ(ListTree(out), (Tree{"brick.DTX", "shrinks.dtx"}));
  EXPECT_EQ(Out("shrinks.dtx"), "before");
  EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
  // Found short first, it asks nothing.
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(outcome.problems, (std::vector<std::string>{
                              Format(msg::kShortContents, (PathUnder(out, "shrinks.dtx")).c_str(), (dir / "disk/shrinks.dtx").c_str(), 10u),
                              "Can't open " + dir / "disk/vanishes.dtx: " + std::strerror(ENOENT),
                              Format(msg::kShortContents, (PathUnder(out, "readme.TXT")).c_str(), (dir / "sample.rez").c_str(), 1000u),
                          }));
}

TEST_F(Extract, AFailedWriteEndsTheCommandAndLeavesNoPartialFile) {
  Load(SampleTree());
  // Fails the first write and, with `true`, those after it. Unlike a bad source, a disk with no
  // room would fail for the next file too, so the error is thrown and not collected. The folder
  // made for the file stays, the file itself does not.
  fault::Arm(fault::FileOp::Write, 1, ENOSPC, true);
  EXPECT_THROW(ExtractFiles({File("brick.DTX")}), CFileException);
  fault::Disarm();
  EXPECT_EQ(ListTree(out), (Tree{"textures/"}));
}

TEST_F(Extract, NeverWritesOverTheFileItReadsFrom) {
  TestFolder root;
  // Stored name and type make this entry sample.rez. Extracted flat into the folder the archive
  // lies in, its output is the very archive being read.
  root.files.push_back({"sample", "rez", "would empty the archive", 0, 1});
  Load(root);
  MakeFolder(dir / "disk");
  WriteFileText(dir / "disk/own.dtx", "mine");
  ASSERT_TRUE(AddFiles({dir / "disk/own.dtx"}, 0).Succeeded());
  const Bytes archive = ReadFileBytes(dir / "sample.rez");

  f.settings.ExtractFolder = 0;
  f.settings.DefaultFolder = dir.path();
  const Outcome fromArchive = ExtractFiles({0});
  f.settings.DefaultFolder = dir / "disk";
  // The same for an added file: its output would be own.dtx, the disk file its contents come from.
  // Index 0 is the archive's entry and 1 the one added after it.
  const Outcome fromDisk = ExtractFiles({1});
  EXPECT_EQ(ReadFileBytes(dir / "sample.rez"), archive);
  EXPECT_EQ(ReadFileText(dir / "disk/own.dtx"), "mine");
  EXPECT_EQ(fromArchive.problems, std::vector<std::string>{Format(msg::kOutputIsSource, (dir / "sample.rez").c_str())});
  EXPECT_EQ(fromDisk.problems, std::vector<std::string>{Format(msg::kOutputIsSource, (dir / "disk/own.dtx").c_str())});
  // Nothing could be written: that is no extraction at all.
  EXPECT_EQ(fromArchive.kind, Outcome::kRefused);
  EXPECT_EQ(fromDisk.kind, Outcome::kRefused);
  EXPECT_TRUE(f.ui.shown.empty());
}

// A symbolic link is refused where a hard link is replaced after a question, and neither link
// brings up a question here. The folder link is reported once as ENOTDIR, with no further messages
// for brick and stone below it.
TEST_F(Extract, SymbolicLinksInTheDestinationAreNotWrittenThrough) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  Load(SampleTree());
  MakeFolder(dir / "elsewhere");
  WriteFileText(dir / "victim", "untouched");
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (PathUnder(out, "readme.TXT")).c_str()), 0);
  ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (PathUnder(out, "textures")).c_str()), 0);

  const Outcome outcome = ExtractFolder(0);
  EXPECT_EQ(ReadFileText(dir / "victim"), "untouched");
  EXPECT_EQ(ListTree(dir / "elsewhere"), Tree{});
  EXPECT_TRUE(f.ui.shown.empty());
  // A link where a folder goes is skipped with everything below it, in one message.
  EXPECT_EQ(outcome.problems, (std::vector<std::string>{CantCreateFolder(PathUnder(out, "textures"), ENOTDIR),
                                                    CantCreate(PathUnder(out, "readme.TXT"), msg::kNotAFileInTheWay)}));
}

TEST_F(Extract, AProjectFolderThatIsNoFolderOfItsOwnTakesNoFile) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  struct Case {
    const char* what;
    std::function<void(const std::string& project, const std::string& outside)> plant;
  };
  const std::vector<Case> cases = {
      {"a link to a folder outside",
       [](const std::string& project, const std::string& outside) {
         ASSERT_EQ(::symlink(outside.c_str(), project.c_str()), 0);
       }},
      {"a link to nothing",
       [](const std::string& project, const std::string& outside) {
         ASSERT_EQ(::symlink((PathUnder(outside, "missing")).c_str(), project.c_str()), 0);
       }},
      {"a plain file", [](const std::string& project, const std::string&) { WriteFileText(project, "was here"); }},
  };
  f.settings.ProjectFolder = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool wholeFolder : {true, false}) {
      SCOPED_TRACE(wholeFolder ? "whole archive" : "selected files");
      TempDir fresh;
      const std::string dest = fresh / "dest";
      const std::string outside = fresh / "outside";
      MakeFolder(dest);
      MakeFolder(outside);
      // Planted under the name the project folder will have: the archive is sample.rez, so the
      // folder is "sample". The tree is listed after this, so it must come out with the planted
      // thing still in place and nothing added.
      c.plant(PathUnder(dest, "sample"), outside);
      const Tree before = ListTree(fresh.path());
      f.settings.DefaultFolder = dest;
      Load(SampleTree());

      const Outcome outcome = wholeFolder ? ExtractFolder(0) : ExtractFiles({File("stone.DTX"), File("readme.TXT")});
      EXPECT_EQ(ListTree(fresh.path()), before);
      const std::string project = PathUnder(dest, "sample");
      EXPECT_EQ(outcome.kind, Outcome::kRefused);
      // One message for all: nothing can go anywhere.
      ASSERT_EQ(outcome.problems.size(), 1u);
      // rfind from position 0 is a test for a prefix. The reason after it depends on what was
      // planted, so it is left open.
      EXPECT_EQ(outcome.problems[0].rfind("Can't open the extraction folder " + project + ": ", 0), 0u)
          << outcome.problems[0];
      EXPECT_TRUE(f.ui.shown.empty());
    }
  }
}

// Once a folder has been entered, files must go into that folder itself and not to whatever its
// path leads to later. The swap comes at the first open after the folder exists, and its files
// then turn up under "moved", while the folder the link leads to stays empty.
TEST_F(Extract, AFolderSwappedForALinkAfterItWasEnteredKeepsItsFiles) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  struct Case {
    const char* what;
    bool wholeFolder;
    std::string swapped;  // below the destination
    Tree moved;           // what the folder holds afterwards, wherever it went
  };
  const std::vector<Case> cases = {
      {"the project folder", true, "sample",
       {"empty/", "readme.TXT", "textures/", "textures/brick.DTX", "textures/walls/", "textures/walls/stone.DTX"}},
      {"a folder with a folder below", true, "sample/textures", {"brick.DTX", "walls/", "walls/stone.DTX"}},
      {"the folder of a file", true, "sample/textures/walls", {"stone.DTX"}},
      // readme.TXT goes to the project folder, which is not swapped.
      {"a folder of the chain above selected files", false, "sample/textures", {"walls/", "walls/stone.DTX"}},
      {"the folder of selected files", false, "sample/textures/walls", {"stone.DTX"}},
  };
  f.settings.ProjectFolder = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    const std::string dest = fresh / "dest";
    const std::string outside = fresh / "outside";
    MakeFolder(dest);
    MakeFolder(outside);
    f.settings.DefaultFolder = dest;
    Load(SampleTree());

    // Lives for one turn of the loop, so its hook is gone before the next case loads its archive.
    FolderSwap swap(dest + "/" + c.swapped, fresh / "moved", outside);
    const Outcome outcome = c.wholeFolder ? ExtractFolder(0) : ExtractFiles({File("stone.DTX"), File("readme.TXT")});
    EXPECT_TRUE(swap.Swapped());
    EXPECT_EQ(ListTree(outside), Tree{});
    EXPECT_EQ(ListTree(fresh / "moved"), c.moved);
    // The last entry of each list is stone.DTX, hence the one expected text for all cases.
    EXPECT_EQ(ReadFileText(fresh / ("moved/" + c.moved.back())), "abc");
    EXPECT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_TRUE(outcome.problems.empty());
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

TEST_F(Extract, SomethingOtherThanAFileAtAnOutputNameStaysAsItIs) {
  struct Case {
    const char* what;
    std::function<void(const std::string& at)> plant;
    bool atRename;  // put there between the check of the name and the rename
  };
  // The file inside shows afterwards that the folder was neither emptied nor replaced.
  const auto folder = [](const std::string& at) {
    MakeFolder(at);
    WriteFileText(PathUnder(at, "inside"), "kept");
  };
  const std::vector<Case> cases = {
      {"a folder", folder, false},
#ifndef _WIN32
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, false},
      {"a link to nothing", [](const std::string& at) { ASSERT_EQ(::symlink("missing", at.c_str()), 0); }, false},
#endif
      {"a folder made at the last moment", folder, true},
  };
  f.settings.ExtractFolder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    f.settings.DefaultFolder = fresh.path();
    Load(SampleTree());
    const std::string at = fresh / "readme.TXT";
    if (c.atRename) {
      // Plants the folder at the last step, when the output's name has already been checked and
      // the contents are written under a temporary name. The hook removes itself so that the
      // folder is planted once.
      fault::SetHook(fault::FileOp::Rename, [&] {
        c.plant(at);
        fault::SetHook(fault::FileOp::Rename, nullptr);
      });
    } else {
      c.plant(at);
    }
    // A folder planted at the rename is not there yet, so its tree is spelled out; in the other
    // cases the tree can be listed now. Either way a leftover temporary file would be an extra
    // entry.
    const Tree before = c.atRename ? Tree{"readme.TXT/", "readme.TXT/inside"} : ListTree(fresh.path());

    const Outcome outcome = ExtractFiles({File("readme.TXT")});
    fault::SetHook(fault::FileOp::Rename, nullptr);
    EXPECT_EQ(ListTree(fresh.path()), before);
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{CantCreate(at, msg::kNotAFileInTheWay)});
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

// Every operation of the kinds an extraction makes fails in turn: each file
// at its final name is then whole (an old one or the new one) and no
// temporary file is left over.
TEST_F(Extract, AnyFailureLeavesWholeFilesAndNoTemporaryFile) {
  using fault::FileOp;
  const std::map<std::string, std::string> contents = {
      {"readme.TXT", "hello"}, {"textures/brick.DTX", "0123456789"}, {"textures/walls/stone.DTX", "abc"}};
  // Starts each run from the same state, with an older readme.TXT, so that replacing a file is
  // covered along with creating one.
  const auto run = [&](const std::string& dest) {
    f.settings.DefaultFolder = dest;
    MakeFolder(dest);
    WriteFileText(PathUnder(dest, "readme.TXT"), "older");
    return ExtractFolder(0);
  };
  Load(SampleTree());
  TempDir clean;
  // Counting starts after Load, so opening the archive in the document adds nothing. The run
  // without faults then tells how many calls of each kind there are to fail.
  fault::ResetCounts();
  ASSERT_EQ(run(clean / "dest").kind, Outcome::kDone);
  const FileOp ops[] = {FileOp::Open, FileOp::Read, FileOp::Write, FileOp::Flush, FileOp::Close, FileOp::Rename};
  std::map<FileOp, int> counts;
  for (FileOp op : ops) counts[op] = fault::Count(op);
  EXPECT_GE(counts[FileOp::Write], 3);
  // One rename for each of the three outputs: a file is written under a temporary name and takes
  // its final name when it is whole.
  EXPECT_EQ(counts[FileOp::Rename], 3);

  for (FileOp op : ops) {
    for (int k = 1; k <= counts[op]; ++k) {
      SCOPED_TRACE(std::string(fault::FileOpName(op)) + " #" + std::to_string(k));
      TempDir fresh;
      const std::string dest = fresh / "dest";
      // With `false` the k-th call alone fails and later ones work again, so the clean-up after
      // the failure can do its job.
      fault::Arm(op, k, ENOSPC, false);
      bool ended = false;
      Outcome outcome;
      try {
        outcome = run(dest);
      } catch (const CFileException& e) {
        ended = true;
        EXPECT_EQ(e.Error(), ENOSPC);
        // The message names the archive or an output file, never a temporary file.
        // With no room for a new file or folder, the folder it was to go in.
        const bool inDest = e.Path().rfind(dest + kPathSeparator, 0) == 0;
        const bool folder = op == FileOp::Open && (e.Path() == dest || (inDest && IsFolder(e.Path())));
        std::string relative = inDest ? e.Path().substr(dest.size() + 1) : std::string();
        std::replace(relative.begin(), relative.end(), kPathSeparator, '/');
        EXPECT_TRUE(e.Path() == dir / "sample.rez" || folder || (inDest && contents.count(relative) == 1))
            << e.Path();
      }
      // Disarmed before the checks, so that a fault not yet used up cannot hit their own file
      // operations.
      fault::Disarm();
      // Any failure but an open ends the command.
      if (op != FileOp::Open) EXPECT_TRUE(ended);
      for (const std::string& entry : ListTree(dest)) {
        if (entry.back() == '/') continue;
        SCOPED_TRACE(entry);
        ASSERT_EQ(contents.count(entry), 1u);
        const std::string text = ReadFileText(PathUnder(dest, entry));
        EXPECT_TRUE(text == contents.at(entry) || (entry == "readme.TXT" && text == "older")) << text;
      }
      // readme.TXT was there before the run, so at no failure may it be missing or empty: the old
      // file stays until the new one takes its name.
      EXPECT_FALSE(ReadFileText(PathUnder(dest, "readme.TXT")).empty());
    }
  }
}

TEST_F(Extract, AnInterruptedExtractionLeavesTheFilesBeforeAndNoTemporaryFile) {
  QUARRY_SKIP_ON_WINDOWS("POSIX signals");
  // One file at a time: with several, which ones are whole depends on the moment.
  f.settings.Jobs = 1;
  Load(SampleTree());
  WriteFileText(PathUnder(out, "readme.TXT"), "older");
  // The statement runs in a child process, which the signal ends; the parent lives on and looks at
  // the files the child left. The exit code follows the shell's custom of 128 plus the signal's
  // number, 130 for SIGINT.
  EXPECT_EXIT(
      {
        InstallInterruptCleanup("extract");
        int writes = 0;
        // In the middle of the second file.
        fault::SetHook(fault::FileOp::Write, [&writes] {
          if (++writes == 2) ::raise(SIGINT);
        });
        ExtractFolder(0);
      },
      ::testing::ExitedWithCode(128 + SIGINT), "extract: Interrupted");
  // Each of these small files takes one write, and the order is stone, brick, readme. The signal
  // at the second write thus finds stone whole, brick under its temporary name and readme not
  // begun.
  EXPECT_EQ(ListTree(out), (Tree{"readme.TXT", "textures/", "textures/walls/", "textures/walls/stone.DTX"}));
  EXPECT_EQ(Out("textures/walls/stone.DTX"), "abc");
  EXPECT_EQ(Out("readme.TXT"), "older");
}

// What a killed extraction left in the folders it wrote into goes with the
// next extraction there; a running one's file, a link and a user's files stay.
TEST_F(Extract, TheTemporaryFilesOfKilledExtractionsGoWithTheNext) {
  Load(SampleTree());
  // A temporary file is named with a dot, the output's name, ".quarry-", a process number and 16
  // hex digits. The number tells whether its writer still runs: this one belongs to a process that
  // has ended, the next one to this test. The user's ".victim.quarry-1" lacks the last part and
  // does not match.
  const std::string killed = ".quarry-" + std::to_string(EndedProcessId()) + "-0123456789abcdef";
  const std::string running = ".brick.DTX.quarry-" + std::to_string(::getpid()) + "-fedcba9876543210";
  MakeFolder(PathUnder(out, "textures"));
  MakeFolder(PathUnder(out, "textures/walls"));
  WriteFileText(PathUnder(out, ".readme.TXT") + killed, "part of readme");
  WriteFileText(PathUnder(out, "textures/.brick.DTX") + killed, "part of brick");
  WriteFileText(PathUnder(out, "textures/walls/.stone.DTX") + killed, "part of stone");
  WriteFileText(PathUnder(out, "textures/") + running, "being written");
  WriteFileText(PathUnder(out, "victim"), "precious");
  WriteFileText(PathUnder(out, ".victim.quarry-1"), "a user's file");
  // A link that looks like a killed extraction's file is never removed.
  const bool links = CanMakeSymbolicLinks();
  if (links) ASSERT_EQ(::symlink((PathUnder(out, "victim")).c_str(), (PathUnder(out, ".link") + killed).c_str()), 0);

  EXPECT_EQ(ExtractFolder(0).kind, Outcome::kDone);
  Tree expected{".victim.quarry-1", "empty/", "readme.TXT", "textures/", "textures/" + running,
                "textures/brick.DTX", "textures/walls/", "textures/walls/stone.DTX", "victim"};
  // Put in front because ".link" sorts before ".victim" and the list is compared in order.
  if (links) expected.insert(expected.begin(), ".link" + killed);
  EXPECT_EQ(ListTree(out), expected);
  EXPECT_EQ(Out("victim"), "precious");
  EXPECT_EQ(Out("textures/" + running), "being written");
}

TEST_F(Extract, ATreeDeeperThanTheDescriptorsAtHandIsWrittenWhole) {
  constexpr int kDepth = 150;
  TestFolder root;
  TestFolder* at = &root;
  std::string deepest;
  for (int depth = 1; depth <= kDepth; ++depth) {
    // Each level's file holds its own depth, so a file written into the wrong folder has the wrong
    // text.
    at->folders.push_back({"d" + std::to_string(depth), 0, {}, {{"f", "DTX", std::to_string(depth), 0, depth}}});
    at = &at->folders.back();
    deepest += "d" + std::to_string(depth) + "/";
  }
  Load(root);
  // Far fewer descriptors than folders: those open now and 64 more.
  struct Limit {
    rlimit saved{};
    Limit() {
      ::getrlimit(RLIMIT_NOFILE, &saved);
      // dup gives the lowest free descriptor, which tells how many are taken at the bottom of the
      // range. With 64 more allowed and 150 levels to go down, an extraction that kept a handle
      // open for each level would run out.
      const int lowestFree = ::dup(0);
      ::close(lowestFree);
      rlimit low = saved;
      low.rlim_cur = static_cast<rlim_t>(lowestFree + 64);
      ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~Limit() { ::setrlimit(RLIMIT_NOFILE, &saved); }
  };
  Outcome outcome;
  {
    // The block ends before the checks, so the old limit is back when the tree is listed, and the
    // destructor restores it on an exception too.
    Limit limit;
    outcome = ExtractFolder(0);
  }
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  // front() runs only when the check fails, and the list is then not empty.
  EXPECT_TRUE(outcome.problems.empty()) << outcome.problems.front();
  // One folder and one file for each level: 2 * 150 = 300 entries.
  EXPECT_EQ(ListTree(out).size(), 2u * kDepth);
  EXPECT_EQ(Out(deepest + "f.DTX"), std::to_string(kDepth));
  EXPECT_EQ(Out("d1/d2/f.DTX"), "2");
}

// A deep tree is walked without a call per level: the extraction runs on a
// thread of 128 KiB of stack, in a child process that its end cannot take down.
TEST_F(Extract, ADeepTreeIsWalkedWithinASmallStack) {
  QUARRY_SKIP_ON_WINDOWS("fork");
#ifndef _WIN32
  constexpr int kDepth = 1000;
  TestFolder root;
  TestFolder* at = &root;
  for (int depth = 1; depth <= kDepth; ++depth) {
    // One-letter names keep the path short: 1000 levels of "d/" make 2000 characters, which with
    // the destination in front still fits the 4096 Linux allows.
    at->folders.push_back({"d", 0, {}, {}});
    at = &at->folders.back();
  }
  at->files.push_back({"f", "DTX", "deepest", 0, 1});
  Load(root);
  const pid_t pid = ::fork();
  // With 128 KiB of stack for 1000 levels there are about 131 bytes for each, too few for a
  // function call per level. An overflow kills the child with a signal, which the parent sees as
  // an ending other than a normal exit.
  if (pid == 0) {
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, 128 << 10);
    pthread_t thread;
    const auto run = [](void* self) -> void* {
      // _exit ends the whole child from this thread without running destructors; the fixture's
      // would otherwise delete the temporary folder the parent is about to check. 0 means a
      // complete extraction, 1 a wrong outcome, and 2 below that the thread did not start.
      const Outcome outcome = static_cast<Extract*>(self)->ExtractFolder(0);
      ::_exit(outcome.kind == Outcome::kDone && outcome.problems.empty() ? 0 : 1);
    };
    if (::pthread_create(&thread, &attributes, run, this) == 0) ::pthread_join(thread, nullptr);
    ::_exit(2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string deepest;
  for (int depth = 1; depth <= kDepth; ++depth) deepest += "d/";
  EXPECT_EQ(Out(deepest + "f.DTX"), "deepest");
#endif
}

// Deep down, a folder's handle is let go while its sub-folders are written
// and found again through one of them: a sub-folder moved away meanwhile
// leads elsewhere, and that is not the folder.
TEST_F(Extract, ADeepFolderIsNotTakenForTheOneItsMovedSubFolderIsInNow) {
  TestFolder root;
  TestFolder* at = &root;
  std::string chain;
  for (int depth = 1; depth <= 100; ++depth) {
    at->folders.push_back({"d" + std::to_string(depth), 0, {}, {}});
    at = &at->folders.back();
    chain += "/d" + std::to_string(depth);
  }
  at->folders.push_back({"inner", 0, {}, {{"i", "DTX", "in", 0, 1}}});
  at->files.push_back({"own", "DTX", "own", 0, 2});
  TempDir fresh;
  const std::string dest = fresh / "dest";
  MakeFolder(dest);
  f.settings.DefaultFolder = dest;
  Load(root);

  // No link is given, so nothing takes the place of inner once it has been moved.
  FolderSwap move(PathUnder(dest, chain.substr(1) + "/inner"), fresh / "moved");
  const Outcome outcome = ExtractFolder(0);
  EXPECT_TRUE(move.Swapped());
  EXPECT_EQ(ListTree(fresh / "moved"), Tree{"i.DTX"});
  // `fresh` is the parent of inner's new place. An extractor that went up from the moved folder
  // and took that for the way back would have written own.DTX here.
  EXPECT_FALSE(FileExists(fresh / "own.DTX"));
  // The folder's own file is written into it, or when it cannot be found again, reported.
  const bool written = FileExists(PathUnder(dest, chain.substr(1) + "/own.DTX"));
  EXPECT_EQ(outcome.problems,
            written ? std::vector<std::string>{}
                    : std::vector<std::string>{CantCreate(PathUnder(dest, chain.substr(1) + "/own.DTX"), std::strerror(ENOENT))});
}

// Names an archive may hold that must not lead out of the destination. An
// entry's name is its stored name, a dot and its type code.
TEST_F(Extract, HostileNamesNeverLeadOutOfTheDestination) {
  const std::string longFolder(255, 'f');
  // 251 characters and ".DTX" make 255, the same as the folder's name: the longest a name may be
  // on common file systems, so both must still be written.
  const std::string longFile(251, 'n');
  struct Case {
    std::string folderName, storedName, type;
    Tree expected;  // what the destination holds afterwards
  };
  const Tree nothing{};
  const std::vector<Case> cases = {
      {"..", "..", "", nothing},                // entry ".."
      {".", ".", "", nothing},                  // entry "."
      {"../x", ".", "/x", nothing},             // entry "../x"
      {"a/../../x", "a/../.", "/x", nothing},   // entry "a/../../x"
      {"/abs", "/abs", "DTX", nothing},
#ifdef _WIN32
      // Elsewhere these are plain names (NamesTheSystemCanStoreComeOutAsTheyAre).
      {"a\\b", "a\\b", "DTX", nothing},
      {"C:x", "C:x", "DTX", nothing},
      {"x:y", "x:y", "", nothing},
      {"", "..\\..\\x", "", nothing},
#else
      {"", "..", "", nothing},
#endif
      {longFolder, longFile, "DTX", {longFile + ".DTX", longFolder + "/", longFolder + "/inner.DTX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("folder '" + c.folderName + "'");
    for (bool fromList : {false, true}) {
      SCOPED_TRACE(fromList ? "selected files" : "whole archive");
      TempDir outside;
      // The destination lies two levels below the folder that is listed, so a name that climbs one
      // or two levels still lands where the listing shows it. The file x stands exactly where
      // "../../x" leads from there, to reveal an overwrite.
      const std::string destination = outside / "box/out";
      MakeFolder(outside / "box");
      MakeFolder(destination);
      WriteFileText(outside / "x", "keep");
      const Tree before = ListTree(outside.path());
      f.settings.DefaultFolder = destination;

      TestFolder root;
      root.folders.push_back({c.folderName.empty() ? "unnamed" : c.folderName, 0, {}, {{"inner", "DTX", "in", 0, 1}}});
      root.files.push_back({c.storedName, c.type, "evil", 0, 2});
      Load(root);
      // The loader refuses a nameless folder; importing the file system's root makes one.
      if (c.folderName.empty()) TableBuilder(f.doc).Folder(1).name.clear();
      // Has to match the name in the document's table: without a type there is no dot, so ".."
      // stays ".." and does not become "...".
      const std::string entryName = c.type.empty() ? c.storedName : c.storedName + "." + c.type;
      std::vector<std::string> problems;
      const auto keep = [&problems](const Outcome& outcome) {
        problems.insert(problems.end(), outcome.problems.begin(), outcome.problems.end());
      };
      if (fromList) {
        keep(ExtractFiles({File(entryName)}));
        keep(ExtractFiles({File("inner.DTX")}));
      } else {
        keep(ExtractFolder(0));
      }

      Tree after = ListTree(outside.path());
      Tree expected = before;
      for (const std::string& inside : c.expected) expected.push_back("box/out/" + inside);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(after, expected);
      EXPECT_EQ(ReadFileText(outside / "x"), "keep");
      EXPECT_FALSE(FileExists("/abs.DTX"));
      EXPECT_FALSE(FileExists("/abs"));
      // A folder that cannot be one on disk is skipped with its files, in one message.
      const bool written = !c.expected.empty();
      const std::string folderProblem = UnsafeFolder(c.folderName, destination);
      const std::string fileProblem = CantCreate(JoinPath(destination, entryName), msg::kNoFileName);
      std::vector<std::string> expectedProblems;
      // The order differs by command: the list extracts the top file first and the folder's file
      // after it, while the whole archive takes sub-folders before files.
      if (!written && fromList) expectedProblems = {fileProblem, folderProblem};
      if (!written && !fromList) expectedProblems = {folderProblem, fileProblem};
      EXPECT_EQ(problems, expectedProblems);
      EXPECT_TRUE(f.ui.shown.empty());
    }
  }
}

// Only what the running system cannot store is refused: on POSIX a colon,
// a backslash or a name Windows reserves is a name like any other.
TEST_F(Extract, NamesTheSystemCanStoreComeOutAsTheyAre) {
  const std::vector<std::string> names = {"YAML::XS.3pm", "C:x", "a\\b", "..\\..\\x", "a<b>|?*\"", "CON",
                                          "name.", "...", "tab\tname"};
  TestFolder root;
  root.folders.push_back({"files", 0, {}, {}});
  root.folders.push_back({"folders", 0, {}, {}});
  for (const std::string& name : names) {
    // An empty type adds no dot, so the entry keeps exactly the name in the list.
    root.folders[0].files.push_back({name, "", "contents of " + name, 0, 1});
    root.folders[1].folders.push_back({name, 0, {}, {{"inner", "DTX", "in " + name, 0, 2}}});
  }
  Load(root);
  const Outcome outcome = ExtractFolder(0);
  Tree expected{"files/", "folders/"};
#ifdef _WIN32
  // Windows keeps refusing every one of them, the folder with its files.
  EXPECT_EQ(outcome.problems.size(), 2 * names.size());
#else
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_EQ(outcome.problems, std::vector<std::string>{});
  for (const std::string& name : names) {
    expected.insert(expected.end(), {"files/" + name, "folders/" + name + "/", "folders/" + name + "/inner.DTX"});
    EXPECT_EQ(Out("files/" + name), "contents of " + name);
    EXPECT_EQ(Out("folders/" + name + "/inner.DTX"), "in " + name);
  }
#endif
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListTree(out), expected);
}

TEST_F(Extract, AFolderOfATreeBeyondTheOldLimitsIsWrittenWhole) {
  Load(SampleTree());
  MakeFolder(dir / "disk");
  const BigDiskTree big = WriteBigDiskTree(dir / "disk");
  ASSERT_EQ(CImporter(f.doc, f.settings, f.ui).InsertDiskFolder(dir / "disk/Big", 0).kind, Outcome::kDone);
  // Taken back and made again, the tables still lead to every file.
  f.doc.Undo();
  f.doc.Redo();
  const int top = Folder("Big");
  // 0 would be the top folder and -1 a name not found; the inserted folder has to be neither. It
  // is looked up after the redo, which may have rebuilt the tables.
  ASSERT_GT(top, 0);

  const Outcome outcome = ExtractFolder(top);
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_TRUE(outcome.problems.empty());
  Tree expected;
  for (const std::string& folder : big.folders) expected.push_back(folder + "/");
  expected.insert(expected.end(), big.files.begin(), big.files.end());
  std::sort(expected.begin(), expected.end());
  const Tree written = ListTree(out);
  EXPECT_EQ(written.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a failure does not print both huge lists; the sizes
  // checked before it give the first hint.
  EXPECT_TRUE(written == expected);
  size_t same = 0;
  // Each file holds its own relative path as its text, so contents swapped between files would be
  // noticed. Matches are added up and checked once, to get one failure and not one for each file.
  for (const std::string& file : big.files) same += Out(file) == file;
  EXPECT_EQ(same, big.files.size());
}

}  // namespace
}  // namespace quarry::test
