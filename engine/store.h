#pragma once
// The key-value store: booleans, 32-bit integers and short texts with
// defaults, written through to the backend only on an explicit flush.
//
// The stored form is text, one entry per line ("b sound 1", "i percentAI 3",
// "s deal deal1,p=3,...") after a header line. A text is printable and has no
// blanks, so that it stays one field of its line. Only complete lines count: a line cut short by a
// damaged file, or one that does not parse, is skipped and the rest kept. A missing file reads as
// all defaults; an unreadable or damaged one also prints one line. Line ends may be "\r\n" and
// fields may be separated by any run of blanks. A file that exists but cannot be read is never
// written over; a flush that fails says so in one line, and the next one that works stores every
// value. The player is told too, once in each run of failed flushes (takeSaveFailure).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Backend;

class Store {
  public:
    explicit Store(Backend& backend) : backend_(backend), serial_(++storesMade_) {}
    // Its index points into its own entries.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Keys are views, so that a caller's literal key makes no string of its own.
    bool getBoolForKey(std::string_view key, bool defaultValue);
    int32_t getIntegerForKey(std::string_view key, int32_t defaultValue);
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int32_t value);
    // A text value: `defaultValue` when the key holds none (or holds a number).
    std::string getStringForKey(std::string_view key, std::string_view defaultValue);
    // False, storing nothing, for a text that is empty or not printable without
    // blanks (it could not be read back as one field).
    static bool IsStorableText(std::string_view text);
    bool setStringForKey(std::string_view key, std::string_view value);
    // Where a key stands in one store, found by the first write through it: a
    // caller that writes the same keys at every move keeps one per key and
    // skips the lookup. A place of another store (or of none) is found again.
    class KeyPlace;
    void setIntegerForKey(std::string_view key, int32_t value, KeyPlace& place);
    void setBoolForKey(std::string_view key, bool value, KeyPlace& place);
    bool setStringForKey(std::string_view key, std::string_view value, KeyPlace& place);
    // Makes every write so far durable; false (with one diagnostic line) if it failed.
    bool flush();
    // The last flush failed: what is stored is older than the game. Every flush tries again,
    // and one that works clears it; what was stored before is never lost meanwhile.
    bool saveFailing() const { return flushFailed_; }
    // The line the player is shown when progress cannot be kept ("Your progress cannot be
    // saved: the browser's storage is full"): true, with `line`, once in each run of failed
    // flushes, the first time it is asked after one failed; a flush that works arms it again.
    bool takeSaveFailure(std::string& line);

    // Parsing and writing of the stored text, exposed for tests.
    struct Entry {
        char type;      // 'b', 'i' or 's'
        int32_t value;  // 0 for a text
        // Where the value stands in the store's own stored text (not part of
        // what is stored): a new value or key is written into it in place.
        std::size_t textOffset = 0, textWidth = 0;
        std::string text{};  // the value of an 's' entry
    };
    using Entries = std::map<std::string, Entry>;
    // Returns the number of lines that were skipped.
    static int parse(const std::string& text, Entries& out);
    static std::string serialize(const Entries& entries);
    // The same text into `text`, whose buffer is reused.
    static void serializeInto(const Entries& entries, std::string& text);

    class KeyPlace {
        friend class Store;
        unsigned store_ = 0;  // the serial of the store it is in, 0 none
        Entries::iterator at_;
    };

  private:
    void load();
    void setAt(Entries::iterator at, Entry entry);
    void setTextAt(Entries::iterator at, std::string_view value);
    void setThrough(std::string_view key, Entry entry, KeyPlace& place);
    bool readAgain(std::string& error);
    void set(std::string_view key, Entry entry);
    Entry* find(std::string_view key);
    void add(std::string_view key, Entry entry);
    void patchLine(Entries::iterator at);
    void shiftFollowing(Entries::iterator at, std::size_t by);
    std::size_t offsetOf(Entries::iterator it) const;
    void settleShift();
    void insertLine(Entries::iterator at);
    void rebuildText();

    Backend& backend_;
    // Tells stores apart for the key places, also one made where another was.
    unsigned serial_;
    static inline unsigned storesMade_ = 0;
    Entries entries_;  // in key order, as the file is written
    // The same entries by hash of their key (views of the keys held above),
    // for the many lookups of a table storing its deal at every move.
    std::unordered_map<std::string_view, Entries::iterator> index_;
    bool loaded_ = false;
    bool unreadable_ = false;     // the file exists but could not be read
    bool failing_ = false;        // the last flush failed and said so
    bool changed_ = true;         // something not yet written (the first flush always writes)
    bool flushFailed_ = false;    // the last flush failed
    bool saveNoticeDue_ = false;  // the player is yet to be told of this run of failures
    std::string saveProblem_;     // why, in the player's words
    std::string text_;            // the stored text, kept up to date value by value
    bool textStale_ = true;       // text_ must be built again before it is written
    // The values from shiftFrom_ on stand shiftBy_ bytes later than noted (0: none).
    Entries::iterator shiftFrom_;
    std::size_t shiftBy_ = 0;
};

}  // namespace engine
