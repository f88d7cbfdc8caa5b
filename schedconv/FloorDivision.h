// Floor division for the library's own files, from the calendar's one definition.
#ifndef SCHEDCONV_SCHEDCONV_FLOORDIVISION_H
#define SCHEDCONV_SCHEDCONV_FLOORDIVISION_H

#include <schedconv/Calendar.h>

namespace schedconv {

using calendar::FloorDiv;
using calendar::FloorMod;

}  // namespace schedconv

#endif  // SCHEDCONV_SCHEDCONV_FLOORDIVISION_H
