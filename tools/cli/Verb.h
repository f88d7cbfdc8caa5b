// A verb of the tool: its name, its help, its options and what it does. A new verb is a
// file of its own that defines one of these and a line in the table in Main.cpp.
#ifndef SCHEDCONV_TOOLS_VERB_H
#define SCHEDCONV_TOOLS_VERB_H

#include "cli/Options.h"

namespace schedconv::tool {

struct Verb {
    const char* name;
    const char* summary;  // one line for the tool's own help
    const char* usage;    // "schedconv show TEXT [--json]"
    const char* help;     // what the verb does and its options, printed by --help
    OptionSpec options;
    // Runs the verb and gives the exit status; throws UsageError for a wrong command line.
    int (*run)(const Arguments& arguments);
};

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
