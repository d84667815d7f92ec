/*
 * Checks a document's save commands against real files in temporary folders, after success,
 * refusal, cancellation and injected file errors. A test starts with a sample archive, in.rez, on
 * disk and loaded into `f.doc`; it changes the tables, disk files or fault state, saves, then
 * compares folder and document with what it expects. Snapshots from `CaptureState` and
 * `ReadFileBytes` taken before a save show whether a failed one left traces. `DoFileSave` answers
 * with a bool and shows its messages in the fake user interface, while `Save` and `SaveAs` return
 * an `Outcome` listing the problems. Injected faults live outside the fixture and must be cleared
 * between tests.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "archive/document_messages.h"
#include <unistd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "archive/store_fixture.h"
#include "platform/replacement_file.h"
#include "platform/temporary_files.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "support/fake_views.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

class StoreCommands : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can rely on a loaded
  // archive.
  void SetUp() override {
    WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
  }
  // gtest runs this even when an assertion ended the test early. Without it, a fault still armed
  // or a flush hook still set would strike the next test, and the hook could refer to local
  // variables that are gone.
  void TearDown() override {
    fault::Disarm();
    fault::SetHook(fault::FileOp::Flush, nullptr);
  }
  std::string archive() const { return dir / "in.rez"; }
  // The temporary file of a save of `name` in the test folder, its unique part masked.
  std::string temp(const std::string& name = "in.rez") const { return dir / ("." + name + ".quarry-*"); }
  // Looks the path up afresh at each call, so comparing a value from before a save with one from
  // after tells whether the path now leads to a different file.
  static uint64_t Inode(const std::string& path) { return FileIdentity(path); }
  // Declared before `f` so that it is destroyed after it: the document goes first, while its
  // folder object still exists.
  TempDir dir;
  DocFixture f;
};

TEST_F(StoreCommands, SaveAsAsksWithTheFilterAndRemembersTheFolder) {
  FakeTree tree;
  f.doc.AddView(&tree);
  f.profile.WriteProfileString("Quarry", "LastSaveFolder", "/somewhere");
  const TempDir other;
  // The dialogs take these answers in order: the empty one is a cancelled dialog, the path is the
  // choice made in the second.
  f.ui.saveChoices = {std::nullopt, other / "copy.rez"};

  f.doc.OnFileSaveAs();  // cancelled
  EXPECT_EQ(ListTree(other.path()), std::vector<std::string>{});
  // A cancelled dialog must not touch the remembered folder; the second request below still starts
  // in /somewhere because of that.
  EXPECT_EQ(f.profile.GetProfileString("Quarry", "LastSaveFolder", ""), "/somewhere");

  f.doc.OnFileSaveAs();
  // Fatal, because the next line indexes the second request.
  ASSERT_EQ(f.ui.saveRequests.size(), 2u);
  const FileDialogRequest& request = f.ui.saveRequests[1];
  EXPECT_EQ(request.filter, "Quarry Files (*.rez)|*.REZ|All Files (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, ".rez");
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_EQ(request.initialFolder, "/somewhere");
  EXPECT_EQ(f.profile.GetProfileString("Quarry", "LastSaveFolder", ""), other.path());
  EXPECT_EQ(ListTree(other.path()), std::vector<std::string>{"copy.rez"});
  EXPECT_EQ(f.doc.ArchivePath(), other / "copy.rez");
  // Save As renames the root folder after the chosen file, and the tree view hears of it as one
  // rename of folder 0. A plain save leaves the root name alone, as
  // SaveKeepsThePathAndTheRootNameAndClearsTheMarker checks.
  EXPECT_EQ(f.doc.Folders()[0].name, "copy.rez");
  EXPECT_EQ(f.doc.GetTitle(), "copy.rez");
  EXPECT_EQ(tree.renamed, std::vector<int>{0});
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(StoreCommands, SaveOnANeverSavedDocumentActsAsSaveAs) {
  DocFixture fresh;
  fresh.ui.saveChoices = {std::nullopt, dir / "fresh.rez"};
  // No archive path exists yet, so the save has to ask. The cancelled dialog makes it return
  // false, and the `OnFileSave` below uses up the second answer, which gives two requests in
  // total.
  EXPECT_FALSE(fresh.doc.DoFileSave());
  EXPECT_FALSE(FileExists(dir / "fresh.rez"));
  fresh.doc.OnFileSave();
  EXPECT_EQ(fresh.ui.saveRequests.size(), 2u);
  EXPECT_EQ(ReadFileBytes(dir / "fresh.rez").size(), 171u);
  EXPECT_EQ(fresh.doc.ArchivePath(), dir / "fresh.rez");
  EXPECT_EQ(fresh.doc.GetTitle(), "fresh.rez");
}

TEST_F(StoreCommands, SaveKeepsThePathAndTheRootNameAndClearsTheMarker) {
  ASSERT_EQ(f.doc.RenameFolder(0, "Renamed root").kind, Outcome::kDone);
  // The title is built from the file name, not from the root folder: the root is now 'Renamed
  // root', yet the title still says in.rez, with the star for unsaved changes.
  ASSERT_EQ(f.doc.GetTitle(), "in.rez *");
  const uint64_t before = Inode(archive());
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_NE(Inode(archive()), before);  // written beside it, then renamed over it
  EXPECT_EQ(f.doc.ArchivePath(), archive());
  EXPECT_EQ(f.doc.GetTitle(), "in.rez");
  EXPECT_EQ(f.doc.Folders()[0].name, "Renamed root");
  EXPECT_FALSE(f.doc.IsModified());
  // The saved tables are where undoing every change now leads.
  const TableState saved = CaptureState(f.doc);
  // Undoing must lead to the renamed root that was saved, not back to the tables as first loaded,
  // so the state has to equal the one captured just after the save.
  f.doc.UndoAllChanges();
  EXPECT_EQ(CaptureState(f.doc), saved);
  EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
  // The save recorded the new file: the next one is not refused as changed by someone else.
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(StoreCommands, SaveAsOverTheOpenArchiveGoesThroughTheTemporaryFile) {
  AddDiskFile(f.doc, 1, dir / "new.DTX", "fresh bytes", "DTX");
  // Arguments are the kind of call, which one of them fails, the error, and whether later calls
  // fail too. Here the first write fails once, as on a full disk.
  fault::Arm(fault::FileOp::Write, 1, ENOSPC, false);
  const Outcome failed = f.doc.SaveAs(archive());
  EXPECT_EQ(failed.kind, Outcome::kRefused);
  ASSERT_EQ(failed.problems.size(), 1u);
  // Named by the archive, not by the temporary file the user never made.
  EXPECT_EQ(failed.problems[0], "Can't save '" + archive() + "': No space left on device. The archive is unchanged.");
  fault::Disarm();

  ASSERT_EQ(f.doc.SaveAs(archive()).kind, Outcome::kDone);
  EXPECT_TRUE(f.ui.shown.empty());
  // new.DTX is the disk file that was added, and a save leaves it where it is. A leftover
  // temporary file would show up as a third name.
  EXPECT_EQ(ListTree(dir.path()), (std::vector<std::string>{"in.rez", "new.DTX"}));
  EXPECT_EQ(f.doc.ArchivePath(), archive());
  EXPECT_EQ(f.doc.Folders()[0].name, "in.rez");
  EXPECT_FALSE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
  // The sample tree holds five files, and the one added makes six. Reopening first makes the count
  // come from the written file and not from the tables in memory.
  EXPECT_EQ(f.doc.FileCount(), 6);
}

TEST_F(StoreCommands, SaveAsToANewFileGoesThroughATemporaryFileAndLeavesTheOldArchive) {
  const Bytes old = ReadFileBytes(archive());
  const std::string chosen = dir / "other.rez";
  fault::Arm(fault::FileOp::Write, 1, EIO, false);
  const Outcome failed = f.doc.SaveAs(chosen);
  EXPECT_EQ(failed.kind, Outcome::kRefused);
  ASSERT_EQ(failed.problems.size(), 1u);
  // Never a partly written file under the new name.
  EXPECT_EQ(failed.problems[0], "Can't save '" + chosen + "': Input/output error. The archive is unchanged.");
  EXPECT_FALSE(FileExists(chosen));
  EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
  fault::Disarm();

  ASSERT_EQ(f.doc.SaveAs(chosen).kind, Outcome::kDone);
  // The archive the document came from is only a source here: its bytes must be the same after the
  // save to the new name and after the later save below.
  EXPECT_EQ(ReadFileBytes(archive()), old);
  EXPECT_EQ(f.doc.ArchivePath(), chosen);
  EXPECT_EQ(f.doc.Folders()[0].name, "other.rez");
  EXPECT_EQ(f.doc.GetTitle(), "other.rez");
  // Later saves read from and replace the new file only.
  f.doc.MarkModified();
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_EQ(ReadFileBytes(archive()), old);
  // Entry 0 came from the first archive, so reading it now shows that its contents and its new
  // offset agree in the file the document has moved to.
  EXPECT_EQ(StoredContents(f.doc, 0), "abc");
}

TEST_F(StoreCommands, PendingEntriesAreCopiedFromDiskAndCutToTheirFileName) {
  const TempDir disk;
  const int plain = AddDiskFile(f.doc, 1, disk / "sky.DTX", "blue sky", "DTX");
  const int renamed = AddDiskFile(f.doc, 3, disk / "old name.WAV", "a sound", "WAV");
  // Renamed before the save: the contents stay.
  ASSERT_EQ(f.doc.RenameFile(renamed, "new name.WAV").kind, Outcome::kDone);
  const int32_t skyId = f.doc.Files()[plain].id;
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(f.doc.Files()[plain].name, "sky.DTX");
  // A pending entry has a disk path and offset 0. Once stored it has an empty disk path and a real
  // offset, and its contents are read from the archive.
  EXPECT_EQ(f.doc.Files()[plain].diskPath, "");
  EXPECT_NE(f.doc.Files()[plain].offset, 0u);
  EXPECT_EQ(StoredContents(f.doc, plain), "blue sky");
  EXPECT_EQ(f.doc.Files()[renamed].name, "new name.WAV");
  EXPECT_EQ(StoredContents(f.doc, renamed), "a sound");
  // 'new name.WAV' is 12 bytes long. The header's value is therefore the length without a
  // terminator, worked out from the full name with its extension.
  EXPECT_EQ(f.doc.Header().maxFileNameLen, 12u);

  // The next save copies them out of the archive.
  TryRemoveFile(disk / "sky.DTX");
  TryRemoveFile(disk / "old name.WAV");
  f.doc.MarkModified();
  ASSERT_TRUE(f.doc.DoFileSave());
  // Reloading replaces the tables, so the indexes `plain` and `renamed` may no longer fit. The
  // entries are looked up again by folder and name, while the id must have survived both saves.
  ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
  const int sky = f.doc.FindFile(1, "sky.DTX");
  ASSERT_GE(sky, 0);
  EXPECT_EQ(StoredContents(f.doc, sky), "blue sky");
  const int sound = f.doc.FindFile(3, "new name.WAV");
  ASSERT_GE(sound, 0);
  EXPECT_EQ(StoredContents(f.doc, sound), "a sound");
  EXPECT_EQ(f.doc.Files()[sky].id, skyId);
}

TEST_F(StoreCommands, ASaveShowsProgressThroughEveryEntryHoweverItEnds) {
  const TempDir disk;
  AddDiskFile(f.doc, 1, disk / "sky.DTX", "blue sky", "DTX");
  std::vector<std::string> expected{"begin Saving in.rez"};
  // Collected before the save: the steps are expected in table order, one per entry, stored and
  // pending alike, between the begin and end marks.
  for (int i = 0; i < f.doc.FileCount(); ++i) expected.push_back(f.doc.Files()[i].name);
  expected.push_back("end");
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_EQ(f.ui.progress, expected);

  // A save that fails part way still ends its progress.
  f.ui.Clear();
  AddPending(f.doc, 0, disk / "missing.DAT", "DAT", 4);
  // The rename comes after the contents are written, so this failure strikes late, when progress
  // has long begun. The missing disk file alone would not fail the save; it would just be left
  // out.
  fault::Arm(fault::FileOp::Rename, 1, EIO, false);
  EXPECT_FALSE(f.doc.DoFileSave());
  // Fatal, since `front` and `back` on an empty vector are undefined.
  ASSERT_FALSE(f.ui.progress.empty());
  EXPECT_EQ(f.ui.progress.front(), "begin Saving in.rez");
  EXPECT_EQ(f.ui.progress.back(), "end");
}

TEST_F(StoreCommands, AnUnreadablePendingFileIsLeftOutAndStaysPending) {
  struct Case {
    const char* label;
    // Puts something at the path where the pending entry expects its file, or nothing at all. It
    // runs after the entry was added, so the entry's recorded size stays 100000.
    std::function<void(const std::string& path)> prepare;
    std::string reason;
  };
  const std::string changed = msg::kChangedSinceInserted;
  const std::vector<Case> cases = {
      {"missing", [](const std::string&) {}, std::strerror(ENOENT)},
      {"a folder", [](const std::string& path) { MakeFolder(path); }, std::strerror(EISDIR)},
      // Shorter than inserted, and last in the table: the store must cut what it copied.
      {"shorter", [](const std::string& path) { WriteFileText(path, std::string(40000, 's')); }, changed},
      // Longer: keeping the first bytes would store a file that never was.
      {"longer", [](const std::string& path) { WriteFileText(path, std::string(100001, 'l')); }, changed},
#ifndef _WIN32
      // A FIFO would wait for a writer for ever.
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, changed},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir disk;
    // Own folder and own document for each case, so that neither a stored entry nor a leftover at
    // bad.DTX carries over to the next one.
    DocFixture g;
    WriteFileBytes(disk / "in.rez", BuildRez(SaveSampleTree()));
    ASSERT_TRUE(g.doc.OpenDocumentFile(disk / "in.rez"));
    AddDiskFile(g.doc, 0, disk / "good.DTX", "good", "DTX");
    // Recorded as 100000 bytes, though no file is made yet. The 'shorter' case then supplies 40000
    // bytes and the 'longer' one 100001, a single byte too many.
    const int bad = AddPending(g.doc, 2, disk / "bad.DTX", "DTX", 100000);
    c.prepare(disk / "bad.DTX");

    // Succeeds although one entry is left out: the good entry is stored, the bad one is reported,
    // and the document stays modified because it still holds something unsaved.
    ASSERT_TRUE(g.doc.DoFileSave());
    EXPECT_EQ(g.ui.Texts(), std::vector<std::string>{"Can't add " + disk / "bad.DTX" + ": " + c.reason});
    const FileEntry& entry = g.doc.Files()[bad];
    EXPECT_EQ(entry.offset, 0u);
    EXPECT_EQ(entry.name, "bad.DTX");
    EXPECT_EQ(entry.diskPath, disk / "bad.DTX");
    EXPECT_TRUE(g.doc.IsModified());
    EXPECT_EQ(g.doc.GetTitle(), "in.rez *");
    const Bytes bytes = ReadFileBytes(disk / "in.rez");
    // The root directory must end exactly where the file ends. If the 40000 bytes copied in the
    // 'shorter' case were dropped from the tables but not cut from the file, it could be longer
    // than this sum.
    EXPECT_EQ(bytes.size(), g.doc.Header().rootDirPos + g.doc.Header().rootDirSize);

    DocFixture reloaded;
    ASSERT_TRUE(reloaded.doc.OpenDocumentFile(disk / "in.rez"));
    // Five sample files and good.DTX; the entry that could not be read has no trace in the written
    // tables.
    ASSERT_EQ(reloaded.doc.FileCount(), 6);
    EXPECT_EQ(reloaded.doc.FindFile(2, "bad.DTX"), -1);
    const int good = reloaded.doc.FindFile(0, "good.DTX");
    ASSERT_GE(good, 0);
    EXPECT_EQ(StoredContents(reloaded.doc, good), "good");

    // Once the disk file is whole again, the next save adds it.
    TryRemoveFile(disk / "bad.DTX");
    ::rmdir((disk / "bad.DTX").c_str());
    // The two removals above cover a file and a folder between them, so their results are ignored.
    // The new file has the recorded 100000 bytes again, which is what lets the entry be accepted.
    WriteFileText(disk / "bad.DTX", std::string(100000, 'b'));
    g.ui.Clear();
    ASSERT_TRUE(g.doc.DoFileSave());
    EXPECT_TRUE(g.ui.shown.empty());
    EXPECT_FALSE(g.doc.IsModified());
    // `bad` is still a valid index, because `g` was saved but not reloaded.
    EXPECT_EQ(StoredContents(g.doc, bad), std::string(100000, 'b'));
  }
}

TEST_F(StoreCommands, AnArchiveThatCannotBeOpenedAbandonsTheSave) {
  const Bytes old = ReadFileBytes(archive());
  // Marked before the snapshot, so that the mark itself cannot show up as a difference after the
  // failed save.
  f.doc.MarkModified();
  const TableState before = CaptureState(f.doc);
  // The first open takes the archive's lock, the second creates the
  // temporary file, the third opens the archive to copy from.
  fault::Arm(fault::FileOp::Open, 3, EACCES, false);
  EXPECT_FALSE(f.doc.DoFileSave());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Can't open the archive " + archive() + ": " + std::strerror(EACCES)});
  EXPECT_EQ(ReadFileBytes(archive()), old);
  EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
  EXPECT_EQ(CaptureState(f.doc), before);
}

TEST_F(StoreCommands, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  const Bytes old = ReadFileBytes(archive());
  const TableState before = CaptureState(f.doc);
  // Two different refusals: a parent folder that does not exist gives the system's error text,
  // while a target that is itself a folder gets the message for things that are not plain files.
  const Outcome missing = f.doc.SaveAs(dir / "missing/x.rez");
  const Outcome folder = f.doc.SaveAs(dir.path());  // a folder is never replaced
  EXPECT_EQ(missing.kind, Outcome::kRefused);
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_EQ(missing.problems[0],
            "Can't save '" + dir / "missing/x.rez" + "': " + std::strerror(ENOENT) + ". The archive is unchanged.");
  EXPECT_EQ(folder.kind, Outcome::kRefused);
  EXPECT_EQ(folder.problems, std::vector<std::string>{"Can't open " + dir.path() + ": " + msg::kNotAPlainFile});
  EXPECT_EQ(ReadFileBytes(archive()), old);
  EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
  EXPECT_EQ(CaptureState(f.doc), before);
}

TEST_F(StoreCommands, OnlyTheTemporaryFilesOfEndedSavesAreRemoved) {
  // A user's own files, a link, and the temporary file of a running save
  // (this process) are never touched; that of a save whose program has
  // ended is cleared away.
  const long ended = EndedProcessId();
  // The name is a dot, the archive's name, '.quarry-', a process id and 16 hexadecimal digits. The
  // process id is what tells this file from the abandoned one, as the rest of the two names is
  // equal.
  const std::string running = ".in.rez.quarry-" + std::to_string(::getpid()) + "-0123456789abcdef";
  const std::string abandoned = ".in.rez.quarry-" + std::to_string(ended) + "-0123456789abcdef";
  // Carries the id of an ended process, so the id alone would not spare it.
  const std::string link = ".x.rez.quarry-" + std::to_string(ended) + "-fedcba9876543210";
  WriteFileText(dir / "victim", "precious");
  WriteFileText(dir / "Quarry.tmp", "a user's file");
  WriteFileText(dir / running, "a running save");
  WriteFileText(dir / abandoned, "left by a killed save");
  // Where links cannot be made, the checks on the other files still run.
  const bool links = CanMakeSymbolicLinks();
  if (links) ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / link).c_str()), 0);
  f.doc.MarkModified();
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_FALSE(FileExists(dir / abandoned));
  if (links) EXPECT_TRUE(IsSymbolicLink(dir / link));
  EXPECT_EQ(ReadFileText(dir / "Quarry.tmp"), "a user's file");
  EXPECT_EQ(ReadFileText(dir / "victim"), "precious");
  EXPECT_EQ(ReadFileText(dir / running), "a running save");
}

TEST_F(StoreCommands, ACancelledSaveLeavesArchiveAndDocumentAsTheyWere) {
  AddDiskFile(f.doc, 1, dir / "new.DTX", "fresh bytes", "DTX");
  const Bytes old = ReadFileBytes(archive());
  const TableState before = CaptureState(f.doc);
  // Covers saving over the open archive and saving to a new name. In both, stopping at the third
  // step must leave neither copy.rez nor a temporary file in the folder.
  for (const std::string& target : {archive(), dir / "copy.rez"}) {
    SCOPED_TRACE(target);
    f.ui.Clear();
    f.ui.stopAtStep = 3;
    // Cancelling is an outcome of its own, distinct from a refusal.
    EXPECT_EQ(f.doc.SaveAs(target).kind, Outcome::kCancelled);
    EXPECT_EQ(ReadFileBytes(archive()), old);
    EXPECT_EQ(ListTree(dir.path()), (std::vector<std::string>{"in.rez", "new.DTX"}));
    EXPECT_EQ(CaptureState(f.doc), before);
  }
}

TEST_F(StoreCommands, TwoSavesInOneFolderEachKeepTheirOwnArchive) {
  // Two documents saved into one folder, their writes interleaved: each
  // temporary file is its own, and each archive ends with its own contents.
  DocFixture second;
  WriteFileBytes(dir / "gamma.rez", BuildRez(TestFolder{"", 0, {}, {{"gamma", "DAT", "gamma contents", 0, 3}}}));
  ASSERT_TRUE(second.doc.OpenDocumentFile(dir / "gamma.rez"));
  // The two replacement files are driven directly rather than through the documents, which fixes
  // the order: both opened, both written, then both committed. A temporary name shared by the two
  // would mix the contents.
  CReplacementFile a(archive());
  CReplacementFile b(dir / "gamma.rez");
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  EXPECT_NE(a.WritePath(), b.WritePath());
  a.File().Write("alpha", 5);
  b.File().Write("gamma", 5);
  // False is the good result here: the checks below find the new contents in place.
  ASSERT_FALSE(a.Commit());
  ASSERT_FALSE(b.Commit());
  EXPECT_EQ(ReadFileText(archive()), "alpha");
  EXPECT_EQ(ReadFileText(dir / "gamma.rez"), "gamma");
  EXPECT_EQ(ListTree(dir.path()), (std::vector<std::string>{"gamma.rez", "in.rez"}));
}

TEST_F(StoreCommands, ALinkedArchiveStaysALinkAndItsTargetIsReplaced) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  const TempDir real;
  WriteFileBytes(real / "arch.rez", BuildRez(SaveSampleTree()));
  // With the common umask 022 a newly created file would usually get 0644, so finding 0640 after
  // the save shows that the mode was kept.
  ASSERT_EQ(::chmod((real / "arch.rez").c_str(), 0640), 0);
  const std::string link = dir / "link.rez";
  ASSERT_EQ(::symlink((real / "arch.rez").c_str(), link.c_str()), 0);
  ASSERT_TRUE(f.doc.OpenDocumentFile(link));
  AddDiskFile(f.doc, 0, dir / "added.DTX", "added", "DTX");

  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_TRUE(IsSymbolicLink(link));
  EXPECT_EQ(ResolveSymbolicLinks(link), real / "arch.rez");
  // The document goes on using the link's path, although the file it replaced lies in the other
  // folder.
  EXPECT_EQ(f.doc.ArchivePath(), link);
  FileStatus status;
  ASSERT_TRUE(GetFileStatus(real / "arch.rez", status));
  EXPECT_EQ(status.mode, 0640u);
  EXPECT_EQ(ListTree(real.path()), std::vector<std::string>{"arch.rez"});
  // This folder also holds the link, in.rez and added.DTX, so it is searched for temporary names
  // instead of being compared with a full list.
  for (const std::string& name : ListTree(dir.path())) EXPECT_FALSE(IsTemporaryName(name)) << name;
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(real / "arch.rez"));
  const int added = reloaded.doc.FindFile(0, "added.DTX");
  ASSERT_GE(added, 0);
  EXPECT_EQ(StoredContents(reloaded.doc, added), "added");
}

TEST_F(StoreCommands, SaveAsReadingNothingFromAVanishedArchiveGoesAhead) {
  AddDiskFile(f.doc, 0, dir / "kept.DTX", "kept", "DTX");
  // Removes the five sample entries, leaving just the pending one, whose contents come from disk.
  // Nothing has to be copied from the archive any more.
  f.doc.DeleteFiles({0, 1, 2, 3, 4});
  ASSERT_TRUE(TryRemoveFile(archive()));
  EXPECT_FALSE(f.doc.DoFileSave());  // Save would replace a file it no longer knows
  EXPECT_EQ(f.ui.Texts().size(), 1u);
  EXPECT_FALSE(FileExists(archive()));
  // A changed archive refuses Save As even to a new name in
  // WhatTheFormatCannotHoldIsRefusedBeforeAnythingIsWritten, where stored entries remain. Here
  // none does, so the missing archive is no obstacle.
  ASSERT_EQ(f.doc.SaveAs(dir / "again.rez").kind, Outcome::kDone);
  ASSERT_EQ(f.doc.FileCount(), 1);
  EXPECT_EQ(StoredContents(f.doc, 0), "kept");
}

// A program that takes no lock changes the archive after the save checked
// it and copied its contents, before the rename: the check just before the
// rename refuses the save, and that program's archive stays.
TEST_F(StoreCommands, AnArchiveChangedWhileTheSaveWritesIsKept) {
  const Bytes theirs = BuildRez(TestFolder{"", 0, {}, {{"theirs", "DAT", "another program's", 0, 1}}});
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
#ifndef _WIN32
      // Windows renames nothing over a file that is open, as the loaded archive is.
      {"replaced by a rename",
       [&] {
         // Renaming a finished file over the archive gives the path a different file, while the
         // second case keeps the file and alters its contents. The save has to notice both.
         WriteFileBytes(dir / "theirs.tmp", theirs);
         ASSERT_EQ(std::rename((dir / "theirs.tmp").c_str(), archive().c_str()), 0);
       }},
#endif
      {"rewritten in place", [&] { WriteFileBytes(archive(), theirs); }},
  };
  for (const auto& [label, change] : changes) {
    SCOPED_TRACE(label);
    // The round before left the other program's archive here, so the sample is written and loaded
    // again.
    WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
    AddDiskFile(f.doc, 1, dir / "new.DTX", "fresh bytes", "DTX");
    const TableState before = CaptureState(f.doc);
    // The first flush comes once every entry's contents are copied.
    bool changed = false;
    // The hook may run at several flushes, and `changed` limits the interference to one. It holds
    // references to locals of this loop, so it must be removed before the round ends.
    fault::SetHook(fault::FileOp::Flush, [&] {
      if (!changed) change();
      changed = true;
    });
    const Outcome outcome = f.doc.Save();
    fault::SetHook(fault::FileOp::Flush, nullptr);
    // Proves that the interference took place; without it the checks below would say nothing about
    // a change made during the save.
    EXPECT_TRUE(changed);
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{Format(msg::kArchiveChanged, archive().c_str())});
    EXPECT_EQ(ReadFileBytes(archive()), theirs);
    EXPECT_EQ(ListTree(dir.path()), (std::vector<std::string>{"in.rez", "new.DTX"}));
    EXPECT_EQ(CaptureState(f.doc), before);
  }
}

TEST_F(StoreCommands, WhatTheFormatCannotHoldIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* label;
    std::function<void(CQuarryDoc&)> change;
    std::string message;
  };
  // One byte over the limit of 255 that the messages name.
  const std::string longName(256, 'n');
  // States no operation makes (renames and inserts refuse such names), set
  // by hand: the save refuses them all the same.
  const auto pendingEntry = [](const std::string& path) {
    FileEntry entry;
    // No file is created at the path. The refusal must therefore come from the name, before the
    // save tries to read the disk file.
    entry.size = 1;
    entry.name = NameFromDiskPath(path).name;
    entry.diskPath = path;
    entry.type = "DTX";
    return entry;
  };
  // Each case breaks one limit. For 'too large', 0xFFFFFFF0 is 16 bytes short of 4 GiB, so that
  // entry together with the other contents goes over; for 'long type', 'ABCDE' is five bytes
  // against four.
  const std::vector<Case> cases = {
      {"long file name", [&](CQuarryDoc& d) { TableBuilder(d).File(1).name = longName + ".DTX"; },
       "Cannot save '" + longName + ".DTX': its name is longer than 255 bytes. The archive was not saved."},
      {"long pending name",
       [&](CQuarryDoc& d) { TableBuilder(d).AddFile(pendingEntry(dir / (longName + ".DTX"))); },
       "Cannot save '" + longName + ".DTX': its name is longer than 255 bytes. The archive was not saved."},
      {"long folder name", [&](CQuarryDoc& d) { TableBuilder(d).Folder(2).name = longName; },
       "Cannot save the folder '" + longName + "': its name is longer than 255 bytes. The archive was not saved."},
      {"long type", [](CQuarryDoc& d) { TableBuilder(d).File(0).type = "ABCDE"; },
       "Cannot save 'stone.DTX': its type code 'ABCDE' is longer than 4 bytes. The archive was not saved."},
      {"too large", [](CQuarryDoc& d) { TableBuilder(d).File(0).size = 0xFFFFFFF0u; },
       "Cannot save: the archive would be larger than 4 GiB, which a REZ file cannot hold. "
       "The archive was not saved."},
      {"changed on disk",
       [&](CQuarryDoc&) {
         // One extra byte at the end is enough to count as a change, even though the loaded part
         // is the same.
         Bytes bytes = ReadFileBytes(archive());
         bytes.push_back(0);
         WriteFileBytes(archive(), bytes);
       },
       "The archive '" + archive() +
           "' was changed by another program since it was loaded or saved.\n"
           "Nothing was written. Open it again, or use Save As after opening it again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
    c.change(f.doc);
    f.doc.MarkModified();
    // Read after the change is applied, because the 'changed on disk' case alters the archive
    // itself and the save must leave that altered file alone.
    const Bytes old = ReadFileBytes(archive());
    const TableState before = CaptureState(f.doc);
    f.ui.Clear();
    // The new name must be refused with the same message as the archive's own path.
    for (const std::string& path : {archive(), dir / "new.rez"}) {
      const Outcome outcome = f.doc.SaveAs(path);
      EXPECT_EQ(outcome.kind, Outcome::kRefused) << path;
      EXPECT_EQ(outcome.problems, std::vector<std::string>{c.message}) << path;
    }
    // `SaveAs` puts the message in its outcome and shows nothing; the `DoFileSave` that follows
    // shows the same text to the user, once.
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_FALSE(f.doc.DoFileSave());
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ReadFileBytes(archive()), old);
    EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
    EXPECT_EQ(CaptureState(f.doc), before);
  }
}

}  // namespace
}  // namespace quarry::test
