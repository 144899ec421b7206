#include "engine/store.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/backend/backend.h"
#include "engine/translate.h"

namespace engine {
namespace {

constexpr const char* kHeader = "velantra-store 1";

// A key is printable text of one or more words ("sound", "Master opponent")
// joined by single spaces. No word starts like a number, so a stray number in
// a damaged line is never taken into a key.
bool validKey(std::string_view key) {
    if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
    char before = ' ';
    for (char c : key) {
        if (c < ' ' || c > '~') return false;
        if (c == ' ' && before == ' ') return false;
        const bool startsWord = before == ' ';
        if (startsWord && ((c >= '0' && c <= '9') || c == '-' || c == '+')) return false;
        before = c;
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The next field of `line` from `pos`, skipping the blanks before it.
std::string_view nextField(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

// A file edited by hand may have Windows line ends or blanks round the fields:
// they separate fields like a single space does.
bool parseLine(std::string_view line, std::string& key, Store::Entry& entry) {
    // "<type> <key> <value>"; the key's words are the fields between the two.
    std::size_t pos = 0;
    const std::string_view type = nextField(line, pos);
    std::string k;
    std::string_view v = nextField(line, pos);
    for (std::string_view next = nextField(line, pos); !next.empty(); next = nextField(line, pos)) {
        if (!k.empty()) k += ' ';
        k.append(v);
        v = next;
    }
    if (type.size() != 1 || (type[0] != 'b' && type[0] != 'i' && type[0] != 's')) return false;
    if (!validKey(k) || v.empty()) return false;
    if (type[0] == 's') {
        if (!Store::IsStorableText(v)) return false;
        key.assign(k);
        entry = {'s', 0};
        entry.text.assign(v);
        return true;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (type[0] == 'b' && value != 0 && value != 1) return false;
    key.assign(k);
    entry = {type[0], value};
    return true;
}

// The value as its line writes it: a number, or the text itself.
std::string_view valueText(const Store::Entry& e, char (&number)[16]) {
    if (e.type == 's') return e.text;
    const auto [end, ec] = std::to_chars(number, number + sizeof number, e.value);
    (void)ec;  // an int32_t always fits
    return {number, static_cast<std::size_t>(end - number)};
}

bool isHeader(std::string_view line) {
    std::size_t pos = 0;
    const std::string_view name = nextField(line, pos);
    const std::string_view version = nextField(line, pos);
    return name == "velantra-store" && version == "1" && nextField(line, pos).empty();
}

bool isBlankLine(std::string_view line) {
    for (char c : line)
        if (!isBlank(c)) return false;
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
            if (isHeader(line)) continue;
        }
        std::string key;
        Entry entry{};
        if (parseLine(line, key, entry))
            out[key] = entry;
        else if (!isBlankLine(line))
            ++skipped;
    }
    return skipped;
}

std::string Store::serialize(const Entries& entries) {
    std::string text;
    serializeInto(entries, text);
    return text;
}

void Store::serializeInto(const Entries& entries, std::string& text) {
    text.assign(kHeader);
    text += '\n';
    char number[16];
    for (const auto& [key, e] : entries) {
        text += e.type;
        text += ' ';
        text += key;
        text += ' ';
        text.append(valueText(e, number));
        text += '\n';
    }
}

void Store::load() {
    if (loaded_) return;
    loaded_ = true;
    std::string bytes, error;
    if (!backend_.readStore(bytes, error)) {
        // A file that exists but cannot be read is not written over: what it holds is kept
        // until it can be read again (see flush).
        unreadable_ = !error.empty();
        failing_ = unreadable_;  // said here; a refused flush does not say it again
        if (unreadable_)
            backend_.log("settings: " + error + "; using the defaults, the file is left as it is");
        return;
    }
    unreadable_ = false;
    Entries parsed;
    const int skipped = parse(bytes, parsed);
    if (skipped > 0)
        backend_.log("settings: " + std::to_string(skipped) +
                     " damaged line(s) skipped; the other values are kept");
    // Every get, set and flush reads the file first, so nothing is held yet.
    entries_ = std::move(parsed);
    shiftBy_ = 0;
    index_.clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        index_.emplace(it->first, it);
    textStale_ = true;
}

// The file could not be read at the start: try again, so that once it can be read its values
// join the ones set meanwhile instead of being replaced by them.
bool Store::readAgain(std::string& error) {
    std::string bytes;
    if (!backend_.readStore(bytes, error)) {
        if (!error.empty()) return false;
    } else {
        Entries parsed;
        parse(bytes, parsed);
        for (auto& [key, e] : parsed)
            add(key, e);
        textStale_ = true;
    }
    unreadable_ = false;
    return true;
}

bool Store::getBoolForKey(std::string_view key, bool defaultValue) {
    load();
    const Entry* e = find(key);
    return e && e->type != 's' ? e->value != 0 : defaultValue;
}

int32_t Store::getIntegerForKey(std::string_view key, int32_t defaultValue) {
    load();
    const Entry* e = find(key);
    return e && e->type != 's' ? e->value : defaultValue;
}

void Store::setBoolForKey(std::string_view key, bool value) {
    set(key, {'b', value ? 1 : 0});
}

void Store::setIntegerForKey(std::string_view key, int32_t value) {
    set(key, {'i', value});
}

std::string Store::getStringForKey(std::string_view key, std::string_view defaultValue) {
    load();
    const Entry* e = find(key);
    return e && e->type == 's' ? e->text : std::string(defaultValue);
}

bool Store::IsStorableText(std::string_view text) {
    if (text.empty()) return false;
    // '!' to '~' only. The deal's record is checked at every move, eight bytes
    // at a time: a word holds a byte below '!' when subtracting '!' from every
    // byte borrows into the top bit of one that had it clear, and a byte above
    // '~' when adding 127 - '~' to every byte sets the top bit of one.
    constexpr uint64_t kOnes = ~uint64_t{0} / 255, kTops = kOnes * 128;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        const uint64_t below = (w - kOnes * '!') & ~w & kTops;
        const uint64_t above = ((w + kOnes * (127 - '~')) | w) & kTops;
        if (below | above) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) <= ' ' || static_cast<unsigned char>(text[i]) > '~')
            return false;
    return true;
}

bool Store::setStringForKey(std::string_view key, std::string_view value) {
    if (!IsStorableText(value)) return false;
    load();
    // A text already held is compared and overwritten where it stands: the
    // deal's record is stored at every move, and most of it is as it was.
    const auto at = index_.find(key);
    if (at != index_.end()) {
        setTextAt(at->second, value);
        return true;
    }
    Entry e{'s', 0};
    e.text.assign(value);
    set(key, std::move(e));
    return true;
}

bool Store::setStringForKey(std::string_view key, std::string_view value, KeyPlace& place) {
    if (!IsStorableText(value)) return false;
    load();
    if (place.store_ != serial_) {
        setStringForKey(key, value);
        const auto at = index_.find(key);
        if (at == index_.end()) return true;  // a key that cannot be stored
        place.store_ = serial_;
        place.at_ = at->second;
        return true;
    }
    setTextAt(place.at_, value);
    return true;
}

void Store::setTextAt(Entries::iterator at, std::string_view value) {
    Entry& held = at->second;
    if (held.type == 's' && held.text == value) return;
    held.type = 's';
    held.value = 0;
    held.text.assign(value);  // keeps its buffer from one move to the next
    patchLine(at);
    changed_ = true;
}

// The table stores its whole deal at every move, mostly values it stored
// before: a key already held was valid when it came, and an unchanged value
// leaves nothing new to write.
void Store::set(std::string_view key, Entry entry) {
    load();
    auto at = index_.find(key);
    if (at != index_.end()) {
        setAt(at->second, entry);
    } else {
        if (!validKey(key)) return;
        add(key, entry);
        changed_ = true;
    }
}

void Store::setAt(Entries::iterator at, Entry entry) {
    Entry& held = at->second;
    if (held.type == entry.type && held.value == entry.value && held.text == entry.text) return;
    held.type = entry.type;
    held.value = entry.value;
    held.text = std::move(entry.text);
    patchLine(at);
    changed_ = true;
}

void Store::setIntegerForKey(std::string_view key, int32_t value, KeyPlace& place) {
    setThrough(key, {'i', value}, place);
}

void Store::setBoolForKey(std::string_view key, bool value, KeyPlace& place) {
    setThrough(key, {'b', value ? 1 : 0}, place);
}

// Entries are never taken out once the file is read, so a place found after
// reading stays good for the store's life.
void Store::setThrough(std::string_view key, Entry entry, KeyPlace& place) {
    load();
    if (place.store_ == serial_) {
        // The same number again, the usual case at a move: nothing to build or compare.
        const Entry& held = place.at_->second;
        if (held.type == entry.type && held.value == entry.value && held.text.empty()) return;
    }
    if (place.store_ != serial_) {
        set(key, entry);
        const auto at = index_.find(key);
        if (at == index_.end()) return;  // a key that cannot be stored
        place.store_ = serial_;
        place.at_ = at->second;
        return;
    }
    setAt(place.at_, entry);
}

// A new value goes straight into the stored text (card codes and counts
// change at every move of a deal); the lines after it move by the change of
// its width.
void Store::patchLine(Entries::iterator at) {
    if (textStale_) return;
    Entry& held = at->second;
    const std::size_t offset = offsetOf(at);
    text_[offset - at->first.size() - 3] = held.type;
    char number[16];
    const std::string_view value = valueText(held, number);
    const std::size_t width = value.size();
    text_.replace(offset, held.textWidth, value.data(), width);
    if (width != held.textWidth) shiftFollowing(at, width - held.textWidth);
    held.textWidth = width;
}

// Where the value of `it` stands in the text: its noted offset, and the shift
// not yet added to it when it lies in the shifted part.
std::size_t Store::offsetOf(Entries::iterator it) const {
    const bool shifted = shiftBy_ != 0 && !entries_.key_comp()(it->first, shiftFrom_->first);
    return it->second.textOffset + (shifted ? shiftBy_ : 0);
}

// Moves where the values after `at` stand by `by` bytes (a difference of
// sizes, wrapping round like them when negative). The deal's record changes
// its length at nearly every move and the lines after it move with it: the
// shift is kept for all of them at once and added to each only when another
// part of the text moves.
void Store::shiftFollowing(Entries::iterator at, std::size_t by) {
    const auto next = std::next(at);
    if (next == entries_.end()) return;
    if (shiftBy_ != 0 && next != shiftFrom_) settleShift();
    if (shiftBy_ == 0) shiftFrom_ = next;
    shiftBy_ += by;
}

void Store::settleShift() {
    if (shiftBy_ == 0) return;
    for (auto it = shiftFrom_; it != entries_.end(); ++it)
        it->second.textOffset += shiftBy_;
    shiftBy_ = 0;
}

// A new key's line goes into the stored text where its key order puts it,
// before the line of the key that follows it.
void Store::insertLine(Entries::iterator at) {
    if (textStale_) return;
    settleShift();
    const auto next = std::next(at);
    const std::string& key = at->first;
    Entry& e = at->second;
    // "<type> <key> <value>\n", the same line as rebuildText writes.
    const std::size_t lineStart =
        next == entries_.end() ? text_.size() : next->second.textOffset - next->first.size() - 3;
    char number[16];
    const std::string_view value = valueText(e, number);
    e.textWidth = value.size();
    e.textOffset = lineStart + 3 + key.size();
    const std::size_t length = key.size() + 3 + e.textWidth + 1;
    text_.insert(lineStart, length, ' ');
    char* line = text_.data() + lineStart;
    line[0] = e.type;
    std::memcpy(line + 2, key.data(), key.size());
    std::memcpy(line + 3 + key.size(), value.data(), e.textWidth);
    line[length - 1] = '\n';
    shiftFollowing(at, length);
}

Store::Entry* Store::find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
}

void Store::add(std::string_view key, Entry entry) {
    auto [it, added] = entries_.emplace(std::string(key), entry);
    if (!added) return;
    index_.emplace(it->first, it);
    insertLine(it);
}

// The stored text again (the same text as serialize), noting where each value
// stands in it.
void Store::rebuildText() {
    text_.assign(kHeader);
    text_ += '\n';
    char number[16];
    for (auto& [key, e] : entries_) {
        text_ += e.type;
        text_ += ' ';
        text_ += key;
        text_ += ' ';
        const std::string_view value = valueText(e, number);
        e.textOffset = text_.size();
        e.textWidth = value.size();
        text_.append(value);
        text_ += '\n';
    }
    shiftBy_ = 0;
    textStale_ = false;
}

bool Store::flush() {
    load();
    // Nothing set since the last write that worked: the backend holds it all.
    if (!changed_ && !failing_ && !unreadable_) return true;
    std::string error;
    bool saved = !unreadable_ || readAgain(error);
    if (saved) {
        if (textStale_) rebuildText();
        saved = backend_.writeStore(text_, error);
    }
    if (saved) changed_ = false;
    // A file that stays unwritable says so once, not at every flush of the game.
    if (!saved && !failing_) backend_.log("settings: not saved: " + error);
    // The player too hears of it once, when the flushes start failing, and again only after
    // one worked.
    if (!saved && !flushFailed_) {
        saveNoticeDue_ = true;
        // The backend's own reason names a path or a system error: it stays as
        // the system gives it.
        saveProblem_ =
            unreadable_ ? tr("the stored settings cannot be read") : backend_.storeWriteProblem();
    }
    if (saved) saveNoticeDue_ = false;
    flushFailed_ = !saved;
    failing_ = !saved;
    return saved;
}

bool Store::takeSaveFailure(std::string& line) {
    if (!saveNoticeDue_) return false;
    saveNoticeDue_ = false;
    // TRANSLATORS: a line shown on screen when the settings file cannot be
    // written; {0} is the reason, which may stay English (a path, a system
    // error).
    line = Substitute(tr("Your progress cannot be saved: {0}"), {saveProblem_});
    return true;
}

}  // namespace engine
