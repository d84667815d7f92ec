#pragma once
#include <string>
#include <string_view>

namespace quarry {

// A key whose byte order is the natural order of names as a user reads
// them: letter case ignored (ASCII letters) and runs of digits compared by
// their value, so that "tex_2" comes before "tex_10". Names that differ only
// in case or leading zeros get equal keys.
std::string NaturalSortKey(std::string_view name);

}  // namespace quarry
