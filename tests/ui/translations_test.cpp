// The editor in the desktop's language, with the catalogs compiled into the
// build folder beside the program.
#include <wx/menu.h>

#include "archive/document_messages.h"
#include "platform/text/text_format.h"
#include "ui/desktop/desktop_language.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

// Cuts the path at its last slash, so "/build/quarry" gives "/build"; a path with no slash comes
// back whole, as substr then gets npos.
std::string ProgramFolder() {
  const std::string program = QUARRY_EXECUTABLE;
  return program.substr(0, program.find_last_of('/'));
}

class TranslationsTest : public EditorTest {
 protected:
  // Runs even when a failed ASSERT ends a test early, so later tests in the same process, which
  // expect English texts, don't meet this one's language.
  ~TranslationsTest() override { UseEnglish(); }

  // Each variable set, or unset when empty.
  void SetLocale(const std::string& language, const std::string& all, const std::string& messages,
                 const std::string& lang) {
    // The pairs refer to the caller's strings without copying them, which is enough for the length
    // of this call.
    const std::pair<const char*, const std::string&> variables[] = {
        {"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
    for (const auto& [name, value] : variables) {
      if (value.empty()) {
        // Removes a value inherited from the session that runs the tests, which could otherwise
        // decide the result.
        m_environment.Unset(name);
      } else {
        m_environment.Set(name, value);
      }
    }
  }
};

TEST_F(TranslationsTest, LanguagesAreReadAsGettextReadsThem) {
  struct Case {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    std::vector<std::string> expected;
  };
  // LANGUAGE's list comes first, then one locale: LC_ALL before LC_MESSAGES before LANG. Encoding
  // and modifier are cut, so "de_AT.UTF-8@euro" gives "de_AT"; C and POSIX count as "en", and
  // nothing set gives an empty list.
  const Case cases[] = {
      {"de:fr", "", "", "en_GB.UTF-8", {"de", "fr", "en_GB"}},
      {"", "", "fr_FR.UTF-8", "de_DE.UTF-8", {"fr_FR"}},
      {"", "de_AT.UTF-8@euro", "fr_FR", "", {"de_AT"}},
      {"", "", "", "C.UTF-8", {"en"}},
      {"de", "", "", "POSIX", {"de", "en"}},
      {"", "", "", "", {}},
  };
  for (const Case& c : cases) {
    SetLocale(c.language, c.all, c.messages, c.lang);
    EXPECT_EQ(DesktopLanguages(), c.expected) << c.language << "|" << c.all << "|" << c.messages << "|" << c.lang;
  }
}

struct LanguageCase {
  const char* language;
  const char* lang;
  const char* fileMenu;
  const char* editMenu;
  const char* notRez;  // a message of the core, its value put into the translated format
  const char* files;   // a count with its noun
  const char* title;   // a new document's
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class MenusInLanguageTest : public TranslationsTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(MenusInLanguageTest, MenusAndMessagesFollowTheDesktopsLanguage) {
  const LanguageCase& c = GetParam();
  // The order matters: the variables first, then the language chosen from them, then Start, which
  // makes the frame whose texts are checked.
  SetLocale(c.language, "", "", c.lang);
  UseDesktopLanguage(ProgramFolder());
  ASSERT_TRUE(Start());
  const wxMenuBar* bar = Frame().GetMenuBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetMenuLabel(0).utf8_string(), c.fileMenu);
  EXPECT_EQ(bar->GetMenuLabel(1).utf8_string(), c.editMenu);
  EXPECT_EQ(Format(msg::kNotRezFile, "a.rez"), c.notRez);
  // The count is read from the expected text's first character, '2' - '0' being 2 for "2 Dateien",
  // so a case must begin with a one-digit count.
  EXPECT_EQ(Counted(static_cast<unsigned>(c.files[0] - '0'), "file", "files"), c.files);
  EXPECT_EQ(Frame().GetTitle().utf8_string(), c.title);
}

// German covers the plural, French and English the singular. The German case also has LANGUAGE win
// over a C locale.
INSTANTIATE_TEST_SUITE_P(
    Languages, MenusInLanguageTest,
    testing::Values(LanguageCase{"de", "C.UTF-8", "&Datei", "&Bearbeiten",
                                 "„a.rez“ kann nicht geöffnet werden: Es ist kein REZ-Archiv", "2 Dateien",
                                 "Unbenannt - Quarry"},
                    LanguageCase{"fr_CA:fr", "", "&Fichier", "&Édition",
                                 "Impossible d'ouvrir « a.rez » : ce n'est pas une archive REZ", "1 fichier",
                                 "Sans titre - Quarry"},
                    LanguageCase{"", "C.UTF-8", "&File", "&Edit", "Can't open 'a.rez': it is not a REZ archive",
                                 "1 file", "Untitled - Quarry"}));

}  // namespace
}  // namespace quarry::test
