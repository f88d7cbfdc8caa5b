/*
 * Derives two things from a verb's option table: the names its command line may hold, and its
 * --help text. SpecOf sorts the spellings by whether the option has a value; HelpOf joins usage,
 * description, epilogue and exit statuses around two lists laid out by OptionLines, the verb's own
 * options and then the common ones. The remaining functions supply option entries that several
 * verbs can share.
 */
#include "cli/Verb.h"

#include <algorithm>

namespace schedconv::tool {

namespace {

// "-i, --in-place" or "--from TIME": how the option is shown in the help.
std::string Shown(const Option& option) {
    std::string shown = option.alias != nullptr ? std::string(option.alias) + ", " : "";
    shown += option.name;
    if (option.value != nullptr) {
        shown += std::string(" ") + option.value;
    }
    return shown;
}

// Each option a line "  NAME VALUE  help", the help's further lines under its first.
std::string OptionLines(const std::vector<Option>& options) {
    // The widest option sets the help column for the whole list. With "--json" (6) and "--from
    // TIME" (11) the width is 11: "--json" gets 11 - 6 + 2 = 7 spaces, and further help lines are
    // indented by 11 + 4 = 15, the column where the help began.
    std::size_t width = 0;
    for (const Option& option : options) {
        width = std::max(width, Shown(option).size());
    }
    std::string out;
    for (const Option& option : options) {
        const std::string shown = Shown(option);
        out += "  " + shown + std::string(width - shown.size() + 2, ' ');
        const std::string help = option.help;
        std::size_t from = 0;
        while (true) {
            const std::size_t end = help.find('\n', from);
            // On the last line end is npos, and substr cuts the oversized count down to what is
            // left.
            out += help.substr(from, end - from) + "\n";
            if (end == std::string::npos) {
                break;
            }
            from = end + 1;
            out += std::string(width + 4, ' ');
        }
    }
    return out;
}

}  // namespace

OptionSpec SpecOf(const Verb& verb) {
    OptionSpec spec;
    // Only the verb's own options enter the spec; those of CommonOptions are not added here.
    for (const Option& option : verb.options) {
        auto& names = option.value != nullptr ? spec.valued : spec.flags;
        names.emplace_back(option.name);
        if (option.alias != nullptr) {
            names.emplace_back(option.alias);
        }
    }
    spec.minPositional = verb.minPositional;
    spec.maxPositional = verb.maxPositional;
    return spec;
}

const std::vector<Option>& CommonOptions() {
    static const std::vector<Option> options = {
        {"--tz", "ZONE",
         "run in ZONE, as with TZ=ZONE: a zone name such as Europe/Berlin or a\n"
         "POSIX rule such as CET-1CEST,M3.5.0,M10.5.0/3; an unknown zone is bad\n"
         "input (exit status 1), with the names closest to it"},
        {"--verbose", nullptr,
         "also pass the library's assertion reports to standard error, and\n"
         "name the check that refused a text and its place"},
        {"--help", nullptr, "print this help", "-h"},
    };
    return options;
}

Option LocalOption() {
    return {"--local", nullptr,
            "show and read times in this machine's zone (TZ or --tz)\n"
            "instead of the schedule's own (its GMT offset or named zone)"};
}

Option UtcOption() {
    return {"--utc", nullptr, "show and read times in UTC instead of the schedule's zone"};
}

// The pointer is stored, not the text, so holds must outlive the option; a string literal does.
Option JsonOption(const char* holds) {
    return {"--json", nullptr, holds};
}

std::string HelpOf(const Verb& verb) {
    std::string help = std::string("Usage: ") + verb.usage + "\n\n" + verb.description;
    if (!verb.options.empty()) {
        help += "\n" + OptionLines(verb.options);
    }
    if (verb.epilogue != nullptr && *verb.epilogue != '\0') {
        help += std::string("\n") + verb.epilogue;
    }
    help += "\nEvery verb also takes:\n" + OptionLines(CommonOptions());
    // The name is compared as a std::string, because == on two const char* would compare
    // addresses.
    help += std::string("\nExit status: 0 success, 1 bad input, 2 usage error,") +
            (std::string(verb.name) == "active" ? " 3 no window open," : "") +
            " 4 output lost (not\nwritten in full).";
    help +=
        " With --json the output follows the schema installed as\n"
        "share/schedconv/schedconv.schema.json; see schedconv(1).\n";
    return help;
}

}  // namespace schedconv::tool
