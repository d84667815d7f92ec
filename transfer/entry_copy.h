#pragma once
#include <string>

#include "archive/table_entries.h"
#include "platform/file.h"
#include "platform/replace_questions.h"
#include "platform/ui_services.h"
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

// Copies one entry's contents into `folder`: from the archive, or for a
// pending entry from its disk file. A plain file at the output name is
// replaced or kept as `questions` answer. The contents go to a temporary file that
// is renamed over the output name once whole, so the name holds the old file
// or the new one, never a part of it. A failure leaves no output file and
// returns its message, so that the caller goes on with the next entry; an
// empty text means the file was written, with the entry's time. A folder
// that refuses every new file raises CFileException, which ends the command
// and leaves no temporary file either.
EntryCopy ExtractEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder, CReplaceQuestions& questions);

}  // namespace quarry
