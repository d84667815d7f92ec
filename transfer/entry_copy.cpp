#include "transfer/entry_copy.h"

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "platform/text_format.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

bool ReadsFromDisk(const FileEntry& entry) { return entry.IsPending() && !entry.diskPath.empty(); }

// The output file while it is written: a temporary file in the output
// folder, removed unless it was renamed into place.
class TemporaryOutput {
 public:
  explicit TemporaryOutput(const CFolderHandle& folder) : m_folder(folder) {}
  ~TemporaryOutput() { Discard(); }
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  bool Create(const std::string& name) {
    if (!m_folder.CreateTemporary(name, m_file, m_name)) return false;
    // An interrupted program removes it by this path.
    RegisterTemporaryFile(m_file.GetFilePath());
    return true;
  }
  CFile& File() { return m_file; }
  // Closes the file and renames it over `name`, replacing a file there; 0
  // or the system's error, and then the file is still to be discarded.
  int Commit(const std::string& name) {
    m_file.Flush();
    m_file.Close();
    const int error = m_folder.Rename(m_name, name);
    if (error == 0) Forget();
    return error;
  }
  void Discard() noexcept {
    m_file.Abort();
    if (m_name.empty()) return;
    m_folder.Remove(m_name);
    Forget();
  }

 private:
  void Forget() noexcept {
    ForgetTemporaryFile(m_file.GetFilePath());
    m_name.clear();
  }

  const CFolderHandle& m_folder;
  CFile m_file;
  std::string m_name;
};

}  // namespace

std::string ExtractEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder) {
  const std::string name = entry.DisplayName();
  const std::string output = JoinPath(folder.path, name);
  if (!folder.Usable() || !IsSafeOutputName(name)) {
    return Format(msg::kCantCreateOutput, output.c_str());
  }

  CFile disk;
  CFile* source = &archive;
  uint64_t position = entry.offset;
  if (ReadsFromDisk(entry)) {
    if (!disk.Open(entry.diskPath, CFile::modeRead | CFile::typeBinary)) {
      return Format(msg::kErrorOpening, entry.diskPath.c_str());
    }
    source = &disk;
    position = 0;
  }
  const auto shortContents = [&] {
    return Format(msg::kShortContents, output.c_str(), source->GetFilePath().c_str(), entry.size);
  };
  if (source->GetLength() < position + entry.size) {
    return shortContents();
  }
  FileStatus existing;
  if (folder.handle.Status(name, existing)) {
    // Renaming over the source would put one entry where the whole archive was.
    FileStatus from;
    if (source->GetStatus(from) && from.device == existing.device && from.inode == existing.inode) {
      return Format(msg::kOutputIsSource, output.c_str());
    }
    // Only a plain file is replaced; a link, a folder or anything else stays.
    if (!existing.isRegular) return Format(msg::kCantCreateOutput, output.c_str());
  }

  // The rename replaces an existing file instead of writing through it: it
  // may be a hard link to a file outside the destination.
  TemporaryOutput out(folder.handle);
  if (!out.Create(name)) {
    return Format(msg::kCantCreateOutput, output.c_str());
  }
  try {
    if (out.File().CopyFrom(*source, position, entry.size) < entry.size) {
      return shortContents();
    }
    if (const int error = out.Commit(name)) {
      // Something other than a file took the name meanwhile.
      if (folder.handle.Status(name, existing) && !existing.isRegular) {
        return Format(msg::kCantCreateOutput, output.c_str());
      }
      throw CFileException("rename", output, error);
    }
  } catch (const CFileException& e) {
    // The user knows the file by its own name, not by the temporary one.
    if (e.Path() != out.File().GetFilePath()) throw;
    throw CFileException(e.Operation(), output, e.Error());
  }
  return std::string();
}

}  // namespace quarry
