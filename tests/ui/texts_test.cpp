// What the editor writes as text: list cells, dialog filters, the desktop
// entry and the shell registration files.
#include <clocale>
#include <cstdlib>
#include <tuple>

#include <gtest/gtest.h>

#include "app/shell_registration.h"
#include "platform/file_system.h"
#include "support/scripted_ui_services.h"
#include "support/test_support.h"
#include "ui/list/file_list_text.h"
#include "ui/scoped_environment.h"
#include "ui/frame/wx_ui_services.h"

namespace quarry::test {
namespace {

// Checks the functions that turn values into text, without opening a window: sizes, ids, times and
// file types for the list, filters and default extensions for the file dialogs, and the desktop
// entry. Most tests walk a table of inputs and expected results. The last one registers the
// program for real, but with the data folder and the tool path pointed into a temporary folder.
TEST(ListTextTest, SizesReadInBinaryUnitsWithOneDecimalAndExactlyInBytes) {
  // Values are rounded, not cut off: 49971 / 1024 is 48.7998 and reads 48.8. The unit is chosen
  // after rounding: 1048524 is 1023.949 KiB and stays in KiB, but 1048575 would round to 1024.0
  // and so moves up to 1.0 MiB.
  const std::tuple<uint64_t, const char*, const char*> cases[] = {
      {0, "0 bytes", "0 bytes"},
      {1, "1 byte", "1 byte"},
      {683, "683 bytes", "683 bytes"},
      {1023, "1023 bytes", "1023 bytes"},
      {1024, "1.0 KiB", "1024 bytes"},
      {49971, "48.8 KiB", "49971 bytes"},
      {1048524, "1023.9 KiB", "1048524 bytes"},
      {1048575, "1.0 MiB", "1048575 bytes"},  // never "1024.0 KiB"
      {3250586, "3.1 MiB", "3250586 bytes"},
      {3000000000u, "2.8 GiB", "3000000000 bytes"},
      {6000000000u, "5.6 GiB", "6000000000 bytes"},  // totals pass 4 GiB
  };
  for (const auto& [size, text, exact] : cases) {
    EXPECT_EQ(SizeText(size), text) << size;
    EXPECT_EQ(ExactSizeText(size), exact) << size;
  }
}

TEST(ListTextTest, IdsOffsetsAndTimes) {
  EXPECT_EQ(IdText(7), "7");
  EXPECT_EQ(IdText(-1), "-1");
  EXPECT_EQ(OffsetText(4096), "0x00001000");
  EXPECT_EQ(OffsetText(0xdeadbeef), "0xdeadbeef");
  ScopedEnvironment environment;
  // The expected times are in UTC, so the machine's own time zone must not count.
  environment.Set("TZ", "UTC");
  // The C locale's date and time, as the status bar writes them there.
  const std::string locale = std::setlocale(LC_TIME, nullptr);
  // The old locale was copied into a string first, because this call may overwrite the text that
  // setlocale returned.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(TimeText(0), "01/01/70 00:00:00");
  // Month first: the 1st of March 2003. The next line is one second before the epoch, so negative
  // times are valid too.
  EXPECT_EQ(TimeText(1046512800), "03/01/03 10:00:00");
  EXPECT_EQ(TimeText(-1), "12/31/69 23:59:59");
  std::setlocale(LC_TIME, locale.c_str());
}

TEST(ListTextTest, TypeCodesMatchIgnoringCase) {
  // The whole code has to match: neither the longer ABCD nor the shorter AB finds ABC. Image -1
  // goes with a code that is not known.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"ABC", "3D Model", 2}, {"dat", "Game Data", 3}, {"dtx", "Texture", 4}, {"Wav", "Wave File", 5},
      {"DLL", "Module", 6},   {"lto", "Module", 6},    {"ABCD", "Unspecified", -1}, {"", "Unspecified", -1},
      {"AB", "Unspecified", -1}};
  for (const auto& [code, name, image] : cases) {
    const FileTypeInfo info = LookUpFileType(code);
    EXPECT_STREQ(info.name, name) << code;
    EXPECT_EQ(info.image, image) << code;
  }
}

TEST(DialogTextTest, FiltersBecomeWildcardsThatIgnoreCase) {
  // Each pattern gets a twin in the other case behind it, as file names may differ in case. The
  // label stays as written, *.* has no letters and needs no twin, and the closing bars go.
  EXPECT_EQ(ToWildcard("Quarry Files ( *.rez)|*.REZ|All Files (*.*)|*.*||"),
            "Quarry Files ( *.rez)|*.REZ;*.rez|All Files (*.*)|*.*");
  EXPECT_EQ(ToWildcard("Images|*.png;*.JPG||"), "Images|*.png;*.PNG;*.JPG;*.jpg");
}

TEST(DialogTextTest, TheDefaultExtensionAsksBeforeReplacingAFileTheDialogDidNotAskAbout) {
  TempDir folder;
  WriteFileText(folder / "old.rez", "archive");
  struct Case {
    std::string typed;
    bool confirmOverwrite;
    int answer;
    std::string path;  // empty: the user declined
    bool asked;
  };
  const Case cases[] = {
      {"new", true, IDYES, folder / "new.rez", false},
      {"old", true, IDNO, "", true},
      {"old", true, IDYES, folder / "old.rez", true},
      {"old", false, IDNO, folder / "old.rez", false},
      // The dialog itself asked about a name typed with its extension.
      {"old.rez", true, IDNO, folder / "old.rez", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + (c.confirmOverwrite ? " confirm" : ""));
    CScriptedUiServices ui;
    // An answer is queued even where no question is due. With IDNO there, a wrongly asked question
    // would empty the path and fail the case.
    ui.answers = {c.answer};
    FileDialogRequest request;
    request.defaultExtension = ".rez";
    request.confirmOverwrite = c.confirmOverwrite;
    // The path is what the user typed, so "old" becomes old.rez only here, after the dialog has
    // closed. That is why the dialog could not have warned about the existing file.
    EXPECT_EQ(SavePathFor(folder / c.typed, request, ui), c.path);
    ASSERT_EQ(ui.shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(ui.shown[0].text, folder / "old.rez" + " already exists.\nDo you want to replace it?");
      EXPECT_EQ(ui.shown[0].type, MB_YESNO | MB_ICONWARNING);
    }
  }
}

TEST(ShellTest, DesktopEntryQuotesTheProgramPath) {
  // Two layers of escaping add up: quoting puts a backslash before $, " and \, and the entry's
  // string rules double each backslash. So $ gets two in front, and one backslash becomes four. A
  // percent sign is doubled, since %f and its like are field codes.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/quarry", "Exec=\"/usr/bin/quarry\" %f"},
      {"/opt/my apps/quarry", "Exec=\"/opt/my apps/quarry\" %f"},
      {"/opt/$HOME/100%/q\"x", "Exec=\"/opt/\\\\$HOME/100%%/q\\\\\"x\" %f"},
      {"/opt/back\\slash", "Exec=\"/opt/back\\\\\\\\slash\" %f"},
  };
  for (const auto& [path, line] : cases) {
    const std::string entry = DesktopEntryText(path);
    // The line breaks on both sides make the whole Exec line match, not just a part of it.
    EXPECT_NE(entry.find(std::string("\n") + line + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-rez;"), std::string::npos);
  }
}

TEST(ShellTest, RegistrationWritesWhatIsMissingOrOutOfDate) {
  TempDir home;
  ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", home.path());
  // No tool may run on a test machine's real databases.
  environment.Set("PATH", home / "no-tools");
  // The paths are in the order in which RegisterShellTypes reports them. The first three carry the
  // program's id; the last icon belongs to the file type and is the same for every id.
  const auto filesOf = [&](const std::string& id) {
    return std::vector<std::string>{home / ("applications/" + id + ".desktop"), home / ("mime/packages/" + id + ".xml"),
                                    home / ("icons/hicolor/48x48/apps/" + id + ".png"),
                                    home / "icons/hicolor/48x48/mimetypes/application-x-rez.png"};
  };
  const std::string program = home / "quarry";
  WriteFileText(program, "#!/bin/sh\n");
  const std::vector<std::string> files = filesOf(BuildEntryId(program));
  EXPECT_EQ(RegisterShellTypes(program), files);
  EXPECT_NE(ReadFileText(files[1]).find("<comment>Rez Document</comment>"), std::string::npos);
  EXPECT_NE(ReadFileText(files[1]).find("type=\"application/x-rez\""), std::string::npos);
  // A second run finds all four files up to date and writes none.
  EXPECT_TRUE(RegisterShellTypes(program).empty());

  WriteFileText(files[1], "stale");
  EXPECT_EQ(RegisterShellTypes(program), std::vector<std::string>{files[1]});
  // A program moved elsewhere registers anew, and what it left behind goes.
  const std::string moved = home / "quarry-moved";
  ::rename(program.c_str(), moved.c_str());
  std::vector<std::string> written = filesOf(BuildEntryId(moved));
  // The file type's icon is already there from the first registration, so only the three files
  // with the new id are written.
  written.pop_back();
  EXPECT_EQ(RegisterShellTypes(moved), written);
  EXPECT_FALSE(FileExists(files[0]));
}

}  // namespace
}  // namespace quarry::test
