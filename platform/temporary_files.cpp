#include "platform/temporary_files.h"

#include <array>
#include <chrono>
#include <limits>
#include <thread>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "platform/process.h"
#include "platform/text/text_format.h"

namespace quarry {

namespace {

constexpr const char* kMarker = ".quarry-";
// A save has one temporary file at a time, an extraction one per worker.
constexpr size_t kSlots = 40;
constexpr size_t kPathBytes = 4096;

// Plain buffers: the signal handler may only read memory, never allocate.
std::array<std::array<char, kPathBytes>, kSlots> g_paths{};
std::array<volatile std::sig_atomic_t, kSlots> g_used{};
std::mutex g_slotsMutex;
std::array<char, 256> g_message{};
size_t g_messageLength = 0;

// Creations under way, and the signal that arrived meanwhile.
std::atomic<int> g_creating{0};
std::atomic<int> g_heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "used by the signal handler");

[[noreturn]] void EndProgram(int signal) {
  for (size_t i = 0; i < kSlots; ++i) {
    if (g_used[i]) RemoveFromHandler(g_paths[i].data());
  }
  ExitFromHandler(g_message.data(), g_messageLength, 128 + signal);
}

// The count of creations while the program ends: far below any count.
constexpr int kEnding = std::numeric_limits<int>::min() / 2;

// Takes the creations from none to ending in one step, so that no thread
// makes a file the end would miss: one that began meanwhile waits for it.
bool StopCreations() {
  int none = 0;
  return g_creating.compare_exchange_strong(none, kEnding);
}

void OnInterrupt(int signal) {
  // Stored before looking at the creations: the last one to end sees it.
  g_heldSignal.store(signal);
  if (StopCreations()) EndProgram(signal);
}

}  // namespace

void InstallInterruptCleanup(const std::string& program) {
  const std::string message = program.substr(0, 200) + ": Interrupted.\n";
  std::memcpy(g_message.data(), message.data(), message.size());
  g_messageLength = message.size();
  CallOnInterrupt(OnInterrupt);
}

void RegisterTemporaryFile(const std::string& path) {
  if (path.size() >= kPathBytes) return;
  std::lock_guard<std::mutex> lock(g_slotsMutex);
  for (size_t i = 0; i < kSlots; ++i) {
    if (g_used[i]) continue;
    std::memcpy(g_paths[i].data(), path.c_str(), path.size() + 1);
    g_used[i] = 1;
    return;
  }
}

CTemporaryFileCreation::CTemporaryFileCreation() {
  int count = g_creating.load();
  for (;;) {
    if (count < 0) {
      // Another thread is ending the program: this one waits for the end.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      count = g_creating.load();
    } else if (g_creating.compare_exchange_weak(count, count + 1)) {
      return;
    }
  }
}

CTemporaryFileCreation::~CTemporaryFileCreation() {
  if (g_creating.fetch_sub(1) == 1 && g_heldSignal.load() != 0 && StopCreations()) EndProgram(g_heldSignal.load());
}

void ForgetTemporaryFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_slotsMutex);
  for (size_t i = 0; i < kSlots; ++i) {
    if (g_used[i] && path == g_paths[i].data()) g_used[i] = 0;
  }
}

namespace {
// Room for the marker, the process and the random part within 255 bytes.
std::string TemporaryBase(const std::string& name) { return name.substr(0, 200); }
}  // namespace

std::string TemporaryNameFor(const std::string& name) {
  const std::string base = TemporaryBase(name);
  // Extraction workers each make names of their own.
  thread_local std::mt19937_64 random{std::random_device{}()};
  // One extraction makes a name for every file it writes.
  static const long process = CurrentProcessId();
  return Format(".%s%s%ld-%016llx", base.c_str(), kMarker, process,
                static_cast<unsigned long long>(random()));
}

std::string TemporaryNamePattern(const std::string& name) {
  return Format(".%s%s*", TemporaryBase(name).c_str(), kMarker);
}

bool IsTemporaryName(const std::string& name) {
  const size_t marker = name.rfind(kMarker);
  if (name.empty() || name[0] != '.' || marker == std::string::npos) return false;
  const std::string tail = name.substr(marker + std::strlen(kMarker));
  const size_t dash = tail.find('-');
  if (dash == std::string::npos || dash == 0 || tail.size() - dash - 1 != 16) return false;
  return tail.find_first_not_of("0123456789") == dash &&
         tail.find_first_not_of("0123456789abcdef", dash + 1) == std::string::npos;
}

long TemporaryFileOwner(const std::string& name) {
  if (!IsTemporaryName(name)) return 0;
  return std::strtol(name.c_str() + name.rfind(kMarker) + std::strlen(kMarker), nullptr, 10);
}

}  // namespace quarry
