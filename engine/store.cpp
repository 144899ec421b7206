#include "engine/store.h"

#include <charconv>

#include "engine/backend/backend.h"

namespace engine {
namespace {

constexpr const char* kHeader = "velantra-store 1";

// A key is printable text; spaces may separate words ("Master opponent") but
// not begin or end it, so the value is always what follows the last space.
bool validKey(std::string_view key) {
    if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
    for (char c : key)
        if (c < ' ' || c > '~') return false;
    return true;
}

bool parseLine(std::string_view line, std::string& key, Store::Entry& entry) {
    // "<type> <key> <value>"
    if (line.size() < 5 || (line[0] != 'b' && line[0] != 'i') || line[1] != ' ') return false;
    const auto space = line.rfind(' ');
    if (space == std::string_view::npos || space < 2) return false;
    const std::string_view k = line.substr(2, space - 2);
    const std::string_view v = line.substr(space + 1);
    if (!validKey(k) || v.empty()) return false;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (line[0] == 'b' && value != 0 && value != 1) return false;
    key.assign(k);
    entry = {line[0], value};
    return true;
}

}  // namespace

int Store::parse(const std::string& text, Entries& out) {
    int skipped = 0;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        const auto nl = text.find('\n', pos);
        if (nl == std::string::npos) {  // cut short: not trusted
            ++skipped;
            break;
        }
        const std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        if (first) {
            first = false;
            if (line == kHeader) continue;
        }
        std::string key;
        Entry entry{};
        if (parseLine(line, key, entry))
            out[key] = entry;
        else if (!line.empty())
            ++skipped;
    }
    return skipped;
}

std::string Store::serialize(const Entries& entries) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, e] : entries) {
        text += e.type;
        text += ' ';
        text += key;
        text += ' ';
        text += std::to_string(e.value);
        text += '\n';
    }
    return text;
}

void Store::load() {
    if (loaded_) return;
    loaded_ = true;
    std::string bytes, error;
    if (!backend_.readStore(bytes, error)) {
        if (!error.empty()) backend_.log("settings: " + error + "; using the defaults");
        return;
    }
    Entries parsed;
    const int skipped = parse(bytes, parsed);
    if (skipped > 0)
        backend_.log("settings: " + std::to_string(skipped) +
                     " damaged line(s) skipped; the other values are kept");
    // Values set before the first read win over the file.
    for (auto& [key, e] : parsed)
        entries_.emplace(key, e);
}

bool Store::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second.value != 0;
}

int32_t Store::getIntegerForKey(const std::string& key, int32_t defaultValue) {
    load();
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second.value;
}

void Store::setBoolForKey(const std::string& key, bool value) {
    load();
    if (validKey(key)) entries_[key] = {'b', value ? 1 : 0};
}

void Store::setIntegerForKey(const std::string& key, int32_t value) {
    load();
    if (validKey(key)) entries_[key] = {'i', value};
}

bool Store::flush() {
    load();
    std::string error;
    if (backend_.writeStore(serialize(entries_), error)) return true;
    backend_.log("settings: not saved: " + error);
    return false;
}

}  // namespace engine
