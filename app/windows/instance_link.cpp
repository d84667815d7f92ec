#include "app/instance_link.h"

#include <windows.h>
#include <sddl.h>

#include <exception>
#include <iterator>
#include <memory>
#include <vector>

#include <wx/defs.h>
#include <wx/snglinst.h>
#include <wx/string.h>

namespace quarry {

namespace {

// A message-only window of our own class, found by its name, takes the path
// as WM_COPYDATA. Unlike DDE nothing is broadcast, and the sender gives up on
// a hung or slow editor instead of waiting for it.
constexpr wchar_t kClassName[] = L"Velmora.Quarry.InstanceLink";
// Tells our hand-over from any other program's WM_COPYDATA.
constexpr ULONG_PTR kOpenTag = 0x5152'5A31;
// The longest path the system takes, 32767 UTF-16 units, in UTF-8.
constexpr DWORD kLongestPath = 32767 * 3;
constexpr UINT kSendTimeoutMs = 5000;
// The running editor makes its window only once its own archive is open:
// a start right after it waits up to three seconds for the window.
constexpr int kFindAttempts = 30;
constexpr DWORD kFindIntervalMs = 100;

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as its token holds it; empty when unknown.
std::vector<BYTE> UserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  UniqueHandle owned(token);
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !::GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
  return user;
}

PSID SidOf(std::vector<BYTE>& user) { return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid; }

// The current user's SID as text; the user's name if that fails.
std::wstring UserKey() {
  std::vector<BYTE> user = UserOf(::GetCurrentProcess());
  wchar_t* text = nullptr;
  if (!user.empty() && ::ConvertSidToStringSidW(SidOf(user), &text)) {
    std::wstring key(text);
    ::LocalFree(text);
    return key;
  }
  wchar_t name[256 + 1];
  DWORD length = static_cast<DWORD>(std::size(name));
  return ::GetUserNameW(name, &length) ? std::wstring(name) : std::wstring(L"unknown");
}

// Only a window of a process of this very user gets the path.
bool OwnedByThisUser(HWND window) {
  DWORD processId = 0;
  if (!::GetWindowThreadProcessId(window, &processId) || processId == 0) return false;
  UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return false;
  std::vector<BYTE> theirs = UserOf(process.get());
  std::vector<BYTE> ours = UserOf(::GetCurrentProcess());
  return !theirs.empty() && !ours.empty() && ::EqualSid(SidOf(theirs), SidOf(ours));
}

}  // namespace

struct CInstanceLink::State {
  std::wstring user = UserKey();
  std::wstring windowName = L"Quarry " + user;
  wxSingleInstanceChecker checker;
  OpenRequest onOpen;
  HWND window = nullptr;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_COPYDATA) {
      auto* state = reinterpret_cast<State*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
      return state && state->Receive(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  // Runs on the GUI thread, which made the window and pumps its messages.
  bool Receive(const COPYDATASTRUCT& data) {
    if (data.dwData != kOpenTag || data.cbData == 0 || data.cbData > kLongestPath || !data.lpData) return false;
    // The sender's memory is ours only until we return: copy it.
    const std::string path(static_cast<const char*>(data.lpData), data.cbData);
    if (path.find('\0') != std::string::npos || !onOpen) return false;
    try {
      onOpen(path);
    } catch (const std::exception&) {
      // Nothing may unwind through the system's window procedure.
      return false;
    }
    return true;
  }
};

CInstanceLink::CInstanceLink() : m_state(std::make_unique<State>()) {
  // A named mutex; the session's namespace already keeps other sessions apart.
  m_state->checker.Create(wxString(L"Quarry-") + m_state->user.c_str());
}

CInstanceLink::~CInstanceLink() {
  if (m_state->window) ::DestroyWindow(m_state->window);
}

bool CInstanceLink::AnotherIsRunning() const { return m_state->checker.IsAnotherRunning(); }

bool CInstanceLink::HandOver(const std::string& path) const {
  if (path.empty() || path.size() > kLongestPath) return false;
  HWND window = nullptr;
  for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
    window = ::FindWindowExW(HWND_MESSAGE, nullptr, kClassName, m_state->windowName.c_str());
    if (window) break;
    ::Sleep(kFindIntervalMs);
  }
  if (!window || !OwnedByThisUser(window)) return false;

  // We were just started by the user, so we may give the editor the foreground.
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  ::AllowSetForegroundWindow(processId);

  COPYDATASTRUCT data{};
  data.dwData = kOpenTag;
  data.cbData = static_cast<DWORD>(path.size());
  data.lpData = const_cast<char*>(path.data());
  DWORD_PTR answer = FALSE;
  if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &answer)) {
    return false;
  }
  return answer == TRUE;
}

bool CInstanceLink::Serve(OpenRequest onOpen) {
  m_state->onOpen = std::move(onOpen);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &State::WindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  m_state->window = ::CreateWindowExW(0, kClassName, m_state->windowName.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, windowClass.hInstance, m_state.get());
  return m_state->window != nullptr;
}

}  // namespace quarry
