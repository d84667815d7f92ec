#pragma once
#include <nlohmann/json.hpp>

namespace quarry {
class CQuarryDoc;
}

namespace quarry::cli {

// {"header": {...}, "folders": [...], "files": [...]}, names decoded as text.
nlohmann::json ArchiveToJson(const CQuarryDoc& doc);

}  // namespace quarry::cli
