#pragma once
#include <string>
#include <string_view>

namespace quarry {

// A disk folder that extraction writes into. It is not usable when it could
// not be made or is a symbolic link: nothing is written through it then, so
// that no output lands outside the destination.
struct OutputFolder {
  std::string path;
  bool usable = true;
};

// True when an archive name can stand as exactly one component of an output
// path: not empty, not "." or "..", and without "/", "\", ":" or a zero byte.
bool IsSafeOutputName(std::string_view name);

// The sub-folder `name` of `parent`, made on disk; `name` must be safe.
OutputFolder EnterOutputFolder(const OutputFolder& parent, const std::string& name);

}  // namespace quarry
