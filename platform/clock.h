#pragma once
#include <cstdint>

namespace quarry {

// The current time as the archive stores times: signed 32-bit seconds since 1970 UTC.
int32_t CurrentTime();

}  // namespace quarry
