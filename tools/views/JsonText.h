// The tool's JSON output: one value written as one line.
#ifndef SCHEDCONV_TOOLS_JSONTEXT_H
#define SCHEDCONV_TOOLS_JSONTEXT_H

#include <string>

#include <nlohmann/json.hpp>

namespace schedconv::tool {

// The value as compact JSON without a line end. Bytes in strings that are not UTF-8 are
// written as U+FFFD, so any text (a file name, a line of a file) gives valid JSON.
std::string JsonText(const nlohmann::ordered_json& value);

// Writes the value and a line end to standard output.
void WriteJsonLine(const nlohmann::ordered_json& value);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_JSONTEXT_H
