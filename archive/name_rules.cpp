#include "archive/name_rules.h"

#include "archive/archive_limits.h"
#include "archive/limit_messages.h"
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/text_format.h"

namespace quarry {

namespace {

// What every name must be: one path component that a record can hold.
std::string BasicProblem(const std::string& name) {
  if (name.empty()) return "a name cannot be empty";
  if (name.find('/') != std::string::npos) return "a name cannot hold '/'";
  if (name.size() > kMaxNameLength) return msg::NameLengthRule();
  return std::string();
}

std::string Refusal(const std::string& name, const std::string& reason, bool rename) {
  if (!rename) return Format("Cannot make a folder named '%s': %s.", name.c_str(), reason.c_str());
  return Format("Cannot rename to '%s': %s.\nThe old name stays.", name.c_str(), reason.c_str());
}

}  // namespace

std::string FolderNameProblem(const CQuarryDoc& doc, int parent, const std::string& name, int self) {
  const bool rename = self >= 0;
  if (std::string problem = BasicProblem(name); !problem.empty()) return Refusal(name, problem, rename);
  const int other = doc.FindChildFolder(parent, name);
  if (other >= 0 && other != self) return Refusal(name, "its folder holds a folder of that name", rename);
  return std::string();
}

std::string FileNameProblem(const CQuarryDoc& doc, int folder, const std::string& name, int self) {
  if (std::string problem = BasicProblem(name); !problem.empty()) return Refusal(name, problem, true);
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& file = doc.m_files[i];
    if (i != self && file.folder == folder && file.DisplayName() == name) {
      return Refusal(name, "its folder holds a file of that name", true);
    }
  }
  return std::string();
}

std::string ImportTypeCode(std::string_view path) {
  const std::string name = LastPathComponent(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ImportNameProblem(std::string_view path) {
  const std::string text(path);
  if (LastPathComponent(path).size() > kMaxNameLength) return msg::ImportNameTooLong(text);
  const std::string type = ImportTypeCode(path);
  if (type.size() > kTypeFieldSize) return msg::ImportTypeTooLong(text, type);
  return std::string();
}

}  // namespace quarry
