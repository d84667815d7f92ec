// The comparison of two loaded archives.
#include <gtest/gtest.h>

#include <functional>

#include "archive/archive_diff.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// The first archive of every comparison. Each file has five bytes of contents and the time 100,
// and the IDs are 1 to 3, so that a case differs only in what it changes. The cases reach entries
// by position: folder 0 is sounds with door first, folder 1 is empty.
TestFolder BaseTree() {
  TestFolder sounds{"sounds", 0, {}, {{"door", "WAV", "creak", 100, 1}, {"boom", "WAV", "bang!", 100, 2}}};
  return TestFolder{"", 0, {sounds, {"empty", 0, {}, {}}}, {{"readme", "TXT", "hello", 100, 3}}};
}

// The same two archives compared twice, with the last argument of CompareArchives false and then
// true.
struct Compared {
  ArchiveDifference byTime;
  ArchiveDifference byContents;
};

// Writes both trees as archives, loads them and compares them. `dir` is declared first and so
// destroyed last, after the documents and files that use it; the result is read when all of them
// are gone.
Compared Compare(const TestFolder& second) {
  TempDir dir;
  DocFixture a;
  DocFixture b;
  WriteFileBytes(dir / "a.rez", BuildRez(BaseTree()));
  WriteFileBytes(dir / "b.rez", BuildRez(second));
  EXPECT_TRUE(a.doc.OpenDocumentFile(dir / "a.rez"));
  EXPECT_TRUE(b.doc.OpenDocumentFile(dir / "b.rez"));
  CFile fileA;
  CFile fileB;
  EXPECT_EQ(a.doc.OpenArchive(fileA), CQuarryDoc::ArchiveAccess::kOpen);
  EXPECT_EQ(b.doc.OpenArchive(fileB), CQuarryDoc::ArchiveAccess::kOpen);
  return {CompareArchives(a.doc, fileA, b.doc, fileB, false), CompareArchives(a.doc, fileA, b.doc, fileB, true)};
}

// One line per difference, to compare whole results at once.
std::vector<std::string> Summary(const ArchiveDifference& d) {
  // The kinds come in a fixed order, removed, added, changed, renamed, whatever the order in the
  // archives; the expected lists of the cases are written the same way.
  std::vector<std::string> lines;
  for (const auto& path : d.removed) lines.push_back("removed " + path);
  for (const auto& path : d.added) lines.push_back("added " + path);
  for (const auto& c : d.changed) {
    lines.push_back("changed " + c.path + (c.size ? " size" : "") + (c.time ? " time" : "") +
                    (c.contents ? " contents" : ""));
  }
  for (const auto& r : d.renamed) lines.push_back("renamed " + r.from + " " + r.to);
  return lines;
}

TEST(ArchiveDiff, ListsAddedRemovedChangedAndRenamedEntries) {
  struct Case {
    const char* what;
    std::function<void(TestFolder&)> change;
    std::vector<std::string> byTime;
    std::vector<std::string> byContents;
  };
  // "hello!" has six bytes against five, so the size tells it in both comparisons, while "HELLO"
  // is seen only by contents and a newer time only by time. A rename needs both the ID and the
  // bytes to agree: the gate with other bytes and the gate with ID 9 each come out as one entry
  // removed and one added.
  const std::vector<Case> cases = {
      {"nothing", [](TestFolder&) {}, {}, {}},
      {"a longer file", [](TestFolder& t) { t.files[0].contents = "hello!"; },
       {"changed readme.TXT size"}, {"changed readme.TXT size contents"}},
      {"a newer time only", [](TestFolder& t) { t.files[0].time = 200; }, {"changed readme.TXT time"}, {}},
      {"other bytes of the same size and time", [](TestFolder& t) { t.files[0].contents = "HELLO"; },
       {}, {"changed readme.TXT contents"}},
      {"a file moved with its ID and bytes",
       [](TestFolder& t) { t.files.push_back(t.folders[0].files[0]), t.folders[0].files.erase(t.folders[0].files.begin()); },
       {"renamed sounds/door.WAV door.WAV"}, {"renamed sounds/door.WAV door.WAV"}},
      {"a file renamed with other bytes",
       [](TestFolder& t) { t.folders[0].files[0].storedName = "gate", t.folders[0].files[0].contents = "squeak"; },
       {"removed sounds/door.WAV", "added sounds/gate.WAV"}, {"removed sounds/door.WAV", "added sounds/gate.WAV"}},
      {"a file renamed with another ID", [](TestFolder& t) { t.folders[0].files[0].storedName = "gate", t.folders[0].files[0].id = 9; },
       {"removed sounds/door.WAV", "added sounds/gate.WAV"}, {"removed sounds/door.WAV", "added sounds/gate.WAV"}},
      {"a folder added and one removed",
       [](TestFolder& t) { t.folders[1].name = "full", t.folders[1].files.push_back({"map", "DAT", "m", 100, 4}); },
       {"removed empty/", "added full/", "added full/map.DAT"}, {"removed empty/", "added full/", "added full/map.DAT"}},
  };
  for (const Case& c : cases) {
    TestFolder second = BaseTree();
    c.change(second);
    const Compared compared = Compare(second);
    EXPECT_EQ(Summary(compared.byTime), c.byTime) << c.what;
    EXPECT_EQ(Summary(compared.byContents), c.byContents) << c.what << ", by contents";
    EXPECT_EQ(compared.byTime.Equal(), c.byTime.empty()) << c.what;
  }
}

TEST(ArchiveDiff, EntriesOfOneNameMeetInOrder) {
  TestFolder twice = BaseTree();
  // Same size and time as the first readme, so that a wrong pairing would show only by contents,
  // as a changed readme.TXT.
  twice.files.push_back({"readme", "TXT", "other", 100, 4});
  // The first archive's one readme meets the first of the two; the second is new.
  EXPECT_EQ(Summary(Compare(twice).byContents), std::vector<std::string>{"added readme.TXT"});
}

}  // namespace
}  // namespace quarry::test
