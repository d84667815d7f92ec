/*
 * Asks GIO for content types, by name first and by the first bytes only when the name does not
 * settle it. An unknown type becomes an empty string everywhere, which is what sends ContentTypeOf
 * on to the contents.
 */
#include "ui/desktop/desktop_types.h"

#include <gio/gio.h>

namespace quarry {

namespace {

// GIO hands out strings the caller frees.
std::string Taken(gchar* text) {
  std::string taken = text ? text : "";
  g_free(text);
  return taken;
}

std::string Guess(const std::string& name, const guchar* data, gsize size) {
  gboolean uncertain = FALSE;
  std::string type = Taken(g_content_type_guess(name.c_str(), data, size, &uncertain));
  // "application/octet-stream" is the desktop's word for not knowing.
  if (type.empty() || g_content_type_is_unknown(type.c_str())) return std::string();
  // An uncertain guess from the name alone counts as none, so that the contents get their say;
  // once there are bytes, even an uncertain guess is kept.
  return uncertain && !data ? std::string() : type;
}

}  // namespace

std::string ContentTypeOfName(const std::string& name) { return Guess(name, nullptr, 0); }

std::string ContentTypeOf(const std::string& name, std::string_view firstBytes) {
  const std::string byName = ContentTypeOfName(name);
  if (!byName.empty()) return byName;
  return Guess(name, reinterpret_cast<const guchar*>(firstBytes.data()), firstBytes.size());
}

std::string ContentTypeDescription(const std::string& contentType) {
  if (contentType.empty()) return std::string();
  return Taken(g_content_type_get_description(contentType.c_str()));
}

}  // namespace quarry
