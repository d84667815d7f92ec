#pragma once
#include <string>

// The texts that state a limit of the layout, made from the limits
// themselves so that a text never disagrees with the rule it reports.
namespace quarry::msg {

// Import of a disk file that an archive record cannot hold.
std::string ImportNameTooLong(const std::string& path);
// Import of a disk file whose name breaks a name rule, with the rule's reason.
std::string ImportNameRefused(const std::string& path, const std::string& reason);
std::string ImportFileTooLarge(const std::string& path);

// Why a name typed for a rename or a new folder is refused.
std::string NameLengthRule();

// A save that the layout cannot hold.
std::string SaveFileNameTooLong(const std::string& name);
std::string SaveFolderNameTooLong(const std::string& name);
std::string SaveTypeTooLong(const std::string& name, const std::string& type);
std::string ArchiveTooLarge();

// Why a load found a name damaged.
std::string DamagedNameTooLong();

}  // namespace quarry::msg
