/*
 * Takes the type code from the last component of a disk path and checks both against the record's
 * limits, name first, so a file that breaks both is refused for its name.
 */
#include "transfer/import_names.h"

#include "archive/directory_records.h"
#include "platform/disk_path.h"
#include "platform/text_format.h"
#include "transfer/transfer_messages.h"

namespace quarry {

std::string ImportTypeCode(std::string_view path) {
  // A dot in a folder's name must not count: "v1.2/readme" has no type code, while "a.tar.gz"
  // gives "gz".
  const std::string name = LastPathComponent(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ImportNameProblem(std::string_view path) {
  const std::string text(path);
  if (LastPathComponent(path).size() > kMaxNameLength) return Format(msg::kNameTooLong, text.c_str());
  const std::string type = ImportTypeCode(path);
  if (type.size() > kTypeFieldSize) return Format(msg::kTypeTooLong, text.c_str(), type.c_str());
  return std::string();
}

}  // namespace quarry
