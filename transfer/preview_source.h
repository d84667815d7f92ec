#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/quarry_doc.h"
#include "platform/file.h"

namespace quarry {

// The contents of one entry read from the front, only as far as asked: from
// the archive the tables describe, or for a pending entry from its disk file.
class CPreviewSource {
 public:
  CPreviewSource(const CQuarryDoc& doc, int file);

  // Why nothing can be read; empty when the contents are at hand.
  const std::string& Problem() const { return m_problem; }
  // The bytes there are to read: the entry's size, or less when its source ends early.
  uint64_t Size() const { return m_size; }
  // The first `limit` bytes (all of them when there are fewer); what was
  // read before is not read again.
  std::string_view Prefix(uint64_t limit);

 private:
  CFile m_file;
  CFile* m_source = nullptr;
  uint64_t m_position = 0;
  uint64_t m_size = 0;
  std::string m_bytes;
  std::string m_problem;
};

}  // namespace quarry
