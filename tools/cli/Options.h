// The command line of one verb: options with a value ("--every 90", "--every=90", "-n 5",
// "-n5", "-n=5"), flags
// ("--json") and positional arguments. "--" ends the options; "-" alone is positional.
// Every verb also takes --help (or -h), --verbose and --tz ZONE; the tool's main program
// acts on them.
#ifndef SCHEDCONV_TOOLS_OPTIONS_H
#define SCHEDCONV_TOOLS_OPTIONS_H

#include <cstddef>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace schedconv::tool {

// A command line the tool cannot run: exit status 2 and the usage line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::vector<std::string> valued;  // options that take a value, such as "--every"
    std::vector<std::string> flags;   // options that stand alone, such as "--json"
    std::size_t minPositional = 0;
    std::size_t maxPositional = 0;
};

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    // The option's value, or nullptr when it was not given.
    const std::string* Value(const std::string& option) const;
};

// Whether the verb takes `flag` and argv[first] to argv[argc - 1] name it before any "--":
// so that a command line that cannot be read is still reported in the form asked for.
bool MentionsFlag(int argc, char** argv, int first, const OptionSpec& spec, const char* flag);

// Reads argv[first] to argv[argc - 1]. Throws UsageError for an unknown option, a missing
// value, an option given twice, or too few or too many positional arguments (not checked
// when --help is given).
Arguments ParseArguments(int argc, char** argv, int first, const OptionSpec& spec);

}  // namespace schedconv::tool

#endif  // SCHEDCONV_TOOLS_OPTIONS_H
