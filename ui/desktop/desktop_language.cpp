#include "ui/desktop/desktop_language.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/translation.h>

#include "platform/text/translation.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

constexpr const char* kDomain = "quarry";

std::string CatalogText(const char* english) { return FromWx(Translate(english)); }

// Looked up directly: wxGetTranslation keeps a copy of every text it finds no
// translation for, and the core's texts name paths.
std::string CatalogCount(const char* one, const char* many, unsigned long long n) {
  const wxTranslations* translations = wxTranslations::Get();
  const wxString* found =
      translations ? translations->GetTranslatedString(wxString::FromUTF8(one), static_cast<unsigned>(n)) : nullptr;
  return found ? FromWx(*found) : std::string(n == 1 ? one : many);
}

const TextTranslator kCatalogs{CatalogText, CatalogCount};

std::string WithoutEncoding(std::string name) { return name.substr(0, name.find_first_of(".@")); }

// The first language asked for that a catalog exists for, or "en" when the
// desktop asks only for others; empty when it says nothing.
wxString ChosenLanguage(const wxArrayString& available) {
  const std::vector<std::string> asked = DesktopLanguages();
  for (const std::string& language : asked) {
    for (const wxString& form : {ToWx(language), ToWx(language.substr(0, language.find('_')))}) {
      if (available.Index(form) != wxNOT_FOUND) return form;
    }
  }
  return asked.empty() ? wxString() : wxString("en");
}

}  // namespace

std::vector<std::string> DesktopLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string one = WithoutEncoding(rest.substr(0, colon));
      if (!one.empty()) languages.push_back(one);
      rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* locale = std::getenv(name);
    if (!locale || !*locale) continue;
    const std::string main = WithoutEncoding(locale);
    // The C locale asks for the program's own, English, texts.
    languages.push_back(main == "C" || main == "POSIX" ? "en" : main);
    break;
  }
  return languages;
}

void UseDesktopLanguage(const std::string& programFolder) {
  const wxString folder = ToWx(programFolder);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder + wxFILE_SEP_PATH + "locale");
  wxFileName installed(folder, wxString());
  installed.RemoveLastDir();
  installed.AppendDir("share");
  installed.AppendDir("locale");
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(installed.GetPath());

  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  const wxString language = ChosenLanguage(translations->GetAvailableTranslations(kDomain));
  if (!language.empty()) translations->SetLanguage(language);
  translations->AddStdCatalog();
  translations->AddCatalog(kDomain);
  SetTextTranslator(&kCatalogs);
}

wxString Translate(const std::string& english) {
  const wxString text = ToWx(english);
  // The empty text is the catalog's header, not a text of ours.
  const wxTranslations* translations = english.empty() ? nullptr : wxTranslations::Get();
  const wxString* found = translations ? translations->GetTranslatedString(text) : nullptr;
  return found ? *found : text;
}

void UseEnglish() {
  SetTextTranslator(nullptr);
  wxTranslations::Set(nullptr);
}

}  // namespace quarry
