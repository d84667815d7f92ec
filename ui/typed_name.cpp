/*
 * Encodes a typed name before measuring it, so the limit counts stored bytes, not characters; a
 * name of exactly kMaxNameLength bytes still passes.
 */
#include "ui/typed_name.h"

#include "archive/directory_records.h"
#include "platform/name_text.h"
#include "platform/text_format.h"
#include "ui/edit_messages.h"
#include "ui/wx_text.h"

namespace quarry {

std::optional<std::string> StorableTypedName(const wxString& typed, IUiServices& ui) {
  std::string name = EncodeTypedName(FromWx(typed));
  if (name.size() > kMaxNameLength) {
    ui.MessageBox(Format(msg::kRenameTooLong, name.c_str()), MB_OK | MB_ICONWARNING);
    return std::nullopt;
  }
  return name;
}

}  // namespace quarry
