/*
 * Builds the sentences that report a layout limit, printing each number from the constant that
 * sets it. Some results are full sentences; NameLengthRule and DamagedNameTooLong give bare
 * clauses, without capital or full stop, that can be set into another sentence.
 */
#include "archive/limit_messages.h"

#include "archive/archive_limits.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry::msg {

namespace {
// Held in the types that %u and %llu take, so no message has to cast its argument.
const unsigned kName = static_cast<unsigned>(kMaxNameLength);
const unsigned kType = static_cast<unsigned>(kTypeFieldSize);
const unsigned long long kEnd = kLargestArchiveEnd;
}  // namespace

std::string ImportNameTooLong(const std::string& path) {
  return Format(N_("Can't add '%s': its name is longer than %u bytes (skipped)"), path.c_str(), kName);
}

std::string ImportNameRefused(const std::string& path, const std::string& reason) {
  // The translated reason is a temporary that lives to the end of this statement, so its c_str()
  // stays valid through the call.
  return Format(N_("Can't add '%s': %s (skipped)"), path.c_str(), Translated(reason.c_str()).c_str());
}

std::string ImportFileTooLarge(const std::string& path) {
  return Format(N_("Can't add '%s': an archive entry holds at most %llu bytes (skipped)"), path.c_str(), kEnd);
}

std::string NameLengthRule() { return Format(N_("a name in an archive holds at most %u bytes"), kName); }

std::string SaveFileNameTooLong(const std::string& name) {
  return Format(N_("Cannot save '%s': its name is longer than %u bytes. The archive was not saved."), name.c_str(),
                kName);
}

std::string SaveFolderNameTooLong(const std::string& name) {
  return Format(N_("Cannot save the folder '%s': its name is longer than %u bytes. The archive was not saved."),
                name.c_str(), kName);
}

std::string SaveTypeTooLong(const std::string& name, const std::string& type) {
  return Format(N_("Cannot save '%s': its type code '%s' is longer than %u bytes. The archive was not saved."),
                name.c_str(), type.c_str(), kType);
}

std::string ArchiveTooLarge() {
  // Shifting by 30 turns bytes into GiB and rounds down, hence the 1 added first: a last position
  // of 2^32 - 1 would otherwise print as 3, not 4.
  return Format(N_("Cannot save: the archive would be larger than %llu GiB, which a REZ file cannot hold. "
                   "The archive was not saved."),
                (kEnd + 1) >> 30);
}

std::string DamagedNameTooLong() { return Format(N_("a name is longer than %u bytes"), kName); }

}  // namespace quarry::msg
