#include "transfer/entry_copy.h"

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/text_format.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

bool ReadsFromDisk(const FileEntry& entry) { return entry.IsPending() && !entry.diskPath.empty(); }

bool SameFile(const std::string& a, const std::string& b) {
  FileStatus first, second;
  return GetFileStatus(a, first) && GetFileStatus(b, second) && first.device == second.device &&
         first.inode == second.inode;
}

}  // namespace

std::string ExtractEntry(IUiServices& ui, CFile& archive, const FileEntry& entry, const OutputFolder& folder) {
  ui.StepProgress(entry.DisplayName());
  const std::string output = JoinPath(folder.path, entry.DisplayName());
  if (!folder.usable || !IsSafeOutputName(entry.DisplayName())) {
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
  // Emptying the output file must never empty the file its contents come from.
  if (SameFile(output, source->GetFilePath())) {
    return Format(msg::kOutputIsSource, output.c_str());
  }

  // An existing file is replaced, not written through: it may be a hard link
  // to a file outside the destination. A link or anything else at the path
  // makes the exclusive create fail.
  if (IsPlainFile(output)) TryRemoveFile(output);
  CFile out;
  if (!out.Open(output, CFile::modeCreateNew | CFile::modeWrite | CFile::typeBinary)) {
    return Format(msg::kCantCreateOutput, output.c_str());
  }
  try {
    if (out.CopyFrom(*source, position, entry.size) < entry.size) {
      out.Abort();
      TryRemoveFile(output);
      return shortContents();
    }
    out.Flush();
    out.Close();
  } catch (...) {
    out.Abort();
    TryRemoveFile(output);
    throw;
  }
  return std::string();
}

}  // namespace quarry
