// The schedule-text catalogue compiled into the library: every word, pattern and separator
// of the schedule text, looked up by id. Look-ups read the library's own table only.
#ifndef SCHEDCONV_CATALOGUE_CATALOGUE_H
#define SCHEDCONV_CATALOGUE_CATALOGUE_H

#include <string_view>

#include "catalogue/CatalogueIds.h"

namespace schedconv::catalogue {

// The entry's text; empty for an id that holds no entry.
std::string_view LoadText(unsigned id) noexcept;

// The language id of the compiled catalogue (1033 for English, United States).
unsigned Language() noexcept;

}  // namespace schedconv::catalogue

#endif  // SCHEDCONV_CATALOGUE_CATALOGUE_H
