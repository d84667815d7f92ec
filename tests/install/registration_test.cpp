// The editor's own desktop registration beside an installed one: an
// installed entry that starts this very program makes it write nothing; a
// program run from elsewhere (its build folder) still registers itself.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/shell_files.h"
#include "app/shell_registration.h"
#include "platform/disk_path.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

namespace fs = std::filesystem;

// An installed editor: PREFIX/bin/quarry and PREFIX/share/applications/quarry.desktop.
struct InstalledEditor {
  explicit InstalledEditor(const TempDir& root, const std::string& exec = "Exec=quarry %F")
      : bin(root / "usr/bin"), data(root / "usr/share"), program(bin + "/quarry") {
    fs::create_directories(bin);
    fs::create_directories(data + "/applications");
    WriteFileText(program, "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    WriteEntry(exec);
  }
  void WriteEntry(const std::string& exec) const {
    WriteFileText(data + "/applications/quarry.desktop",
                  "[Desktop Entry]\nType=Application\nName=Quarry\n" + exec +
                      "\nMimeType=application/x-rez;\n\n[Desktop Action other]\nName=Other\nExec=other\n");
  }
  std::string bin, data, program;
};

class InstalledEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PATH", "XDG_DATA_DIRS", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // No tool may run on the machine's real databases.
    ::setenv("XDG_DATA_HOME", (m_root / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  TempDir m_root;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(InstalledEntryTest, TheEntryStartsTheProgramThatPathFinds) {
  const InstalledEditor installed(m_root);
  const std::string elsewhere = m_root / "build/quarry";
  fs::create_directories(m_root / "build");
  WriteFileText(elsewhere, "#!/bin/sh\n");
  ::chmod(elsewhere.c_str(), 0755);
  ::setenv("XDG_DATA_DIRS", ("relative/share:" + m_root / "none:" + installed.data).c_str(), 1);

  ::setenv("PATH", (m_root / "empty:" + installed.bin).c_str(), 1);
  EXPECT_TRUE(InstalledEntryLaunches(installed.program));
  EXPECT_FALSE(InstalledEntryLaunches(elsewhere));
  // A link to the installed program is that program.
  fs::create_symlink(installed.program, m_root / "link");
  EXPECT_TRUE(InstalledEntryLaunches(m_root / "link"));

  // With the build folder first in PATH, the entry starts the build's program.
  ::setenv("PATH", (m_root / "build:" + installed.bin).c_str(), 1);
  EXPECT_FALSE(InstalledEntryLaunches(installed.program));
  EXPECT_TRUE(InstalledEntryLaunches(elsewhere));

  // An install into the user's data folder, as with --prefix ~/.local.
  ::setenv("XDG_DATA_DIRS", (m_root / "none").c_str(), 1);
  EXPECT_FALSE(InstalledEntryLaunches(elsewhere));
  ::setenv("XDG_DATA_HOME", installed.data.c_str(), 1);
  EXPECT_TRUE(InstalledEntryLaunches(elsewhere));

  // Only a plain program name is an install's; a path is the registration's own.
  const std::vector<std::string> notInstalled{"Exec=\"quarry\" %F", "Exec=" + elsewhere + " %F", "Exec=quarry\\s %F",
                                              "Exec=%F", "Exec ="};
  for (const std::string& exec : notInstalled) {
    installed.WriteEntry(exec);
    EXPECT_FALSE(InstalledEntryLaunches(elsewhere)) << exec;
  }
  installed.WriteEntry("Exec = quarry");
  EXPECT_TRUE(InstalledEntryLaunches(elsewhere));
}

TEST_F(InstalledEntryTest, AnInstalledEditorWritesNothingAndABuiltOneRegisters) {
  const InstalledEditor installed(m_root);
  ::setenv("XDG_DATA_DIRS", installed.data.c_str(), 1);
  ::setenv("PATH", installed.bin.c_str(), 1);

  EXPECT_TRUE(RegisterShellTypes(installed.program).empty());
  EXPECT_FALSE(fs::exists(m_root / "home"));

  // The editor run from its build folder, the installed one in PATH.
  const std::string built = m_root / "build/quarry";
  const std::vector<std::string> written = RegisterShellTypes(built);
  ASSERT_EQ(written.size(), 4u);
  const std::string id = BuildEntryId(built);
  const std::string entry = ReadFileText(m_root / ("home/applications/" + id + ".desktop"));
  EXPECT_NE(entry.find("\nExec=\"" + built + "\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(m_root / ("home/icons/hicolor/48x48/apps/" + id + ".png")));
  // Nothing of it takes an installed name.
  EXPECT_FALSE(fs::exists(m_root / "home/applications/quarry.desktop"));
  EXPECT_FALSE(fs::exists(m_root / "home/icons/hicolor/48x48/apps/quarry.png"));

  // Installed below a prefix that PATH does not reach, it writes nothing either.
  ::setenv("PATH", (m_root / "empty").c_str(), 1);
  EXPECT_TRUE(RegisterShellTypes(installed.program).empty());
}

// The files below the user's data folder, relative to it.
std::vector<std::string> UserFiles(const std::string& home) {
  std::vector<std::string> files;
  if (!fs::exists(home)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), home).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(InstalledEntryTest, WhatAGoneBuildRegisteredGoesAndNothingElse) {
  const InstalledEditor installed(m_root);
  ::setenv("XDG_DATA_DIRS", installed.data.c_str(), 1);
  ::setenv("PATH", installed.bin.c_str(), 1);
  const std::string home = m_root / "home";
  // What an editor of before wrote from a build that has gone, and an entry the user wrote.
  const std::string gone = m_root / "old/quarry";
  fs::create_directories(home + "/applications");
  fs::create_directories(home + "/mime/packages");
  WriteFileText(home + "/applications/quarry.desktop", DesktopEntryText(gone));
  WriteFileText(home + "/mime/packages/quarry-rez.xml", kMimeTypeXml);
  EXPECT_EQ(RegisterShellTypes(m_root / "scratch/quarry").size(), 4u);
  WriteFileText(home + "/applications/mine.desktop", "[Desktop Entry]\nExec=\"" + gone + "\"\n");

  std::vector<std::string> builds;
  for (const char* name : {"first", "second"}) {
    builds.push_back(m_root / (std::string(name) + "/quarry"));
    fs::create_directories(ParentPath(builds.back()));
    WriteFileText(builds.back(), "#!/bin/sh\n");
    EXPECT_FALSE(RegisterShellTypes(builds.back()).empty());
  }
  const auto filesOf = [](const std::string& id) {
    return std::vector<std::string>{"applications/" + id + ".desktop", "icons/hicolor/48x48/apps/" + id + ".png",
                                    "mime/packages/" + id + ".xml"};
  };
  const std::string typeIcon = "icons/hicolor/48x48/mimetypes/application-x-rez.png";
  // The scratch build never existed, so it went at the next start, as did
  // the entry of before; the user's own entry stays.
  std::vector<std::string> expected{"applications/mine.desktop", typeIcon};
  for (const std::string& build : builds) {
    for (const std::string& file : filesOf(BuildEntryId(build))) expected.push_back(file);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(UserFiles(home), expected);

  // The first build goes; the installed editor's start clears up after it.
  fs::remove(builds[0]);
  EXPECT_TRUE(RegisterShellTypes(installed.program).empty());
  expected = filesOf(BuildEntryId(builds[1]));
  expected.push_back("applications/mine.desktop");
  expected.push_back(typeIcon);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(UserFiles(home), expected);
  // With the last build the type's icon goes too.
  fs::remove(builds[1]);
  EXPECT_TRUE(RegisterShellTypes(installed.program).empty());
  EXPECT_EQ(UserFiles(home), std::vector<std::string>{"applications/mine.desktop"});
}

}  // namespace
}  // namespace quarry::test

// The icons are painted, which takes a running toolkit (on a virtual display).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 2;
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
