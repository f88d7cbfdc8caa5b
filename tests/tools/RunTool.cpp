#include "RunTool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

// One folder per test process, removed when the process ends. Run as root, the test makes
// it in the system's temporary folder, so that the unprivileged user its runs switch to can
// reach it even when the build tree lies in a folder only root may enter (a clone in /root).
class ScratchFolder {
public:
    ScratchFolder() {
        const std::string base = geteuid() == 0 ? std::filesystem::temp_directory_path().string()
                                                : std::string(SCHEDCONV_TEST_SCRATCH_DIR);
        std::string pattern = base + "/tool-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder: " + pattern);
        }
        m_Path = pattern;
        // An unprivileged run of the tool may pass through it to folders of its own.
        chmod(m_Path.c_str(), 0711);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

const std::string& Scratch() {
    static const ScratchFolder folder;
    return folder.Path();
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

constexpr unsigned kNobody = 65534;

// The program an unprivileged run starts, and the folder of its libraries. Run as root, a copy
// of the tool and of the project's libraries in the scratch folder: the build tree may be out
// of the unprivileged user's reach. The copy loads the copied libraries (LD_LIBRARY_PATH comes
// before the build tree's run path) and is the same program.
struct UnprivilegedProgram {
    std::string tool;
    std::string libraries;
};

const UnprivilegedProgram& Unprivileged() {
    static const UnprivilegedProgram program = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(Scratch()) / "tool";
        fs::create_directory(folder);
        chmod(folder.c_str(), 0755);
        const std::string libraries = SCHEDCONV_TOOL_LIBRARIES;
        std::vector<fs::path> files = {SCHEDCONV_TOOL_PATH};
        for (std::size_t at = 0; at <= libraries.size();) {
            const std::size_t end = std::min(libraries.find(':', at), libraries.size());
            if (end > at) {
                files.emplace_back(libraries.substr(at, end - at));
            }
            at = end + 1;
        }
        for (const fs::path& file : files) {
            const fs::path copy = folder / file.filename();
            fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
            chmod(copy.c_str(), 0755);
        }
        return UnprivilegedProgram{(folder / fs::path(SCHEDCONV_TOOL_PATH).filename()).string(),
                                   folder.string()};
    }();
    return program;
}

}  // namespace

bool RunningAsRoot() {
    return geteuid() == 0;
}

unsigned UnprivilegedUser() {
    return RunningAsRoot() ? kNobody : static_cast<unsigned>(geteuid());
}

unsigned UnprivilegedGroup() {
    return RunningAsRoot() ? kNobody : static_cast<unsigned>(getegid());
}

std::string WriteScratchFile(const std::string& name, const std::string& content) {
    const std::string path = Scratch() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

ToolRun RunTool(const std::vector<std::string>& arguments, const ToolInput& input) {
    const std::string inPath = WriteScratchFile("stdin", input.stdinText);
    const std::string outPath = input.stdoutPath.empty() ? Scratch() + "/stdout" : input.stdoutPath;
    const std::string errPath = Scratch() + "/stderr";

    std::vector<std::string> argumentTexts;
    const bool switchUser = input.unprivileged && RunningAsRoot();
    if (switchUser) {
        argumentTexts = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody),
                         "--regid=" + std::to_string(kNobody), "--clear-groups", "--"};
    }
    argumentTexts.push_back(switchUser ? Unprivileged().tool : SCHEDCONV_TOOL_PATH);
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argumentTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    // The test's own environment (sanitizer options included), with the zone replaced.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TZ=", 3) != 0 &&
            !(switchUser && std::strncmp(*entry, "LD_LIBRARY_PATH=", 16) == 0)) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("TZ=" + input.tz);
    if (switchUser) {
        environment.push_back("LD_LIBRARY_PATH=" + Unprivileged().libraries);
    }
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The limit and the ignored signal that turns a write past it into an error are passed on
    // to the tool; this process keeps them only while it starts it.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    struct sigaction oldAction {};
    if (input.fileSizeLimit != 0) {
        rlimit limit = oldLimit;
        limit.rlim_cur = static_cast<rlim_t>(input.fileSizeLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &oldAction);
    }
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (input.fileSizeLimit != 0) {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        sigaction(SIGXFSZ, &oldAction, nullptr);
    }
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot run the tool: ") + std::strerror(spawned));
    }
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0) {
    }
    ToolRun run;
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    run.out = input.stdoutPath.empty() ? ReadWhole(outPath) : std::string();
    run.err = ReadWhole(errPath);
    return run;
}

std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
