#pragma once
// The game's language: the player's choice in Options, stored under "Language",
// else the system's (the desktop's environment, the browser's languages), else
// English. A file written before the choice existed keeps the system's.
#include <string>
#include <vector>

namespace engine {
class Store;
}

namespace table_language {

constexpr const char* kKey = "Language";

// The language to show: the stored choice when it names one the game speaks;
// an unknown one gets one log line (through `log`) and the system's.
std::string Chosen(engine::Store& store, const std::vector<std::string>& system,
                   void (*log)(const std::string&));
// Sets the running engine's language from its store and its backend.
void ApplyChosen();
// The language after `code` in the Options' round (English, Español, ...).
std::string Next(const std::string& code);

}  // namespace table_language
