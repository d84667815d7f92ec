// mount and unmount: an archive as a folder, read-only or writable, through FUSE 3.
#include <string>
#include <vector>

#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"

#if QUARRY_HAS_FUSE
#define FUSE_USE_VERSION 35
#include <fuse_lowlevel.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fcntl.h>
#include <syslog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <sstream>

#include "platform/archive_lock.h"
#include "platform/clock.h"
#include "transfer/mounted_archive.h"

extern char** environ;
#endif

namespace quarry::cli {

namespace {

constexpr const char* kNoFuse = "this quarry-cli was built without FUSE support: mount and unmount are not available";

#if QUARRY_HAS_FUSE

// Nothing changes under a read-only mount: the kernel may keep names and
// attributes as long as it likes. A read that reaches the mount checks
// that the archive is still the one loaded. Under a writable one every
// change comes through the kernel too, but a second is enough.
constexpr double kCacheSeconds = 3600;
constexpr double kWritableCacheSeconds = 1;
// How long unmount waits for the mount's last save.
constexpr double kSaveWaitSeconds = 600;
// Through an ioctl on the top folder, unmount asks a writable mount to hand
// back how its last save ends (the answer says where), or says that nobody
// waits any more. An attribute of the folder would do too, but a file
// system that answers attributes is asked for one before every write.
struct OutcomeAnswer {
  char path[PATH_MAX];
};
constexpr unsigned kAskOutcome = _IOR('q', 1, OutcomeAnswer);
constexpr unsigned kDropOutcome = _IO('q', 2);

// What the file system's callbacks share: the archive, whom its entries
// belong to, and where a failed save is told.
struct MountState {
  CMountedArchive& archive;
  uid_t owner;
  gid_t group;
  bool writable;
  // The archive as the command line named it, which the mount's messages begin with.
  std::string shown;
  // Running in the background, where standard error goes nowhere.
  bool daemon = false;
  // The top folder's time, for answering without the guard.
  std::atomic<int64_t> rootTime{0};
  double CacheSeconds() const { return writable ? kWritableCacheSeconds : kCacheSeconds; }
};

MountState& State(fuse_req_t request) { return *static_cast<MountState*>(fuse_req_userdata(request)); }

using Shared = std::shared_lock<std::shared_mutex>;
using Exclusive = std::unique_lock<std::shared_mutex>;

// The mount's log: standard error, or syslog once it runs in the
// background; each line names the archive as every command does.
void Log(const MountState& state, const std::string& text) {
  const std::string line = ArchiveLine(state.shown, text);
  if (state.daemon) {
    ::syslog(LOG_ERR, "%s", line.c_str());
  } else {
    PrintError(line);
  }
}

// Saves what changed; why the archive was not written (after the log says
// so), or empty when it was.
std::string SaveChanges(MountState& state) {
  const std::string problem = state.archive.Save();
  if (!problem.empty()) Log(state, problem);
  return problem;
}

struct stat StatusOf(const MountState& state, const MountNode& node, uint64_t id) {
  struct stat st {};
  const mode_t files = state.writable ? 0644 : 0444;
  const mode_t folders = state.writable ? 0755 : 0555;
  st.st_ino = static_cast<ino_t>(id);
  st.st_mode = node.isFolder ? (S_IFDIR | folders) : (S_IFREG | files);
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

struct stat StatusOf(const MountState& state, const MountNode& node) {
  return StatusOf(state, node, state.archive.NodeId(node));
}

fuse_entry_param EntryOf(const MountState& state, const MountNode& node) {
  fuse_entry_param entry{};
  entry.ino = state.archive.NodeId(node);
  entry.attr = StatusOf(state, node);
  entry.attr_timeout = state.CacheSeconds();
  entry.entry_timeout = state.CacheSeconds();
  return entry;
}

void InitMount(void*, fuse_conn_info* connection) {
  for (unsigned capability :
       {FUSE_CAP_NO_OPEN_SUPPORT, FUSE_CAP_NO_OPENDIR_SUPPORT, FUSE_CAP_READDIRPLUS, FUSE_CAP_IOCTL_DIR}) {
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

// The folder node `id`, or nothing after replying ENOTDIR.
std::optional<MountNode> FolderOrReply(fuse_req_t request, const MountState& state, fuse_ino_t id) {
  std::optional<MountNode> folder = state.archive.NodeById(id);
  if (folder && folder->isFolder) return folder;
  fuse_reply_err(request, folder ? ENOTDIR : ENOENT);
  return std::nullopt;
}

void LookUp(fuse_req_t request, fuse_ino_t parent, const char* name) {
  const MountState& state = State(request);
  Shared guard(state.archive.Guard());
  const std::optional<MountNode> folder = FolderOrReply(request, state, parent);
  if (!folder) return;
  fuse_entry_param entry{};
  entry.entry_timeout = state.CacheSeconds();
  // A name that is not there is answered with node 0, which the kernel keeps as "none".
  if (const std::optional<MountNode> node = state.archive.Child(folder->index, name)) entry = EntryOf(state, *node);
  fuse_reply_entry(request, &entry);
}

void ReplyAttributes(fuse_req_t request, const MountState& state, fuse_ino_t id) {
  const std::optional<MountNode> node = state.archive.NodeById(id);
  if (!node) {
    fuse_reply_err(request, ENOENT);
    return;
  }
  const struct stat st = StatusOf(state, *node, id);
  fuse_reply_attr(request, &st, state.CacheSeconds());
}

void GetAttributes(fuse_req_t request, fuse_ino_t id, fuse_file_info*) {
  const MountState& state = State(request);
  // A save lists the archive's folder, which may hold the mount point: the
  // top folder is answered without waiting for the save to end.
  if (id == FUSE_ROOT_ID) {
    const struct stat st = StatusOf(state, MountNode{true, 0, 0, state.rootTime.load()}, FUSE_ROOT_ID);
    fuse_reply_attr(request, &st, state.CacheSeconds());
    return;
  }
  Shared guard(state.archive.Guard());
  ReplyAttributes(request, state, id);
}

// A folder's entries as a listing shows them: ".", ".." and its children.
struct Listing {
  std::vector<std::pair<std::string, fuse_entry_param>> entries;
};

Listing ListFolderNode(const MountState& state, const MountNode& folder) {
  Listing listing;
  const int parent = folder.index == 0 ? 0 : state.archive.FolderParent(folder.index);
  listing.entries.emplace_back(".", EntryOf(state, folder));
  listing.entries.emplace_back("..", EntryOf(state, state.archive.FolderNode(parent)));
  for (const auto& [name, id] : state.archive.ChildrenOf(folder.index)) {
    listing.entries.emplace_back(name, EntryOf(state, *state.archive.NodeById(id)));
  }
  return listing;
}

// Lists a folder from entry `offset` on, as much as fits `size` bytes; each
// entry's offset is the number of the entry after it. `plus` gives each
// entry's attributes too. A folder opened for listing under a writable
// mount is listed as it was at the open, so that removing entries while
// listing skips none.
void ReplyListing(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, bool plus, fuse_file_info* info) {
  const MountState& state = State(request);
  Shared guard(state.archive.Guard());
  std::optional<Listing> fresh;
  const Listing* listing = info && info->fh ? reinterpret_cast<const Listing*>(info->fh) : nullptr;
  if (!listing) {
    const std::optional<MountNode> folder = FolderOrReply(request, state, id);
    if (!folder) return;
    listing = &fresh.emplace(ListFolderNode(state, *folder));
  }
  std::vector<char> buffer(size);
  size_t used = 0;
  for (size_t at = static_cast<size_t>(std::max<off_t>(offset, 0)); at < listing->entries.size(); ++at) {
    const auto& [name, entry] = listing->entries[at];
    const auto next = static_cast<off_t>(at + 1);
    const size_t added =
        plus ? fuse_add_direntry_plus(request, buffer.data() + used, size - used, name.c_str(), &entry, next)
             : fuse_add_direntry(request, buffer.data() + used, size - used, name.c_str(), &entry.attr, next);
    if (added > size - used) break;
    used += added;
  }
  fuse_reply_buf(request, buffer.data(), used);
}

void ReadFolder(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info* info) {
  ReplyListing(request, id, size, offset, false, info);
}

void ReadFolderPlus(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info* info) {
  ReplyListing(request, id, size, offset, true, info);
}

void ReadFile(fuse_req_t request, fuse_ino_t id, size_t size, off_t offset, fuse_file_info*) {
  MountState& state = State(request);
  Shared guard(state.archive.Guard());
  if (offset < 0) {
    fuse_reply_err(request, EINVAL);
    return;
  }
  thread_local std::vector<char> buffer;
  buffer.resize(size);
  const long got = state.archive.ReadOpen(id, static_cast<uint64_t>(offset), buffer.data(), size);
  if (got < 0) {
    fuse_reply_err(request, static_cast<int>(-got));
  } else {
    fuse_reply_buf(request, buffer.data(), static_cast<size_t>(got));
  }
}

// --- The writable mount's operations

void ReplyError(fuse_req_t request, int result) { fuse_reply_err(request, result < 0 ? -result : 0); }

void ReplyNewEntry(fuse_req_t request, const MountState& state, uint64_t id) {
  const fuse_entry_param entry = EntryOf(state, *state.archive.NodeById(id));
  fuse_reply_entry(request, &entry);
}

void OpenFolder(fuse_req_t request, fuse_ino_t id, fuse_file_info* info) {
  const MountState& state = State(request);
  Shared guard(state.archive.Guard());
  const std::optional<MountNode> folder = FolderOrReply(request, state, id);
  if (!folder) return;
  info->fh = reinterpret_cast<uint64_t>(new Listing(ListFolderNode(state, *folder)));
  fuse_reply_open(request, info);
}

void ReleaseFolder(fuse_req_t request, fuse_ino_t, fuse_file_info* info) {
  delete reinterpret_cast<Listing*>(info->fh);
  fuse_reply_err(request, 0);
}

// A file handle that writes; one that only reads has 0.
constexpr uint64_t kWriting = 1;

bool OpensForWriting(const fuse_file_info* info) {
  return (info->flags & O_ACCMODE) != O_RDONLY || (info->flags & O_TRUNC) != 0;
}

void OpenFile(fuse_req_t request, fuse_ino_t id, fuse_file_info* info) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  const std::optional<MountNode> node = state.archive.NodeById(id);
  if (!node || node->isFolder) {
    fuse_reply_err(request, node ? EISDIR : ENOENT);
    return;
  }
  info->fh = 0;
  if (OpensForWriting(info)) {
    if (int result = state.archive.OpenForWriting(id, (info->flags & O_TRUNC) != 0)) {
      ReplyError(request, result);
      return;
    }
    info->fh = kWriting;
  } else {
    state.archive.OpenForReading(id);
  }
  // A close is then no round trip: the release, which the kernel sends
  // without waiting, does what a flush would.
  info->noflush = 1;
  fuse_reply_open(request, info);
}

// Makes a plain file, all that an archive holds; false after replying why not.
bool MakePlainFile(fuse_req_t request, MountState& state, fuse_ino_t parent, const char* name, mode_t mode,
                   uint64_t& id) {
  const std::optional<MountNode> folder = FolderOrReply(request, state, parent);
  if (!folder) return false;
  const int result = S_ISREG(mode) ? state.archive.MakeFile(folder->index, name, id) : -EPERM;
  if (result != 0) ReplyError(request, result);
  return result == 0;
}

void CreateFile(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* info) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  uint64_t id = 0;
  if (!MakePlainFile(request, state, parent, name, mode, id)) return;
  if (int result = state.archive.OpenForWriting(id, false)) {
    ReplyError(request, result);
    return;
  }
  info->fh = kWriting;
  info->noflush = 1;
  const fuse_entry_param entry = EntryOf(state, *state.archive.NodeById(id));
  fuse_reply_create(request, &entry, info);
}

void MakeNode(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t mode, dev_t) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  uint64_t id = 0;
  if (MakePlainFile(request, state, parent, name, mode, id)) ReplyNewEntry(request, state, id);
}

void MakeFolder(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  const std::optional<MountNode> folder = FolderOrReply(request, state, parent);
  if (!folder) return;
  uint64_t id = 0;
  if (int result = state.archive.MakeFolder(folder->index, name, id)) {
    ReplyError(request, result);
    return;
  }
  ReplyNewEntry(request, state, id);
}

void Remove(fuse_req_t request, fuse_ino_t parent, const char* name, bool folder) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  const std::optional<MountNode> holder = FolderOrReply(request, state, parent);
  if (!holder) return;
  ReplyError(request, folder ? state.archive.RemoveFolder(holder->index, name)
                             : state.archive.RemoveFile(holder->index, name));
}

void RemoveFile(fuse_req_t request, fuse_ino_t parent, const char* name) { Remove(request, parent, name, false); }
void RemoveFolder(fuse_req_t request, fuse_ino_t parent, const char* name) { Remove(request, parent, name, true); }

void Rename(fuse_req_t request, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
            unsigned flags) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  // Two entries cannot trade places in one step of the document.
  if (flags & ~static_cast<unsigned>(RENAME_NOREPLACE)) {
    fuse_reply_err(request, EINVAL);
    return;
  }
  const std::optional<MountNode> from = FolderOrReply(request, state, parent);
  if (!from) return;
  const std::optional<MountNode> to = FolderOrReply(request, state, newParent);
  if (!to) return;
  ReplyError(request, state.archive.Rename(from->index, name, to->index, newName, flags & RENAME_NOREPLACE));
}

// Entries of an archive have no links of their own, and there is nothing
// in a REZ file that a link or a special file could be.
void RefuseLink(fuse_req_t request, fuse_ino_t, fuse_ino_t, const char*) { fuse_reply_err(request, EPERM); }
void RefuseSymbolicLink(fuse_req_t request, const char*, fuse_ino_t, const char*) { fuse_reply_err(request, EPERM); }

int64_t SecondsOf(const timespec& time) { return static_cast<int64_t>(time.tv_sec); }

// Sizes and times change the entry; modes and owners are not stored in an
// archive, so setting them does nothing, and cp -a, rsync and tar go on.
void SetAttributes(fuse_req_t request, fuse_ino_t id, struct stat* attributes, int toSet, fuse_file_info*) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  int result = 0;
  if (toSet & FUSE_SET_ATTR_SIZE) result = state.archive.Resize(id, static_cast<uint64_t>(attributes->st_size));
  if (result == 0 && (toSet & (FUSE_SET_ATTR_MTIME | FUSE_SET_ATTR_MTIME_NOW))) {
    const int64_t time = (toSet & FUSE_SET_ATTR_MTIME_NOW) ? CurrentTime() : SecondsOf(attributes->st_mtim);
    result = state.archive.SetTime(id, time);
  }
  if (result != 0) {
    ReplyError(request, result);
    return;
  }
  if (id == FUSE_ROOT_ID) state.rootTime = state.archive.Find("/")->time;
  ReplyAttributes(request, state, id);
}

void WriteFile(fuse_req_t request, fuse_ino_t id, const char* data, size_t size, off_t offset, fuse_file_info*) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  if (offset < 0) {
    fuse_reply_err(request, EINVAL);
    return;
  }
  const long written = state.archive.Write(id, static_cast<uint64_t>(offset), data, size);
  if (written < 0) {
    fuse_reply_err(request, static_cast<int>(-written));
  } else {
    fuse_reply_write(request, static_cast<size_t>(written));
  }
}

// The last close hands the document what was written. A save takes what
// every spool file holds anyway, so a release the kernel drops at the
// unmount loses nothing.
void ReleaseFile(fuse_req_t request, fuse_ino_t id, fuse_file_info* info) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  if (info->fh == kWriting) {
    state.archive.Release(id);
  } else {
    state.archive.CloseReading(id);
  }
  fuse_reply_err(request, 0);
}

// An fsync of a file or a folder saves the archive: it is what makes changes durable.
void SyncFile(fuse_req_t request, fuse_ino_t, int, fuse_file_info*) {
  MountState& state = State(request);
  Exclusive guard(state.archive.Guard());
  fuse_reply_err(request, SaveChanges(state).empty() ? 0 : EIO);
}

void ControlMount(fuse_req_t request, fuse_ino_t id, unsigned int command, void*, fuse_file_info*, unsigned,
                  const void*, size_t, size_t outSize) {
  MountState& state = State(request);
  if (id != FUSE_ROOT_ID || (command != kAskOutcome && command != kDropOutcome)) {
    fuse_reply_err(request, ENOTTY);
    return;
  }
  Exclusive guard(state.archive.Guard());
  if (command == kDropOutcome) {
    state.archive.DropOutcome();
    fuse_reply_ioctl(request, 0, nullptr, 0);
    return;
  }
  const std::string path = state.archive.OutcomePath();
  OutcomeAnswer answer{};
  if (path.empty() || path.size() >= sizeof answer.path || outSize < sizeof answer) {
    fuse_reply_err(request, EIO);
    return;
  }
  std::memcpy(answer.path, path.data(), path.size());
  fuse_reply_ioctl(request, 0, &answer, sizeof answer);
}

fuse_lowlevel_ops MountOperations(bool writable) {
  fuse_lowlevel_ops operations{};
  operations.init = InitMount;
  operations.lookup = LookUp;
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.readdirplus = ReadFolderPlus;
  operations.read = ReadFile;
  operations.open = OpenWithoutAsking;
  operations.opendir = OpenWithoutAsking;
  if (!writable) return operations;
  operations.open = OpenFile;
  operations.opendir = OpenFolder;
  operations.releasedir = ReleaseFolder;
  operations.create = CreateFile;
  operations.mknod = MakeNode;
  operations.mkdir = MakeFolder;
  operations.unlink = RemoveFile;
  operations.rmdir = RemoveFolder;
  operations.rename = Rename;
  operations.link = RefuseLink;
  operations.symlink = RefuseSymbolicLink;
  operations.setattr = SetAttributes;
  operations.write = WriteFile;
  operations.release = ReleaseFile;
  operations.fsync = SyncFile;
  operations.fsyncdir = SyncFile;
  operations.ioctl = ControlMount;
  return operations;
}

// The options of the mount: read-only unless `writable`, named after the
// archive in the mount table. The path is escaped, so that a comma in it
// adds no option.
std::string MountOptions(const std::string& archive, bool writable) {
  char* options = nullptr;
  fuse_opt_add_opt(&options, writable ? "rw" : "ro");
  fuse_opt_add_opt(&options, "default_permissions,subtype=quarry,auto_unmount");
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

// Serves the mounted archive until DIR is unmounted or a signal ends it;
// a writable mount then saves what changed.
int Serve(CMountedArchive& archive, const Invocation& inv, const std::string& mountPoint) {
  const bool writable = inv.write;
  const bool foreground = inv.foreground;
  MountState state{archive, ::getuid(), ::getgid(), writable, inv.archive};
  if (const std::optional<MountNode> top = archive.Find("/")) state.rootTime = top->time;
  const fuse_lowlevel_ops operations = MountOperations(writable);
  std::string options = MountOptions(archive.ArchivePath(), writable);
  std::vector<char*> argv{const_cast<char*>("quarry-cli"), const_cast<char*>("-o"), options.data()};
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
  fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, &state);
  if (!session) {
    Log(state, "cannot start the FUSE file system");
    return kExitNothingDone;
  }
  if (fuse_session_mount(session, mountPoint.c_str()) != 0) {
    Log(state, Format("cannot mount on '%s'", mountPoint.c_str()));
    fuse_session_destroy(session);
    return kExitNothingDone;
  }
  // SIGINT, SIGTERM and SIGHUP go to FUSE, which ends the loop; the
  // changes are saved after it, never cut off halfway.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  int status = kExitDone;
  if (fuse_set_signal_handlers(session) != 0 || fuse_daemonize(foreground ? 1 : 0) != 0) {
    Log(state, "cannot start serving the mount");
    status = kExitNothingDone;
  } else {
    if (!foreground) {
      ::openlog("quarry-cli", LOG_PID, LOG_USER);
      state.daemon = true;
    }
    fuse_loop_config config{};
    config.max_idle_threads = 10;
    // A signal ends the loop with its number: an unmount asked for.
    if (fuse_session_loop_mt(session, &config) < 0) status = kExitReported;
  }
  // Unmounted first, so that no program waits on the mount while it saves.
  fuse_session_unmount(session);
  if (writable) {
    Exclusive guard(archive.Guard());
    const std::string problem = SaveChanges(state);
    if (!problem.empty()) status = kExitNothingDone;
    archive.WriteOutcome(problem);
  }
  fuse_remove_signal_handlers(session);
  fuse_session_destroy(session);
  return status;
}

// Sends `command` to the mount at `mountPoint`; kAskOutcome's answer, or
// empty when the mount gave none.
std::string TellMount(const std::string& mountPoint, unsigned command) {
  const int top = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return std::string();
  OutcomeAnswer answer{};
  const bool answered = ::ioctl(top, command, &answer) == 0;
  ::close(top);
  return answered ? std::string(answer.path, ::strnlen(answer.path, sizeof answer.path)) : std::string();
}

// The archive mounted at `mountPoint`, as the mount table names its
// source; empty when no archive is mounted there.
std::string MountedArchiveAt(const std::string& mountPoint) {
  std::ifstream table("/proc/self/mountinfo");
  // The table writes a space, tab, newline or backslash in a path as an octal escape.
  const auto unescape = [](const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        plain.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8)));
        i += 3;
      } else {
        plain.push_back(text[i]);
      }
    }
    return plain;
  };
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    if (unescape(point) != mountPoint) continue;
    std::string field, type, source;
    while (fields >> field && field != "-") {
    }
    fields >> type >> source;
    if (type == "fuse.quarry") return unescape(source);
  }
  return std::string();
}

#endif

}  // namespace

int RunMount(const Invocation& inv) {
#if QUARRY_HAS_FUSE
  const std::string mountPoint = AbsolutePath(inv.destination);
  if (std::string problem = MountPointProblem(mountPoint, inv.destination); !problem.empty()) {
    PrintError(ArchiveLine(inv.archive, problem));
    return kExitNothingDone;
  }
  // Held for the whole mount: no other writer replaces the archive under it.
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CMountedArchive archive(session.Doc());
  if (std::string problem = archive.Open(inv.write); !problem.empty()) {
    session.Ui().MessageBox(problem, MB_OK | MB_ICONERROR);
    return kExitNothingDone;
  }
  return Serve(archive, inv, mountPoint);
#else
  PrintError(kNoFuse);
  return kExitNothingDone;
#endif
}

int RunUnmount(const Invocation& inv) {
#if QUARRY_HAS_FUSE
  // Absolute, so that no folder name is taken for an option.
  const std::string mountPoint = AbsolutePath(inv.destination);
  // Read while the mount is still there; a writable one is asked to hand
  // back how its last save ends.
  const std::string archive = MountedArchiveAt(mountPoint);
  const std::string outcome = archive.empty() ? std::string() : TellMount(mountPoint, kAskOutcome);
  const std::string subject = archive.empty() ? inv.destination : archive;
  std::vector<char*> argv{const_cast<char*>("fusermount3"), const_cast<char*>("-u"),
                          const_cast<char*>(mountPoint.c_str()), nullptr};
  pid_t child = 0;
  int wstatus = 0;
  const bool ran = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
  while (ran && ::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (!ran || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
    // The mount goes on: nobody waits for its outcome.
    if (!outcome.empty()) TellMount(mountPoint, kDropOutcome);
    // fusermount3 has said why it failed.
    if (!ran) PrintError(ArchiveLine(subject, "cannot run fusermount3: is the fuse3 package installed?"));
    return kExitNothingDone;
  }
  const std::string stillSaving =
      Format("'%s' is unmounted, but the archive is still being saved", inv.destination.c_str());
  if (!outcome.empty()) {
    const MountOutcome taken = TakeMountOutcome(archive, outcome, kSaveWaitSeconds);
    switch (taken.kind) {
      case MountOutcome::kSaved: return kExitDone;
      case MountOutcome::kNotSaved: PrintError(ArchiveLine(archive, taken.problem)); return kExitNothingDone;
      case MountOutcome::kBusy: PrintError(ArchiveLine(archive, stillSaving)); return kExitReported;
      case MountOutcome::kUnknown:
        PrintError(ArchiveLine(archive, "the mount ended without saying whether it saved the last changes"));
        return kExitNothingDone;
    }
  }
  // A read-only mount saves nothing; it holds the archive until it ends.
  CArchiveLock lock;
  if (!archive.empty() && lock.Acquire(archive, kSaveWaitSeconds) == CArchiveLock::kBusy) {
    PrintError(ArchiveLine(archive, stillSaving));
    return kExitReported;
  }
  return kExitDone;
#else
  static_cast<void>(inv);
  PrintError(kNoFuse);
  return kExitNothingDone;
#endif
}

}  // namespace quarry::cli
