#pragma once

#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace state_test {

// A fresh, empty preference store for one test.
class ScopedPreferences {
public:
    ScopedPreferences() { loom::Preferences::Reload(); }
    ~ScopedPreferences() { loom::Preferences::Reload(); }

private:
    loom::ScopedDataFolder folder_;
};

// Runs the test under a given TZ rule and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

}  // namespace state_test
