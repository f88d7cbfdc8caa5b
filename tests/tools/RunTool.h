// Runs the built schedconv program as a user would: arguments, standard input, and the
// zone in TZ; gives back its standard output, standard error and exit status.
#ifndef SCHEDCONV_TESTS_TOOLS_RUNTOOL_H
#define SCHEDCONV_TESTS_TOOLS_RUNTOOL_H

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct ToolInput {
    std::string stdinText;
    std::string tz = "UTC0";
    // Where standard output goes, such as /dev/full; empty: captured in ToolRun::out.
    std::string stdoutPath;
    // When not 0: the largest file, in bytes, the tool may write, as on a full disk.
    long fileSizeLimit = 0;
    // Run as an unprivileged user: as nobody (through setpriv) when the test runs as root,
    // else as the test's own user, who is one.
    bool unprivileged = false;
};

// Whether the test runs as root, so that files of other owners can be made.
bool RunningAsRoot();

// The user and group an unprivileged run has.
unsigned UnprivilegedUser();
unsigned UnprivilegedGroup();

ToolRun RunTool(const std::vector<std::string>& arguments, const ToolInput& input = {});

// A file in the test's scratch folder holding `content`; returns its path.
std::string WriteScratchFile(const std::string& name, const std::string& content);

// A file's whole content, and a folder's entries in byte order.
std::string ReadBack(const std::string& path);
std::vector<std::string> FolderEntries(const std::string& folder);

#endif  // SCHEDCONV_TESTS_TOOLS_RUNTOOL_H
