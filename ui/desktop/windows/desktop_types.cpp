#include "ui/desktop/desktop_types.h"

#include <memory>

#include <wx/filename.h>
#include <wx/mimetype.h>

#include "ui/common/wx_text.h"

// Windows types files by their extension alone: the content type is the
// extension, as the registry's file associations name it (".png").
namespace quarry {

namespace {

std::unique_ptr<wxFileType> FileTypeOf(const std::string& contentType) {
  if (contentType.size() < 2 || contentType.front() != '.' || !wxTheMimeTypesManager) return nullptr;
  return std::unique_ptr<wxFileType>(wxTheMimeTypesManager->GetFileTypeFromExtension(ToWx(contentType.substr(1))));
}

}  // namespace

std::string ContentTypeOfName(const std::string& name) {
  const wxString extension = wxFileName(ToWx(name)).GetExt();
  if (extension.empty()) return std::string();
  const std::string type = "." + FromWx(extension.Lower());
  return FileTypeOf(type) ? type : std::string();
}

std::string ContentTypeOf(const std::string& name, std::string_view) { return ContentTypeOfName(name); }

std::string ContentTypeDescription(const std::string& contentType) {
  const std::unique_ptr<wxFileType> type = FileTypeOf(contentType);
  wxString description;
  if (!type || !type->GetDescription(&description)) return std::string();
  return FromWx(description);
}

}  // namespace quarry
