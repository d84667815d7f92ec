#pragma once
#include <string>
#include <vector>

#include "archive/outcome.h"
#include "archive/store_result.h"
#include "platform/file.h"
#include "platform/ui_services.h"

namespace quarry {

class CQuarryDoc;

// Writes a document's tables in the REZ layout: banner, placeholder header,
// the contents of every file in file-table order (from the archive, or from
// the disk for pending entries; a range of the archive that several entries
// share is written once and shared again), the directory blocks from the highest
// folder down to the root, and the header again. The document is not
// changed: what was written comes back in a StoreResult.
class CRezWriter {
 public:
  CRezWriter(const CQuarryDoc& doc, IUiServices& ui) : m_doc(doc), m_ui(ui) {}

  // Why the layout cannot hold the tables (a name, a type code, the size);
  // empty when it can.
  std::string StoreProblem() const;
  // Writes into `out`. Refused, with nothing to keep, when the archive's
  // contents cannot be read, cancelled when the user stops it; a pending
  // entry that cannot be read is left out and reported. Throws
  // CFileException when writing fails.
  Outcome Write(CFile& out, StoreResult& result);

 private:
  // For each file slot, the earlier slot whose archive contents it shares
  // (the same offset and size), or -1.
  std::vector<int> SharedSlots() const;
  Outcome WriteContents(CFile& out, StoreResult& result);
  Outcome WriteDirectories(CFile& out, StoreResult& result);

  const CQuarryDoc& m_doc;
  IUiServices& m_ui;
};

}  // namespace quarry
