/*
 * Sorts a verb's words into positional arguments, flags and options with values, guided by the
 * OptionSpec the caller passes. ParseArguments reads from left to right and throws UsageError at
 * the first word it cannot place, then checks the number of positional arguments. MentionsFlag is
 * a separate scan that never throws, so it can be asked before the parsing.
 */
#include "cli/Options.h"

#include <algorithm>

#include "views/Diagnostics.h"

namespace schedconv::tool {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The pointer leads into the values map and holds only while these Arguments live.
const std::string* Arguments::Value(const std::string& option) const {
    const auto found = values.find(option);
    return found == values.end() ? nullptr : &found->second;
}

bool MentionsFlag(int argc, char** argv, int first, const OptionSpec& spec, const char* flag) {
    // For a verb without the flag the answer is false even if the word is there; ParseArguments
    // then refuses it as unknown.
    if (!Contains(spec.flags, flag)) {
        return false;
    }
    for (int i = first; i < argc && std::string(argv[i]) != "--"; ++i) {
        if (std::string(argv[i]) == flag) {
            return true;
        }
    }
    return false;
}

Arguments ParseArguments(int argc, char** argv, int first, const OptionSpec& spec) {
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            arguments.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A short option may have its value attached: -n5.
        const bool attached = argument[1] != '-' && argument.size() > 2 && argument[2] != '=' &&
                              Contains(spec.valued, argument.substr(0, 2));
        // An attached value may itself contain "=", so none is looked for: with -n a valued
        // option, "-n5=x" gives the name "-n" and the value "5=x".
        const std::size_t equals = attached ? std::string::npos : argument.find('=');
        const std::string name = argument == "-h" ? "--help"
                                 : attached       ? argument.substr(0, 2)
                                                  : argument.substr(0, equals);
        if (name == "--help" || name == "--verbose" || Contains(spec.flags, name)) {
            if (equals != std::string::npos) {
                throw UsageError("option " + name + " takes no value");
            }
            arguments.flags.insert(name);
            continue;
        }
        if (name != "--tz" && !Contains(spec.valued, name)) {
            throw UsageError("unknown option " + QuotedPart(argument));
        }
        std::string value;
        if (attached) {
            value = argument.substr(2);
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is taken whatever it starts with, so that "--gmt -05:30" works.
            value = argv[++i];
        } else {
            throw UsageError("option " + name + " needs a value");
        }
        // emplace does not overwrite, so its false result reveals a repeat. Flags go into a set
        // and may be repeated.
        if (!arguments.values.emplace(name, value).second) {
            throw UsageError("option " + name + " is given twice");
        }
    }
    if (!arguments.Has("--help")) {
        if (arguments.positional.size() < spec.minPositional) {
            throw UsageError("missing argument");
        }
        if (arguments.positional.size() > spec.maxPositional) {
            throw UsageError("unexpected argument " + QuotedPart(arguments.positional.back()));
        }
    }
    return arguments;
}

}  // namespace schedconv::tool
