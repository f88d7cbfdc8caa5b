// A small JSON writer for the tool's --json output. Strings may hold any bytes: control
// characters and quotes are escaped, and bytes that are not UTF-8 are written as U+FFFD, so
// the output is always valid JSON.
//
// Example:
//   std::string out;
//   JsonWriter json(out);
//   json.BeginObject();
//   json.Key("freq");
//   json.Number(5);
//   json.EndObject();            // out == "{\"freq\":5}"
#ifndef SCHEDCONV_TOOLS_JSON_H
#define SCHEDCONV_TOOLS_JSON_H

#include <string>
#include <string_view>
#include <vector>

namespace schedconv::tool {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_Out(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the open object.
    void Key(std::string_view name);
    void String(std::string_view text);
    void Number(long long value);
    void Bool(bool value);
    void Null();

private:
    // Writes the comma that goes before a value or key, when one is due.
    void Separate();

    std::string& m_Out;
    std::vector<bool> m_FirstInObject;  // per open object or array: nothing in it yet
    bool m_AfterKey = false;
};

// `text` as the body of a JSON string, without the quotes.
void AppendJsonEscaped(std::string& out, std::string_view text);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_JSON_H
