#include "transfer/entry_copy.h"

#include <cerrno>

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/interaction/byte_progress.h"
#include "platform/temporary_files.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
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

  // 0, or the system's reason why no file could be made.
  int Create(const std::string& name) {
    CTemporaryFileCreation creation;
    if (!m_folder.CreateTemporary(name, m_file, m_name)) {
      // Only names that were all taken leave no error of their own.
      return m_file.LastOpenError() != 0 ? m_file.LastOpenError() : EEXIST;
    }
    // An interrupted program removes it by this path.
    RegisterTemporaryFile(m_file.GetFilePath());
    return 0;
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

EntryCopy Failed(std::string problem) { return {EntryCopy::kFailed, std::move(problem)}; }

std::string ShortContents(const FileEntry& entry, const OutputFolder& folder, const CFile& source) {
  return Format(msg::kShortContents, OutputPathOf(entry, folder).c_str(), source.GetFilePath().c_str(), entry.size);
}

}  // namespace

std::string OutputPathOf(const FileEntry& entry, const OutputFolder& folder) {
  return JoinPath(folder.path.Text(), entry.name);
}

EntryPlan PlanEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder, CReplaceQuestions& questions) {
  const std::string name = entry.name;
  // Made only for a message: deep down the path is long.
  const auto output = [&] { return OutputPathOf(entry, folder); };
  const auto failed = [](std::string problem) { return EntryPlan{Failed(std::move(problem)), nullptr, 0}; };
  if (!folder.Usable()) return failed(Format(msg::kCantCreateOutput, output().c_str(), ErrorReason(folder.error).c_str()));
  if (!IsStorableDiskName(name))
    return failed(Format(msg::kCantCreateOutput, output().c_str(), Translated(msg::kNoFileName).c_str()));

  EntryPlan plan;
  plan.position = entry.offset;
  if (ReadsFromDisk(entry)) {
    plan.disk = std::make_shared<CFile>();
    if (!plan.disk->Open(entry.diskPath, CFile::modeRead | CFile::typeBinary)) {
      return failed(Format(msg::kErrorOpening, entry.diskPath.c_str(), ErrorReason(plan.disk->LastOpenError()).c_str()));
    }
    plan.position = 0;
  }
  CFile& source = plan.disk ? *plan.disk : archive;
  if (source.GetLength() < plan.position + entry.size) return failed(ShortContents(entry, folder, source));
  FileStatus existing;
  if (folder.handle.Status(name, existing)) {
    // Renaming over the source would put one entry where the whole archive was.
    FileStatus from;
    if (source.GetStatus(from) && from.device == existing.device && from.inode == existing.inode) {
      return failed(Format(msg::kOutputIsSource, output().c_str()));
    }
    // Only a plain file is replaced; a link, a folder or anything else stays.
    if (!existing.isRegular)
      return failed(Format(msg::kCantCreateOutput, output().c_str(), Translated(msg::kNotAFileInTheWay).c_str()));
    switch (questions.Ask(Format(msg::kReplaceOutput, output().c_str()))) {
      case CReplaceQuestions::Decision::kReplace: break;
      case CReplaceQuestions::Decision::kSkip: return {{EntryCopy::kKept, {}}, nullptr, 0};
      case CReplaceQuestions::Decision::kCancel: return {{EntryCopy::kCancelled, {}}, nullptr, 0};
    }
  }
  return plan;
}

EntryCopy WriteEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder, const EntryPlan& plan,
                     CByteProgress* progress) {
  const std::string name = entry.name;
  const auto output = [&] { return OutputPathOf(entry, folder); };
  CFile& source = plan.disk ? *plan.disk : archive;
  // The rename replaces an existing file instead of writing through it: it
  // may be a hard link to a file outside the destination.
  TemporaryOutput out(folder.handle);
  if (const int error = out.Create(name)) {
    // The next file would meet the same refusal: one message ends the command.
    if (FolderRefusesWrites(error)) throw CFileException(N_("create a file in"), folder.path.Text(), error);
    return Failed(Format(msg::kCantCreateOutput, output().c_str(), ErrorReason(error).c_str()));
  }
  try {
    if (out.File().CopyFrom(source, plan.position, entry.size, nullptr, progress) < entry.size) {
      // Stopped within the file: its part goes with the temporary name.
      if (progress && progress->Stopped()) return {EntryCopy::kCancelled, {}};
      return Failed(ShortContents(entry, folder, source));
    }
    // The file keeps the time the archive gives it.
    out.File().SetModifiedTime(entry.time);
    if (const int error = out.Commit(name)) {
      FileStatus existing;
      // Something other than a file took the name meanwhile.
      if (folder.handle.Status(name, existing) && !existing.isRegular) {
        return Failed(Format(msg::kCantCreateOutput, output().c_str(), Translated(msg::kNotAFileInTheWay).c_str()));
      }
      // A name this folder cannot take (too long for its file system) fails alone.
      if (!FolderRefusesWrites(error)) {
        return Failed(Format(msg::kCantCreateOutput, output().c_str(), ErrorReason(error).c_str()));
      }
      throw CFileException(N_("rename"), output(), error);
    }
  } catch (const CFileException& e) {
    // The user knows the file by its own name, not by the temporary one.
    if (e.Path() != out.File().GetFilePath()) throw;
    throw CFileException(e.Operation(), output(), e.Error());
  }
  return EntryCopy{};
}

}  // namespace quarry
