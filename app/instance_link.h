#pragma once
#include <functional>
#include <memory>
#include <string>

namespace quarry {

// One editor per user: a second start with a file name hands the file to the
// running editor over a channel only this user can reach (a socket in the
// user's runtime folder; on Windows a message-only window named for the user).
class CInstanceLink {
 public:
  using OpenRequest = std::function<void(const std::string& path)>;
  CInstanceLink();
  ~CInstanceLink();

  bool AnotherIsRunning() const;
  // Sends the path to the running editor; false when it could not be reached.
  bool HandOver(const std::string& path) const;
  // Starts answering hand-overs; `onOpen` runs on the GUI thread for each path received.
  bool Serve(OpenRequest onOpen);

 private:
  // Each system's lock and channel.
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace quarry
