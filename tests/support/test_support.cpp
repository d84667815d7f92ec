/*
 * Gives tests temporary folders, disk helpers, direct access to document tables and archives
 * assembled in memory. Archive builders append contents and directory blocks to a byte vector,
 * whose current size serves as the position of whatever comes next, so the order of appends
 * decides every offset. BuildRez writes the header last, once the positions are known; the crafted
 * directories write it first, from sizes worked out beforehand. CaptureState and StateEquals then
 * tell whether an operation changed a document.
 */
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "archive/rez_banner.h"
#include "platform/file_system.h"

namespace quarry::test {

namespace fs = std::filesystem;

fs::path DiskPath(const std::string& path) {
  // Going through char8_t makes the library read the bytes as UTF-8 whatever the system's narrow
  // encoding is.
  fs::path disk(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
#ifdef _WIN32
  // Deep trees reach past MAX_PATH, which only a \\?\ path may.
  if (disk.is_absolute()) disk = fs::path(ShimLongPath(path));
#endif
  return disk;
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

TempDir::TempDir() {
  std::string pattern = Utf8(fs::temp_directory_path() / "quarry-test-XXXXXX");
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
#ifdef _WIN32
  ShimRemoveTree(m_path);
#else
  std::error_code error;
  // Tests may leave read-only folders behind; make them removable first.
  for (auto it = fs::recursive_directory_iterator(DiskPath(m_path), error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(DiskPath(m_path), error);
#endif
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(DiskPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFileText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, Bytes(text.begin(), text.end()));
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(DiskPath(path), std::ios::binary);
  // A file that cannot be opened reads as empty, the same as one without bytes; a test that must
  // tell them apart has to check existence itself.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

long EndedProcessId() {
  // Above the highest number Linux gives (2^22), and odd, as no Windows process number is.
  return (1L << 22) + 1;
}

std::string PathUnder(const std::string& base, const std::string& relative) {
  std::string path = base;
  size_t start = 0;
  // Joins one component at a time: "a/b/c" adds "a" and "b" here, and the return adds "c".
  for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1)
    path = JoinPath(path, relative.substr(start, slash - start));
  return JoinPath(path, relative.substr(start));
}

std::string TempDir::operator/(const std::string& name) const { return PathUnder(m_path, name); }

#ifndef _WIN32
bool RunningUnderWine() { return false; }  // the Windows one is with the POSIX shim
#endif

RefusedDiskFile MakeFileNoArchiveTakes(const std::string& folder) {
#ifdef _WIN32
  const std::string path = PathUnder(folder, "huge.dat");
  WriteFileText(path, "");
  // One byte more than the limit named in the reason, set by resizing so that no contents need
  // writing.
  fs::resize_file(DiskPath(path), 4294967296);
  return {path, "an archive entry holds at most 4294967295 bytes"};
#else
  const std::string path = PathUnder(folder, "back\\slash.dat");
  WriteFileText(path, "a name no archive takes");
  return {path, "a name cannot hold '\\'"};
#endif
}

bool CanMakeSymbolicLinks() {
#ifdef _WIN32
  // The standard library here makes no links at all, and Wine's call says
  // it made one that is not there: only a link found on disk counts.
  static const bool can = [] {
    TempDir dir;
    WriteFileText(dir / "target", "");
    return ::symlink((dir / "target").c_str(), (dir / "link").c_str()) == 0 && IsSymbolicLink(dir / "link");
  }();
  return can;
#else
  return true;
#endif
}

uint64_t FileIdentity(const std::string& path) {
  FileStatus status;
  return GetFileStatus(path, status) ? status.inode : 0;
}

namespace {
struct Child {
  std::string name;
  bool isFolder;  // a folder itself, not a link to one
};

std::vector<Child> ChildrenOf(const std::string& folder) {
  std::vector<Child> children;
#ifdef _WIN32
  // The standard library's folder listing stops at MAX_PATH there.
  for (const ShimFolderEntry& entry : ShimListFolder(folder)) children.push_back({entry.name, entry.isFolder});
#else
  std::error_code error;
  for (auto it = fs::directory_iterator(DiskPath(folder), error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    // is_directory follows links, so the second test keeps a link to a folder from being walked,
    // which could lead outside the tree or round in a loop.
    children.push_back({Utf8(it->path().filename()), it->is_directory() && !it->is_symlink()});
  }
#endif
  return children;
}

// Carries two paths down: `folder` to reach the disk, and `prefix` to name entries relative to the
// root.
void ListInto(const std::string& folder, const std::string& prefix, std::vector<std::string>& entries) {
  for (const Child& child : ChildrenOf(folder)) {
    // "/" between the names on every system; a link is listed by its own name, not as what it leads to.
    entries.push_back(prefix + child.name + (child.isFolder ? "/" : ""));
    if (child.isFolder) ListInto(JoinPath(folder, child.name), prefix + child.name + "/", entries);
  }
}
}  // namespace

std::vector<std::string> ListTree(const std::string& root) {
  std::vector<std::string> entries;
  ListInto(root, "", entries);
  // The disk lists names in no fixed order; sorting lets a test compare whole lists.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Members are built in declaration order, so ui and profile must stay declared before doc, which
// receives them here.
DocFixture::DocFixture() : doc(ui, profile) { doc.OnNewDocument(); }

// A negative index becomes a huge size_t, which at() rejects by throwing, as it does one past the
// end.
FolderEntry& TableBuilder::Folder(int index) { return m_doc.m_folders.at(static_cast<size_t>(index)); }
FileEntry& TableBuilder::File(int index) { return m_doc.m_files.at(static_cast<size_t>(index)); }
ArchiveHeader& TableBuilder::Header() { return m_doc.m_header; }

int TableBuilder::AddFolder(const FolderEntry& entry) {
  m_doc.m_folders.push_back(entry);
  return m_doc.FolderCount() - 1;
}

int TableBuilder::AddFile(const FileEntry& entry) {
  m_doc.m_files.push_back(entry);
  return m_doc.FileCount() - 1;
}

ArchiveHeader DefaultTestHeader() {
  // The root block's position and size and the end of the contents are left for BuildRez and
  // StartCraftedRez to fill in.
  ArchiveHeader h;
  h.reserved0 = 1;
  h.createTime = 1000000000;
  h.maxFolderNameLen = 255;
  h.maxFileNameLen = 255;
  h.reservedByte40 = 1;
  return h;
}

void Put32(Bytes& bytes, size_t position, uint32_t value) {
  if (bytes.size() < position + 4) bytes.resize(position + 4);
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes[position + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const Bytes& bytes, size_t position) {
  uint32_t v = 0;
  // Starts from the highest byte, undoing Put32. The four bytes must already exist, as nothing is
  // grown here.
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes[position + i];
  return v;
}

void PutHeader(Bytes& bytes, const ArchiveHeader& h) {
  // Laid out here field by field, not by the program's encoder, so that a
  // fault there shows in the tests instead of being written into the fixtures.
  const uint32_t words[] = {h.reserved0,  h.rootDirPos,       h.rootDirSize,    h.reserved12,
                            h.dataEnd,    static_cast<uint32_t>(h.createTime), h.reserved24,
                            h.maxFolderNameLen, h.maxFileNameLen, h.reserved36};
  if (bytes.size() < 171) bytes.resize(171, 0);
  // Ten words fill bytes 127 to 166, so the order of the array is the layout: dataEnd, at index 4,
  // lands at 143. The single byte and the padding follow from 167.
  for (size_t i = 0; i < std::size(words); ++i) Put32(bytes, 127 + 4 * i, words[i]);
  bytes[167] = h.reservedByte40;
  std::copy(h.padding.begin(), h.padding.end(), bytes.begin() + 168);
}

namespace {

void AppendText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

void AppendFolderRecord(Bytes& out, uint32_t position, uint32_t size, int32_t time, const std::string& name) {
  // Taken before the first Put32, which grows the vector. The record comes to 16 bytes plus the
  // name and its zero, a sum the crafted directories rely on.
  const size_t at = out.size();
  Put32(out, at, 1);
  Put32(out, at + 4, position);
  Put32(out, at + 8, size);
  Put32(out, at + 12, static_cast<uint32_t>(time));
  AppendText(out, name);
}

void AppendFileRecord(Bytes& out, uint32_t offset, const TestFile& file) {
  const size_t at = out.size();
  Put32(out, at, 0);
  Put32(out, at + 4, offset);
  Put32(out, at + 8, static_cast<uint32_t>(file.contents.size()));
  Put32(out, at + 12, static_cast<uint32_t>(file.time));
  Put32(out, at + 16, static_cast<uint32_t>(file.id));
  uint8_t type[4] = {0, 0, 0, 0};
  // Stored backwards and filled up with zeros: "DAT" becomes 'T', 'A', 'D', 0. Of a longer type
  // just the last four characters are kept.
  for (size_t k = 0; k < file.type.size() && k < 4; ++k) type[k] = static_cast<uint8_t>(file.type[file.type.size() - 1 - k]);
  // The words so far end exactly at at + 20, so appending puts the type there and the next word at
  // at + 24.
  out.insert(out.end(), type, type + 4);
  Put32(out, at + 24, 0);
  AppendText(out, file.storedName);
  out.push_back(0);
}

// Banner and header of an archive without contents whose root block,
// `rootSize` bytes, is the first of the directory.
Bytes StartCraftedRez(uint32_t rootSize) {
  Bytes bytes(RezBanner().begin(), RezBanner().end());
  ArchiveHeader header = DefaultTestHeader();
  // Equal positions mean an empty contents area. The caller appends the root block next, and it
  // must come to exactly `rootSize` bytes.
  header.dataEnd = header.rootDirPos = kContentsStart;
  header.rootDirSize = rootSize;
  PutHeader(bytes, header);
  return bytes;
}

struct Builder {
  Bytes bytes;
  // Contents positions of each file, in depth-first order of the tree.
  std::vector<uint32_t> offsets;
  size_t nextFile = 0;

  void WriteContents(const TestFolder& folder) {
    // Sub-folders before files, the same order as in WriteBlock. Changing one alone would pair
    // files with the offsets of others.
    for (const TestFolder& sub : folder.folders) WriteContents(sub);
    for (const TestFile& file : folder.files) {
      offsets.push_back(static_cast<uint32_t>(bytes.size()));
      bytes.insert(bytes.end(), file.contents.begin(), file.contents.end());
    }
  }

  // Returns the block's position and size.
  std::pair<uint32_t, uint32_t> WriteBlock(const TestFolder& folder, bool isRoot) {
    std::vector<std::pair<uint32_t, uint32_t>> subBlocks;
    // Sub-blocks go first because this folder's records hold their positions and sizes; `start` is
    // taken after them for the same reason.
    for (const TestFolder& sub : folder.folders) subBlocks.push_back(WriteBlock(sub, false));
    const uint32_t start = static_cast<uint32_t>(bytes.size());
    for (size_t i = 0; i < folder.folders.size(); ++i) {
      AppendFolderRecord(bytes, subBlocks[i].first, subBlocks[i].second, folder.folders[i].time, folder.folders[i].name);
    }
    // nextFile runs on across the whole recursion, taking the offsets in the order WriteContents
    // stored them.
    for (const TestFile& file : folder.files) AppendFileRecord(bytes, offsets[nextFile++], file);
    const uint32_t size = static_cast<uint32_t>(bytes.size()) - start;
    // The zero run is as long as the block itself and is left out of the returned size: a block of
    // 36 bytes takes up 72.
    if (!isRoot) bytes.resize(bytes.size() + size, 0);
    return {start, size};
  }
};

}  // namespace

Bytes BuildRez(const TestFolder& root, ArchiveHeader header) {
  Builder b;
  b.bytes.assign(RezBanner().begin(), RezBanner().end());
  // Keeps the header's place free, so that contents start at their final offset and PutHeader can
  // fill it in at the end.
  b.bytes.resize(kContentsStart, 0);
  b.WriteContents(root);
  // Must be read between the two passes, when the bytes end with the contents and no block has
  // been added.
  header.dataEnd = static_cast<uint32_t>(b.bytes.size());
  const auto [rootPos, rootSize] = b.WriteBlock(root, true);
  header.rootDirPos = rootPos;
  header.rootDirSize = rootSize;
  PutHeader(b.bytes, header);
  return b.bytes;
}

Bytes SharedBlocksRez(int levels) {
  // Two records of a one-letter name each.
  constexpr uint32_t kBlockSize = 2 * (16 + 2);
  Bytes bytes = StartCraftedRez(kBlockSize);
  for (int level = 0; level < levels; ++level) {
    // Computed before either record is added, so both point just past this block. From a root at
    // 171, two levels give blocks at 171 and 207, the latter's records pointing to 243.
    const uint32_t next = static_cast<uint32_t>(bytes.size()) + kBlockSize;
    // The last level's folders get size 0, an empty block at the end of the bytes.
    const uint32_t nextSize = level + 1 < levels ? kBlockSize : 0;
    for (const char* name : {"a", "b"}) AppendFolderRecord(bytes, next, nextSize, level + 1, name);
  }
  return bytes;
}

Bytes NestedRez(int levels) {
  constexpr uint32_t kFolderBlockSize = 16 + 2;
  // 28 fixed bytes, "leaf" with its zero, and one closing zero, as AppendFileRecord writes them.
  // The two must change together.
  constexpr uint32_t kLeafBlockSize = 28 + 5 + 1;
  // Without levels the root block is itself the leaf block. With two, blocks of 18, 18 and 34
  // bytes follow one another, each record giving the size of the next.
  Bytes bytes = StartCraftedRez(levels > 0 ? kFolderBlockSize : kLeafBlockSize);
  for (int level = 0; level < levels; ++level) {
    const uint32_t next = static_cast<uint32_t>(bytes.size()) + kFolderBlockSize;
    AppendFolderRecord(bytes, next, level + 1 < levels ? kFolderBlockSize : kLeafBlockSize, level + 1, "d");
  }
  // An empty entry: the archive has no contents area.
  AppendFileRecord(bytes, kContentsStart, {"leaf", "DAT", "", 7, 1});
  return bytes;
}

TableState CaptureState(const CQuarryDoc& doc) {
  TableState s;
  s.folders = doc.Folders();
  s.files = doc.Files();
  s.header = doc.Header();
  s.archivePath = doc.ArchivePath();
  s.title = doc.GetTitle();
  s.modified = doc.IsModified();
  s.undo = doc.UndoName();
  s.redo = doc.RedoName();
  return s;
}

bool StateEquals(const TableState& s, const CQuarryDoc& doc) {
  // Lists the fields by hand: one added to TableState joins its defaulted comparison by itself,
  // but has to be added here and in CaptureState.
  return s.folders == doc.Folders() && s.files == doc.Files() && s.header == doc.Header() &&
         s.archivePath == doc.ArchivePath() && s.title == doc.GetTitle() && s.modified == doc.IsModified() &&
         s.undo == doc.UndoName() && s.redo == doc.RedoName();
}

int FileNamed(const CQuarryDoc& doc, const std::string& name) {
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (doc.Files()[i].name == name) return i;
  }
  return -1;
}

int FolderNamed(const CQuarryDoc& doc, const std::string& name) {
  // Counts upwards, so when folders share a name, as the "d" folders of NestedRez do, the lowest
  // index wins.
  for (int i = 0; i < doc.FolderCount(); ++i) {
    if (doc.Folders()[i].name == name) return i;
  }
  return -1;
}

}  // namespace quarry::test
