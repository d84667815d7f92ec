#pragma once
#include <string>
#include <unordered_map>

#include "archive/table_entries.h"

namespace quarry {

class CQuarryDoc;

// The type the list shows for each file: the type table's name for the
// game's own types, otherwise what the desktop calls the file's type,
// guessed from its name and, when the name does not tell, its first bytes.
// A guess is made when a row is first drawn and kept while the entry stays
// as it was, so a folder of any size costs only its shown rows.
class CFileTypeNames {
 public:
  std::string NameOf(const CQuarryDoc& doc, int file);
  // The desktop's content type; empty when it cannot tell.
  std::string ContentTypeOf(const CQuarryDoc& doc, int file);
  // Another archive: the same indexes name other entries.
  void Clear() { m_guessed.clear(); }

 private:
  struct Guess {
    FileEntry entry;  // as it was when guessed
    std::string contentType;
    std::string description;  // empty when the desktop has none
  };
  const Guess& GuessOf(const CQuarryDoc& doc, int file);

  std::unordered_map<int, Guess> m_guessed;  // by file index
};

}  // namespace quarry
