#pragma once
#include <memory>
#include <string>

#include <wx/fileconf.h>

#include "platform/profile.h"

namespace quarry {

// The profile in $XDG_CONFIG_HOME/Velmora/Quarry.conf (~/.config without it),
// on Windows under the registry key HKEY_CURRENT_USER\Software\Velmora\Quarry;
// each section is a group. Every write reaches the file at once.
class CWxProfile : public IProfile {
 public:
  CWxProfile();
  // The profile in the file at `path`, on every system.
  explicit CWxProfile(const std::string& path);

  // Where the profile lives for this user.
  static std::string DefaultPath();

  int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) override;
  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) override;
  void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
  void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

  const std::string& Path() const { return m_path; }
  wxConfigBase& Config() { return *m_config; }
  void Flush();

 private:
  std::string m_path;
  std::unique_ptr<wxConfigBase> m_config;
};

}  // namespace quarry
