/*
 * Writes JSON values as single lines.
 */
#include "views/JsonText.h"

#include <cstdio>

namespace schedconv::tool {

std::string JsonText(const nlohmann::ordered_json& value) {
    // The indent of -1 keeps everything on one line; the default error handler would throw on
    // invalid UTF-8.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void WriteJsonLine(const nlohmann::ordered_json& value) {
    std::string line = JsonText(value);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace schedconv::tool
