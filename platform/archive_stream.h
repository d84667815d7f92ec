#pragma once
#include "platform/file.h"

namespace quarry {

// An open file handed to a document's Serialize, in loading or storing mode.
class CArchive {
 public:
  enum Mode { load, store };
  CArchive(CFile& file, Mode mode) : m_file(file), m_mode(mode) {}

  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }
  CFile* GetFile() const { return &m_file; }

 private:
  CFile& m_file;
  Mode m_mode;
};

}  // namespace quarry
