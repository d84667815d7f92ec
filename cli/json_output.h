#pragma once
#include <functional>

#include <nlohmann/json.hpp>

namespace quarry {
class CQuarryDoc;
}

namespace quarry::cli {

// {"header": {...}, "folders": [...], "files": [...]}, names decoded as text;
// the files only where `keepFile` says so.
nlohmann::json ArchiveToJson(const CQuarryDoc& doc, const std::function<bool(int)>& keepFile);

}  // namespace quarry::cli
