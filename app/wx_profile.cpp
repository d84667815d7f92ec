/*
 * Keeps settings by section and key in one wxWidgets config object, backed by the registry for a
 * default-built profile on Windows and by a file otherwise. The constructor sets that object up;
 * reads and writes then name entries through the same path builder, so a written value is found
 * again. Writes flush before returning.
 */
#include "app/wx_profile.h"

#include <cstdlib>

#include <wx/filename.h>
#ifdef __WXMSW__
#include <wx/msw/regconf.h>
#endif

#include "platform/disk_path.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// The leading "/" makes the path absolute, whatever group the config object currently stands in:
// "View" and "Zoom" give "/View/Zoom".
wxString EntryPath(const std::string& section, const std::string& key) {
  return "/" + ToWx(section) + "/" + ToWx(key);
}

}  // namespace

std::string CWxProfile::DefaultPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // An unset, empty or relative value is passed over for .config under HOME.
  if (configHome && *configHome == '/') {
    base = configHome;
  } else {
    const char* home = std::getenv("HOME");
    base = JoinPath(home ? home : "", ".config");
  }
  return JoinPath(JoinPath(base, "Velmora"), "Quarry.conf");
}

#ifdef __WXMSW__
// wxRegConfig builds its key from the two names it is given; m_path only repeats that key as text,
// so change both together.
CWxProfile::CWxProfile() : m_path("HKEY_CURRENT_USER\\Software\\Velmora\\Quarry") {
  m_config = std::make_unique<wxRegConfig>("Quarry", "Velmora", wxString(), wxString(), wxCONFIG_USE_LOCAL_FILE);
  m_config->SetExpandEnvVars(false);
}
#else
CWxProfile::CWxProfile() : CWxProfile(DefaultPath()) {}
#endif

CWxProfile::CWxProfile(const std::string& path) : m_path(path) {
  // The folder must exist before a flush can create the file in it; the full flag makes missing
  // parents too.
  wxFileName::Mkdir(ToWx(ParentPath(path)), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  m_config = std::make_unique<wxFileConfig>("Quarry", "Velmora", ToWx(path), wxString(), wxCONFIG_USE_LOCAL_FILE);
  // Values are stored as given: no environment variables expanded in paths.
  m_config->SetExpandEnvVars(false);
}

int CWxProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
  long value = defaultValue;
  if (!m_config->Read(EntryPath(section, key), &value)) return defaultValue;
  return static_cast<int>(value);
}

std::string CWxProfile::GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) {
  wxString value;
  if (!m_config->Read(EntryPath(section, key), &value)) return defaultValue;
  return FromWx(value);
}

void CWxProfile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
  m_config->Write(EntryPath(section, key), static_cast<long>(value));
  Flush();
}

void CWxProfile::WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
  m_config->Write(EntryPath(section, key), ToWx(value));
  Flush();
}

void CWxProfile::Flush() { m_config->Flush(); }

}  // namespace quarry
