// The editor's own desktop registration beside an installed one: an
// installed entry that starts this very program makes it write nothing; a
// program run from elsewhere (its build folder) still registers itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/shell_registration.h"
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
  const std::string entry = ReadFileText(m_root / "home/applications/quarry.desktop");
  EXPECT_NE(entry.find("\nExec=\"" + built + "\" %f\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(m_root / "home/icons/hicolor/48x48/apps/quarry.png"));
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
