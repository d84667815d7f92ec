#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

class CQuarryDoc;
class IUiServices;

// One fault an archive check found: the archive paths it concerns (none for
// the header or a count), and what is wrong.
struct CheckFinding {
  std::vector<std::string> paths;
  std::string what;
};

// What a check of a loaded archive found. The load already refuses
// directories and contents that run past the end of the file; what it
// accepts can still claim contents outside the contents area, which a save
// or an extraction would then copy from the wrong bytes, or contents that
// other entries claim too, which an extraction writes again for each of
// them. Names that this system cannot give a disk file are found too: every
// extraction would skip them.
struct ArchiveCheck {
  std::vector<CheckFinding> findings;
  int folders = 0;
  int files = 0;
  uint64_t extractBytes = 0;  // what an extraction of everything writes
  bool Clean() const { return findings.empty(); }
};

// Checks the archive; with `progress`, shows each check begun there, and
// stops early (with what was found so far) when the user asks.
ArchiveCheck CheckArchive(const CQuarryDoc& doc, IUiServices* progress = nullptr);

// A finding as one line: its paths, each as `shown` makes it, then what.
std::string FindingLine(const CheckFinding& finding, const std::function<std::string(std::string_view)>& shown);

}  // namespace quarry
