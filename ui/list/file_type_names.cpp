/*
 * Finds the type name and content type of a file. NameOf prefers the type table; other files go to
 * GuessOf, which tries the name first, reads the start of the contents only if that fails, and
 * keeps the result by file index. GuessOf does not check the index, so its callers do.
 */
#include "ui/list/file_type_names.h"

#include <wx/string.h>

#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/text/translation.h"
#include "transfer/preview_source.h"
#include "ui/desktop/desktop_types.h"
#include "ui/list/file_list_text.h"

namespace quarry {

std::string CFileTypeNames::NameOf(const CQuarryDoc& doc, int file) {
  if (file < 0 || file >= doc.FileCount()) return std::string();
  const FileTypeInfo own = LookUpFileType(doc.Files()[file].type);
  if (own.image >= 0) return Translated(own.name);
  const std::string& description = GuessOf(doc, file).description;
  return description.empty() ? Translated(own.name) : description;
}

std::string CFileTypeNames::ContentTypeOf(const CQuarryDoc& doc, int file) {
  if (file < 0 || file >= doc.FileCount()) return std::string();
  return GuessOf(doc, file).contentType;
}

const CFileTypeNames::Guess& CFileTypeNames::GuessOf(const CQuarryDoc& doc, int file) {
  const FileEntry& entry = doc.Files()[file];
  const auto known = m_guessed.find(file);
  // An index may come to stand for another entry, so the kept entry must still equal the present
  // one.
  if (known != m_guessed.end() && known->second.entry == entry) return known->second;
  const std::string name = ShownFileName(entry);
  std::string type = ContentTypeOfName(name);
  if (type.empty()) {
    CPreviewSource source(doc, file);
    // The qualifier is needed: inside the class the plain name finds the member ContentTypeOf.
    if (source.Problem().empty()) type = quarry::ContentTypeOf(name, source.Prefix(kContentTypeProbeBytes));
  }
  // A column of capitalised names: the database says "plain text document".
  const wxString description = wxString::FromUTF8(ContentTypeDescription(type));
  Guess& guess = m_guessed[file];
  // An empty description stays empty, and NameOf then falls back to the table's name.
  guess = {entry, std::move(type), (description.Left(1).Upper() + description.Mid(1)).utf8_string()};
  return guess;
}

}  // namespace quarry
