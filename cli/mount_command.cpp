// mount and unmount: an archive as a read-only folder, through FUSE 3.
#include <string>
#include <vector>

#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/text_format.h"

#if QUARRY_HAS_FUSE
#define FUSE_USE_VERSION 35
#include <fuse_lowlevel.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "transfer/mounted_archive.h"

extern char** environ;
#endif

namespace quarry::cli {

namespace {

constexpr const char* kNoFuse = "this quarry-cli was built without FUSE support: mount and unmount are not available";
constexpr const char* kNoWriting =
    "writing through a mount is not available yet: mount the archive without --write to read it";

#if QUARRY_HAS_FUSE

// Nothing changes under a read-only mount: the kernel may keep names and
// attributes as long as it likes. A read that reaches the mount checks
// that the archive is still the one loaded.
constexpr double kCacheSeconds = 3600;

// What the file system's callbacks share: the archive and whom its entries belong to.
struct MountState {
  CMountedArchive& archive;
  uid_t owner;
  gid_t group;
};

MountState& State(fuse_req_t request) { return *static_cast<MountState*>(fuse_req_userdata(request)); }

struct stat StatusOf(const MountState& state, const MountNode& node) {
  struct stat st {};
  st.st_ino = static_cast<ino_t>(state.archive.NodeId(node));
  st.st_mode = node.isFolder ? (S_IFDIR | 0555) : (S_IFREG | 0444);
  st.st_nlink = node.isFolder ? 2 : 1;
  st.st_uid = state.owner;
  st.st_gid = state.group;
  st.st_size = static_cast<off_t>(node.size);
  st.st_blocks = static_cast<blkcnt_t>((node.size + 511) / 512);
  st.st_mtim.tv_sec = static_cast<time_t>(node.time);
  st.st_atim = st.st_mtim;
  st.st_ctim = st.st_mtim;
  return st;
}

void InitMount(void*, fuse_conn_info* connection) {
  for (unsigned capability : {FUSE_CAP_NO_OPEN_SUPPORT, FUSE_CAP_NO_OPENDIR_SUPPORT, FUSE_CAP_READDIRPLUS}) {
    if (connection->capable & capability) connection->want |= capability;
  }
  // Each listing brings the attributes along, so that a walk asks for no entry on its own.
  connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
}

// An open of a file or a folder would be a round trip per file that does
// nothing here: reads and listings go by node, and the mount is read-only
// anyway. Told so once, the kernel opens without asking, keeps what it read
// of the contents and listings, and sends no release.
void OpenWithoutAsking(fuse_req_t request, fuse_ino_t, fuse_file_info*) { fuse_reply_err(request, ENOSYS); }

void LookUp(fuse_req_t request, fuse_ino_t parent, const char* name) {
  const MountState& state = State(request);
  const std::optional<MountNode> folder = state.archive.NodeById(parent);
  fuse_entry_param entry{};
  entry.attr_timeout = kCacheSeconds;
  entry.entry_timeout = kCacheSeconds;
  if (!folder || !folder->isFolder) {
    fuse_reply_err(request, ENOTDIR);
    return;
  }
  // A name that is not there is answered with node 0, which the kernel keeps as "none".
  if (const std::optional<MountNode> node = state.archive.Child(folder->index, name)) {
    entry.ino = state.archive.NodeId(*node);
    entry.attr = StatusOf(state, *node);
  }
  fuse_reply_entry(request, &entry);
}

void GetAttributes(fuse_req_t request, fuse_ino_t id, fuse_file_info*) {
  const MountState& state = State(request);
  const std::optional<MountNode> node = state.archive.NodeById(id);
  if (!node) {
    fuse_reply_err(request, ENOENT);
    return;
  }
  const struct stat st = StatusOf(state, *node);
  fuse_reply_attr(request, &st, kCacheSeconds);
}

// Lists a folder from entry `offset` on, as much as fits `size` bytes; each
// entry's offset is the number of the entry after it. `plus` gives each
// entry's attributes too.
void ReplyListing(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, bool plus) {
  const MountState& state = State(request);
  const std::optional<MountNode> folder = state.archive.NodeById(id);
  if (!folder || !folder->isFolder) {
    fuse_reply_err(request, ENOTDIR);
    return;
  }
  const int parent = folder->index == 0 ? 0 : state.archive.FolderParent(folder->index);
  const CMountedArchive::Children& children = state.archive.ChildrenOf(folder->index);
  std::vector<char> buffer(size);
  size_t used = 0;
  for (size_t at = static_cast<size_t>(std::max<off_t>(offset, 0)); at < children.size() + 2; ++at) {
    const bool dot = at < 2;
    const MountNode node = dot ? state.archive.FolderNode(at == 0 ? folder->index : parent) : children[at - 2].second;
    const char* name = dot ? (at == 0 ? "." : "..") : children[at - 2].first.c_str();
    fuse_entry_param entry{};
    entry.ino = state.archive.NodeId(node);
    entry.attr = StatusOf(state, node);
    entry.attr_timeout = kCacheSeconds;
    entry.entry_timeout = kCacheSeconds;
    const auto next = static_cast<off_t>(at + 1);
    const size_t added =
        plus ? fuse_add_direntry_plus(request, buffer.data() + used, size - used, name, &entry, next)
             : fuse_add_direntry(request, buffer.data() + used, size - used, name, &entry.attr, next);
    if (added > size - used) break;
    used += added;
  }
  fuse_reply_buf(request, buffer.data(), used);
}

void ReadFolder(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info*) {
  ReplyListing(request, id, size, offset, false);
}

void ReadFolderPlus(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info*) {
  ReplyListing(request, id, size, offset, true);
}

void ReadFile(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info*) {
  CMountedArchive& archive = State(request).archive;
  const std::optional<MountNode> node = archive.NodeById(id);
  if (!node || node->isFolder) {
    fuse_reply_err(request, node ? EISDIR : ENOENT);
    return;
  }
  if (offset < 0) {
    fuse_reply_err(request, EINVAL);
    return;
  }
  thread_local std::vector<char> buffer;
  buffer.resize(size);
  const long got = archive.Read(node->index, static_cast<uint64_t>(offset), buffer.data(), size);
  if (got < 0) {
    fuse_reply_err(request, static_cast<int>(-got));
  } else {
    fuse_reply_buf(request, buffer.data(), static_cast<size_t>(got));
  }
}

fuse_lowlevel_ops MountOperations() {
  fuse_lowlevel_ops operations{};
  operations.init = InitMount;
  operations.lookup = LookUp;
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.readdirplus = ReadFolderPlus;
  operations.read = ReadFile;
  operations.open = OpenWithoutAsking;
  operations.opendir = OpenWithoutAsking;
  return operations;
}

// The options of the mount: read-only, named after the archive in the
// mount table. The path is escaped, so that a comma in it adds no option.
std::string MountOptions(const std::string& archive) {
  char* options = nullptr;
  fuse_opt_add_opt(&options, "ro,default_permissions,subtype=quarry,auto_unmount");
  fuse_opt_add_opt_escaped(&options, ("fsname=" + archive).c_str());
  std::string text = options ? options : "";
  std::free(options);
  return text;
}

// Why the folder at `path` (`shown` in messages) cannot take a mount; empty when it can.
std::string MountPointProblem(const std::string& path, const std::string& shown) {
  std::vector<FolderEntryInfo> entries;
  if (!FileExists(path)) return Format("cannot mount on '%s': there is no such folder", shown.c_str());
  if (!IsFolder(path)) return Format("cannot mount on '%s': it is not a folder", shown.c_str());
  if (!ListFolder(path, entries)) return Format("cannot mount on '%s': the folder cannot be read", shown.c_str());
  if (!entries.empty()) return Format("cannot mount on '%s': the folder is not empty", shown.c_str());
  return std::string();
}

// Serves the mounted archive until DIR is unmounted or a signal ends it.
int Serve(CMountedArchive& archive, const std::string& mountPoint, bool foreground) {
  MountState state{archive, ::getuid(), ::getgid()};
  const fuse_lowlevel_ops operations = MountOperations();
  std::string options = MountOptions(archive.ArchivePath());
  std::vector<char*> argv{const_cast<char*>("quarry-cli"), const_cast<char*>("-o"), options.data()};
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
  fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, &state);
  if (!session) {
    PrintError("cannot start the FUSE file system");
    return kExitNothingDone;
  }
  if (fuse_session_mount(session, mountPoint.c_str()) != 0) {
    PrintError(Format("cannot mount on '%s'", mountPoint.c_str()));
    fuse_session_destroy(session);
    return kExitNothingDone;
  }
  // The mount writes no temporary file for the interrupt clean-up to remove:
  // SIGINT, SIGTERM and SIGHUP go to FUSE, which ends the loop and unmounts.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  int status = kExitDone;
  if (fuse_set_signal_handlers(session) != 0 || fuse_daemonize(foreground ? 1 : 0) != 0) {
    PrintError("cannot start serving the mount");
    status = kExitNothingDone;
  } else {
    fuse_loop_config config{};
    config.max_idle_threads = 10;
    // A signal ends the loop with its number: an unmount asked for.
    if (fuse_session_loop_mt(session, &config) < 0) status = kExitReported;
    fuse_remove_signal_handlers(session);
  }
  fuse_session_unmount(session);
  fuse_session_destroy(session);
  return status;
}

#endif

}  // namespace

int RunMount(const Invocation& inv) {
  if (inv.write) {
    PrintError(kNoWriting);
    return kExitNothingDone;
  }
#if QUARRY_HAS_FUSE
  const std::string mountPoint = AbsolutePath(inv.destination);
  if (std::string problem = MountPointProblem(mountPoint, inv.destination); !problem.empty()) {
    PrintError(problem);
    return kExitNothingDone;
  }
  // Held for the whole mount: no other writer replaces the archive under it.
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CMountedArchive archive(session.Doc());
  if (std::string problem = archive.Open(); !problem.empty()) {
    PrintError(problem);
    return kExitNothingDone;
  }
  return Serve(archive, mountPoint, inv.foreground);
#else
  PrintError(kNoFuse);
  return kExitNothingDone;
#endif
}

int RunUnmount(const Invocation& inv) {
#if QUARRY_HAS_FUSE
  // Absolute, so that no folder name is taken for an option.
  const std::string mountPoint = AbsolutePath(inv.destination);
  std::vector<char*> argv{const_cast<char*>("fusermount3"), const_cast<char*>("-u"),
                          const_cast<char*>(mountPoint.c_str()), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    PrintError("cannot run fusermount3: is the fuse3 package installed?");
    return kExitNothingDone;
  }
  int wstatus = 0;
  while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // fusermount3 has said why it failed.
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 ? kExitDone : kExitNothingDone;
#else
  static_cast<void>(inv);
  PrintError(kNoFuse);
  return kExitNothingDone;
#endif
}

}  // namespace quarry::cli
