#include "app/instance_link.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/socket.h>
#include <wx/snglinst.h>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// A hand-over is one absolute path and a closing NUL, so at most PATH_MAX
// bytes; the editor answers one byte when it took the path. Anything longer
// is not a path: the editor hangs up instead of reading on.
constexpr size_t kLongestMessage = PATH_MAX;
constexpr char kTaken = '1';
constexpr int kAnswerMilliseconds = 5000;

// The runtime folder is private to the user and goes at log-out. Without
// one, a folder of the user's cache made for the purpose stands in, so that
// nothing lands in the home folder itself.
std::string PrivateFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && IsFolder(runtime)) return runtime;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string base = cache && *cache == '/' ? cache : JoinPath(home ? home : "", ".cache");
  MakeFolder(base);
  const std::string folder = JoinPath(base, "quarry");
  MakePrivateFolder(folder);
  return folder;
}

// A file name part for the display this start shows its windows on, one
// for every spelling of it: ":0", ":0.0" and "unix:0" are the same X
// display (the screen does not matter); a Wayland session goes first.
std::string DisplayKey() {
  std::string key;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  if (wayland && *wayland) {
    key = wayland;
    // A socket named by its path in the runtime folder is the one named plainly.
    const std::string runtime = PrivateFolder() + "/";
    if (key.starts_with(runtime)) key.erase(0, runtime.size());
    key = "wayland-" + key;
  } else if (x && *x) {
    const std::string display = x;
    const size_t colon = display.rfind(':');
    std::string host = display.substr(0, colon == std::string::npos ? 0 : colon);
    std::string number = colon == std::string::npos ? display : display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host == "unix") host.clear();
    key = "x" + (host.empty() ? "" : host + "-") + number;
  } else {
    key = "none";
  }
  for (char& c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') c = '_';
  }
  return key;
}

// The running editor has a working folder of its own: only an absolute
// path names the same file there.
bool IsHandOverPath(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.size() < kLongestMessage && path.find('\0') == std::string::npos;
}

wxUNIXaddress SocketAddress(const std::string& path) {
  wxUNIXaddress address;
  address.Filename(ToWx(path));
  return address;
}

// The listening socket and the hand-overs coming in on it, all served on
// the GUI thread by the socket events, never waiting for a slow sender.
class LinkServer : public wxEvtHandler {
 public:
  explicit LinkServer(CInstanceLink::OpenRequest onOpen) : m_onOpen(std::move(onOpen)) {
    Bind(wxEVT_SOCKET, &LinkServer::OnSocket, this);
  }
  ~LinkServer() override {
    for (auto& [socket, received] : m_connections) socket->Destroy();
    if (m_server) m_server->Destroy();
  }

  bool Create(const std::string& path) {
    // Others may not even connect: the socket is the user's alone.
    const mode_t mask = ::umask(077);
    m_server = new wxSocketServer(SocketAddress(path), wxSOCKET_NOWAIT);
    ::umask(mask);
    if (!m_server->IsOk()) return false;
    m_server->SetEventHandler(*this);
    m_server->SetNotify(wxSOCKET_CONNECTION_FLAG);
    m_server->Notify(true);
    return true;
  }

 private:
  void OnSocket(wxSocketEvent& event) {
    wxSocketBase* socket = event.GetSocket();
    switch (event.GetSocketEvent()) {
      case wxSOCKET_CONNECTION: Accept(); break;
      case wxSOCKET_INPUT: Receive(socket); break;
      case wxSOCKET_LOST: HangUp(socket); break;
      case wxSOCKET_OUTPUT: break;
    }
  }

  void Accept() {
    // Starts at the same moment are served side by side, none turned away
    // (it would open a window of its own); each holds at most one message.
    while (wxSocketBase* socket = m_server->Accept(false)) {
      socket->SetFlags(wxSOCKET_NOWAIT);
      socket->SetEventHandler(*this);
      socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
      socket->Notify(true);
      m_connections[socket];
    }
  }

  void Receive(wxSocketBase* socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end()) return;
    std::string& received = found->second;
    char piece[1024];
    while (received.size() < kLongestMessage) {
      socket->Read(piece, static_cast<wxUint32>(std::min(sizeof piece, kLongestMessage - received.size())));
      if (socket->LastCount() == 0) break;
      received.append(piece, socket->LastCount());
    }
    const size_t end = received.find('\0');
    if (end == std::string::npos) {
      if (received.size() >= kLongestMessage) HangUp(socket);
      return;
    }
    const std::string path = received.substr(0, end);
    if (!IsHandOverPath(path)) {
      HangUp(socket);
      return;
    }
    socket->Write(&kTaken, 1);
    HangUp(socket);
    m_onOpen(path);
  }

  void HangUp(wxSocketBase* socket) {
    if (m_connections.erase(socket) > 0) socket->Destroy();
  }

  CInstanceLink::OpenRequest m_onOpen;
  wxSocketServer* m_server = nullptr;
  std::map<wxSocketBase*, std::string> m_connections;
};

}  // namespace

std::string HandOverSocketPath() { return JoinPath(PrivateFolder(), "quarry-" + DisplayKey() + ".socket"); }

struct CInstanceLink::State {
  std::string socketPath = HandOverSocketPath();
  wxSingleInstanceChecker checker;
  std::unique_ptr<LinkServer> server;
};

CInstanceLink::CInstanceLink() : m_state(std::make_unique<State>()) {
  // One editor per display: a start on another display opens a window there.
  m_state->checker.Create("quarry-" + DisplayKey() + ".lock", ToWx(PrivateFolder()));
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
  if (!IsHandOverPath(path)) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (m_state->socketPath.size() >= sizeof address.sun_path) return false;
  m_state->socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  const int link = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (link < 0) return false;
  const std::string message = path + '\0';
  bool taken = ::connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               ::send(link, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
  // A running editor that does not answer in time is taken for a hung one.
  pollfd answer{link, POLLIN, 0};
  char reply = 0;
  taken = taken && ::poll(&answer, 1, kAnswerMilliseconds) == 1 && ::recv(link, &reply, 1, 0) == 1 && reply == kTaken;
  ::close(link);
  return taken;
}

bool CInstanceLink::Serve(OpenRequest onOpen) {
  // We hold the instance lock, so a socket left here is a stale one.
  TryRemoveFile(m_state->socketPath);
  m_state->server = std::make_unique<LinkServer>(std::move(onOpen));
  if (!m_state->server->Create(m_state->socketPath)) {
    m_state->server.reset();
    return false;
  }
  return true;
}

}  // namespace quarry
