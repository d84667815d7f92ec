#pragma once
#include <functional>
#include <memory>
#include <string>

namespace quarry {

// One editor per user and display: a second start with a file name hands the
// file to the editor running on its display over a channel only this user
// can reach (a socket in the user's runtime folder named for the display;
// on Windows a message-only window named for the user).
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

#ifndef _WIN32
// The socket the editor of this display listens on.
std::string HandOverSocketPath();
#endif

}  // namespace quarry
