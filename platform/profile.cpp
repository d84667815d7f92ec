/*
 * Stores every value as text in one map under the joined section and key. Integers are converted
 * on writing and parsed on reading, so both kinds of getter see the same entries.
 */
#include "platform/profile.h"

#include <cstdlib>

namespace quarry {

namespace {
std::string Key(const std::string& section, const std::string& key) { return section + "/" + key; }
}  // namespace

int CMemoryProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
  auto it = m_values.find(Key(section, key));
  // The default serves only a missing entry. Stored text that is no number reads as 0, and "12px"
  // reads as 12.
  return it == m_values.end() ? defaultValue : std::atoi(it->second.c_str());
}

std::string CMemoryProfile::GetProfileString(const std::string& section, const std::string& key,
                                             const std::string& defaultValue) {
  auto it = m_values.find(Key(section, key));
  return it == m_values.end() ? defaultValue : it->second;
}

void CMemoryProfile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
  m_values[Key(section, key)] = std::to_string(value);
}

void CMemoryProfile::WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value) {
  m_values[Key(section, key)] = value;
}

bool CMemoryProfile::Has(const std::string& section, const std::string& key) const {
  // Tells a stored empty string from a missing entry, which GetProfileString with an empty default
  // cannot.
  return m_values.count(Key(section, key)) != 0;
}

}  // namespace quarry
