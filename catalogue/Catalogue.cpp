// The table is built from the catalogue source chosen at configure time
// (SCHEDCONV_CATALOGUE_SOURCE, a file of SCHEDCONV_TEXT entries).
#include "catalogue/Catalogue.h"

#include <array>
#include <cstddef>

namespace schedconv::catalogue {
namespace {

constexpr unsigned kFirstId = IDS_FREQ_MINUTES;
constexpr unsigned kLastId = IDS_FIELD_DELIMITER;

struct Entry {
    unsigned id;
    std::string_view text;
};

#define SCHEDCONV_LANGUAGE(language)
#define SCHEDCONV_TEXT(id, text) Entry{id, text},
constexpr Entry kEntries[] = {
#include SCHEDCONV_CATALOGUE_SOURCE
};
#undef SCHEDCONV_TEXT
#undef SCHEDCONV_LANGUAGE

#define SCHEDCONV_LANGUAGE(language) language
#define SCHEDCONV_TEXT(id, text)
constexpr unsigned kLanguage =
#include SCHEDCONV_CATALOGUE_SOURCE
    ;
#undef SCHEDCONV_TEXT
#undef SCHEDCONV_LANGUAGE

// Direct index by id, so a look-up is one load.
constexpr std::array<std::string_view, kLastId - kFirstId + 1> BuildIndex() {
    std::array<std::string_view, kLastId - kFirstId + 1> index{};
    for (const Entry& entry : kEntries) {
        index[entry.id - kFirstId] = entry.text;
    }
    return index;
}

constexpr auto kIndex = BuildIndex();

}  // namespace

std::string_view LoadText(unsigned id) noexcept {
    if (id < kFirstId || id > kLastId) {
        return {};
    }
    return kIndex[id - kFirstId];
}

unsigned Language() noexcept {
    return kLanguage;
}

}  // namespace schedconv::catalogue
