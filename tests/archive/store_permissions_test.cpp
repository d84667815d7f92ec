/*
 * Saves archives under chosen owners, modes and links and checks what becomes of the file on disk,
 * the document and the messages shown. Most of this needs root: the archive is prepared with
 * root's rights, then a scoped object lends the process another user's effective ids for the save,
 * and its end restores root for the next preparation. The hard link test needs no second user and
 * runs without that switch.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "archive/store_fixture.h"
#include "platform/file_system.h"
#include "support/unprivileged_user.h"

namespace quarry::test {
namespace {

#ifndef _WIN32

// This process acts as `user` (effective ids, no supplementary groups) until the object goes.
class ScopedEffectiveUser {
 public:
  // The first getgroups call, with size 0, only counts the groups to size the vector; the second
  // fills it.
  explicit ScopedEffectiveUser(const UserIds& user) : m_groups(::getgroups(0, nullptr)) {
    m_groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(m_groups.size()), m_groups.data())));
    // The user id goes last: once it is no longer root's, the process may not change its groups or
    // group id.
    m_acting = ::setgroups(0, nullptr) == 0 && ::setegid(user.gid) == 0 && ::seteuid(user.uid) == 0;
  }
  ~ScopedEffectiveUser() {
    // The reverse order: the user id comes back first, which the real id, still root's, allows,
    // and gives the right to restore the rest.
    const bool restored = ::seteuid(0) == 0 && ::setegid(0) == 0 &&
                          ::setgroups(m_groups.size(), m_groups.data()) == 0;
    EXPECT_TRUE(restored);
  }
  bool Acting() const { return m_acting; }

 private:
  std::vector<gid_t> m_groups;
  bool m_acting = false;
};

class StorePermissions : public ::testing::Test {
 protected:
  // The sample archive with these owner and mode in a folder anyone may write, loaded.
  void Prepare(const UserIds& owner, unsigned mode) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
    // Owner before mode, since chown may clear the set-id bits: 02750 set first could end up as
    // 0750.
    ASSERT_EQ(::chown(archive().c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(archive().c_str(), mode), 0);
    ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
    f.doc.MarkModified();
  }
  std::string archive() const { return dir / "in.rez"; }
  static struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
  }
  // Declared before the document, so the folder is destroyed after it.
  TempDir dir;
  DocFixture f;
};

TEST_F(StorePermissions, AnArchiveReadOnlyForTheSaverIsRefusedBeforeAnythingIsWritten) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  struct Case {
    const char* label;
    UserIds owner;
    unsigned mode;
  };
  // The saver is stopped by the owner's 4 in 0444 in the first case, and by the last 4 of 0644,
  // the bits for others, in the second.
  const std::vector<Case> cases = {
      {"read-only for its owner", *user, 0444},
      {"another user's, writable by that user only", UserIds{0, 0}, 0644},
  };
  const std::string refusal = "The archive '" + archive() + "' is read-only.\nNothing was written.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Prepare(c.owner, c.mode);
    const Bytes old = ReadFileBytes(archive());
    const TableState before = CaptureState(f.doc);
    // Ends with each pass of the loop, so the next Prepare can call chown as root again.
    ScopedEffectiveUser acting(*user);
    ASSERT_TRUE(acting.Acting());
    // Both saves run, in this order, before the first check of the loop body.
    for (const Outcome& outcome : {f.doc.Save(), f.doc.SaveAs(archive())}) {
      EXPECT_EQ(outcome.kind, Outcome::kRefused);
      EXPECT_EQ(outcome.problems, std::vector<std::string>{refusal});
    }
    EXPECT_EQ(ReadFileBytes(archive()), old);
    // A temporary file left beside the archive would show up here.
    EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"in.rez"});
    EXPECT_EQ(CaptureState(f.doc), before);
    // Another name is the user's to write.
    EXPECT_EQ(f.doc.SaveAs(dir / "copy.rez").kind, Outcome::kDone);
    // Otherwise the next case's folder listing would find copy.rez next to in.rez.
    TryRemoveFile(dir / "copy.rez");
  }
}

TEST_F(StorePermissions, TheEditorsSaveOfAReadOnlyArchiveOffersSaveAs) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  Prepare(*user, 0444);
  const Bytes old = ReadFileBytes(archive());
  const std::string question =
      "The archive '" + archive() + "' is read-only.\nNothing was written.\n\nSave it under another name?";
  ScopedEffectiveUser acting(*user);
  ASSERT_TRUE(acting.Acting());

  // Answering no ends the save there: no file name is asked for and the changes stay pending.
  f.ui.answers = {IDNO};
  EXPECT_FALSE(f.doc.DoFileSave());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{question});
  EXPECT_TRUE(f.ui.saveRequests.empty());
  EXPECT_TRUE(f.doc.IsModified());

  f.ui.Clear();
  // Answering yes leads to the file name request, and the document then belongs to the new path.
  f.ui.answers = {IDYES};
  f.ui.saveChoices = {dir / "copy.rez"};
  f.doc.OnFileSave();
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{question});
  EXPECT_EQ(f.ui.saveRequests.size(), 1u);
  EXPECT_EQ(f.doc.ArchivePath(), dir / "copy.rez");
  EXPECT_FALSE(f.doc.IsModified());
  EXPECT_EQ(ReadFileBytes(archive()), old);
}

TEST_F(StorePermissions, ASaveKeepsOwnerGroupAndModeWhereItMaySetThem) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  struct Case {
    const char* label;
    std::optional<UserIds> saver;  // none: root
    UserIds owner;
    unsigned mode;
    UserIds expected;
  };
  const std::vector<Case> cases = {
      // Root gives the new file to the old one's owner; the set-id bit survives the change of owner.
      {"root saving another user's archive", std::nullopt, *user, 02750, *user},
      // Nobody else may give a file away: the new file is the saver's, and the save goes on.
      {"a user saving root's archive that all may write", *user, UserIds{0, 0}, 0666, *user},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Prepare(c.owner, c.mode);
    {
      // Left empty for root; otherwise the switch ends with this block, before the status is read
      // and the next case prepared.
      std::optional<ScopedEffectiveUser> acting;
      if (c.saver) ASSERT_TRUE(acting.emplace(*c.saver).Acting());
      ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);
    }
    const struct stat status = StatusOf(archive());
    EXPECT_EQ(status.st_uid, c.expected.uid);
    EXPECT_EQ(status.st_gid, c.expected.gid);
    // The mask drops the file type but keeps the set-id bits: 0102750 becomes 02750.
    EXPECT_EQ(status.st_mode & 07777, c.mode);
  }
}

// A full save puts a new file under the archive's name, so the other link is left with the old
// one, and the user is told although the save succeeds.
TEST_F(StorePermissions, ASaveOfAnArchiveWithOtherHardLinksSaysTheyKeepTheOldContents) {
  WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
  ASSERT_EQ(::link(archive().c_str(), (dir / "other.rez").c_str()), 0);
  const Bytes old = ReadFileBytes(archive());
  ASSERT_TRUE(f.doc.OpenDocumentFile(archive()));
  // A save in place keeps the links; only a full save leaves them behind.
  f.doc.SetSaveChangesOnly(false);
  const int added = AddDiskFile(f.doc, 0, dir / "new.DTX", "fresh", "DTX");

  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"The archive '" + archive() +
                                                   "' had other hard links: they keep the old contents; only this "
                                                   "name holds the saved archive."});
  EXPECT_EQ(ReadFileBytes(dir / "other.rez"), old);
  EXPECT_EQ(StatusOf(archive()).st_nlink, 1u);
  EXPECT_EQ(StoredContents(f.doc, added), "fresh");
  // Its own file now, the archive saves without a word.
  f.ui.Clear();
  f.doc.MarkModified();
  ASSERT_TRUE(f.doc.DoFileSave());
  EXPECT_TRUE(f.ui.shown.empty());
}

#endif

}  // namespace
}  // namespace quarry::test
