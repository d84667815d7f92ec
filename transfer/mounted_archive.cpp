#include "transfer/mounted_archive.h"

#include <algorithm>
#include <cerrno>

#include "archive/document_messages.h"
#include "archive/shown_names.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/name_text.h"
#include "platform/text_format.h"

namespace quarry {

bool IsPathComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '\0' || IsPathSeparator(c); });
}

CMountedArchive::CMountedArchive(CQuarryDoc& doc) : m_doc(doc) {}

std::string CMountedArchive::Open() {
  switch (m_doc.OpenArchive(m_archive)) {
    case CQuarryDoc::ArchiveAccess::kOpen: break;
    case CQuarryDoc::ArchiveAccess::kCannotOpen: return m_doc.CannotOpenArchiveText(m_archive);
    case CQuarryDoc::ArchiveAccess::kChanged: return Format(msg::kArchiveChanged, m_doc.m_archivePath.c_str());
  }
  Rebuild();
  return std::string();
}

void CMountedArchive::Rebuild() {
  m_folders.assign(m_doc.m_folders.size(), Folder{});
  // A file goes before a folder of the same name, as archive paths take it.
  for (int i = 0; i < m_doc.FileCount(); ++i) {
    const FileEntry& e = m_doc.m_files[i];
    AddChild(e.folder, ShownFileName(e), MountNode{false, i, e.size, e.time});
  }
  for (int f = 1; f < m_doc.FolderCount(); ++f) {
    const FolderEntry& e = m_doc.m_folders[f];
    AddChild(e.parent, DecodeNameForDisplay(e.name), MountNode{true, f, 0, e.time});
  }
}

void CMountedArchive::AddChild(int folder, std::string name, const MountNode& node) {
  if (folder < 0 || folder >= static_cast<int>(m_folders.size()) || !IsPathComponent(name)) return;
  Folder& parent = m_folders[folder];
  if (!parent.byName.emplace(name, parent.children.size()).second) return;
  parent.children.emplace_back(std::move(name), node);
}

std::optional<MountNode> CMountedArchive::Find(std::string_view path) const {
  if (m_folders.empty()) return std::nullopt;
  MountNode node{true, 0, 0, m_doc.m_folders[0].time};
  size_t at = 0;
  while (at < path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    if (!node.isFolder) return std::nullopt;
    const Folder& folder = m_folders[node.index];
    const auto found = folder.byName.find(std::string(name));
    if (found == folder.byName.end()) return std::nullopt;
    node = folder.children[found->second].second;
  }
  return node;
}

const CMountedArchive::Children& CMountedArchive::ChildrenOf(int folder) const {
  static const Children kNone;
  if (folder < 0 || folder >= static_cast<int>(m_folders.size())) return kNone;
  return m_folders[folder].children;
}

bool CMountedArchive::ArchiveUnchanged() const { return m_doc.ArchiveChangedProblem().empty(); }

long CMountedArchive::Read(int file, uint64_t offset, char* buffer, size_t count) {
  if (file < 0 || file >= m_doc.FileCount()) return -EBADF;
  // Bytes of another archive would be served as if they were this one's.
  if (!ArchiveUnchanged()) return -EIO;
  const FileEntry& entry = m_doc.m_files[file];
  if (offset >= entry.size) return 0;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, entry.size - offset));
  try {
    // A positional read: threads reading at once never move a shared position.
    if (m_archive.ReadAt(entry.offset + offset, buffer, wanted) < wanted) return -EIO;
  } catch (const CFileException& error) {
    return -(error.Error() != 0 ? error.Error() : EIO);
  }
  return static_cast<long>(wanted);
}

}  // namespace quarry
