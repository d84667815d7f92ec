#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "archive/table_entries.h"
#include "platform/file.h"
#include "platform/interaction/replace_questions.h"
#include "platform/interaction/ui_services.h"
#include "transfer/output_paths.h"

namespace quarry {

// Where an entry goes in `folder`.
std::string OutputPathOf(const FileEntry& entry, const OutputFolder& folder);

// How the copy of one entry ended; a failure says why.
struct EntryCopy {
  enum End { kWritten, kFailed, kKept, kCancelled };
  End end = kWritten;
  std::string problem;
};

// An entry checked and decided on by PlanEntry, for WriteEntry to write.
struct EntryPlan {
  // Anything but kWritten: it ends there, and nothing is written.
  EntryCopy decided;
  // A pending entry's disk file, open; otherwise the contents are the archive's.
  std::shared_ptr<CFile> disk;
  uint64_t position = 0;
};

// The first half of copying one entry's contents into `folder`, on the
// thread that may ask: the checks of the name and the source, and for a
// plain file at the output name whether it is replaced or kept, as
// `questions` answer.
EntryPlan PlanEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder, CReplaceQuestions& questions);

// The second half, on any thread: the contents, from the archive (read by
// position only) or from the entry's disk file, go to a temporary file that
// is renamed over the output name once whole, so the name holds the old file
// or the new one, never a part of it. A failure leaves no output file and
// returns its message, so that the caller goes on with the next entry; a
// written file has the entry's time. A folder that refuses every new file
// raises CFileException, which ends the command and leaves no temporary
// file either. The bytes written are added to `progress` as they go.
EntryCopy WriteEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder, const EntryPlan& plan,
                     CByteProgress* progress = nullptr);

}  // namespace quarry
