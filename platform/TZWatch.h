// Whether the process's TZ setting changed since a caller last looked, so that answers that
// depend on it can be remembered per thread and given again while it holds.
#ifndef SCHEDCONV_PLATFORM_TZWATCH_H
#define SCHEDCONV_PLATFORM_TZWATCH_H

#include <cstddef>

namespace schedconv::platform {

// Trivial, so that a thread_local one needs no construction: its zero state has seen nothing.
// On POSIX it watches the environment's TZ, as the C library's zone functions read it; on
// Windows nothing, as the system's zone functions read no environment variable.
class TZWatch {
public:
    // True at the first call and whenever TZ may have been set, changed or unset since the
    // previous one (by setenv, unsetenv, putenv or a change of a string given to putenv);
    // false only when it surely was not.
    bool Changed();

private:
    bool Holds() const;
    void Take();

    static constexpr std::size_t kMaxEntries = 128;
    static constexpr std::size_t kMaxValue = 256;

    bool m_Seen;            // what follows describes the setting of the previous call
    bool m_ByAddress;       // the environment is compared by its entries' addresses
    char** m_Environment;   // the environment's array
    std::size_t m_Entries;  // its entries, the closing null pointer not counted
    char* m_Entry[kMaxEntries + 1];
    const char* m_Value;     // TZ's value, inside its entry; nullptr when TZ is not set
    char m_Text[kMaxValue];  // TZ's value as text
};

}  // namespace schedconv::platform

#endif  // SCHEDCONV_PLATFORM_TZWATCH_H
