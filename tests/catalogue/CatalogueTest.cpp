// The compiled catalogue keeps the rules that tie its entries to the code that uses them, so a
// translated catalogue with a wrong pattern fails here, not at run time.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/Catalogue.h"
#include "schedconv/CataloguePatterns.h"
#include "schedconv/TextPattern.h"

namespace {

using schedconv::catalogue::LoadText;
using schedconv::text::Arg;
using schedconv::text::Pattern;
using schedconv::text::Scanned;

// The kinds of a pattern's conversions in order ("d", "s", "c"), or "!" for a conversion the
// call sites cannot serve. "%%" is no conversion.
std::string Conversions(std::string_view pattern, bool input) {
    std::string kinds;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != '%') {
            continue;
        }
        std::size_t q = p + 1;
        if (q < pattern.size() && pattern[q] == '%') {
            p = q;
            continue;
        }
        // Output patterns may pad numbers ("%2.2d"); input patterns take bare conversions.
        if (!input) {
            while (q < pattern.size() &&
                   std::string_view("-+ 0123456789.").find(pattern[q]) != std::string_view::npos) {
                ++q;
            }
        }
        const char kind = q < pattern.size() ? pattern[q] : '\0';
        const bool padded = q != p + 1;
        if (kind == 'd' || ((kind == 's' || kind == 'c') && !padded)) {
            kinds += kind;
        } else {
            kinds += '!';
        }
        p = q;
    }
    return kinds;
}

TEST(CatalogueCheck, ConversionsAreReadAsTheCallSitesNeedThem) {
    EXPECT_EQ(Conversions("Every %d:%2.2d hour(s)", false), "dd");
    EXPECT_EQ(Conversions("GMT%c%d:%d", true), "cdd");
    EXPECT_EQ(Conversions("100%% of %s", true), "s");
    // A translation that swapped or padded a conversion is caught.
    EXPECT_EQ(Conversions("Every %s minute(s)", true), "s");
    EXPECT_EQ(Conversions("Every %2d minute(s)", true), "!");
    EXPECT_EQ(Conversions("%ld", false), "!");
}

// Each format entry carries exactly the conversions its call sites pass; the other entries
// are literal texts and carry none.
TEST(Catalogue, FormatEntriesMatchTheirCallSites) {
    const struct {
        unsigned id;
        const char* output;  // what rendering passes, or nullptr
        const char* input;   // what parsing reads, or nullptr
    } formats[] = {
        {IDS_FREQ_MINUTES, "d", "d"},
        {IDS_FREQ_HOURS, "d", "d"},
        {IDS_FREQ_HOURS_MINUTES, "dd", nullptr},
        {IDS_FREQ_HOURS_MINUTES_IN, nullptr, "dd"},
        {IDS_DAY_RANGE, "ss", "ss"},
        {IDS_TIME_RANGE, "dddd", nullptr},
        {IDS_TIME_RANGE_IN, nullptr, "dddd"},
        {IDS_SINGLE_DAY_IN, nullptr, "s"},
        {IDS_GMT_OFFSET, "cdd", nullptr},
        {IDS_GMT_OFFSET_IN, nullptr, "cdd"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.id);
        const std::string_view text = LoadText(f.id);
        ASSERT_FALSE(text.empty());
        if (f.output != nullptr) {
            EXPECT_EQ(Conversions(text, false), f.output);
        }
        if (f.input != nullptr) {
            EXPECT_EQ(Conversions(text, true), f.input);
        }
    }
    const unsigned literals[] = {IDS_DAY_SUN,        IDS_DAY_MON,  IDS_DAY_TUE,
                                 IDS_DAY_WED,        IDS_DAY_THU,  IDS_DAY_FRI,
                                 IDS_DAY_SAT,        IDS_ALL_WEEK, IDS_DAY_LIST,
                                 IDS_ALL_DAY,        IDS_GMT,      IDS_INVALID_SCHEDULE,
                                 IDS_MINUS,          IDS_PLUS,     IDS_FIELD_SEPARATOR,
                                 IDS_FIELD_DELIMITER};
    for (const unsigned id : literals) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(LoadText(id).empty());
        EXPECT_EQ(LoadText(id).find('%'), std::string_view::npos);
    }
}

TEST(Catalogue, OnlyTheTwentySixIdsHoldEntriesAllInSevenBitASCII) {
    int entries = 0;
    for (unsigned id = 0; id < 200; ++id) {
        const std::string_view text = LoadText(id);
        const bool used = (id >= 100 && id <= 103) || (id >= 110 && id <= 131);
        EXPECT_EQ(!text.empty(), used) << id;
        for (const char c : text) {
            EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << id;
        }
        entries += used ? 1 : 0;
    }
    EXPECT_EQ(entries, 26);
}

// The day list: the seven names, Sunday first, then one digit that gives their common width.
TEST(Catalogue, TheDayListHoldsTheSevenNamesOfOneWidth) {
    const std::string_view list = LoadText(IDS_DAY_LIST);
    ASSERT_FALSE(list.empty());
    const char digit = list.back();
    ASSERT_TRUE(digit >= '1' && digit <= '9');
    const std::size_t width = static_cast<std::size_t>(digit - '0');
    ASSERT_EQ(list.size(), 7 * width + 1);
    for (unsigned day = 1; day <= 7; ++day) {
        EXPECT_EQ(LoadText(IDS_DAY_BASE + day), list.substr((day - 1) * width, width)) << day;
        EXPECT_EQ(list.find(LoadText(IDS_DAY_BASE + day)), (day - 1) * width) << day;
    }
}

// A name is found where the day list first holds it, by the parser's keyed look-up as by a
// search of the list: every token of the names' width made of the list's characters and two
// others ("unM" is Sunday, "at3" Saturday).
TEST(Catalogue, DayTokensAreFoundWhereTheDayListFirstHoldsThem) {
    const schedconv::text::CataloguePatterns& texts = schedconv::text::Patterns();
    const std::string_view list = texts.dayList;
    const std::size_t width = texts.dayNameWidth;
    ASSERT_TRUE(width >= 1 && width <= 3) << "the test makes every token up to 3 wide";
    std::string alphabet = "x\x80";
    for (const char c : list) {
        if (alphabet.find(c) == std::string::npos) {
            alphabet += c;
        }
    }
    std::size_t found = 0;
    std::string token(width, ' ');
    std::size_t tokens = 1;
    for (std::size_t i = 0; i < width; ++i) {
        tokens *= alphabet.size();
    }
    for (std::size_t n = 0; n < tokens; ++n) {
        for (std::size_t i = 0, rest = n; i < width; ++i, rest /= alphabet.size()) {
            token[i] = alphabet[rest % alphabet.size()];
        }
        const std::size_t at = list.find(token);
        const std::size_t expected = at == std::string_view::npos ? 0 : at / width + 1;
        ASSERT_EQ(texts.FindDay(token), expected) << token;
        ASSERT_EQ(texts.SearchDay(token), expected) << token;
        found += expected != 0 ? 1 : 0;
    }
    EXPECT_EQ(found, list.size() - width + 1);
}

// Fields are joined with the delimiter and white space, and split at the delimiter alone,
// which no other entry may contain.
TEST(Catalogue, TheSeparatorIsTheDelimiterFollowedByWhiteSpace) {
    const std::string_view delimiter = LoadText(IDS_FIELD_DELIMITER);
    const std::string_view separator = LoadText(IDS_FIELD_SEPARATOR);
    ASSERT_EQ(separator.substr(0, delimiter.size()), delimiter);
    for (const char c : separator.substr(delimiter.size())) {
        EXPECT_TRUE(schedconv::text::IsSpace(c));
    }
    for (unsigned id = 100; id <= 129; ++id) {
        EXPECT_EQ(LoadText(id).find(delimiter), std::string_view::npos) << id;
    }
}

std::string Format(unsigned id, std::initializer_list<Arg> args) {
    const Pattern pattern(LoadText(id));
    std::size_t room = pattern.Bound();
    for (const Arg& arg : args) {
        room += arg.text.size();
    }
    std::string out(room, '\0');
    out.resize(static_cast<std::size_t>(
        schedconv::text::Write(pattern, args.begin(), args.size(), &out[0]) - out.data()));
    return out;
}

// The numbers, characters and tokens an input pattern reads from a text, or nothing when it
// does not match.
std::vector<Scanned> Read(unsigned id, const std::string& text, std::string_view kinds) {
    Scanned values[4] = {};
    std::size_t made = 0;
    if (!schedconv::text::Scan(Pattern(LoadText(id)), text, kinds, values, made)) {
        return {};
    }
    return std::vector<Scanned>(values, values + made);
}

// Every pattern fits the room the engine prepares for it.
TEST(Catalogue, EveryPatternFitsTheEngine) {
    for (unsigned id = IDS_FREQ_MINUTES; id <= IDS_FIELD_DELIMITER; ++id) {
        const Pattern pattern(LoadText(id));
        EXPECT_NE(pattern.begin()->op, Pattern::Op::kCut) << id;
    }
}

// What each output pattern writes, its input partner reads back to the same numbers.
TEST(Catalogue, EachInputPatternReadsWhatItsOutputPartnerWrites) {
    for (int hours : {0, 1, 9, 10, 24, 167}) {
        for (int minutes : {0, 1, 9, 30, 59}) {
            const std::string interval =
                Format(IDS_FREQ_HOURS_MINUTES, {Arg::Integer(hours), Arg::Integer(minutes)});
            const auto read = Read(IDS_FREQ_HOURS_MINUTES_IN, interval, "dd");
            ASSERT_EQ(read.size(), 2u) << interval;
            EXPECT_EQ(read[0].number, hours);
            EXPECT_EQ(read[1].number, minutes);

            const std::string window =
                Format(IDS_TIME_RANGE, {Arg::Integer(minutes % 24), Arg::Integer(minutes),
                                        Arg::Integer(hours % 25), Arg::Integer(59 - minutes)});
            const auto times = Read(IDS_TIME_RANGE_IN, window, "dddd");
            ASSERT_EQ(times.size(), 4u) << window;
            EXPECT_EQ(times[0].number, minutes % 24);
            EXPECT_EQ(times[1].number, minutes);
            EXPECT_EQ(times[2].number, hours % 25);
            EXPECT_EQ(times[3].number, 59 - minutes);

            for (const unsigned signId : {IDS_MINUS, IDS_PLUS}) {
                const char sign = LoadText(signId)[0];
                const std::string gmt =
                    Format(IDS_GMT_OFFSET,
                           {Arg::Character(sign), Arg::Integer(hours % 13), Arg::Integer(minutes)});
                const auto offset = Read(IDS_GMT_OFFSET_IN, gmt, "cdd");
                ASSERT_EQ(offset.size(), 3u) << gmt;
                EXPECT_EQ(offset[0].character, sign);
                EXPECT_EQ(offset[1].number, hours % 13);
                EXPECT_EQ(offset[2].number, minutes);
            }
        }
    }
    const std::string range =
        Format(IDS_DAY_RANGE, {Arg::Text(LoadText(IDS_DAY_MON)), Arg::Text(LoadText(IDS_DAY_FRI))});
    const auto days = Read(IDS_DAY_RANGE, range, "ss");
    ASSERT_EQ(days.size(), 2u) << range;
    EXPECT_EQ(days[0].token, LoadText(IDS_DAY_MON));
    EXPECT_EQ(days[1].token, LoadText(IDS_DAY_FRI));
}

#if defined(SCHEDCONV_TEST_ENGLISH_CATALOGUE)
TEST(Catalogue, EnglishTextsAreExact) {
    const struct {
        unsigned id;
        const char* text;
    } entries[] = {
        {100, "Every %d minute(s)"},
        {101, "Every %d hour(s)"},
        {102, "Every %d:%2.2d hour(s)"},
        {103, "Every %d:%d hour(s)"},
        {110, "Sun"},
        {111, "Mon"},
        {112, "Tue"},
        {113, "Wed"},
        {114, "Thu"},
        {115, "Fri"},
        {116, "Sat"},
        {117, "all week"},
        {118, "%s - %s"},
        {119, "SunMonTueWedThuFriSat3"},
        {120, "all day"},
        {121, "%2.2d:%2.2d - %2.2d:%2.2d"},
        {122, "%d:%d - %d:%d"},
        {123, "%s"},
        {124, "GMT%c%2.2d:%2.2d"},
        {125, "GMT%c%d:%d"},
        {126, "GMT"},
        {127, "Invalid schedule data"},
        {128, "-"},
        {129, "+"},
        {130, ", "},
        {131, ","},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(LoadText(e.id), e.text) << e.id;
    }
    EXPECT_EQ(schedconv::catalogue::Language(), 1033u);
    EXPECT_EQ(Format(IDS_GMT_OFFSET, {Arg::Character('+'), Arg::Integer(2), Arg::Integer(0)}),
              "GMT+02:00");
    EXPECT_EQ(Format(IDS_FREQ_HOURS_MINUTES, {Arg::Integer(1), Arg::Integer(5)}),
              "Every 1:05 hour(s)");
    EXPECT_EQ(LoadText(IDS_DAY_LIST).find("Wed"), 9u);
}
#endif

}  // namespace
