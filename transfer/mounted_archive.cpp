/*
 * Presents an archive document as a tree of folders and files that can be looked up, read and
 * changed, with failures mostly given as negative errno values. Open gives folders and files ids
 * that stay with them while their table indexes move; the id lists run parallel to the document's
 * tables, and Rebuild derives the lookups and child lists from both. Unchanged contents are read
 * from the archive, while written ones live in a spool file per id until Commit hands them to the
 * document and Save writes the archive. A locked outcome file carries the save's result to
 * TakeMountOutcome.
 */
#include "transfer/mounted_archive.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "archive/archive_limits.h"
#include "archive/document_messages.h"
#include "archive/name_rules.h"
#include "archive/shown_names.h"
#include "platform/clock.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"

namespace quarry {

// What has been written to one file and not yet saved.
struct CMountedArchive::Spool {
  CFile file;
  std::string path;
  // The length that FileNode reports and that bounds reads in ReadSpool; whatever changes the
  // file's length has to update it too.
  uint64_t size = 0;
  int32_t time = 0;
  // Counts OpenForWriting calls not yet matched by Release; above zero, the spool counts as held
  // and DropSpool leaves it alone.
  int opens = 0;
  // Written since the document last got it.
  bool dirty = false;
};

namespace {

// An error without a code becomes EIO: callers negate the result, and a 0 would read as success or
// as the end of the file.
int ErrnoOf(const CFileException& error) { return error.Error() != 0 ? error.Error() : EIO; }

// The private folder's path beside `archive`, less its 16 random hex digits.
std::string SpoolFolderBase(const std::string& archive) {
  // For an archive "demo.rez" the folder's name starts ".demo.rez.quarry-mount-". MakeSpoolFolder
  // adds the digits, and IsOutcomePath checks against the same base, so both follow a change made
  // here.
  return JoinPath(ParentPath(archive), "." + LastPathComponent(archive) + ".quarry-mount-");
}
// Has to match the width of the "%016llx" in MakeSpoolFolder, or IsOutcomePath would refuse the
// paths made there.
constexpr size_t kSpoolFolderDigits = 16;

// A folder beside the archive that only this user can enter, named so that
// no other program takes it for its own.
std::string MakeSpoolFolder(const std::string& archive) {
  // A failed attempt, such as on a name already in use, is followed by another random name; after
  // 16 failures the empty result tells the caller that no folder could be made.
  std::mt19937_64 random{std::random_device{}()};
  const std::string base = SpoolFolderBase(archive);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = base + Format("%016llx", static_cast<unsigned long long>(random()));
    if (MakePrivateFolder(path)) return path;
  }
  return std::string();
}

// The outcome file: its first line says whether the last save wrote the
// archive; what follows is why not.
constexpr const char* kOutcomeName = "outcome";
// WriteOutcome starts the file with one of these two lines and TakeMountOutcome matches them at
// position 0, newline included, so a line cut short matches neither.
constexpr const char* kSavedLine = "saved\n";
constexpr const char* kNotSavedLine = "not saved\n";
// At most 65536 bytes are read back; a longer problem text loses its end.
constexpr size_t kLargestOutcome = 1 << 16;

// Whether `path` is where a mount of `archive` keeps its outcome; a path
// read from elsewhere leads to nothing else that would be removed.
bool IsOutcomePath(const std::string& archive, const std::string& path) {
  const std::string folder = ParentPath(path);
  const std::string base = SpoolFolderBase(archive);
  // The length is compared first, so that the prefix and the digits together cover the whole
  // folder path: a digit missing or one too many fails here, and an uppercase hex digit fails the
  // last test.
  return LastPathComponent(path) == kOutcomeName && folder.size() == base.size() + kSpoolFolderDigits &&
         folder.compare(0, base.size(), base) == 0 &&
         folder.find_first_not_of("0123456789abcdef", base.size()) == std::string::npos;
}

}  // namespace

// Waits up to `seconds` for the mount to let go of its outcome file, then reads and removes it, so
// an outcome can be taken once. The kind stays at its default when the path is refused, the file
// cannot be opened or read, or it starts with neither known line.
MountOutcome TakeMountOutcome(const std::string& archive, const std::string& path, double seconds) {
  MountOutcome outcome;
  CFile file;
  if (!IsOutcomePath(archive, path) || !file.Open(path, CFile::modeRead | CFile::modeNoFollow)) return outcome;
  // The mount holds the file locked until the outcome is in it, or it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The lock is tried before the deadline is looked at, so even a wait of 0 seconds gets one
  // attempt. On a timeout the file stays in place and a later call can still take it.
  while (!file.TryLock()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome.kind = MountOutcome::kBusy;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string text(kLargestOutcome, '\0');
  try {
    // Cuts the buffer to the bytes actually read; otherwise the problem text would end in a run of
    // zero bytes.
    text.resize(file.ReadAt(0, text.data(), text.size()));
  } catch (const CFileException&) {
    text.clear();
  }
  file.Abort();
  if (text.rfind(kSavedLine, 0) == 0) {
    outcome.kind = MountOutcome::kSaved;
  } else if (text.rfind(kNotSavedLine, 0) == 0) {
    outcome.kind = MountOutcome::kNotSaved;
    outcome.problem = text.substr(std::strlen(kNotSavedLine));
  }
  // The file goes before its folder, since a folder can be removed only when it is empty.
  TryRemoveFile(path);
  TryRemoveFolder(ParentPath(path));
  return outcome;
}

CMountedArchive::CMountedArchive(CQuarryDoc& doc) : m_doc(doc) {}

CMountedArchive::~CMountedArchive() { RemoveSpoolFolder(); }

// Returns an empty string on success and otherwise the text of the problem. The spool folder is
// made only for `forChanges`; without it MakeSpool fails, and with it whatever needs a new spool
// file.
std::string CMountedArchive::Open(bool forChanges) {
  switch (m_doc.OpenArchive(m_archive)) {
    case CQuarryDoc::ArchiveAccess::kOpen: break;
    case CQuarryDoc::ArchiveAccess::kCannotOpen: return m_doc.CannotOpenArchiveText(m_archive);
    case CQuarryDoc::ArchiveAccess::kChanged: return Format(msg::kArchiveChanged, m_doc.ArchivePath().c_str());
  }
  if (forChanges) {
    m_spoolFolder = MakeSpoolFolder(m_doc.ArchivePath());
    if (m_spoolFolder.empty()) {
      return Format("cannot make a folder for written contents beside '%s'", m_doc.ArchivePath().c_str());
    }
  }
  m_folderIds.clear();
  m_fileIds.clear();
  m_nextId = 1;
  // Folders are numbered before files from one counter, so no folder shares an id with a file: 3
  // folders and 2 files get 1 to 3 and 4 to 5, and the next new entry gets 6. Ids are not reused
  // after a removal.
  for (int f = 0; f < m_doc.FolderCount(); ++f) m_folderIds.push_back(m_nextId++);
  for (int i = 0; i < m_doc.FileCount(); ++i) m_fileIds.push_back(m_nextId++);
  Rebuild();
  return std::string();
}

// Derives m_folders, m_nodes and m_contentBytes anew from the document and the id lists. Both id
// lists must already match the document's tables entry for entry, because position is all that
// ties an id to its entry.
void CMountedArchive::Rebuild() {
  m_folders.assign(m_doc.Folders().size(), Folder{});
  m_nodes.clear();
  m_contentBytes = 0;
  // The pair holds whether the id is a folder's, then its index in that table.
  for (size_t f = 0; f < m_folderIds.size(); ++f) m_nodes[m_folderIds[f]] = {true, static_cast<int>(f)};
  for (size_t i = 0; i < m_fileIds.size(); ++i) {
    m_nodes[m_fileIds[i]] = {false, static_cast<int>(i)};
    // FileNode prefers a spool's size, so contents written but not yet committed count at their
    // present length.
    m_contentBytes += FileNode(static_cast<int>(i)).size;
  }
  // A file goes before a folder of the same name, as archive paths take it.
  for (int i = 0; i < m_doc.FileCount(); ++i) {
    AddChild(m_doc.Files()[i].folder, ShownFileName(m_doc.Files()[i]), m_fileIds[i]);
  }
  // Starts at 1 because folder 0 is the top of the tree, where Find begins, and is listed under no
  // parent.
  for (int f = 1; f < m_doc.FolderCount(); ++f) {
    AddChild(m_doc.Folders()[f].parent, DecodeNameForDisplay(m_doc.Folders()[f].name), m_folderIds[f]);
  }
}

// Lists an entry under its folder unless its name cannot be stored on disk or is already taken
// there. The first entry of a name wins; a later one sets `hides`, which tells RemoveChild that
// the list does not tell the whole story.
void CMountedArchive::AddChild(int folder, std::string name, uint64_t id) {
  if (folder < 0 || folder >= static_cast<int>(m_folders.size()) || !IsStorableDiskName(name)) return;
  Folder& parent = m_folders[folder];
  if (!parent.byName.emplace(name, parent.children.size()).second) {
    parent.hides = true;
    return;
  }
  parent.children.emplace_back(std::move(name), id);
}

// Takes an entry out of its folder's list without a full Rebuild. False means the caller must call
// Rebuild: in a folder that hides a duplicate, removing the shown entry may bring the hidden one
// to light.
bool CMountedArchive::RemoveChild(int folder, uint64_t id) {
  if (folder < 0 || folder >= static_cast<int>(m_folders.size()) || m_folders[folder].hides) return false;
  Folder& parent = m_folders[folder];
  const auto child = std::find_if(parent.children.begin(), parent.children.end(),
                                  [id](const auto& entry) { return entry.second == id; });
  // An entry that AddChild left out for its name was never listed, so there is nothing to undo.
  if (child == parent.children.end()) return true;
  parent.children.erase(child);
  // byName holds positions in `children`, and the erase moved every later child down by one.
  parent.byName.clear();
  for (size_t k = 0; k < parent.children.size(); ++k) parent.byName.emplace(parent.children[k].first, k);
  return true;
}

// Walks the path from the top folder one name at a time. Empty parts are skipped, so "/a//b/"
// finds the same node as "a/b" and an empty path finds the top folder; a name below a file finds
// nothing.
std::optional<MountNode> CMountedArchive::Find(std::string_view path) const {
  if (m_folders.empty()) return std::nullopt;
  std::optional<MountNode> node = FolderNode(0);
  size_t at = 0;
  while (node && at < path.size()) {
    // Without a further slash, find gives npos and min turns that into the path's length; `at`
    // then passes the end and the loop stops.
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    node = node->isFolder ? Child(node->index, name) : std::nullopt;
  }
  return node;
}

std::optional<MountNode> CMountedArchive::Child(int folder, std::string_view name) const {
  if (folder < 0 || folder >= static_cast<int>(m_folders.size())) return std::nullopt;
  const Folder& parent = m_folders[folder];
  const auto found = parent.byName.find(std::string(name));
  if (found == parent.byName.end()) return std::nullopt;
  return NodeById(parent.children[found->second].second);
}

MountNode CMountedArchive::FolderNode(int folder) const {
  return MountNode{true, folder, 0, m_doc.Folders()[folder].time};
}

MountNode CMountedArchive::FileNode(int file) const {
  // A spool's size and time go before the document's, which learns of them only at Commit.
  if (const Spool* spool = SpoolOf(m_fileIds[file])) return MountNode{false, file, spool->size, spool->time};
  const FileEntry& e = m_doc.Files()[file];
  return MountNode{false, file, e.size, e.time};
}

uint64_t CMountedArchive::NodeId(const MountNode& node) const {
  // Needs a node with a real index; the -1 that NodeById gives for a removed but open file would
  // reach outside the list.
  return node.isFolder ? m_folderIds[node.index] : m_fileIds[node.index];
}

// A file removed while open has no table entry any more but may still have a spool; it is then
// described from the spool, with index -1.
std::optional<MountNode> CMountedArchive::NodeById(uint64_t id) const {
  const auto found = m_nodes.find(id);
  if (found == m_nodes.end()) {
    if (const Spool* spool = SpoolOf(id)) return MountNode{false, -1, spool->size, spool->time};
    return std::nullopt;
  }
  return found->second.first ? FolderNode(found->second.second) : FileNode(found->second.second);
}

// Gives -1 for an unknown id and for a folder's id, so callers can use it both as a lookup and as
// a test of kind.
int CMountedArchive::FileIndex(uint64_t id) const {
  const auto found = m_nodes.find(id);
  return found != m_nodes.end() && !found->second.first ? found->second.second : -1;
}

int CMountedArchive::FolderIndex(uint64_t id) const {
  const auto found = m_nodes.find(id);
  return found != m_nodes.end() && found->second.first ? found->second.second : -1;
}

CMountedArchive::Spool* CMountedArchive::SpoolOf(uint64_t id) const {
  const auto found = m_spools.find(id);
  return found != m_spools.end() ? found->second.get() : nullptr;
}

const CMountedArchive::Children& CMountedArchive::ChildrenOf(int folder) const {
  // Static, so that the reference returned for a folder out of range stays valid after the call.
  static const Children kNone;
  if (folder < 0 || folder >= static_cast<int>(m_folders.size())) return kNone;
  return m_folders[folder].children;
}

bool CMountedArchive::ArchiveUnchanged() const { return m_doc.ArchiveChangedProblem().empty(); }

long CMountedArchive::ReadSpool(Spool& spool, uint64_t offset, char* buffer, size_t count) {
  // Reading at or past the end gives 0 bytes, the usual sign of the end of a file. It also keeps
  // the subtraction below from wrapping around.
  if (offset >= spool.size) return 0;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, spool.size - offset));
  try {
    return static_cast<long>(spool.file.ReadAt(offset, buffer, wanted));
  } catch (const CFileException& error) {
    return -ErrnoOf(error);
  }
}

// Reads by id rather than by index, so a file removed while open can still be read from its spool;
// without a spool there is nothing left to read and the result is -ENOENT.
long CMountedArchive::ReadOpen(uint64_t id, uint64_t offset, char* buffer, size_t count) {
  if (const int file = FileIndex(id); file >= 0) return Read(file, offset, buffer, count);
  if (FolderIndex(id) >= 0) return -EISDIR;
  Spool* spool = SpoolOf(id);
  return spool ? ReadSpool(*spool, offset, buffer, count) : -ENOENT;
}

long CMountedArchive::Read(int file, uint64_t offset, char* buffer, size_t count) {
  if (file < 0 || file >= m_doc.FileCount()) return -EBADF;
  // Bytes of another archive would be served as if they were this one's.
  if (Spool* spool = SpoolOf(m_fileIds[file])) return ReadSpool(*spool, offset, buffer, count);
  const FileEntry& entry = m_doc.Files()[file];
  // Contents that are not in the archive are in a spool file or nowhere.
  if (entry.IsPending() || !ArchiveUnchanged()) return -EIO;
  if (offset >= entry.size) return 0;
  // Cuts the request at the entry's end: 50 bytes asked for at offset 90 of a 100-byte entry
  // become 10. More would run on into whatever follows it in the archive.
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, entry.size - offset));
  try {
    // A positional read: threads reading at once never move a shared position.
    if (m_archive.ReadAt(entry.offset + offset, buffer, wanted) < wanted) return -EIO;
  } catch (const CFileException& error) {
    return -ErrnoOf(error);
  }
  return static_cast<long>(wanted);
}

// --- Changes

int CMountedArchive::NameError(int folder, const std::string& name, bool isFile, int skipFile, int skipFolder) const {
  // The result is a positive errno or 0, which callers negate. skipFile and skipFolder name
  // entries that do not count as clashes, such as the one being renamed; -1 skips none.
  if (!NameRuleProblem(name).empty()) return EINVAL;
  // A file's stored name comes from NameFileEntry and can differ from the given one, so the rules
  // are checked again on it, and the clash is looked for under the name the document would hold.
  const std::string stored = isFile ? NameFileEntry(name).name : name;
  if (!NameRuleProblem(stored).empty()) return EINVAL;
  if (FindNamedChild(m_doc, folder, stored, skipFile, skipFolder).Found()) return EEXIST;
  return 0;
}

// Makes a spool file, empty when copyOf is -1 and otherwise filled with that entry's archive
// bytes. The result is null on any failure, and a partly filled file is removed. The caller puts
// the spool into m_spools.
std::unique_ptr<CMountedArchive::Spool> CMountedArchive::MakeSpool(int copyOf) {
  auto spool = std::make_unique<Spool>();
  // The counter goes up even when the open fails, so no two spools of a mount get the same path.
  spool->path = JoinPath(m_spoolFolder, std::to_string(++m_spoolCount));
  spool->time = CurrentTime();
  if (m_spoolFolder.empty() ||
      !spool->file.Open(spool->path, CFile::modeReadWrite | CFile::modeCreateNew | CFile::typeBinary, 0600)) {
    return nullptr;
  }
  if (copyOf < 0) return spool;
  const FileEntry& entry = m_doc.Files()[copyOf];
  try {
    // Only the loaded archive's bytes are this entry's.
    if (entry.IsPending() || !ArchiveUnchanged()) throw CFileException(N_("read"), m_doc.ArchivePath(), EIO);
    if (spool->file.CopyFrom(m_archive, entry.offset, entry.size) < entry.size) {
      throw CFileException(N_("read"), m_doc.ArchivePath(), EIO);
    }
  } catch (const CFileException&) {
    spool->file.Abort();
    TryRemoveFile(spool->path);
    return nullptr;
  }
  // A plain copy keeps the entry's size and time, so opening a file for writing does not by itself
  // change what FileNode reports.
  spool->size = entry.size;
  spool->time = entry.time;
  return spool;
}

bool CMountedArchive::Held(uint64_t id, const Spool& spool) const {
  return spool.opens > 0 || m_readers.count(id) > 0;
}

// Must run before the document deletes these files: the indexes and the entries' offsets are gone
// afterwards. A file without readers, or one that already has a spool, needs no copy.
void CMountedArchive::KeepOpenContents(const std::vector<int>& files) {
  for (int file : files) {
    const uint64_t id = m_fileIds[file];
    if (m_readers.count(id) == 0 || SpoolOf(id)) continue;
    // Without a copy, the archive's next save would take the bytes away.
    if (std::unique_ptr<Spool> spool = MakeSpool(file)) m_spools[id] = std::move(spool);
  }
}

// Does nothing while the spool is held; Release and CloseReading call it again for a file no
// longer in the document, so the last of them removes it.
void CMountedArchive::DropSpool(uint64_t id) {
  const auto found = m_spools.find(id);
  if (found == m_spools.end() || Held(id, *found->second)) return;
  found->second->file.Abort();
  TryRemoveFile(found->second->path);
  m_spools.erase(found);
}

void CMountedArchive::RemoveSpoolFolder() {
  for (auto& [id, spool] : m_spools) {
    spool->file.Abort();
    TryRemoveFile(spool->path);
  }
  m_spools.clear();
  // A folder that still holds an outcome stays for the unmount that takes it.
  m_outcome.Abort();
  if (!m_spoolFolder.empty()) TryRemoveFolder(m_spoolFolder);
  m_spoolFolder.clear();
}

// Makes the outcome file on first use and keeps it open and locked, which is what TakeMountOutcome
// waits on. The result is empty without a spool folder or when the file cannot be made.
std::string CMountedArchive::OutcomePath() {
  if (m_spoolFolder.empty()) return std::string();
  const std::string path = JoinPath(m_spoolFolder, kOutcomeName);
  if (!m_outcome.IsOpen()) {
    if (!m_outcome.Open(path, CFile::modeReadWrite | CFile::modeCreateNew, 0600)) return std::string();
    // A new file in a folder of this user's alone: nothing else holds its lock.
    m_outcome.TryLock();
  }
  return path;
}

void CMountedArchive::DropOutcome() {
  if (!m_outcome.IsOpen()) return;
  m_outcome.Abort();
  TryRemoveFile(JoinPath(m_spoolFolder, kOutcomeName));
}

void CMountedArchive::WriteOutcome(const std::string& problem) {
  if (!m_outcome.IsOpen()) return;
  const std::string text = problem.empty() ? std::string(kSavedLine) : kNotSavedLine + problem;
  try {
    m_outcome.Write(text.data(), text.size());
    // Closing after the text is written gives up the lock, so a waiting TakeMountOutcome finds the
    // outcome complete.
    m_outcome.Close();
  } catch (const CFileException&) {
    // An outcome left unwritten reads as a mount that ended without saying.
    m_outcome.Abort();
  }
}

// Adds an empty file backed by a new spool and sets `id` on success. The spool is made first
// because the entry's diskPath points at it, and it is removed again if the document does not take
// the entry.
int CMountedArchive::MakeFile(int folder, const std::string& name, uint64_t& id) {
  if (folder < 0 || folder >= m_doc.FolderCount()) return -ENOENT;
  if (int error = NameError(folder, name, true, -1, -1)) return -error;
  std::unique_ptr<Spool> spool = MakeSpool(-1);
  if (!spool) return -EIO;
  EntryNaming naming = NameFileEntry(name);
  FileEntry entry;
  entry.name = std::move(naming.name);
  entry.type = std::move(naming.type);
  entry.time = spool->time;
  entry.diskPath = spool->path;
  const int before = m_doc.FileCount();
  m_doc.InsertFiles({std::move(entry)}, folder);
  // The table's length tells whether the entry went in; the code below relies on exactly one more
  // entry, at index `before`.
  if (m_doc.FileCount() != before + 1) {
    spool->file.Abort();
    TryRemoveFile(spool->path);
    return -EINVAL;
  }
  // One entry more at the end of the table: nothing else moves.
  id = m_nextId++;
  m_fileIds.push_back(id);
  m_spools[id] = std::move(spool);
  m_nodes[id] = {false, before};
  AddChild(folder, ShownFileName(m_doc.Files()[before]), id);
  return 0;
}

int CMountedArchive::MakeFolder(int parent, const std::string& name, uint64_t& id) {
  if (parent < 0 || parent >= m_doc.FolderCount()) return -ENOENT;
  if (int error = NameError(parent, name, false, -1, -1)) return -error;
  const Outcome made = m_doc.InsertFolder(name, parent);
  if (!made.Succeeded() || made.index < 0) return -EINVAL;
  // The folders from the new one on move up by one; files and names stay.
  id = m_nextId++;
  // With folder ids 1, 2, 3 and made.index 1 the list becomes 1, new, 2, 3. m_folders gets its
  // empty slot at the same place, and the loop then corrects the indexes held in m_nodes.
  m_folderIds.insert(m_folderIds.begin() + made.index, id);
  m_folders.insert(m_folders.begin() + made.index, Folder{});
  for (size_t f = static_cast<size_t>(made.index); f < m_folderIds.size(); ++f) {
    m_nodes[m_folderIds[f]] = {true, static_cast<int>(f)};
  }
  // The parent is read back from the document after the insert, so its index fits the tables as
  // they now stand.
  AddChild(m_doc.Folders()[made.index].parent, DecodeNameForDisplay(name), id);
  return 0;
}

// Removes files from the document and brings ids, nodes and child lists back in step. A single
// file is handled in place; several at once, or a folder that hides a name, take a full Rebuild.
void CMountedArchive::EraseFiles(std::vector<int> files) {
  KeepOpenContents(files);
  std::sort(files.begin(), files.end());
  std::vector<uint64_t> ids;
  for (int file : files) ids.push_back(m_fileIds[file]);
  const int first = files.empty() ? 0 : files.front();
  const int holder = files.size() == 1 ? m_doc.Files()[first].folder : -1;
  // Size and holder are noted before the deletion, while the index still refers to this file.
  const uint64_t size = files.size() == 1 ? FileNode(first).size : 0;
  m_doc.DeleteFiles(files);
  // Erases from the back so that the remaining indexes stay right: with 2 and 5, taking out 2
  // first would move the entry at 5 to 4.
  for (auto file = files.rbegin(); file != files.rend(); ++file) m_fileIds.erase(m_fileIds.begin() + *file);
  // One file out (rm, a rename over a file) renumbers only the files after it.
  if (holder >= 0 && RemoveChild(holder, ids.front())) {
    m_nodes.erase(ids.front());
    for (size_t i = static_cast<size_t>(first); i < m_fileIds.size(); ++i) {
      m_nodes[m_fileIds[i]] = {false, static_cast<int>(i)};
    }
    m_contentBytes -= size;
  } else {
    Rebuild();
  }
  // A spool file still open keeps its contents until its release.
  for (uint64_t id : ids) DropSpool(id);
}

int CMountedArchive::EraseFolder(int folder) {
  const std::vector<int> tree = m_doc.FolderTreeIndexes(folder);
  std::vector<int> files;
  std::vector<uint64_t> ids;
  for (int i = 0; i < m_doc.FileCount(); ++i) {
    // The binary search needs FolderTreeIndexes to be in ascending order, as does the erasing from
    // the back further down.
    if (std::binary_search(tree.begin(), tree.end(), m_doc.Files()[i].folder)) {
      files.push_back(i);
      ids.push_back(m_fileIds[i]);
    }
  }
  KeepOpenContents(files);
  // The id lists are touched only once the document has really deleted the folder; after a failure
  // they still match its tables.
  if (!m_doc.DeleteFolder(folder).Succeeded()) return -EINVAL;
  for (auto file = files.rbegin(); file != files.rend(); ++file) m_fileIds.erase(m_fileIds.begin() + *file);
  for (auto f = tree.rbegin(); f != tree.rend(); ++f) m_folderIds.erase(m_folderIds.begin() + *f);
  Rebuild();
  for (uint64_t id : ids) DropSpool(id);
  return 0;
}

int CMountedArchive::RemoveFile(int folder, const std::string& name) {
  const std::optional<MountNode> node = Child(folder, name);
  if (!node) return -ENOENT;
  if (node->isFolder) return -EISDIR;
  EraseFiles({node->index});
  return 0;
}

namespace {
bool HoldsAnything(const CQuarryDoc& doc, int folder) {
  for (const FileEntry& file : doc.Files()) {
    if (file.folder == folder) return true;
  }
  // Starting after the folder itself relies on sub-folders standing later in the table than their
  // parent.
  for (int f = folder + 1; f < doc.FolderCount(); ++f) {
    if (doc.Folders()[f].parent == folder) return true;
  }
  return false;
}
}  // namespace

int CMountedArchive::RemoveFolder(int parent, const std::string& name) {
  const std::optional<MountNode> node = Child(parent, name);
  if (!node) return -ENOENT;
  if (!node->isFolder) return -ENOTDIR;
  // Entries the mount cannot show count too: they would go with it.
  if (HoldsAnything(m_doc, node->index)) return -ENOTEMPTY;
  return EraseFolder(node->index);
}

// Moves or renames an entry, replacing a target of the same kind unless keepExisting is set; a
// target folder must be empty. The checks come before the target is erased, so a refused rename
// leaves it in place.
int CMountedArchive::Rename(int folder, const std::string& name, int newFolder, const std::string& newName,
                            bool keepExisting) {
  const std::optional<MountNode> source = Child(folder, name);
  if (!source) return -ENOENT;
  if (newFolder < 0 || newFolder >= m_doc.FolderCount()) return -ENOENT;
  const std::optional<MountNode> target = Child(newFolder, newName);
  // Ids are noted because erasing the target moves indexes: with the target at file 2 and the
  // source at file 5, the source is at 4 afterwards.
  const uint64_t sourceId = NodeId(*source);
  const uint64_t newFolderId = m_folderIds[newFolder];
  // The source and, below, the target do not count as clashes: one leaves its old name and the
  // other is about to go.
  int skipFile = source->isFolder ? -1 : source->index;
  int skipFolder = source->isFolder ? source->index : -1;
  if (target) {
    // Both names lead to the same entry, so there is nothing to do, even with keepExisting.
    if (NodeId(*target) == sourceId) return 0;
    if (keepExisting) return -EEXIST;
    if (source->isFolder && !target->isFolder) return -ENOTDIR;
    if (!source->isFolder && target->isFolder) return -EISDIR;
    if (target->isFolder && HoldsAnything(m_doc, target->index)) return -ENOTEMPTY;
    (target->isFolder ? skipFolder : skipFile) = target->index;
  }
  if (int error = NameError(newFolder, newName, !source->isFolder, skipFile, skipFolder)) return -error;
  if (source->isFolder) {
    const std::vector<int> tree = m_doc.FolderTreeIndexes(source->index);
    // A folder cannot go into itself or into a folder below it.
    if (std::binary_search(tree.begin(), tree.end(), newFolder)) return -EINVAL;
  }
  // The entry in the way goes first, so that the name is free.
  if (target) {
    if (target->isFolder) {
      if (int error = EraseFolder(target->index)) return error;
    } else {
      EraseFiles({target->index});
    }
  }
  // Looked up again by id, as erasing a target folder may have moved the destination's index.
  const int to = FolderIndex(newFolderId);
  if (!source->isFolder) {
    const int file = FileIndex(sourceId);
    const int from = m_doc.Files()[file].folder;
    if (!m_doc.MoveFile(file, to, newName).Succeeded()) return -EINVAL;
    // A file changes folder or name in place: only those two folders change.
    if (RemoveChild(from, sourceId)) {
      AddChild(to, ShownFileName(m_doc.Files()[file]), sourceId);
    } else {
      Rebuild();
    }
    return 0;
  }
  const int moving = FolderIndex(sourceId);
  const std::vector<int> tree = m_doc.FolderTreeIndexes(moving);
  const Outcome moved = m_doc.MoveFolder(moving, to, newName);
  if (!moved.Succeeded()) return -EINVAL;
  // A move takes the tree out and puts it back as one block at its new place.
  if (moved.index >= 0) {
    std::vector<uint64_t> block;
    for (int f : tree) block.push_back(m_folderIds[f]);
    for (auto f = tree.rbegin(); f != tree.rend(); ++f) m_folderIds.erase(m_folderIds.begin() + *f);
    // moved.index counts with the block already out: ids 1, 2, 3, 4 with the block 2, 3 and index
    // 2 become 1, 4, 2, 3. The block keeps its inner order.
    m_folderIds.insert(m_folderIds.begin() + moved.index, block.begin(), block.end());
  }
  Rebuild();
  return 0;
}

// Makes sure the file has a spool, since Write works on nothing else, and counts the open; the
// caller owes one Release for each success.
int CMountedArchive::OpenForWriting(uint64_t id, bool truncate) {
  const int file = FileIndex(id);
  if (file < 0) return -ENOENT;
  Spool* spool = SpoolOf(id);
  if (!spool) {
    // A truncating open starts from an empty spool, which spares copying contents about to be
    // thrown away.
    std::unique_ptr<Spool> made = MakeSpool(truncate ? -1 : file);
    if (!made) return -EIO;
    spool = made.get();
    m_spools[id] = std::move(made);
    // A mere copy is not a change, so a file opened and released without a write is not handed to
    // the document. A truncation counts as one even if nothing is written after it.
    spool->dirty = truncate;
  } else if (truncate) {
    try {
      spool->file.SetLength(0);
    } catch (const CFileException& error) {
      return -ErrnoOf(error);
    }
    spool->size = 0;
    spool->time = CurrentTime();
    spool->dirty = true;
  }
  ++spool->opens;
  return 0;
}

void CMountedArchive::Release(uint64_t id) {
  Spool* spool = SpoolOf(id);
  if (!spool) return;
  // Commits at each release, not just the last, so the document has the contents written so far
  // while others still hold the file open.
  Commit(id, *spool);
  if (spool->opens > 0) --spool->opens;
  // A file removed while it was open goes with its last release.
  if (FileIndex(id) < 0) DropSpool(id);
}

// The count makes KeepOpenContents copy the file's bytes before it is removed, and keeps its spool
// from being dropped until the matching CloseReading.
void CMountedArchive::OpenForReading(uint64_t id) { ++m_readers[id]; }

void CMountedArchive::CloseReading(uint64_t id) {
  const auto found = m_readers.find(id);
  if (found == m_readers.end()) return;
  if (--found->second == 0) m_readers.erase(found);
  if (FileIndex(id) < 0) DropSpool(id);
}

long CMountedArchive::Write(uint64_t id, uint64_t offset, const char* data, size_t count) {
  Spool* spool = SpoolOf(id);
  if (!spool) return -EBADF;
  const uint64_t end = offset + count;
  // An entry's size is stored in 32 bits, as the cast in Commit shows. The second test catches an
  // offset so large that adding the count wraps around.
  if (end > std::numeric_limits<uint32_t>::max() || end < offset) return -EFBIG;
  // Only bytes past the present end count as growth: 30 bytes at offset 90 of a 100-byte file end
  // at 120 and add 20, while an overwrite inside the file adds none.
  const uint64_t growth = end > spool->size ? end - spool->size : 0;
  if (m_contentBytes + growth > kLargestArchiveEnd) return -ENOSPC;
  try {
    spool->file.Seek(static_cast<int64_t>(offset), CFile::SeekFrom::begin);
    spool->file.Write(data, count);
  } catch (const CFileException& error) {
    return -ErrnoOf(error);
  }
  spool->size += growth;
  spool->time = CurrentTime();
  spool->dirty = true;
  m_contentBytes += growth;
  return static_cast<long>(count);
}

// Sets a file's length without an open; the change is committed at once, as no Release need
// follow.
int CMountedArchive::Resize(uint64_t id, uint64_t size) {
  const int file = FileIndex(id);
  if (file < 0) return FolderIndex(id) >= 0 ? -EISDIR : -ENOENT;
  if (size > std::numeric_limits<uint32_t>::max()) return -EFBIG;
  const uint64_t before = FileNode(file).size;
  if (size > before && m_contentBytes + (size - before) > kLargestArchiveEnd) return -ENOSPC;
  Spool* spool = SpoolOf(id);
  if (!spool) {
    // Shrinking to nothing needs no copy of the old contents; any other size keeps bytes from
    // them.
    std::unique_ptr<Spool> made = MakeSpool(size == 0 ? -1 : file);
    if (!made) return -EIO;
    spool = made.get();
    m_spools[id] = std::move(made);
  }
  try {
    spool->file.SetLength(size);
  } catch (const CFileException& error) {
    return -ErrnoOf(error);
  }
  spool->size = size;
  spool->time = CurrentTime();
  spool->dirty = true;
  m_contentBytes = m_contentBytes - before + size;
  return Commit(id, *spool);
}

int CMountedArchive::SetTime(uint64_t id, int64_t time) {
  if (time < std::numeric_limits<int32_t>::min() || time > std::numeric_limits<int32_t>::max()) return -EINVAL;
  const auto stored = static_cast<int32_t>(time);
  if (const int folder = FolderIndex(id); folder >= 0) {
    return m_doc.SetFolderTime(folder, stored).Succeeded() ? 0 : -EINVAL;
  }
  const int file = FileIndex(id);
  if (file < 0) return -ENOENT;
  Spool* spool = SpoolOf(id);
  // The spool's time has to follow, since FileNode shows it in place of the document's.
  if (spool) spool->time = stored;
  // Contents still to be committed take the time along with them; otherwise the time alone goes to
  // the document.
  if (spool && spool->dirty) return Commit(id, *spool);
  return m_doc.SetFileTime(file, stored).Succeeded() ? 0 : -EINVAL;
}

// Hands a spool's size, time and path to the document as the file's new contents. Nothing happens
// when the spool is unchanged, or when the file is no longer in the document and has no entry to
// update.
int CMountedArchive::Commit(uint64_t id, Spool& spool) {
  if (!spool.dirty) return 0;
  spool.dirty = false;
  const int file = FileIndex(id);
  if (file < 0) return 0;
  FileEntry written;
  written.size = static_cast<uint32_t>(spool.size);
  written.time = spool.time;
  written.diskPath = spool.path;
  return m_doc.ReplaceFileContents(file, written).Succeeded() ? 0 : -EIO;
}

// Returns an empty string when all went well or nothing had changed, otherwise the problems, one
// to a line. A save that succeeded may still report some.
std::string CMountedArchive::Save() {
  // Files still open for writing are committed too, so the save takes what has been written to
  // them so far.
  for (auto& [id, spool] : m_spools) Commit(id, *spool);
  if (!m_doc.IsModified()) return std::string();
  // The document's lock outlasts the save: other writers still wait for the mount.
  const Outcome saved = m_doc.Save();
  std::string problems;
  for (const std::string& problem : saved.problems) problems += (problems.empty() ? "" : "\n") + problem;
  if (saved.Succeeded()) {
    // A full save put a new file at the path: contents come from that one now.
    m_archive.Abort();
    if (m_doc.OpenArchive(m_archive) != CQuarryDoc::ArchiveAccess::kOpen && problems.empty()) {
      problems = m_doc.CannotOpenArchiveText(m_archive);
    }
    // What the archive holds now needs no spool file; an open one keeps it.
    for (auto spool = m_spools.begin(); spool != m_spools.end();) {
      const int file = FileIndex(spool->first);
      // The spool file may go only when the document no longer names it as the place of the file's
      // contents, or no longer has the file.
      const bool taken = file < 0 || m_doc.Files()[file].diskPath != spool->second->path;
      if (!Held(spool->first, *spool->second) && !spool->second->dirty && taken) {
        spool->second->file.Abort();
        TryRemoveFile(spool->second->path);
        spool = m_spools.erase(spool);
      } else {
        ++spool;
      }
    }
  } else if (problems.empty()) {
    problems = Format("the changes to '%s' were not saved", m_doc.ArchivePath().c_str());
  }
  // Runs after a failed save as well, so the nodes and sizes match the document in both cases.
  Rebuild();
  return problems;
}

}  // namespace quarry
