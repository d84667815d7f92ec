/*
 * Declares the interface through which settings are read and written, and an implementation that
 * keeps them in a map for as long as the object lives.
 */
#pragma once
#include <map>
#include <string>

namespace quarry {

// The per-user profile: integers and strings by section and key.
class IProfile {
 public:
  // Virtual, so that a profile can be deleted through an IProfile pointer.
  virtual ~IProfile() = default;
  virtual int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) = 0;
  virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue = std::string()) = 0;
  virtual void WriteProfileInt(const std::string& section, const std::string& key, int value) = 0;
  virtual void WriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value) = 0;
};

inline constexpr const char* kProfileSection = "Quarry";

// A profile held in memory, for tests and the command line.
class CMemoryProfile : public IProfile {
 public:
  int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) override;
  // The default argument belongs to the interface's declaration alone; a call made directly on a
  // CMemoryProfile must pass all three.
  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) override;
  void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
  void WriteProfileString(const std::string& section, const std::string& key,
                          const std::string& value) override;

  bool Has(const std::string& section, const std::string& key) const;

 private:
  // Both kinds share an entry: after WriteProfileInt stores 5, GetProfileString returns "5", and a
  // later write of either kind replaces it.
  std::map<std::string, std::string> m_values;  // "section/key" -> text
};

}  // namespace quarry
