#pragma once
#include <functional>
#include <memory>
#include <string>

#include <wx/ipc.h>
#include <wx/snglinst.h>

namespace quarry {

// One editor per user: a second start with a file name hands the file to the
// running editor over a socket only this user can reach.
class CInstanceLink {
 public:
  using OpenRequest = std::function<void(const std::string& path)>;
  CInstanceLink();
  ~CInstanceLink();

  bool AnotherIsRunning() const;
  // Sends the path to the running editor; false when it could not be reached.
  bool HandOver(const std::string& path) const;
  // Starts answering hand-overs; `onOpen` runs for each path received.
  bool Serve(OpenRequest onOpen);

 private:
  class Server;
  std::string m_socketPath;
  wxSingleInstanceChecker m_checker;
  std::unique_ptr<Server> m_server;
};

}  // namespace quarry
