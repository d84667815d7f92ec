#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The desktop's types of files: what its file manager calls them and which
// programs it offers for them. On Linux the shared MIME database through
// GIO; on Windows the system's file associations.
namespace quarry {

// How many first bytes a guess from the contents looks at.
inline constexpr size_t kContentTypeProbeBytes = 4096;

// The content type a file of this name has; empty when the name alone does
// not tell, and the contents have to be looked at.
std::string ContentTypeOfName(const std::string& name);
// The content type from the name and the first bytes; empty when the
// desktop cannot tell.
std::string ContentTypeOf(const std::string& name, std::string_view firstBytes);
// What the desktop calls a content type ("PNG image"); empty when it has no name.
std::string ContentTypeDescription(const std::string& contentType);

}  // namespace quarry
