// The zone library's interface under one name, schedconv::platform::cctz (and cctz_extension),
// whether it is the system's cctz or abseil's copy of the same code built from source (the
// Windows DLL), which lives in absl::time_internal. Include this header in place of the zone
// library's own headers.
#ifndef SCHEDCONV_PLATFORM_CCTZAPI_H
#define SCHEDCONV_PLATFORM_CCTZAPI_H

#if defined(SCHEDCONV_CCTZ_IN_ABSEIL)
#include "absl/time/internal/cctz/include/cctz/civil_time.h"
#include "absl/time/internal/cctz/include/cctz/time_zone.h"
#include "absl/time/internal/cctz/include/cctz/zone_info_source.h"
#else
#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <cctz/zone_info_source.h>
#endif

namespace schedconv::platform {

#if defined(SCHEDCONV_CCTZ_IN_ABSEIL)
namespace cctz = ::absl::time_internal::cctz;
namespace cctz_extension = ::absl::time_internal::cctz_extension;
#else
namespace cctz = ::cctz;
namespace cctz_extension = ::cctz_extension;
#endif

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_CCTZAPI_H
