// mount and unmount: an archive as a read-only folder, through FUSE 3.
#include <string>
#include <vector>

#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/text_format.h"

#if QUARRY_HAS_FUSE
#define FUSE_USE_VERSION 35
#include <fuse.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    "writing through a mount is not available yet: mount the archive without --write, "
    "and change it with add, rm, rename or mkdir";

#if QUARRY_HAS_FUSE

// What the file system's callbacks share: the archive and whom its entries belong to.
struct MountState {
  CMountedArchive& archive;
  uid_t owner;
  gid_t group;
};

MountState& State() { return *static_cast<MountState*>(fuse_get_context()->private_data); }

void FillStatus(const MountNode& node, struct stat& st) {
  const MountState& state = State();
  st = {};
  st.st_mode = node.isFolder ? (S_IFDIR | 0555) : (S_IFREG | 0444);
  st.st_nlink = node.isFolder ? 2 : 1;
  st.st_uid = state.owner;
  st.st_gid = state.group;
  st.st_size = static_cast<off_t>(node.size);
  st.st_blocks = static_cast<blkcnt_t>((node.size + 511) / 512);
  st.st_mtim.tv_sec = static_cast<time_t>(node.time);
  st.st_atim = st.st_mtim;
  st.st_ctim = st.st_mtim;
}

void* InitMount(fuse_conn_info*, fuse_config* config) {
  // Nothing changes under a read-only mount: names and sizes may stay cached.
  config->entry_timeout = 3600;
  config->attr_timeout = 3600;
  config->negative_timeout = 3600;
  return fuse_get_context()->private_data;
}

int GetAttributes(const char* path, struct stat* st, fuse_file_info*) {
  const std::optional<MountNode> node = State().archive.Find(path);
  if (!node) return -ENOENT;
  FillStatus(*node, *st);
  return 0;
}

int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  CMountedArchive& archive = State().archive;
  const std::optional<MountNode> node = archive.Find(path);
  if (!node) return -ENOENT;
  if (!node->isFolder) return -ENOTDIR;
  fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
  fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
  for (const auto& [name, child] : archive.ChildrenOf(node->index)) {
    struct stat st;
    FillStatus(child, st);
    if (fill(buffer, name.c_str(), &st, 0, FUSE_FILL_DIR_PLUS) != 0) break;
  }
  return 0;
}

int OpenFile(const char* path, fuse_file_info* info) {
  CMountedArchive& archive = State().archive;
  const std::optional<MountNode> node = archive.Find(path);
  if (!node) return -ENOENT;
  if (node->isFolder) return -EISDIR;
  if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  if (!archive.ArchiveUnchanged()) return -EIO;
  info->fh = static_cast<uint64_t>(node->index);
  return 0;
}

int ReadFile(const char*, char* buffer, size_t count, off_t offset, fuse_file_info* info) {
  if (offset < 0) return -EINVAL;
  return static_cast<int>(
      State().archive.Read(static_cast<int>(info->fh), static_cast<uint64_t>(offset), buffer, count));
}

fuse_operations MountOperations() {
  fuse_operations operations{};
  operations.init = InitMount;
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.open = OpenFile;
  operations.read = ReadFile;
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
  const fuse_operations operations = MountOperations();
  std::string options = MountOptions(archive.ArchivePath());
  std::vector<char*> argv{const_cast<char*>("quarry-cli"), const_cast<char*>("-o"), options.data()};
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
  fuse* fs = fuse_new(&args, &operations, sizeof operations, &state);
  if (!fs) {
    PrintError("cannot start the FUSE file system");
    return kExitNothingDone;
  }
  if (fuse_mount(fs, mountPoint.c_str()) != 0) {
    PrintError(Format("cannot mount on '%s'", mountPoint.c_str()));
    fuse_destroy(fs);
    return kExitNothingDone;
  }
  // The mount writes no temporary file for the interrupt clean-up to remove:
  // SIGINT, SIGTERM and SIGHUP go to FUSE, which ends the loop and unmounts.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  fuse_session* session = fuse_get_session(fs);
  int status = kExitDone;
  if (fuse_set_signal_handlers(session) != 0 || fuse_daemonize(foreground ? 1 : 0) != 0) {
    PrintError("cannot start serving the mount");
    status = kExitNothingDone;
  } else {
    fuse_loop_config config{};
    config.max_idle_threads = 10;
    // A signal ends the loop with its number: an unmount asked for.
    if (fuse_loop_mt(fs, &config) < 0) status = kExitReported;
    fuse_remove_signal_handlers(session);
  }
  fuse_unmount(fs);
  fuse_destroy(fs);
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
