// What the manual page promises, read from the page itself and checked against the tool: the
// exit statuses, the verbs whose errors --json writes as JSON, and the statuses the verbs'
// paragraphs name, so that the page and the tool cannot drift apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

namespace {

const char kExample[] = "Every 5 minute(s), Mon - Fri, 08:00 - 17:00, GMT+02:00";

std::string ManualPage() {
    std::ifstream in(SCHEDCONV_MANUAL_PAGE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The section from ".SH NAME" to the next ".SH".
std::string Section(const std::string& page, const std::string& name) {
    const std::string heading = ".SH " + name + "\n";
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = page.find("\n.SH ", start + heading.size());
    return page.substr(start + heading.size(), end - start - heading.size());
}

// The exit statuses the page lists, with a run of the tool that must end with each.
TEST(ToolManualPage, EveryExitStatusItListsIsTheTools) {
    const std::string statuses = Section(ManualPage(), "EXIT STATUS");
    std::set<int> listed;
    const std::regex entry(R"(\.TP\n\.B (\d+)\n)");
    for (std::sregex_iterator it(statuses.begin(), statuses.end(), entry), end; it != end; ++it) {
        listed.insert(std::stoi((*it)[1]));
    }
    ToolInput full;
    full.stdoutPath = "/dev/full";
    const std::map<int, std::pair<std::vector<std::string>, ToolInput>> probes = {
        {0, {{"show", kExample}, {}}},
        {1, {{"show", "bad"}, {}}},
        {2, {{"bogus"}, {}}},
        // Saturday 2026-12-19 12:00 UTC: no window of a week-day schedule is open.
        {3, {{"active", kExample, "--at", "@1797681600"}, {}}},
        {4, {{"show", kExample}, full}},
    };
    std::set<int> probed;
    for (const auto& [status, probe] : probes) {
        probed.insert(status);
        const ToolRun run = RunTool(probe.first, probe.second);
        EXPECT_EQ(run.status, status) << probe.first.front() << ": " << run.err;
    }
    EXPECT_EQ(listed, probed) << "the page lists other statuses than the tool has";

    // The closed pipe the page speaks of ends the tool by SIGPIPE.
    EXPECT_THAT(statuses, ::testing::HasSubstr("SIGPIPE"));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    std::string tool = SCHEDCONV_TOOL_PATH;
    std::string verb = "next";
    std::string text = kExample;
    std::string count = "-n10000";
    char* argv[] = {tool.data(), verb.data(), text.data(), count.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE);
}

// The verbs the page says write their errors as JSON under --json are exactly those whose
// synopsis takes --json, and each does: one JSON object on standard output, nothing on
// standard error.
TEST(ToolManualPage, JsonErrorsOfEveryVerbThatTakesJson) {
    const std::string page = ManualPage();
    const std::string synopsis = Section(page, "SYNOPSIS");
    std::set<std::string> takeJson;
    const std::regex verbLine(R"(\.B schedconv (\w+)\n)");
    for (std::sregex_iterator it(synopsis.begin(), synopsis.end(), verbLine), end; it != end;
         ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position() + it->length());
        const std::size_t to = synopsis.find("\n.br", from);
        if (synopsis.substr(from, to - from).find("\\-\\-json") != std::string::npos) {
            takeJson.insert((*it)[1]);
        }
    }
    const std::string errors = Section(page, "JSON ERRORS");
    const std::size_t open = errors.find("(taken by");
    const std::size_t close = errors.find("),", open);
    ASSERT_NE(open, std::string::npos);
    std::set<std::string> promised;
    const std::string list = errors.substr(open, close - open);
    const std::regex named(R"(\.BR? (\w+))");
    for (std::sregex_iterator it(list.begin(), list.end(), named), end; it != end; ++it) {
        promised.insert((*it)[1]);
    }
    EXPECT_EQ(promised, takeJson);

    const std::map<std::string, std::vector<std::string>> failures = {
        {"show", {"show", "bad", "--json"}},
        {"check", {"check", "/nonexistent/schedules.txt", "--json"}},
        {"next", {"next", "bad", "--json"}},
        {"prev", {"prev", kExample, "-n", "0", "--json"}},
        {"active", {"active", kExample, "--at", "yesterday", "--json"}},
        {"export", {"export", "--to", "cron", "bad", "--json"}},
        {"import", {"import", "--from", "cron", "*/7 * * * * backup", "--json"}},
        {"make", {"make", "--every", "0", "--days", "Mon", "--window", "all-day", "--json"}},
        {"format", {"format", "/nonexistent/schedules.txt", "--json"}},
        {"zones", {"zones", "--tz", "Nowhere/City", "--json"}},
    };
    for (const std::string& verb : promised) {
        SCOPED_TRACE(verb);
        const auto failure = failures.find(verb);
        ASSERT_NE(failure, failures.end()) << "no failing run of " << verb;
        const ToolRun run = RunTool(failure->second);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err, "");
        const auto json = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << run.out;
        EXPECT_TRUE(json["error"]["message"].is_string()) << run.out;
        EXPECT_TRUE(json["error"]["check"].is_string()) << run.out;
    }
}

// The options of a verb's help, which the tool reads its command line by: "-i" and
// "--in-place" from "  -i, --in-place  ...", up to the options every verb takes.
std::set<std::string> HelpOptions(const std::string& verb) {
    const ToolRun help = RunTool({verb, "--help"});
    std::set<std::string> options;
    std::istringstream lines(help.out);
    const std::regex option(R"(^  (-[-a-z]*)(, (--[-a-z]+))?( .*)?$)");
    for (std::string line; std::getline(lines, line) && line != "Every verb also takes:";) {
        std::smatch match;
        if (std::regex_match(line, match, option)) {
            options.insert(match[1]);
            if (match[3].matched) {
                options.insert(match[3]);
            }
        }
    }
    return options;
}

// The page's synopsis names each verb's options, and exactly those its help lists.
TEST(ToolManualPage, SynopsisNamesTheOptionsEachVerbTakes) {
    const std::string synopsis = Section(ManualPage(), "SYNOPSIS");
    std::map<std::string, std::set<std::string>> named;
    const std::regex verbLine(R"(\.B schedconv (\w+)\n)");
    const std::regex option(R"(\\-(\\-[a-z][-a-z\\]*|[a-z]\b))");
    for (std::sregex_iterator it(synopsis.begin(), synopsis.end(), verbLine), end; it != end;
         ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position() + it->length());
        const std::string block = synopsis.substr(from, synopsis.find("\n.br", from) - from);
        std::set<std::string>& options = named[(*it)[1]];
        for (std::sregex_iterator o(block.begin(), block.end(), option); o != end; ++o) {
            std::string name = (*o)[0];
            name = std::regex_replace(name, std::regex(R"(\\-)"), "-");
            options.insert(name);
        }
    }
    named.erase("");
    ASSERT_EQ(named.size(), 10u);
    for (const auto& [verb, options] : named) {
        EXPECT_EQ(options, HelpOptions(verb)) << verb;
    }
}

// The statuses the verbs' own paragraphs name: an export that is not exact exits 0 with a
// note, as the page says.
TEST(ToolManualPage, InexactExportExitsAsThePageSays) {
    const std::string verbs = Section(ManualPage(), "VERBS");
    const std::size_t exportAt = verbs.find(".BI export ");
    const std::size_t importAt = verbs.find(".BI import ");
    ASSERT_NE(exportAt, std::string::npos);
    const std::string paragraph = verbs.substr(exportAt, importAt - exportAt);
    const std::regex said(
        R"(rules are still written, with a note on standard error[^(]*\(exit status (\d))");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(paragraph, match, said)) << paragraph;
    ToolInput berlin;
    berlin.tz = "Europe/Berlin";
    // Every 30 minutes from 01:00 in local time: the spring change of the clock skips runs.
    const ToolRun run =
        RunTool({"export", "--to", "cron", "Every 30 minute(s), all week, 01:00 - 04:00", "--from",
                 "2026-03-20T00:00"},
                berlin);
    EXPECT_EQ(run.status, std::stoi(match[1])) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("not exact"));
}

}  // namespace
