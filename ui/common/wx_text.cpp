/*
 * Converts between byte strings and wx strings.
 */
#include "ui/common/wx_text.h"

#include "platform/text/name_text.h"

namespace quarry {

wxString ToWx(const std::string& bytes) { return wxString::FromUTF8(DecodeNameForDisplay(bytes)); }

std::string FromWx(const wxString& text) {
  // Taking the buffer's own length keeps zero characters inside the text.
  const wxScopedCharBuffer buffer = text.utf8_str();
  return std::string(buffer.data(), buffer.length());
}

}  // namespace quarry
