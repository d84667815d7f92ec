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

bool ExtractEntry(IUiServices& ui, CFile& archive, const FileEntry& entry, const OutputFolder& folder) {
  ui.StepProgress(entry.DisplayName());
  const std::string output = JoinPath(folder.path, entry.DisplayName());
  if (!folder.usable || !IsSafeOutputName(entry.DisplayName())) {
    ui.MessageBox(Format(msg::kCantCreateOutput, output.c_str()), MB_OK | MB_ICONWARNING);
    return false;
  }

  CFile disk;
  CFile* source = &archive;
  uint64_t position = entry.offset;
  if (ReadsFromDisk(entry)) {
    if (!disk.Open(entry.diskPath, CFile::modeRead | CFile::typeBinary)) {
      ui.MessageBox(Format(msg::kErrorOpening, entry.diskPath.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
    source = &disk;
    position = 0;
  }
  const auto reportShort = [&] {
    ui.MessageBox(Format(msg::kShortContents, output.c_str(), source->GetFilePath().c_str(), entry.size),
                  MB_OK | MB_ICONWARNING);
  };
  if (source->GetLength() < position + entry.size) {
    reportShort();
    return false;
  }
  // Emptying the output file must never empty the file its contents come from.
  if (SameFile(output, source->GetFilePath())) {
    ui.MessageBox(Format(msg::kOutputIsSource, output.c_str()), MB_OK | MB_ICONWARNING);
    return false;
  }

  // An existing file is replaced, not written through: it may be a hard link
  // to a file outside the destination. A link or anything else at the path
  // makes the exclusive create fail.
  if (IsPlainFile(output)) TryRemoveFile(output);
  CFile out;
  if (!out.Open(output, CFile::modeCreateNew | CFile::modeWrite | CFile::typeBinary)) {
    ui.MessageBox(Format(msg::kCantCreateOutput, output.c_str()), MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    if (out.CopyFrom(*source, position, entry.size) < entry.size) {
      out.Abort();
      TryRemoveFile(output);
      reportShort();
      return false;
    }
    out.Flush();
    out.Close();
  } catch (...) {
    out.Abort();
    TryRemoveFile(output);
    throw;
  }
  return true;
}

}  // namespace quarry
