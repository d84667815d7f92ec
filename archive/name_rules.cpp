/*
 * Judges names in two stages: first the text alone, then the siblings in the target folder, which
 * takes a scan of the document's tables. Checks return the reason as a string, empty when the name
 * is fine, and the first problem found is the one reported. A file's name is judged both as given
 * and as NameFileEntry leaves it, because the two can differ by a trailing dot.
 */
#include "archive/name_rules.h"

#include "archive/archive_limits.h"
#include "archive/limit_messages.h"
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {

// Control characters are escaped for display, as one of them may be the very reason for the
// refusal.
std::string Refusal(const std::string& typed, const std::string& reason, bool rename) {
  const std::string name = EscapeControls(typed);
  if (!rename)
    return Format(N_("Cannot make a folder named '%s': %s."), name.c_str(), Translated(reason.c_str()).c_str());
  return Format(N_("Cannot rename to '%s': %s.\nThe old name stays."), name.c_str(),
                Translated(reason.c_str()).c_str());
}

// Why another entry of the folder keeps `name` from being taken; empty when none does.
std::string SiblingProblem(const CQuarryDoc& doc, int folder, const std::string& name, int selfFile, int selfFolder) {
  const NamedChild other = FindNamedChild(doc, folder, name, selfFile, selfFolder);
  // Where both a file and a folder have the name, the file is reported.
  if (other.file >= 0) return N_("its folder holds a file of that name");
  if (other.folder >= 0) return N_("its folder holds a folder of that name");
  return std::string();
}

}  // namespace

// The type is copied out, not cut off: "a.txt" gives name "a.txt" and type "txt", while ".cfg" and
// "a.jpeg2" get no type. Only one trailing dot goes, so "x." becomes "x" but "x.." becomes "x.".
EntryNaming NameFileEntry(std::string_view given) {
  const size_t dot = given.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {std::string(given), std::string()};
  const std::string_view extension = given.substr(dot + 1);
  if (extension.empty()) {
    // Dropping the dot of "..." would leave "..", which is no name: such a name stays whole.
    const std::string_view kept = given.substr(0, dot);
    return {std::string(NameRuleProblem(kept).empty() ? kept : given), std::string()};
  }
  if (extension.size() > kTypeFieldSize) return {std::string(given), std::string()};
  return {std::string(given), std::string(extension)};
}

EntryNaming NameFromDiskPath(std::string_view path) { return NameFileEntry(LastPathComponent(path)); }

NamedChild FindNamedChild(const CQuarryDoc& doc, int folder, std::string_view name, int skipFile, int skipFolder) {
  NamedChild child;
  for (int i = 0; i < doc.FileCount() && child.file < 0; ++i) {
    const FileEntry& file = doc.Files()[i];
    if (i != skipFile && file.folder == folder && file.name == name) child.file = i;
  }
  // A sub-folder stands after its parent in the table, so the search can start past `folder`.
  for (int i = folder + 1; i < doc.FolderCount() && child.folder < 0; ++i) {
    const FolderEntry& sub = doc.Folders()[i];
    if (i != skipFolder && sub.parent == folder && sub.name == name) child.folder = i;
  }
  return child;
}

std::unordered_map<std::string, bool> NamesInFolder(const CQuarryDoc& doc, int folder) {
  std::unordered_map<std::string, bool> names;
  for (int i = folder + 1; i < doc.FolderCount(); ++i) {
    if (doc.Folders()[i].parent == folder) names.emplace(doc.Folders()[i].name, false);
  }
  for (const FileEntry& file : doc.Files()) {
    // Files come second and assign, where the folders only emplaced, so a name that both have ends
    // up true.
    if (file.folder == folder) names[file.name] = true;
  }
  return names;
}

std::string UnusedFolderName(const CQuarryDoc& doc, int parent, const std::string& base) {
  std::string name = base;
  // With "New" and "New (2)" taken, the loop tries both and stops at "New (3)".
  for (int n = 2; doc.FolderCount() > 0 && FindNamedChild(doc, parent, name).Found(); ++n) {
    name = Format("%s (%d)", base.c_str(), n);
  }
  return name;
}

std::string NameRuleProblem(std::string_view name) {
  if (name.empty()) return N_("a name cannot be empty");
  if (name == "." || name == "..") return N_("a name cannot be '.' or '..'");
  // Counted in bytes, so a name with multi-byte characters reaches the limit with fewer letters.
  if (name.size() > kMaxNameLength) return msg::NameLengthRule();
  if (name.find('/') != std::string_view::npos) return N_("a name cannot hold '/'");
  if (name.find('\\') != std::string_view::npos) return N_("a name cannot hold '\\'");
  // The view carries its length, so a NUL in the middle is found and does not end the name.
  if (name.find('\0') != std::string_view::npos) return N_("a name cannot hold a NUL byte");
  for (char c : name) {
    if (IsControlByte(c)) return N_("a name cannot hold a control character");
  }
  return std::string();
}

std::string FolderNameProblem(const CQuarryDoc& doc, int parent, const std::string& name, int self) {
  const bool rename = self >= 0;
  std::string problem = NameRuleProblem(name);
  // No file is passed over (-1), so a folder cannot take a file's name either; skipping `self`
  // lets a folder keep its own.
  if (problem.empty()) problem = SiblingProblem(doc, parent, name, -1, self);
  return problem.empty() ? problem : Refusal(name, problem, rename);
}

std::string FileNameProblem(const CQuarryDoc& doc, int folder, const std::string& typed, int self) {
  // The name it becomes must hold as well.
  std::string problem = NameRuleProblem(typed);
  const std::string name = NameFileEntry(typed).name;
  if (problem.empty()) problem = NameRuleProblem(name);
  // Siblings are compared with the name as it would be stored: typing "x." is refused when the
  // folder already holds "x". The message still quotes what was typed.
  if (problem.empty()) problem = SiblingProblem(doc, folder, name, self, -1);
  return problem.empty() ? problem : Refusal(typed, problem, true);
}

std::string ImportNameProblem(std::string_view path) {
  const std::string text(path);
  const std::string own = LastPathComponent(path);
  // Tested ahead of the general rules, so that a long name gets its own message with the limit in
  // it. Only the last component is judged, though the messages show the whole path.
  if (own.size() > kMaxNameLength) return msg::ImportNameTooLong(text);
  std::string problem = NameRuleProblem(own);
  if (problem.empty()) problem = NameRuleProblem(NameFileEntry(own).name);
  return problem.empty() ? problem : msg::ImportNameRefused(EscapeControls(text), problem);
}

}  // namespace quarry
