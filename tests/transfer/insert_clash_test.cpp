// Inserting names a folder holds already: the question, its answers, and
// folders that go into the folder of their name.
#include <gtest/gtest.h>
#include <utime.h>

#include <functional>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "transfer/importer.h"

namespace quarry::test {
namespace {

using Answers = std::deque<ReplaceAnswer>;
using Texts = std::vector<std::string>;
// Short names keep each row of the case tables below on a line or two.
constexpr ReplaceAnswer kReplace = ReplaceAnswer::kReplace, kSkip = ReplaceAnswer::kSkip,
                        kReplaceAll = ReplaceAnswer::kReplaceAll, kSkipAll = ReplaceAnswer::kSkipAll,
                        kCancel = ReplaceAnswer::kCancel;

// The folder appears under its own name, not its path: a clash in "inner" below "s" asks about
// 'inner' alone.
std::string Question(const std::string& name, const std::string& folder) {
  return "'" + name + "' already exists in '" + folder + "'. Replace it?";
}

// The archive: folder 1 "s" with b.txt (ID 42) and keep.txt, and below it
// "inner" with deep.txt.
TestFolder ClashTree() {
  // Folders are built from the innermost outwards, because each is copied into its parent; a
  // change to inner after s is built would not reach the archive.
  TestFolder inner{"inner", 0, {}, {{"deep", "txt", "DEEP", 5, 7}}};
  TestFolder s{"s", 0, {inner}, {{"b", "txt", "OLD-B", 100, 42}, {"keep", "txt", "OLD-K", 100, 43}}};
  TestFolder root;
  root.folders = {s};
  return root;
}

class InsertClash : public ::testing::Test {
 protected:
  // The disk folder "s" mirrors the archive's "s": b.txt, keep.txt and inner/deep.txt clash with
  // entries, while c.txt and fresh/f.txt are new. Each folder is made before the files that go
  // into it.
  void SetUp() override {
    WriteFileBytes(dir / "in.rez", BuildRez(ClashTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    // The tests pass folder index 1 as the target and mean "s", so a different table order must
    // stop them here.
    ASSERT_EQ(f.doc.Folders()[1].name, "s");
    MakeFolder(dir / "s");
    MakeFolder(dir / "s/inner");
    MakeFolder(dir / "s/fresh");
    // Each file holds "NEW " and its own relative path, so the expected sizes can be worked out
    // from the name: "NEW s/b.txt" is 11 bytes, against the 5 of "OLD-B".
    for (const char* name : {"s/b.txt", "s/keep.txt", "s/c.txt", "s/inner/deep.txt", "s/fresh/f.txt"}) {
      WriteFileText(dir / name, std::string("NEW ") + name);
    }
    f.ui.Clear();
  }
  int File(int folder, const std::string& name) const { return f.doc.FindFile(folder, name); }
  // Declared before f and so destroyed after it: the document is gone before its directory is.
  TempDir dir;
  DocFixture f;
};

TEST_F(InsertClash, EachAnswerReplacesSkipsOrCancelsAndAllAnswersAskNoMore) {
  // The field questions says how many of the two possible questions get asked, counted from the
  // first. The two flags matter only for cases that finish; a cancelled case is compared with the
  // whole earlier state instead, even where b.txt had already been answered with replace.
  struct Case {
    const char* label;
    Answers answers;
    int questions;
    bool bReplaced, keepReplaced;
    Outcome::Kind kind;
  };
  const Case cases[] = {
      {"replace, skip", {kReplace, kSkip}, 2, true, false, Outcome::kDone},
      {"skip, replace", {kSkip, kReplace}, 2, false, true, Outcome::kDone},
      {"replace all", {kReplaceAll}, 1, true, true, Outcome::kDone},
      {"skip all", {kSkipAll}, 1, false, false, Outcome::kDone},
      {"replace, cancel", {kReplace, kCancel}, 2, false, false, Outcome::kCancelled},
      {"cancel", {kCancel}, 1, false, false, Outcome::kCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new document for each case, so that neither answers nor undo steps carry over from the one
    // before.
    DocFixture g;
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    const TableState before = CaptureState(g.doc);
    g.ui.replaceAnswers = c.answers;
    const Outcome outcome =
        CImporter(g.doc, g.settings, g.ui).AddFiles({dir / "s/b.txt", dir / "s/c.txt", dir / "s/keep.txt"}, 1);
    EXPECT_EQ(outcome.kind, c.kind);
    // Questions come in the order of the inputs, and c.txt, which stands between the two clashes,
    // asks nothing. With "replace all" the expected list is cut after b.txt, since that answer
    // covers keep.txt too.
    const Texts asked = {Question("b.txt", "s"), Question("keep.txt", "s")};
    EXPECT_EQ(g.ui.Texts(), Texts(asked.begin(), asked.begin() + c.questions));
    if (c.kind == Outcome::kCancelled) {
      EXPECT_TRUE(StateEquals(before, g.doc));
      continue;
    }
    // Only c.txt is new; a replaced entry keeps its place, name and ID.
    ASSERT_EQ(g.doc.FileCount(), before.files.size() + 1);
    // The new entry goes to the end of the table, behind the entries the archive brought.
    EXPECT_EQ(g.doc.Files().back().diskPath, dir / "s/c.txt");
    for (const auto& [name, replaced, id] :
         {std::tuple{"b.txt", c.bReplaced, 42}, std::tuple{"keep.txt", c.keepReplaced, 43}}) {
      const int i = g.doc.FindFile(1, name);
      ASSERT_GE(i, 0);
      const FileEntry& e = g.doc.Files()[i];
      EXPECT_EQ(e.name, name);
      EXPECT_EQ(e.id, id);
      EXPECT_EQ(e.folder, 1);
      EXPECT_EQ(e.IsPending(), replaced) << name;
      if (replaced) {
        EXPECT_EQ(e.diskPath, dir / "s/" + name);
        EXPECT_EQ(e.size, ("NEW s/" + std::string(name)).size());
      }
    }
    // The two clashes are reported between these lists, as 1 + 1, 2 + 0 or 0 + 2; the new c.txt
    // belongs in neither.
    EXPECT_EQ(outcome.replaced.size() + outcome.skipped.size(), 2u);
    EXPECT_TRUE(outcome.problems.empty());
    // The whole insert is one step.
    g.doc.Undo();
    EXPECT_EQ(g.doc.Files(), before.files);
    EXPECT_FALSE(g.doc.CanUndo());
  }
}

// New contents bring their disk file's size and time, however they come in.
TEST_F(InsertClash, ReplacedContentsTakeTheDiskFilesSizeAndTime) {
  const std::string b = dir / "s/b.txt";
  // The fields are access time and modification time, in seconds. The stamp has to come after
  // SetUp has written the file, because writing sets a new time.
  utimbuf stamp{444444444, 444444444};
  ASSERT_EQ(::utime(b.c_str(), &stamp), 0);
  struct Case {
    const char* label;
    // The fixture is a parameter because each case opens its own document; the lambdas capture b
    // and dir by reference, and both outlive the table.
    std::function<Outcome(DocFixture&)> run;
  };
  const Case cases[] = {
      {"insert a file", [&](DocFixture& g) { return CImporter(g.doc, g.settings, g.ui).AddFiles({b}, 1); }},
      {"insert its folder", [&](DocFixture& g) {
         // With a new folder asked for below the root, the disk folder "s" meets the archive's "s"
         // and goes into it, so b.txt is still found in folder 1 afterwards.
         g.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
         return CImporter(g.doc, g.settings, g.ui).InsertDiskFolder(dir / "s", 0);
       }},
      {"replace with file", [&](DocFixture& g) {
         // This way in names the entry by its index, so the target is looked up first instead of
         // being found through a name clash.
         return CImporter(g.doc, g.settings, g.ui).ReplaceFileContents(g.doc.FindFile(1, "b.txt"), b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocFixture g;
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    // Inserting the folder meets three clashes, deep.txt, b.txt and keep.txt, and this one answer
    // settles them all.
    g.ui.replaceAnswers = {kReplaceAll};
    ASSERT_TRUE(c.run(g).Succeeded());
    const int i = g.doc.FindFile(1, "b.txt");
    ASSERT_GE(i, 0);
    const FileEntry& e = g.doc.Files()[i];
    EXPECT_EQ(e.diskPath, b);
    EXPECT_EQ(e.size, std::string("NEW s/b.txt").size());
    EXPECT_EQ(e.time, 444444444);
    EXPECT_EQ(e.id, 42);
  }
}

TEST_F(InsertClash, ReplacedAndSkippedEntriesAreNamedInTheOutcome) {
  f.ui.replaceAnswers = {kReplace, kSkip};
  const Outcome outcome = CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "s/b.txt", dir / "s/keep.txt"}, 1);
  // The slash binds tighter than the plus, so the path is complete before the text is joined
  // around it.
  EXPECT_EQ(outcome.replaced, Texts{"Replaced 'b.txt' in 's' with '" + dir / "s/b.txt" + "'."});
  EXPECT_EQ(outcome.skipped, Texts{"Kept 'keep.txt' in 's'; '" + dir / "s/keep.txt" + "' was not added."});
  EXPECT_EQ(f.doc.UndoName(), "Insert File");
}

// Here skipped and first are disk paths, while entry is the path inside the archive, which starts
// with the document's name, as in "in.rez/s/b.txt".
std::string TakenInThisCommand(const std::string& skipped, const std::string& entry, const std::string& first) {
  return "Can't add '" + skipped + "': '" + entry + "' comes from '" + first + "' in this same command (skipped)";
}

// Two inputs of one command, in one call or in several calls of one
// importer, never take one name: the first stays, the later is left out
// with a problem that names both, and nobody is asked.
TEST_F(InsertClash, TwoInputsOfOneCommandNeverTakeOneName) {
  // The first two characters of a name are its top folder, so a name added here needs a two-letter
  // top folder. The second call makes the folder up to the last slash: "p1", then "p1/conf". For
  // "xx/x" both calls name "xx", so MakeFolder has to accept a folder that exists.
  for (const char* name : {"p1/conf/f.txt", "p1/conf/only1.txt", "p2/conf/f.txt", "p2/conf/only2.txt", "xx/x", "xx/x."}) {
    MakeFolder(dir / std::string(name).substr(0, 2));
    MakeFolder(dir / std::string(name).substr(0, std::string(name).rfind('/')));
    WriteFileText(dir / name, name);
  }
  const std::string p1 = dir / "p1/conf/f.txt", p2 = dir / "p2/conf/f.txt", b = dir / "s/b.txt";
  struct Case {
    const char* label;
    // The importer comes in by reference so that several calls share one, which is what makes them
    // a single command.
    std::function<std::vector<Outcome>(CImporter&)> run;
    std::vector<Outcome::Kind> kinds;
    Texts problems;  // of the last call
    Texts questions;
    std::vector<std::string> added;  // disk paths of the new and replaced entries, in table order
  };
  // A clash within the command gives kDoneWithProblems if something else in that call went in, and
  // kRefused if nothing did: p2 after p1 in one call is the first, p2 alone in a second call the
  // second. In the last case b.txt is asked about once, when it meets the archive's entry; its
  // second arrival is a problem without a question, even though it is the same disk file.
  const std::vector<Case> cases = {
      {"one call", [&](CImporter& i) { return std::vector{i.AddFiles({p1, p2}, 0)}; }, {Outcome::kDoneWithProblems},
       {TakenInThisCommand(p2, "in.rez/f.txt", p1)}, {}, {p1}},
      {"two calls", [&](CImporter& i) { return std::vector{i.AddFiles({p1}, 0), i.AddFiles({p2}, 0)}; },
       {Outcome::kDone, Outcome::kRefused}, {TakenInThisCommand(p2, "in.rez/f.txt", p1)}, {}, {p1}},
#ifndef _WIN32
      // Windows makes "x." the file "x".
      {"x and x. of one disk folder",
       [&](CImporter& i) { return std::vector{i.InsertDiskFolder(dir / "xx", 1)}; }, {Outcome::kDoneWithProblems},
       {TakenInThisCommand(dir / "xx/x.", "in.rez/s/xx/x", dir / "xx/x")}, {}, {dir / "xx/x"}},
#endif
      {"two disk folders of one name",
       [&](CImporter& i) { return std::vector{i.InsertDiskFolder(dir / "p1/conf", 1), i.InsertDiskFolder(dir / "p2/conf", 1)}; },
       {Outcome::kDone, Outcome::kDoneWithProblems}, {TakenInThisCommand(p2, "in.rez/s/conf/f.txt", p1)}, {},
       {p1, dir / "p1/conf/only1.txt", dir / "p2/conf/only2.txt"}},
      {"an entry from before, replaced by the first",
       [&](CImporter& i) { return std::vector{i.AddFiles({b}, 1), i.AddFiles({dir / "s/c.txt", p1, b}, 1)}; },
       {Outcome::kDone, Outcome::kDoneWithProblems}, {TakenInThisCommand(b, "in.rez/s/b.txt", b)},
       {Question("b.txt", "s")}, {b, dir / "s/c.txt", p1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocFixture g;
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    const int before = g.doc.FileCount();
    // Each disk folder becomes a folder of its own name in the target, so p1/conf and p2/conf both
    // end up in "s/conf" and their two f.txt meet there.
    g.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
    // No case expects more than one question. The spare answer serves an unwanted second one,
    // which the comparison of the texts then reports.
    g.ui.replaceAnswers = {kReplace, kReplace};
    CImporter importer(g.doc, g.settings, g.ui);
    const std::vector<Outcome> outcomes = c.run(importer);
    std::vector<Outcome::Kind> kinds;
    for (const Outcome& outcome : outcomes) kinds.push_back(outcome.kind);
    EXPECT_EQ(kinds, c.kinds);
    // Calling back() on an empty vector is undefined, so the test must stop before it.
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back().problems, c.problems);
    EXPECT_EQ(g.ui.Texts(), c.questions);
    std::vector<std::string> added;
    for (int i = 0; i < g.doc.FileCount(); ++i) {
      // Entries still backed by the archive are not pending, which leaves those this command added
      // or replaced.
      if (g.doc.Files()[i].IsPending()) added.push_back(g.doc.Files()[i].diskPath);
    }
    EXPECT_EQ(added, c.added);
    // A replaced entry is in the added list but brings no new row, and each expected question here
    // stands for one replacement. The last case has 3 entries before and 3 in the list, one of
    // them replaced: 3 + 3 - 1 = 5.
    EXPECT_EQ(g.doc.FileCount(), before + static_cast<int>(c.added.size()) - (c.questions.empty() ? 0 : 1));
  }
}

TEST_F(InsertClash, ADiskFolderGoesIntoTheFolderOfItsNameAskingForEachClash) {
  struct Case {
    const char* label;
    StartFolderChoice createRootFolder;
    int target;
    Answers answers;
    Texts questions;
    bool deepReplaced, bReplaced, keepReplaced;
    // The folder index the outcome should point to, in the table as it is after the insert: 1 is
    // "s", 2 is "fresh".
    int shown;
  };
  // Subfolders are handled before the files beside them, so deep.txt is asked about first and the
  // answers follow that order. In the second case it is skipped, then "replace all" on b.txt
  // covers keep.txt without a third question.
  const Case cases[] = {
      {"as a new folder beside s", StartFolderChoice::kNewFolder, 0, {kReplace, kSkip, kReplace},
       {Question("deep.txt", "inner"), Question("b.txt", "s"), Question("keep.txt", "s")}, true, false, true, 1},
      {"into s itself", StartFolderChoice::kSelectedFolder, 1, {kSkip, kReplaceAll}, {Question("deep.txt", "inner"), Question("b.txt", "s")}, false,
       true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocFixture g;
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    const TableState before = CaptureState(g.doc);
    g.settings.CreateRootFolder = c.createRootFolder;
    g.ui.replaceAnswers = c.answers;
    const Outcome outcome = CImporter(g.doc, g.settings, g.ui).InsertDiskFolder(dir / "s", c.target);
    EXPECT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(g.ui.Texts(), c.questions);
    // One folder more, "fresh" in s; no second "s" or "inner".
    std::vector<std::pair<std::string, int>> folders;
    for (const FolderEntry& folder : g.doc.Folders()) folders.emplace_back(folder.name, folder.parent);
    // "fresh" takes index 2 and moves "inner" from 2 to 3. The lookups below use these indexes, so
    // a different order has to end the test here.
    ASSERT_EQ(folders, (std::vector<std::pair<std::string, int>>{{"in.rez", -1}, {"s", 0}, {"fresh", 1}, {"inner", 1}}));
    // The two additional files are c.txt and fresh/f.txt; the three clashing names add no row.
    EXPECT_EQ(g.doc.FileCount(), static_cast<int>(before.files.size()) + 2);
    EXPECT_GE(g.doc.FindFile(2, "f.txt"), 0);
    EXPECT_GE(g.doc.FindFile(1, "c.txt"), 0);
    const int deep = g.doc.FindFile(3, "deep.txt"), b = g.doc.FindFile(1, "b.txt"), keep = g.doc.FindFile(1, "keep.txt");
    ASSERT_TRUE(deep >= 0 && b >= 0 && keep >= 0);
    EXPECT_EQ(g.doc.Files()[deep].IsPending(), c.deepReplaced);
    // The ID stays 7 in both cases, whether the contents were replaced or kept.
    EXPECT_EQ(g.doc.Files()[deep].id, 7);
    EXPECT_EQ(g.doc.Files()[b].IsPending(), c.bReplaced);
    EXPECT_EQ(g.doc.Files()[keep].IsPending(), c.keepReplaced);
    EXPECT_EQ(outcome.index, c.shown);
    g.doc.Undo();
    // One undo must also take "fresh" out again, which puts "inner" back at its old index.
    EXPECT_EQ(g.doc.Folders(), before.folders);
    EXPECT_EQ(g.doc.Files(), before.files);
    EXPECT_FALSE(g.doc.CanUndo());
  }
}

TEST_F(InsertClash, AFileAndAFolderNeverShareAName) {
  // A disk file named like the folder "inner", and a disk folder named like the file b.txt.
  WriteFileText(dir / "inner", "a file");
  // This lies beside the disk folder "s", not in it, so it does not collide on disk with the file
  // s/b.txt from SetUp.
  MakeFolder(dir / "b.txt");
  WriteFileText(dir / "b.txt/x", "x");
  const TableState before = CaptureState(f.doc);
  const Outcome file = CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "inner"}, 1);
  EXPECT_EQ(file.kind, Outcome::kRefused);
  // A file is reported by its full disk path, but the folder below only by its own name.
  EXPECT_EQ(file.problems, Texts{"Can't add '" + dir / "inner" + "': 's' holds a folder of that name (skipped)"});
  const Outcome folder = CImporter(f.doc, f.settings, f.ui).InsertDiskFolder(dir / "b.txt", 1);
  EXPECT_EQ(folder.kind, Outcome::kRefused);
  EXPECT_EQ(folder.problems,
            Texts{"Can't add the folder 'b.txt': 's' holds a file of that name (skipped with everything in it)"});
  // Two refusals in a row must leave the tables as they were, with no empty folder "b.txt" and no
  // trace of its file x.
  EXPECT_TRUE(StateEquals(before, f.doc));
}

}  // namespace
}  // namespace quarry::test
