/*
 * Changes environment variables through set() and puts the earlier values back when the object is
 * destroyed.
 */
#pragma once
// Environment variables set or removed for the length of one test case.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // Newest first: if a name was set twice, its first saved value, the one from before the
        // test, is written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    // A null value removes the variable.
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
