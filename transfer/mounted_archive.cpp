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
    AddChild(m_doc.m_files[i].folder, ShownFileName(m_doc.m_files[i]), FileNode(i));
  }
  for (int f = 1; f < m_doc.FolderCount(); ++f) {
    AddChild(m_doc.m_folders[f].parent, DecodeNameForDisplay(m_doc.m_folders[f].name), FolderNode(f));
  }
}

void CMountedArchive::AddChild(int folder, std::string name, const MountNode& node) {
  if (folder < 0 || folder >= static_cast<int>(m_folders.size()) || !IsStorableDiskName(name)) return;
  Folder& parent = m_folders[folder];
  if (!parent.byName.emplace(name, parent.children.size()).second) return;
  parent.children.emplace_back(std::move(name), node);
}

std::optional<MountNode> CMountedArchive::Find(std::string_view path) const {
  if (m_folders.empty()) return std::nullopt;
  std::optional<MountNode> node = FolderNode(0);
  size_t at = 0;
  while (node && at < path.size()) {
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
  return parent.children[found->second].second;
}

MountNode CMountedArchive::FolderNode(int folder) const {
  return MountNode{true, folder, 0, m_doc.m_folders[folder].time};
}

MountNode CMountedArchive::FileNode(int file) const {
  const FileEntry& e = m_doc.m_files[file];
  return MountNode{false, file, e.size, e.time};
}

uint64_t CMountedArchive::NodeId(const MountNode& node) const {
  const auto index = static_cast<uint64_t>(node.index);
  return 1 + (node.isFolder ? index : m_folders.size() + index);
}

std::optional<MountNode> CMountedArchive::NodeById(uint64_t id) const {
  if (id == 0) return std::nullopt;
  const uint64_t index = id - 1;
  if (index < m_folders.size()) return FolderNode(static_cast<int>(index));
  if (index - m_folders.size() < static_cast<uint64_t>(m_doc.FileCount())) {
    return FileNode(static_cast<int>(index - m_folders.size()));
  }
  return std::nullopt;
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
