/*
 * Ranks the library's zone names by edit distance from a given name. Names beyond a reach that
 * grows with the given name's length are dropped, the rest are sorted, and only those tied for
 * nearest are returned.
 */
#include "views/ZoneNames.h"

#include <algorithm>
#include <cctype>

#include <schedconv/SchedConv.h>

namespace schedconv::tool {

namespace {

char Folded(char c) {
    // tolower is undefined for negative values other than EOF, which a signed char above 0x7F
    // would become.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance, one row at a time.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the single row has already overwritten
        // when j needs it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t replace = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> ClosestZoneNames(std::string_view name) {
    std::vector<std::string> names;
    CSchedConv::GetTimeZoneNames(names);
    // "Europe/Berln" has 12 characters, so up to 4 edits are allowed; names under three characters
    // still get 1.
    const std::size_t reach = std::max<std::size_t>(1, name.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (std::string& candidate : names) {
        const std::size_t d = Distance(name, candidate);
        if (d <= reach) {
            near.emplace_back(d, std::move(candidate));
        }
    }
    // Stable, so names at equal distance keep the order in which the library lists them.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < near.size() && i < 3 && near[i].first == near[0].first; ++i) {
        closest.push_back(std::move(near[i].second));
    }
    return closest;
}

}  // namespace schedconv::tool
