// `schedconv format -i`: the file is rewritten whole or not at all, keeps its owner, group,
// mode and links, and nothing is left beside it; run as root and as an unprivileged user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunTool.h"

namespace {

using ::testing::HasSubstr;

constexpr int kBadInput = 1;
constexpr int kUsage = 2;
constexpr int kOutputLost = 4;

const char kUnformatted[] = "Every 90 minute(s),Sat - Sun,00:00 - 24:00\n# kept\n";
const char kFormatted[] = "Every 1:30 hour(s), Sat - Sun, all day\n# kept\n";

// A fresh folder of the test's own, with the given mode.
std::string Folder(const std::string& name, mode_t mode = 0755) {
    const std::string folder = WriteScratchFile(name, "") + "-folder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), mode);
    return folder;
}

struct FileState {
    unsigned owner;
    unsigned group;
    unsigned mode;
    unsigned long links;
    std::string content;
};

FileState StateOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return {static_cast<unsigned>(status.st_uid), static_cast<unsigned>(status.st_gid),
            static_cast<unsigned>(status.st_mode & 07777),
            static_cast<unsigned long>(status.st_nlink), ReadBack(path)};
}

void ExpectState(const std::string& path, const FileState& expected) {
    const FileState now = StateOf(path);
    EXPECT_EQ(now.owner, expected.owner) << path;
    EXPECT_EQ(now.group, expected.group) << path;
    EXPECT_EQ(now.mode, expected.mode) << std::oct << path;
    EXPECT_EQ(now.links, expected.links) << path;
    EXPECT_EQ(now.content, expected.content) << path;
}

std::string MakeFile(const std::string& path, const std::string& content, unsigned owner,
                     unsigned group, mode_t mode) {
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(chown(path.c_str(), owner, group), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
}

ToolInput Unprivileged() {
    ToolInput input;
    input.unprivileged = true;
    return input;
}

// As root on another user's file, and as that user on the file: the owner, the group, the
// mode (set-user-ID and set-group-ID bits included) stay as they were.
TEST(ToolInPlace, KeepsOwnerGroupAndMode) {
    const unsigned user = UnprivilegedUser();
    const unsigned group = UnprivilegedGroup();
    struct Case {
        const char* name;
        mode_t mode;
        bool unprivileged;
    };
    const Case cases[] = {{"plain.txt", 0640, false},
                          {"own.txt", 0600, true},
                          {"setid.txt", 06750, false},
                          {"own-setgid.txt", 02740, true}};
    const std::string folder = Folder("owners", 0777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeFile(folder + "/" + c.name, kUnformatted, user, group, c.mode);
        const ToolRun run =
            RunTool({"format", "-i", path}, c.unprivileged ? Unprivileged() : ToolInput{});
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectState(path, {user, group, static_cast<unsigned>(c.mode), 1, kFormatted});
    }
    EXPECT_EQ(FolderEntries(folder).size(), std::size(cases));
}

// Files that cannot be replaced without a loss are refused with a message and stay as they
// were: several hard links, not a regular file, not writable by the caller.
TEST(ToolInPlace, RefusesWhatItCannotReplaceWhole) {
    const unsigned user = UnprivilegedUser();
    const unsigned group = UnprivilegedGroup();
    const std::string folder = Folder("refused", 0777);

    const std::string linked = MakeFile(folder + "/linked.txt", kUnformatted, user, group, 0644);
    const std::string other = folder + "/other-name.txt";
    ASSERT_EQ(link(linked.c_str(), other.c_str()), 0);
    const ToolRun links = RunTool({"format", "-i", linked});
    EXPECT_EQ(links.status, kOutputLost);
    EXPECT_THAT(links.err, HasSubstr("it has 2 hard links"));
    ExpectState(linked, {user, group, 0644, 2, kUnformatted});

    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& special : {fifo, std::string("/dev/null")}) {
        const ToolRun run = RunTool({"format", "-i", special});
        EXPECT_EQ(run.status, kOutputLost) << special;
        EXPECT_THAT(run.err, HasSubstr("it is not a regular file")) << special;
        struct stat status {};
        ASSERT_EQ(stat(special.c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode)) << special;
    }

    // Read-only to the caller, in a folder the caller may write: as root, a file of root's
    // that the unprivileged user may only read; otherwise one of the user's own, mode 0444.
    const unsigned owner = RunningAsRoot() ? 0 : user;
    const mode_t mode = RunningAsRoot() ? 0644 : 0444;
    const std::string readOnly =
        MakeFile(folder + "/read-only.txt", kUnformatted, owner, owner == 0 ? 0 : group, mode);
    const FileState before = StateOf(readOnly);
    const ToolRun refused = RunTool({"format", "-i", readOnly}, Unprivileged());
    EXPECT_EQ(refused.status, kOutputLost);
    EXPECT_THAT(refused.err, HasSubstr("it may not be written"));
    EXPECT_THAT(refused.err, HasSubstr("the file is left as it was"));
    ExpectState(readOnly, before);

    std::vector<std::string> expected{"fifo", "linked.txt", "other-name.txt", "read-only.txt"};
    EXPECT_EQ(FolderEntries(folder), expected);
}

// An unchanged file needs no room beside it; a changed one in a folder the caller may not
// write is refused and left as it was.
TEST(ToolInPlace, UnchangedFileInAReadOnlyFolderIsNotTouched) {
    const unsigned user = UnprivilegedUser();
    const unsigned group = UnprivilegedGroup();
    const std::string folder = Folder("read-only-folder", 0777);
    const std::string unchanged =
        MakeFile(folder + "/unchanged.txt", kFormatted, user, group, 0644);
    const std::string changed = MakeFile(folder + "/changed.txt", kUnformatted, user, group, 0644);
    chmod(folder.c_str(), 0555);
    const ToolRun same = RunTool({"format", "-i", unchanged}, Unprivileged());
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
    ExpectState(unchanged, {user, group, 0644, 1, kFormatted});
    const ToolRun other = RunTool({"format", "-i", changed}, Unprivileged());
    EXPECT_EQ(other.status, kOutputLost);
    EXPECT_THAT(other.err, HasSubstr("cannot make a temporary file beside it"));
    ExpectState(changed, {user, group, 0644, 1, kUnformatted});
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"changed.txt", "unchanged.txt"}));
}

// A file with a line that fails, or one too long to be a schedule, is left as it was, and the
// lines are named; standard output gets every line, the long one as it stands.
TEST(ToolInPlace, FailedLinesLeaveTheFileAsItWas) {
    const std::string folder = Folder("failed-lines");
    const std::string longLine = "#" + std::string(70000, 'x');
    const std::string content = std::string(kUnformatted) +
                                "Every 5 minute(s), Mon - Fry, all day\n" + longLine +
                                "\r\nEvery 90 minute(s),Sat - Sun,00:00 - 24:00";
    const std::string path =
        MakeFile(folder + "/failed.txt", content, UnprivilegedUser(), UnprivilegedGroup(), 0640);
    for (const bool unprivileged : {false, true}) {
        const ToolRun run =
            RunTool({"format", "-i", path}, unprivileged ? Unprivileged() : ToolInput{});
        EXPECT_EQ(run.status, kBadInput);
        EXPECT_THAT(run.err, HasSubstr(path + ":3:26: error: unknown day name \"Fry\""));
        EXPECT_THAT(run.err, HasSubstr(path + ":4:1: error: the line is longer than 65536 bytes"));
        EXPECT_THAT(run.err, HasSubstr(path + ": the file is left as it was: 2 lines failed"));
        ExpectState(path, {UnprivilegedUser(), UnprivilegedGroup(), 0640, 1, content});
    }
    const ToolRun out = RunTool({"format", path});
    EXPECT_EQ(out.status, kBadInput);
    EXPECT_TRUE(out.out == std::string(kFormatted) + "Every 5 minute(s), Mon - Fry, all day\n" +
                               longLine + "\r\nEvery 1:30 hour(s), Sat - Sun, all day\n")
        << "the output lost or changed a line";
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"failed.txt"});
}

// Several files: each on its own, with a summary, and the worst status.
TEST(ToolInPlace, SeveralFilesEachOnTheirOwnWithASummary) {
    const std::string folder = Folder("several");
    const std::string good =
        MakeFile(folder + "/a.txt", kUnformatted, UnprivilegedUser(), UnprivilegedGroup(), 0644);
    const std::string same =
        MakeFile(folder + "/b.txt", kFormatted, UnprivilegedUser(), UnprivilegedGroup(), 0644);
    const std::string bad =
        MakeFile(folder + "/c.txt", "bad\n", UnprivilegedUser(), UnprivilegedGroup(), 0644);
    const ToolRun run = RunTool({"format", "-i", good, same, bad, folder + "/missing.txt"});
    EXPECT_EQ(run.status, kUsage);
    EXPECT_THAT(run.err, HasSubstr("schedconv: 4 files: 1 rewritten, 1 unchanged, 1 with failed "
                                   "lines, 1 not read\n"));
    EXPECT_EQ(ReadBack(good), kFormatted);
    EXPECT_EQ(ReadBack(bad), "bad\n");
}

// The temporary file is removed when the tool is stopped by SIGTERM, SIGHUP or SIGINT, and
// one left by SIGKILL says what it is. The file is large enough that the rewrite is caught
// while the temporary file exists.
TEST(ToolInPlace, SignalsLeaveTheFileAndNoTemporaryFile) {
    std::string content;
    while (content.size() < 24 * 1024 * 1024) {
        content += "Every 90 minute(s),Sat - Sun,00:00 - 24:00\n";
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        const std::string folder = Folder("signal-" + std::to_string(signal));
        const std::string path = folder + "/big.txt";
        std::ofstream(path, std::ios::binary) << content;
        std::string tool = SCHEDCONV_TOOL_PATH;
        std::string verb = "format";
        std::string flag = "-i";
        char* argv[] = {tool.data(), verb.data(), flag.data(), const_cast<char*>(path.c_str()),
                        nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
        // Waits for the temporary file, then stops the tool.
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            seen = FolderEntries(folder).size() > 1;
            if (!seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ASSERT_TRUE(seen) << "no temporary file appeared";
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the tool finished before the signal";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(ReadBack(path) == content) << "the file was changed";
        const std::vector<std::string> entries = FolderEntries(folder);
        if (signal == SIGKILL) {
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_THAT(entries.back(), HasSubstr("big.txt.schedconv-incomplete-"));
        } else {
            EXPECT_EQ(entries, std::vector<std::string>{"big.txt"});
        }
    }
}

}  // namespace
