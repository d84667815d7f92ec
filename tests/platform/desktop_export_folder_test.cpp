/*
 * Checks that the export folder is made under the expected base folder, is open to its owner only,
 * and disappears with its contents when its object is destroyed. ScopedEnv points the environment
 * at temporary folders before the object is built and puts the old values back afterwards. Inner
 * blocks end the object's life early, so the tests can look at the disk after it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/desktop_export_folder.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// Sets an environment variable, or unsets it, for the test's length.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the text
  // getenv returned. The name is kept as a pointer and must outlive the object.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = ::getenv(name)) m_old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

#ifndef _WIN32
// Gives 0 when stat fails, so a missing folder also fails a comparison with 0700. The mask drops
// the file type bits.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
#endif

TEST(DesktopExportFolder, IsPrivateUnderTheRuntimeFolderAndGoesWithEverythingInIt) {
  TempDir runtime, temporary;
  struct Case {
    const char* what;
    std::optional<std::string> runtimeDir;
    std::string base;
  };
  // A runtime folder that is unset, missing or relative is passed over for the temporary one.
  const Case cases[] = {
#ifdef _WIN32
      // Windows has no runtime folder: the temporary folder is always used.
      {"runtime folder", runtime.path(), temporary.path()},
#else
      {"runtime folder", runtime.path(), runtime.path()},
#endif
      {"no runtime folder", std::nullopt, temporary.path()},
      {"runtime folder missing", runtime / "gone", temporary.path()},
      {"runtime folder not absolute", std::string("relative"), temporary.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir ? c.runtimeDir->c_str() : nullptr);
    ScopedEnv tmp("TMPDIR", temporary.path().c_str());
#ifdef _WIN32
    ScopedEnv windowsTmp("TMP", temporary.path().c_str());
#endif
    std::string path, first, second;
    {
      CDesktopExportFolder folder;
      path = folder.Path();
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(ParentPath(path), c.base);
#ifndef _WIN32
      EXPECT_EQ(ModeOf(path), 0700u);
#endif
      first = folder.NewSubFolder();
      second = folder.NewSubFolder();
      EXPECT_NE(first, second);
      EXPECT_EQ(ParentPath(first), path);
#ifndef _WIN32
      EXPECT_EQ(ModeOf(first), 0700u);
#endif
      MakeFolder(first + "/deep");
      WriteFileText(first + "/deep/file", "x");
      // Asking again gives the same folder, even after subfolders were made.
      EXPECT_EQ(folder.Path(), path);
    }
    EXPECT_FALSE(FileExists(path));
  }
}

TEST(DesktopExportFolder, RemovesALinkInsideItNotWhatItPointsTo) {
  TempDir outside;
  WriteFileText(outside / "keep", "kept");
  std::string path;
  {
    CDesktopExportFolder folder;
    path = folder.NewSubFolder();
    // The link leads to a folder with a file in it, so a removal that followed links would delete
    // "keep".
    ASSERT_EQ(::symlink(outside.path().c_str(), (path + "/link").c_str()), 0);
  }
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ReadFileText(outside / "keep"), "kept");
}

}  // namespace
}  // namespace quarry::test
