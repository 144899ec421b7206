/*
 * Settles which language the game shows by checking the stored code against the engine's list and
 * falling back to the system's preferences. ApplyChosen feeds Chosen from the running engine and
 * sets the result there, while Next steps through the same list.
 */
#include "table/language.h"

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/translate.h"

namespace table_language {

std::string Chosen(engine::Store& store, const std::vector<std::string>& system,
                   void (*log)(const std::string&)) {
    const std::string stored = store.getStringForKey(kKey, "");
    if (!stored.empty()) {
        for (const std::string& code : engine::Languages())
            if (code == stored) return code;
        if (log)
            log("settings: the stored language '" + stored +
                "' is not one the game speaks; the system's is used");
    }
    return engine::PickLanguage(system);
}

void ApplyChosen() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    engine::SetLanguage(
        Chosen(e->store(), e->preferredLanguages(), [](const std::string& l) { engine::log(l); }));
}

std::string Next(const std::string& code) {
    const std::vector<std::string>& all = engine::Languages();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == code) return all[(i + 1) % all.size()];
    // A code that is not in the list starts the round again at its first entry.
    return all.front();
}

}  // namespace table_language
