// Windows: the catalogue is the library's string-table resource, compiled from the same
// catalogue source as the table of the other builds. Every entry is loaded through the
// library's own module handle, so texts of the host program under the same ids are never
// seen. The entries are loaded once, at the first look-up, and kept: the text operations look
// up many entries per call.
#include <windows.h>

#include <array>
#include <string>

#include "catalogue/Catalogue.h"
#include "module/OwnModule.h"

namespace schedconv::catalogue {
namespace {

constexpr unsigned kFirstId = IDS_FREQ_MINUTES;
constexpr unsigned kLastId = IDS_FIELD_DELIMITER;
constexpr unsigned kStringsPerBlock = 16;  // a string table is stored in blocks of 16 ids

struct Table {
    std::array<std::string, kLastId - kFirstId + 1> texts;
    unsigned language = 0;
};

std::string LoadEntry(HMODULE module, unsigned id) {
    // With a zero buffer size LoadStringW hands out the resource's own read-only characters.
    const wchar_t* resource = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&resource), 0);
    std::string text;
    if (length > 0 && resource != nullptr) {
        text.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            // Catalogue texts are 7-bit ASCII: each UTF-16 unit is one character.
            text += static_cast<char>(resource[i]);
        }
    }
    return text;
}

BOOL CALLBACK KeepLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR target) {
    *reinterpret_cast<unsigned*>(target) = language;
    return FALSE;  // the first language found is the catalogue's
}

Table LoadTable() {
    const HMODULE module = module::OwnModule();
    Table table;
    for (unsigned id = kFirstId; id <= kLastId; ++id) {
        table.texts[id - kFirstId] = LoadEntry(module, id);
    }
    const WORD block = static_cast<WORD>(kFirstId / kStringsPerBlock + 1);
    EnumResourceLanguagesW(module, MAKEINTRESOURCEW(6 /* RT_STRING */), MAKEINTRESOURCEW(block),
                           KeepLanguage, reinterpret_cast<LONG_PTR>(&table.language));
    return table;
}

const Table& TheTable() {
    static const Table table = LoadTable();  // thread-safe initialisation
    return table;
}

}  // namespace

std::string_view LoadText(unsigned id) noexcept {
    if (id < kFirstId || id > kLastId) {
        return {};
    }
    return TheTable().texts[id - kFirstId];
}

unsigned Language() noexcept {
    return TheTable().language;
}

}  // namespace schedconv::catalogue
