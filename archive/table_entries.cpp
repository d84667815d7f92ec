#include "archive/table_entries.h"

#include "archive/name_rules.h"
#include "platform/disk_path.h"

namespace quarry {

std::string FileEntry::DisplayName() const {
  if (!IsPending()) return name;
  // Named after its disk file until a rename gives it a name of its own.
  const std::string own = LastPathComponent(name);
  const bool diskName = name == diskPath || own.size() != name.size();
  return diskName ? NameFileEntry(own).name : name;
}

}  // namespace quarry
