#include "app/shell_registration.h"

#include <shlobj.h>
#include <wx/buffer.h>
#include <wx/string.h>
#include <wx/utils.h>
#include <wx/msw/registry.h>

#include "ui/common/wx_text.h"

namespace quarry {

namespace {

constexpr const char* kClasses = "HKEY_CURRENT_USER\\Software\\Classes\\";
constexpr const char* kProgId = "Velmora.Quarry.Archive";

// Sets a key's default value (or `name`) when it differs; true when it wrote.
bool SetIfChanged(const std::string& key, const std::string& value, const std::string& name = std::string()) {
  wxRegKey reg(ToWx(key));
  wxString now;
  if (reg.Exists() && reg.HasValue(ToWx(name)) && reg.QueryValue(ToWx(name), now) && now == ToWx(value)) {
    return false;
  }
  return reg.Create(false) && reg.SetValue(ToWx(name), ToWx(value));
}

}  // namespace

std::vector<std::string> RegisterShellTypes(const std::string& executable) {
  // Windows's own way for a user's program: ".rez" names a class under
  // HKEY_CURRENT_USER, whose icon and open command start this very program.
  const std::string classKey = std::string(kClasses) + kProgId;
  const std::string quoted = "\"" + executable + "\"";
  struct Value {
    std::string key, value, name;
  };
  const Value values[] = {
      {std::string(kClasses) + ".rez", kProgId, ""},
      {std::string(kClasses) + ".rez", "application/x-rez", "Content Type"},
      {classKey, "Rez Document", ""},
      {classKey + "\\DefaultIcon", quoted + ",1", ""},
      {classKey + "\\shell\\open\\command", quoted + " \"%1\"", ""},
  };
  std::vector<std::string> written;
  for (const Value& v : values) {
    if (SetIfChanged(v.key, v.value, v.name)) written.push_back(v.key);
  }
  if (!written.empty()) ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return written;
}

bool InstalledEntryLaunches(const std::string&) {
  // No desktop entries on Windows; the installer's association is ours too.
  return false;
}

std::string UserDataHome() {
  wxString folder;
  return wxGetEnv("APPDATA", &folder) ? FromWx(folder) : std::string();
}

std::string DesktopEntryText(const std::string&) { return std::string(); }

}  // namespace quarry
