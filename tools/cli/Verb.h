// A verb of the tool: its name, its help, its options and what it does. A new verb is a
// file of its own that defines one of these and a line in the table in Main.cpp. Each option
// is written once, in the verb's table: the command line is read, and the help printed, from
// it (the manual page and the bash completion are checked against the help by the tests).
#ifndef SCHEDCONV_TOOLS_VERB_H
#define SCHEDCONV_TOOLS_VERB_H

#include <cstddef>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace schedconv::tool {

struct Option {
    const char* name;             // "--from", "-n"
    const char* value;            // what its value is called ("TIME"); nullptr for a flag
    const char* help;             // what it does, lines separated by '\n'
    const char* alias = nullptr;  // a short spelling of the same option ("-i"), or nullptr
};

struct Verb {
    const char* name;
    const char* summary;      // one line for the tool's own help
    const char* usage;        // "schedconv show TEXT [--at TIME] [--json]"
    const char* description;  // what the verb does, printed by --help before the options
    std::vector<Option> options;
    const char* epilogue;  // printed after the options (exit statuses and the like)
    std::size_t minPositional = 0;
    std::size_t maxPositional = 0;
    // Runs the verb and gives the exit status; throws UsageError for a wrong command line.
    int (*run)(const Arguments& arguments) = nullptr;
};

// What the command line of the verb may hold, from its table.
OptionSpec SpecOf(const Verb& verb);

// The verb's --help: usage, description, its options, the epilogue and the options every
// verb takes.
std::string HelpOf(const Verb& verb);

// The options every verb takes, as they are listed in each verb's help.
const std::vector<Option>& CommonOptions();

// The instants a verb reads and shows: --local and --utc choose the clock they are shown and
// typed in, in place of the schedule's own zone.
Option LocalOption();
Option UtcOption();

// The --json option, with what the verb's object holds.
Option JsonOption(const char* holds);

const Verb& ShowVerb();
const Verb& MakeVerb();
const Verb& CheckVerb();
const Verb& FormatVerb();
const Verb& NextVerb();
const Verb& PrevVerb();
const Verb& ActiveVerb();
const Verb& ImportVerb();
const Verb& ExportVerb();
const Verb& ZonesVerb();

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_VERB_H
