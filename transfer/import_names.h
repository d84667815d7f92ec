#pragma once
#include <string>
#include <string_view>

namespace quarry {

// The type code of an imported disk file: the text after the last "." of
// the file's own name, letter case kept; empty when that name has no ".".
std::string ImportTypeCode(std::string_view path);

// The message that refuses a disk file whose name or type code does not fit
// an archive record, or an empty text when it fits.
std::string ImportNameProblem(std::string_view path);

}  // namespace quarry
