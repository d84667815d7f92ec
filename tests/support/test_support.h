#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/profile.h"
#include "support/scripted_ui_services.h"
#include "transfer/transfer_settings.h"

namespace quarry::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  // Joined as the program joins disk paths; a "/" in `name` separates
  // components as the platform's separator does.
  std::string operator/(const std::string& name) const;

 private:
  std::string m_path;
};

// `base` joined with `relative` as the program joins disk paths, each "/" of
// `relative` taken as the platform's separator.
std::string PathUnder(const std::string& base, const std::string& relative);

// A path of the program's (UTF-8) as the standard library takes it, and back.
std::filesystem::path DiskPath(const std::string& path);
std::string Utf8(const std::filesystem::path& path);

using Bytes = std::vector<uint8_t>;

void WriteFileBytes(const std::string& path, const Bytes& bytes);
void WriteFileText(const std::string& path, const std::string& text);
Bytes ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);
// The number that tells the file at `path` from any other on its volume
// (the inode; the file index on Windows), 0 when nothing is there.
uint64_t FileIdentity(const std::string& path);
// Every file under `root` (relative paths, sorted), folders marked with a trailing "/".
std::vector<std::string> ListTree(const std::string& root);
// A process number that no running process has, nor can have.
long EndedProcessId();
// A disk file no archive takes, made in `folder`, and how an import says so
// ("Can't add 'PATH': REASON (skipped)"): a backslash inside its name; on
// Windows, where that is a separator and a disk holds no name an archive
// refuses (none beyond 255 bytes under Wine), a sparse file of 4 GiB.
struct RefusedDiskFile {
  std::string path;
  std::string reason;
};
RefusedDiskFile MakeFileNoArchiveTakes(const std::string& folder);
// Whether this system lets the tests make symbolic links (always on POSIX;
// on Windows only with the right to, and never under Wine).
bool CanMakeSymbolicLinks();

// On Windows the test is skipped for a thing that system has not got
// (fork, FIFOs, mode bits, a backslash inside a file name); elsewhere it runs.
#ifdef _WIN32
#define QUARRY_SKIP_ON_WINDOWS(why) GTEST_SKIP() << "Windows has no " << why
#else
#define QUARRY_SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif
// Wine reads no folder's path back from its handle beyond MAX_PATH, which
// Windows does; the deep trees that need it are skipped there.
bool RunningUnderWine();
#define QUARRY_SKIP_UNDER_WINE(why) \
  if (::quarry::test::RunningUnderWine()) GTEST_SKIP() << "under Wine: " << why
#define QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS() \
  if (!::quarry::test::CanMakeSymbolicLinks()) GTEST_SKIP() << "this system makes no symbolic links for us"

// A document with scripted UI services, an in-memory profile and default settings.
struct DocFixture {
  DocFixture();
  CScriptedUiServices ui;
  CMemoryProfile profile;
  TransferSettings settings;
  CQuarryDoc doc;
};

// The tables of `doc` set by hand, past the operations and their history,
// for states no operation makes: damaged offsets, overlong names, entries
// sharing contents, a header of the test's own.
class TableBuilder {
 public:
  explicit TableBuilder(CQuarryDoc& doc) : m_doc(doc) {}
  FolderEntry& Folder(int index);
  FileEntry& File(int index);
  ArchiveHeader& Header();
  // Appends the entry; its index.
  int AddFolder(const FolderEntry& entry);
  int AddFile(const FileEntry& entry);

 private:
  CQuarryDoc& m_doc;
};

// Archives written byte by byte, independently of the program's own writer,
// in the layout the program writes: contents from 171 in depth-first order,
// then each folder's block after its sub-folders' blocks, a zero run after
// every block but the root's.
struct TestFile {
  std::string storedName;
  std::string type;
  std::string contents;
  int32_t time = 0;
  int32_t id = 0;
};
struct TestFolder {
  std::string name;
  int32_t time = 0;
  std::vector<TestFolder> folders;
  std::vector<TestFile> files;
};
ArchiveHeader DefaultTestHeader();
Bytes BuildRez(const TestFolder& root, ArchiveHeader header = DefaultTestHeader());

// Crafted directories, laid out from the root block down. `levels` blocks
// each hold two folder records ("a" and "b") that lead to one shared block
// at the next level: 2^(levels + 1) - 2 folders claimed by a few bytes a level.
Bytes SharedBlocksRez(int levels);
// `levels` folders ("d"), each the only sub-folder of the one before; the
// deepest holds the entry "leaf.DAT".
Bytes NestedRez(int levels);

// Little-endian helpers for hand-made damage.
void Put32(Bytes& bytes, size_t position, uint32_t value);
uint32_t Get32(const Bytes& bytes, size_t position);
// The 44 header bytes at 127, growing `bytes` to hold them.
void PutHeader(Bytes& bytes, const ArchiveHeader& header);

// Everything a load or a save may change, for comparing states.
struct TableState {
  std::vector<FolderEntry> folders;
  std::vector<FileEntry> files;
  ArchiveHeader header;
  std::string archivePath;
  std::string title;
  bool modified;
  // The steps Undo and Redo would take.
  std::string undo;
  std::string redo;
  bool operator==(const TableState&) const = default;
};
TableState CaptureState(const CQuarryDoc& doc);

// The first file whose shown name, or folder whose name, is `name`; -1 when none.
int FileNamed(const CQuarryDoc& doc, const std::string& name);
int FolderNamed(const CQuarryDoc& doc, const std::string& name);
// CaptureState(doc) == state, without copying the tables (the fuzzers ask this on every run).
bool StateEquals(const TableState& state, const CQuarryDoc& doc);

}  // namespace quarry::test
