// The JSON writer behind --json: any bytes in a string still give valid JSON that reads back.
#include <gtest/gtest.h>

#include <string>

#include "JsonCheck.h"
#include "tools/Json.h"

namespace {

using schedconv::tool::JsonWriter;

// Puts the string first and other kinds of value behind it, one of them in a nested object, so a
// string that ended too early or too late would spoil the reading of the rest.
std::string ObjectWithString(const std::string& text) {
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("text");
    json.String(text);
    json.Key("n");
    json.Number(-721);
    json.Key("inner");
    json.BeginObject();
    json.Key("flag");
    json.Bool(true);
    json.Key("none");
    json.Null();
    json.EndObject();
    json.EndObject();
    return out;
}

TEST(JsonWriter, AnyBytesGiveValidJson) {
    struct Case {
        std::string text;
        std::string readBack;
    };
    // The NUL case gives its length, 8, because a plain literal would end at the NUL. In the
    // malformed cases each bad byte gets its own U+FFFD: the cut E2 82 reads back as two, the
    // three bytes of the surrogate as three.
    const Case cases[] = {
        {"plain", "plain"},
        {"quote \" and backslash \\", "quote \" and backslash \\"},
        {"tab\tnew line\ncr\r bell\x07 escape\x1b del\x7f",
         "tab\tnew line\ncr\r bell\x07 escape\x1b del\x7f"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
        {"UTF-8 \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80",
         "UTF-8 \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // Bytes that are not UTF-8 become U+FFFD.
        {"stray \xff \x80", "stray \xef\xbf\xbd \xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        const std::string out = ObjectWithString(c.text);
        const auto json = ParseJson(out);
        // ParseJson refuses raw control characters and malformed UTF-8, so this checks validity;
        // the lines below check the content and need a value to look into.
        ASSERT_TRUE(json) << out;
        EXPECT_EQ((*json)["text"].text, c.readBack) << out;
        EXPECT_EQ((*json)["n"].number, -721);
        EXPECT_TRUE((*json)["inner"]["flag"].boolean);
        EXPECT_EQ((*json)["inner"]["none"].type, JsonValue::Type::kNull);
    }
}

}  // namespace
