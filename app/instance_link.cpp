/*
 * Lets a later start pass its file to the editor that is already running, using a lock file and a
 * Unix domain socket in the same folder. The constructor takes the lock; after that the caller
 * asks AnotherIsRunning and either sends with HandOver or starts answering with Serve. On the
 * answering side Server accepts a connection, and that connection's OnExec passes the path on to
 * the callback.
 */
#include "app/instance_link.h"

#include <cstdlib>
#include <unistd.h>

#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "ui/wx_text.h"

namespace quarry {

namespace {

constexpr const char* kTopic = "open";

// The runtime folder is private to the user; the home folder is the fallback.
std::string PrivateFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative value is passed over, as it would mean a different folder for each starting
  // directory.
  if (runtime && *runtime == '/') return runtime;
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

class OpenConnection : public wxConnection {
 public:
  explicit OpenConnection(const CInstanceLink::OpenRequest& onOpen) : m_onOpen(onOpen) {}
  bool OnExec(const wxString& topic, const wxString& data) override {
    if (topic != kTopic) return false;
    m_onOpen(FromWx(data));
    return true;
  }

 private:
  CInstanceLink::OpenRequest m_onOpen;
};

class Server : public wxServer {
 public:
  explicit Server(CInstanceLink::OpenRequest onOpen) : m_onOpen(std::move(onOpen)) {}
  wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
    // Null refuses the connection. An accepted one gets its own copy of the callback.
    return topic == kTopic ? new OpenConnection(m_onOpen) : nullptr;
  }

 private:
  CInstanceLink::OpenRequest m_onOpen;
};

}  // namespace

struct CInstanceLink::State {
  std::string socketPath = JoinPath(PrivateFolder(), ".quarry.ipc");
  wxSingleInstanceChecker checker;
  std::unique_ptr<Server> server;
};

CInstanceLink::CInstanceLink() : m_state(std::make_unique<State>()) {
  m_state->checker.Create(".quarry-" + wxGetUserId() + ".lock", ToWx(PrivateFolder()));
}

CInstanceLink::~CInstanceLink() {
  if (m_state->server) {
    // Only an instance that serves removes the socket file; for any other instance it is the
    // running editor's.
    m_state->server.reset();
    TryRemoveFile(m_state->socketPath);
  }
}

bool CInstanceLink::AnotherIsRunning() const { return m_state->checker.IsAnotherRunning(); }

bool CInstanceLink::HandOver(const std::string& path) const {
  wxClient client;
  std::unique_ptr<wxConnectionBase> connection(
      client.MakeConnection("localhost", ToWx(m_state->socketPath), kTopic));
  if (!connection) return false;
  const bool sent = connection->Execute(ToWx(path));
  connection->Disconnect();
  return sent;
}

bool CInstanceLink::Serve(OpenRequest onOpen) {
  // We hold the instance lock, so a socket left here is a stale one.
  TryRemoveFile(m_state->socketPath);
  m_state->server = std::make_unique<Server>(std::move(onOpen));
  if (!m_state->server->Create(ToWx(m_state->socketPath))) {
    // Dropping the server keeps the destructor from treating the socket as ours.
    m_state->server.reset();
    return false;
  }
  return true;
}

}  // namespace quarry
