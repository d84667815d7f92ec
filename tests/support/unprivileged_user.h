#pragma once
#include <cstdint>
#include <optional>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace quarry::test {

struct UserIds {
  uint32_t uid = 0;
  uint32_t gid = 0;
};

// A user the tests can act as, to see what the system refuses someone who is
// not root: "nobody", while the tests run as root. None otherwise, nor on Windows.
inline std::optional<UserIds> UnprivilegedUser() {
#ifndef _WIN32
  if (::geteuid() != 0) return std::nullopt;
  if (const passwd* user = ::getpwnam("nobody"); user && user->pw_uid != 0) {
    return UserIds{static_cast<uint32_t>(user->pw_uid), static_cast<uint32_t>(user->pw_gid)};
  }
#endif
  return std::nullopt;
}

#define QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user)                                        \
  const std::optional<::quarry::test::UserIds> user = ::quarry::test::UnprivilegedUser(); \
  if (!user) GTEST_SKIP() << "acting as an unprivileged user needs root and a user \"nobody\""

}  // namespace quarry::test
