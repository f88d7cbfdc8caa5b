// A strict reader of one JSON value, to check the tool's --json output: anything that is not
// valid JSON (RFC 8259, UTF-8) is refused. Numbers are kept as integers.
#ifndef SCHEDCONV_TESTS_TOOLS_JSONCHECK_H
#define SCHEDCONV_TESTS_TOOLS_JSONCHECK_H

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct JsonValue {
    enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
    Type type = Type::kNull;
    bool boolean = false;
    long long number = 0;
    std::string text;  // strings, decoded to UTF-8
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member `name` of an object; throws when there is none.
    const JsonValue& operator[](const std::string& name) const;
};

// The value that `text` holds alone (white space around it allowed), or nothing when `text`
// is not valid JSON.
std::optional<JsonValue> ParseJson(const std::string& text);

#endif  // SCHEDCONV_TESTS_TOOLS_JSONCHECK_H
