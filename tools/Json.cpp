/*
 * Appends JSON text directly to the caller's string, with no tree in between. Each key, value or
 * opening bracket first goes through Separate, which decides on the comma from a stack with one
 * flag per open container and from whether a key was just written. Calls must therefore come in
 * document order, with each Begin matched by its End and a Key before each value in an object.
 */
#include "Json.h"

#include <cstdio>

#include "Utf8.h"

namespace schedconv::tool {

void AppendJsonEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // miss the test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
}

void JsonWriter::Separate() {
    // In {"a":1,"b":2} the value 1 follows its key and gets no comma; the key "b" then finds the
    // flag already false and gets one.
    if (m_AfterKey) {
        m_AfterKey = false;
        return;
    }
    if (!m_FirstInObject.empty()) {
        if (!m_FirstInObject.back()) {
            m_Out += ',';
        }
        m_FirstInObject.back() = false;
    }
}

void JsonWriter::BeginObject() {
    Separate();
    m_Out += '{';
    // Pushed after Separate, so the new object is first counted as an element of the container
    // around it.
    m_FirstInObject.push_back(true);
}

void JsonWriter::EndObject() {
    m_FirstInObject.pop_back();
    m_Out += '}';
}

void JsonWriter::BeginArray() {
    Separate();
    m_Out += '[';
    m_FirstInObject.push_back(true);
}

void JsonWriter::EndArray() {
    m_FirstInObject.pop_back();
    m_Out += ']';
}

void JsonWriter::Key(std::string_view name) {
    Separate();
    m_Out += '"';
    AppendJsonEscaped(m_Out, name);
    m_Out += "\":";
    m_AfterKey = true;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    m_Out += '"';
    AppendJsonEscaped(m_Out, text);
    m_Out += '"';
}

void JsonWriter::Number(long long value) {
    Separate();
    m_Out += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    Separate();
    m_Out += value ? "true" : "false";
}

void JsonWriter::Null() {
    Separate();
    m_Out += "null";
}

}  // namespace schedconv::tool
