// The library's own formatted input and output against the C library's sscanf and snprintf,
// over generated fields, patterns and arguments (fixed seed), on every input where the C
// library's result is defined: numbers within int range, tokens within their buffers.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "schedconv/TextPattern.h"

namespace {

using schedconv::text::Arg;
using schedconv::text::Pattern;
using schedconv::text::Scan;
using schedconv::text::Scanned;
using schedconv::text::Write;

constexpr unsigned kSeed = 20240611;
constexpr int kRounds = 200000;
constexpr std::size_t kMaxConversions = 4;
constexpr int kMaxFormatConversions = static_cast<int>(Pattern::kMaxPieces) - 1;
constexpr std::size_t kTokenBuffer = 256;  // fields are far shorter, so no token overruns it

// Pieces that patterns and fields are built from: the catalogue's kinds of characters and
// the near misses around them.
const std::vector<std::string> kLiterals = {"E", "very", ":",   "-", "(s)", "0",
                                            "5", "+",    "GMT", "x", ",",   "%%"};
const std::vector<std::string> kBlanks = {" ", "  ", "\t", " \n "};
const std::vector<std::string> kFieldPieces = {"E",
                                               "very",
                                               ":",
                                               "-",
                                               "(s)",
                                               "0",
                                               "5",
                                               "+",
                                               "GMT",
                                               "x",
                                               ",",
                                               "%",
                                               " ",
                                               "  ",
                                               "\t",
                                               "\n",
                                               "\v",
                                               "\f",
                                               "\r",
                                               "12",
                                               "-7",
                                               "+03",
                                               "007",
                                               "2147483647",
                                               "-2147483648",
                                               "000000000000000000000000005",
                                               "-00000000000000000000000",
                                               "Mon",
                                               "\x80",
                                               "\xA0",
                                               "\xFF",
                                               "--",
                                               "+-",
                                               ""};

std::string Pick(std::mt19937& random, const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

struct ScanPattern {
    std::string text;
    std::vector<char> conversions;  // 'd', 's' or 'c', in order
};

ScanPattern GeneratePattern(std::mt19937& random, int minPieces, int maxPieces) {
    ScanPattern pattern;
    const int pieces = std::uniform_int_distribution<int>(minPieces, maxPieces)(random);
    for (int i = 0; i < pieces; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        if (kind <= 2 && pattern.conversions.size() < kMaxConversions) {
            const char conversion = "dsc"[kind];
            pattern.text += '%';
            pattern.text += conversion;
            pattern.conversions.push_back(conversion);
        } else if (kind == 3) {
            pattern.text += Pick(random, kBlanks);
        } else {
            pattern.text += Pick(random, kLiterals);
        }
    }
    return pattern;
}

// Half the fields are the pattern written out with plausible values, then perhaps damaged;
// the rest are random pieces.
std::string GenerateField(std::mt19937& random, const ScanPattern& pattern) {
    std::string field;
    if (random() % 2 == 0) {
        for (std::size_t i = 0; i < pattern.text.size(); ++i) {
            const char c = pattern.text[i];
            if (c == '%' && i + 1 < pattern.text.size()) {
                const char next = pattern.text[++i];
                field += next == '%' ? std::string("%") : Pick(random, kFieldPieces);
            } else {
                field += c;
            }
        }
        if (random() % 2 == 0 && !field.empty()) {
            const std::size_t at = random() % field.size();
            field.insert(at, Pick(random, kFieldPieces));
        }
    } else {
        const int pieces = std::uniform_int_distribution<int>(0, 8)(random);
        for (int i = 0; i < pieces; ++i) {
            field += Pick(random, kFieldPieces);
        }
    }
    return field;
}

// sscanf's %d is undefined for a number beyond int: such inputs are left out. Leading zeros
// do not count, so long runs of them are compared.
bool NumbersFitInt(const std::string& text) {
    std::size_t run = 0;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        run = !digit ? 0 : run == 0 && c == '0' ? 0 : run + 1;
        if (run > 9) {
            return false;
        }
    }
    return true;
}

struct Targets {
    int integers[kMaxConversions];
    char characters[kMaxConversions];
    char tokens[kMaxConversions][kTokenBuffer];
};

void Prefill(Targets& t) {
    for (std::size_t i = 0; i < kMaxConversions; ++i) {
        t.integers[i] = -424242;
        t.characters[i] = '?';
        std::snprintf(t.tokens[i], kTokenBuffer, "<unset>");
    }
}

struct ScanOutcomes {
    int compared = 0;
    int matched = 0;
};

// Compares `rounds` generated pairs; stops at the first difference.
ScanOutcomes CompareScans(int minPieces, int maxPieces, int rounds) {
    std::mt19937 random(kSeed);
    ScanOutcomes outcomes;
    int& compared = outcomes.compared;
    int& matched = outcomes.matched;
    for (int round = 0; round < rounds; ++round) {
        const ScanPattern pattern = GeneratePattern(random, minPieces, maxPieces);
        const std::string field = GenerateField(random, pattern);
        if (!NumbersFitInt(field + " 0")) {
            continue;
        }
        ++compared;

        Targets expected;
        Prefill(expected);
        void* pointers[kMaxConversions + 1] = {};
        int sentinel = 0;
        for (std::size_t i = 0; i < pattern.conversions.size(); ++i) {
            const char c = pattern.conversions[i];
            pointers[i] = c == 'd'   ? static_cast<void*>(&expected.integers[i])
                          : c == 'c' ? static_cast<void*>(&expected.characters[i])
                                     : static_cast<void*>(expected.tokens[i]);
        }
        pointers[pattern.conversions.size()] = &sentinel;
        const std::string cField = field + " 0";
        const std::string cPattern = pattern.text + " %d";
        const int assigned = std::sscanf(cField.c_str(), cPattern.c_str(), pointers[0], pointers[1],
                                         pointers[2], pointers[3], pointers[4]);
        const bool cMatch = assigned == static_cast<int>(pattern.conversions.size()) + 1;

        const std::string kinds(pattern.conversions.begin(), pattern.conversions.end());
        Scanned actual[kMaxConversions] = {};
        std::size_t made = 0;
        const bool match = Scan(Pattern(pattern.text), field, kinds, actual, made);
        matched += match ? 1 : 0;

        SCOPED_TRACE("field \"" + field + "\", pattern \"" + pattern.text + "\"");
        EXPECT_EQ(match, cMatch);
        // The conversions made before a failure, as sscanf counts them.
        const std::size_t cMade = assigned <= 0 ? 0 : std::min<std::size_t>(assigned, kinds.size());
        EXPECT_EQ(made, cMade);
        for (std::size_t i = 0; i < std::min(made, cMade); ++i) {
            if (kinds[i] == 'd') {
                EXPECT_EQ(actual[i].number, expected.integers[i]) << "conversion " << i;
            } else if (kinds[i] == 'c') {
                EXPECT_EQ(actual[i].character, expected.characters[i]) << "conversion " << i;
            } else {
                EXPECT_EQ(actual[i].token, expected.tokens[i]) << "conversion " << i;
            }
        }
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    return outcomes;
}

TEST(TextScan, MatchesTheCLibrarysSscanfWithTheSentinels) {
    const auto [compared, matched] = CompareScans(0, 7, kRounds);
    // The generator must reach both outcomes often, or the comparison proves little.
    EXPECT_GT(compared, kRounds / 2);
    EXPECT_GT(matched, compared / 20);
    EXPECT_LT(matched, compared - compared / 20);
}

// Reading a field before the text is split, as SetString reads the renderer's texts: where
// ScanWritten finds the field's end, the split field is exactly the text it read, and Scan of
// that field succeeds with the same values. Fields stand before a delimiter and more text, or
// at the text's end, with white space around; the split field is also read on its own, with
// white space alone ending a token, as the last field is.
TEST(TextScan, ReadingBeforeTheSplitAgreesWithScanOfTheSplitField) {
    std::mt19937 random(kSeed);
    schedconv::text::SpaceTable stops = schedconv::text::kSpaces;
    stops.of[static_cast<unsigned char>(',')] = true;
    const std::vector<std::string> kTails = {"", ",", ", Mon", " , x", ",,", "\t, 5"};
    int read = 0;
    for (int round = 0; round < kRounds; ++round) {
        const ScanPattern pattern = GeneratePattern(random, 0, 7);
        if (pattern.text.find(',') != std::string::npos) {
            continue;  // the parser reads so only where no literal run holds the delimiter
        }
        const std::string text = Pick(random, kBlanks).substr(0, random() % 2) +
                                 GenerateField(random, pattern) + Pick(random, kTails);
        const std::string kinds(pattern.conversions.begin(), pattern.conversions.end());
        const Pattern compiled(pattern.text);
        const char* const textEnd = text.data() + text.size();
        const char* from = text.data();
        while (from != textEnd && schedconv::text::IsSpace(*from)) {
            ++from;
        }
        Scanned before[kMaxConversions] = {};
        const char* const end =
            schedconv::text::ScanWritten<true>(compiled, from, textEnd, stops, ',', kinds, before);
        const std::string_view field = schedconv::text::Trim(
            std::string_view(text).substr(0, std::min(text.find(','), text.size())));
        Scanned alone[kMaxConversions] = {};
        const char* const fieldEnd = field.data() + field.size();
        const bool readAlone = schedconv::text::ScanWritten<false>(compiled, field.data(), fieldEnd,
                                                                   schedconv::text::kSpaces, 256,
                                                                   kinds, alone) == fieldEnd;
        if (end == nullptr && !readAlone) {
            continue;
        }
        ++read;
        SCOPED_TRACE("text \"" + text + "\", pattern \"" + pattern.text + "\"");
        Scanned split[kMaxConversions] = {};
        std::size_t made = 0;
        ASSERT_TRUE(Scan(compiled, field, kinds, split, made));
        if (end != nullptr) {
            ASSERT_EQ(std::string_view(from, static_cast<std::size_t>(end - from)), field);
        }
        for (const Scanned* got :
             {end != nullptr ? before : nullptr, readAlone ? alone : nullptr}) {
            for (std::size_t i = 0; got != nullptr && i < kinds.size(); ++i) {
                if (kinds[i] == 'd') {
                    ASSERT_EQ(got[i].number, split[i].number) << "conversion " << i;
                    ASSERT_EQ(got[i].minus, split[i].minus) << "conversion " << i;
                } else if (kinds[i] == 'c') {
                    ASSERT_EQ(got[i].character, split[i].character) << "conversion " << i;
                } else {
                    ASSERT_EQ(got[i].token, split[i].token) << "conversion " << i;
                }
            }
        }
    }
    // The generator must reach the reading often, or the comparison proves little.
    EXPECT_GT(read, kRounds / 50);
}

// Long patterns, with literal runs of many pieces.
TEST(TextScan, LongPatternsMatchAsTheCLibrarysSscanf) {
    constexpr int kLongRounds = 20000;
    const auto [compared, matched] = CompareScans(20, 48, kLongRounds);
    // Long fields rarely match whole; a few dozen matches still cover the long runs.
    EXPECT_GT(compared, kLongRounds / 2);
    EXPECT_GT(matched, 50);
}

// Output: the whole pattern formatted at once by the writer, against snprintf of each
// conversion in turn (printf writes a pattern piece by piece, so the two must agree).
void CompareFormats(int minPieces, int maxPieces, int rounds) {
    const std::vector<std::string> conversions = {"%d",  "%2.2d", "%s",   "%c",   "%5d", "%-4d",
                                                  "%+d", "% d",   "%03d", "%.3s", "%6s", "%%"};
    const std::vector<std::string> literals = {"Every ", ":", " - ", "GMT", "(s)", ", ", ""};
    const std::vector<std::string> texts = {"", "Mon", "Sunday", "a b", "\x80\xFF"};
    const std::vector<int> integers = {
        0,  1,   5,    9,     10,      59,      99,          100,         -1,
        -5, -10, -720, 10080, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 123456789};
    std::mt19937 random(kSeed);
    for (int round = 0; round < rounds; ++round) {
        std::string pattern;
        std::string expected;
        std::vector<Arg> args;
        int conversionCount = 0;
        std::deque<std::string> keep;  // the texts the arguments view: they must not move
        const int pieces = std::uniform_int_distribution<int>(minPieces, maxPieces)(random);
        for (int i = 0; i < pieces; ++i) {
            // The catalogue's patterns hold a few conversions; these hold up to the room's.
            if (random() % 2 == 0 || conversionCount == kMaxFormatConversions) {
                const std::string literal = Pick(random, literals);
                pattern += literal;
                expected += literal;
                continue;
            }
            const std::string conversion = Pick(random, conversions);
            pattern += conversion;
            ++conversionCount;
            char buffer[64];
            const char kind = conversion.back();
            if (kind == 'd') {
                const int value = integers[random() % integers.size()];
                std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
                args.push_back(Arg::Integer(value));
            } else if (kind == 's') {
                keep.push_back(Pick(random, texts));
                std::snprintf(buffer, sizeof buffer, conversion.c_str(), keep.back().c_str());
                args.push_back(Arg::Text(keep.back()));
            } else if (kind == 'c') {
                const char value = static_cast<char>(1 + random() % 255);
                std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
                args.push_back(Arg::Character(value));
            } else {
                std::snprintf(buffer, sizeof buffer, "%%");
            }
            expected += buffer;
        }
        // Room for what the pattern may write, and no more, so that a sanitizer sees an overrun.
        const Pattern prepared(pattern);
        std::size_t room = prepared.Bound();
        for (const Arg& arg : args) {
            room += arg.text.size();
        }
        std::vector<char> out(room);
        char* const end = Write(prepared, args.data(), args.size(), out.data());
        ASSERT_EQ(std::string(out.data(), end), expected) << "pattern \"" << pattern << "\"";
    }
}

TEST(TextFormat, MatchesTheCLibrarysSnprintf) {
    CompareFormats(0, 6, kRounds / 4);
}

// Long patterns and long texts.
TEST(TextFormat, LongPatternsMatchTheCLibrarysSnprintf) {
    CompareFormats(17, 60, kRounds / 20);
}

}  // namespace
