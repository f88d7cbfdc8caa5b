// Sets TZ for the lifetime of the object and puts back what was there before (POSIX only).
#ifndef SCHEDCONV_TESTS_ZONESCOPE_H
#define SCHEDCONV_TESTS_ZONESCOPE_H

#include <cstdlib>
#include <ctime>
#include <string>

class ZoneScope {
public:
    explicit ZoneScope(const std::string& zone) {
        const char* old = std::getenv("TZ");
        m_HadOld = old != nullptr;
        if (m_HadOld) {
            m_Old = old;
        }
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
    ~ZoneScope() {
        if (m_HadOld) {
            setenv("TZ", m_Old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_HadOld = false;
    std::string m_Old;
};

#endif  // SCHEDCONV_TESTS_ZONESCOPE_H
