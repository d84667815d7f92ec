/*
 * Reads the system clock and narrows its count by a cast.
 */
#include "platform/clock.h"

#include <ctime>

namespace quarry {

int32_t CurrentTime() { return static_cast<int32_t>(std::time(nullptr)); }

}  // namespace quarry
