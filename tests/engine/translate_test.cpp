// The game's texts in the player's language: the compiled catalogues, the
// choice of language from the system, the numbers, and labels that follow a
// change of language.
#include "engine/translate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/label.h"
#include "tests/support/test_engine.h"

namespace {

// A compiled catalogue as msgfmt writes one: the header, the two tables of
// (length, offset) pairs sorted by msgid, then the texts, each ended by a NUL.
std::vector<unsigned char> Compile(const std::map<std::string, std::string>& texts) {
    // Header and both tables get their full size first: 28 bytes, then 8 per entry in each table.
    // The texts are appended behind, so out.size() is the offset of the next one; with five texts
    // the first lands at 28 + 80 = 108.
    std::vector<unsigned char> out(28 + 16 * texts.size(), 0);
    // Writes byte by byte, lowest first, so the result does not depend on the machine's byte
    // order. It overwrites in place, so `at` must lie in the part sized above.
    auto word = [&out](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    const auto n = static_cast<uint32_t>(texts.size());
    // The format's magic number. The header words not written here (revision, hash table size and
    // offset) stay zero, which means revision 0 and no hash table.
    word(0, 0x950412de);
    word(8, n);
    word(12, 28);
    word(16, 28 + 8 * n);
    uint32_t i = 0;
    // The map iterates its keys in ascending byte order, which gives the sorted msgids the format
    // asks for, with the empty msgid of the header entry first.
    for (const auto& [id, text] : texts) {
        // The id's entry goes to the first table, the text's to the second, both at index i. The
        // `u` in 28u gives both pairs the same type, without which the list would not compile.
        for (const auto& [table, s] : {std::pair{28u, &id}, std::pair{28 + 8 * n, &text}}) {
            // The length leaves out the closing NUL but counts one inside the string, which is how
            // a plural pair stays whole.
            word(table + 8 * i, static_cast<uint32_t>(s->size()));
            // Must come before the insert, while out.size() is still where this string will start.
            word(table + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), s->begin(), s->end());
            out.push_back(0);
        }
        ++i;
    }
    return out;
}

// Each test leaves the game in English, as the next one expects.
struct Translations : ::testing::Test {
    void TearDown() override { engine::SetLanguage("en"); }
};

TEST_F(Translations, ACatalogueTranslatesByTextContextAndNumberAndFallsBackToEnglish) {
    // Static, so the bytes outlive the test body, whatever AddCatalogue keeps of the pointer. The
    // plural forms are joined with + '\0' because a NUL within a literal would end the std::string
    // there.
    static const std::vector<unsigned char> fr = Compile({
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Deadwood", "Points perdus"},
        {"Sound", ""},  // not translated yet
        {std::string("button") + '\x04' + "Gin", "Gin !"},
        {std::string("({0} earlier deal)") + '\0' + "({0} earlier deals)",
         std::string("({0} donne avant)") + '\0' + "({0} donnes avant)"},
    });
    std::string error;
    ASSERT_TRUE(engine::AddCatalogue("fr", fr.data(), fr.size(), error)) << error;
    EXPECT_STREQ(engine::tr("Deadwood"), "Deadwood");  // English until chosen
    ASSERT_TRUE(engine::SetLanguage("fr"));
    EXPECT_STREQ(engine::tr("Deadwood"), "Points perdus");
    // An empty translation counts as none: the msgid comes back, not a blank.
    EXPECT_STREQ(engine::tr("Sound"), "Sound");
    EXPECT_STREQ(engine::tr("No such text"), "No such text");
    EXPECT_STREQ(engine::trc("button", "Gin"), "Gin !");
    // A context without an entry gives the bare text, with no trace of the context; in turn, the
    // entry under "button" is not found by plain tr.
    EXPECT_STREQ(engine::trc("close", "Gin"), "Gin");
    EXPECT_STREQ(engine::tr("Gin"), "Gin");
    // French says "1 donne", "0 donne", "2 donnes".
    const char* one = "({0} earlier deal)";
    const char* many = "({0} earlier deals)";
    // The catalogue's header names no plural rule, so the form for 0 comes from the language
    // itself.
    EXPECT_STREQ(engine::trn(one, many, 0), "({0} donne avant)");
    EXPECT_STREQ(engine::trn(one, many, 1), "({0} donne avant)");
    EXPECT_STREQ(engine::trn(one, many, 2), "({0} donnes avant)");
    ASSERT_TRUE(engine::SetLanguage("de"));  // no catalogue: English, English plurals
    EXPECT_STREQ(engine::trn(one, many, 0), many);
    // A refused code leaves the current language as it was.
    EXPECT_FALSE(engine::SetLanguage("xx"));
    EXPECT_EQ(engine::Language(), "de");
}

TEST_F(Translations, BytesThatAreNoCatalogueAreRefusedWithAReason) {
    const std::vector<unsigned char> good = Compile({{"Sound", "Son"}});
    const std::vector<unsigned char> badMagic = [&good] {
        std::vector<unsigned char> b = good;
        b[0] = 0;
        return b;
    }();
    // One entry makes 28 + 16 = 44 bytes before the texts, so 40 bytes hold the whole header but
    // break off inside the second table. The 10 bytes below do not even hold the header.
    const std::vector<unsigned char> cut(good.begin(), good.begin() + 40);
    const std::vector<unsigned char> tooShort(good.begin(), good.begin() + 10);
    for (const auto* bytes : {&badMagic, &cut, &tooShort}) {
        // Fresh for each input, so a reason left by the one before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(engine::AddCatalogue("it", bytes->data(), bytes->size(), error));
        EXPECT_FALSE(error.empty());
    }
    ASSERT_TRUE(engine::SetLanguage("it"));
    EXPECT_STREQ(engine::tr("Sound"), "Sound");
}

TEST_F(Translations, TheSystemsLanguageIsTheFirstTheGameSpeaks) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang, *expected;
    };
    // A null pointer is an unset variable, and an empty one counts the same. LC_ALL goes before
    // LC_MESSAGES, and that before LANG. In "nl:es_MX:de" nl is not spoken, so es_MX wins as "es";
    // pt_PT settles for pt_BR.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_CA.UTF-8", "de_DE.UTF-8", "fr"},
        {nullptr, "it_IT@euro", "fr_CA.UTF-8", "de_DE.UTF-8", "it"},
        {"nl:es_MX:de", nullptr, nullptr, "de_DE.UTF-8", "es"},
        {"fr", nullptr, nullptr, "C", "en"},  // LANGUAGE counts only with a locale set
        {"", "", "", "pt_PT.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::PickLanguage(
                      engine::LanguagesFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang)),
                  c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    // The browser's names.
    EXPECT_EQ(engine::PickLanguage({"ru-RU", "pt-BR", "en-US"}), "pt_BR");
    // English is matched as a wish in its own right, not just as the last resort, so the later
    // "fr" does not win.
    EXPECT_EQ(engine::PickLanguage({"en-GB", "fr"}), "en");
}

TEST_F(Translations, NumbersFollowTheLanguage) {
    struct Case {
        const char* language;
        std::string number, bigNumber, decimal, percent, date;
    };
    // The French literals are split after \xA0 because a hex escape would swallow the digits that
    // follow. Spanish leaves four digits ungrouped, yet groups 1.234.567.
    const Case cases[] = {
        {"en", "1,234", "-1,234,567", "1,234.50", "86%", "Dec 31, 2026"},
        {"de", "1.234", "-1.234.567", "1.234,50", "86\xC2\xA0%", "31.12.2026"},
        {"fr",
         "1\xC2\xA0"
         "234",
         "-1\xC2\xA0"
         "234\xC2\xA0"
         "567",
         "1\xC2\xA0"
         "234,50",
         "86\xC2\xA0%", "31/12/2026"},
        {"es", "1234", "-1.234.567", "1234,50", "86\xC2\xA0%", "31/12/2026"},
        {"it", "1.234", "-1.234.567", "1.234,50", "86%", "31/12/2026"},
        {"pt_BR", "1.234", "-1.234.567", "1.234,50", "86%", "31/12/2026"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::SetLanguage(c.language));
        EXPECT_EQ(engine::FormatNumber(1234), c.number) << c.language;
        EXPECT_EQ(engine::FormatNumber(-1234567), c.bigNumber) << c.language;
        EXPECT_EQ(engine::FormatDecimal(1234.499, 2), c.decimal) << c.language;
        EXPECT_EQ(engine::FormatPercent(86), c.percent) << c.language;
        EXPECT_EQ(engine::FormatDate(2026, 12, 31), c.date) << c.language;
    }
    // The loop ends in Brazilian Portuguese; the checks below expect the English point.
    engine::SetLanguage("en");
    EXPECT_EQ(engine::FormatNumber(7), "7");
    EXPECT_EQ(engine::FormatDecimal(-0.05, 1), "-0.1");
    EXPECT_EQ(engine::FormatDecimal(0.04, 1), "0.0");
}

TEST_F(Translations, ThePseudoLanguageIsLongerAccentedAndKeepsPlaceholders) {
    ASSERT_TRUE(engine::SetLanguage(engine::kPseudoLanguage));
    const std::string english = "Draw from the stock or take {0} from the pile";
    const std::string pseudo = engine::tr(english.c_str());
    EXPECT_NE(pseudo.find("{0}"), std::string::npos);
    EXPECT_EQ(pseudo.find("Draw"), std::string::npos);
    // At least 30 % longer on the screen: in letters, not bytes.
    std::size_t letters = 0;
    // Counts the bytes that do not continue a UTF-8 sequence: \xC3\xA9 is two bytes but one
    // letter.
    for (unsigned char c : pseudo)
        letters += (c & 0xC0) != 0x80;
    // The ratio 1.3 in whole numbers: the 45 letters of the English need at least 59.
    EXPECT_GE(letters * 10, english.size() * 13);
    // Both sides are const char*, so this compares addresses: the second call must return the very
    // same text.
    EXPECT_EQ(engine::tr(english.c_str()), engine::tr(english.c_str()));  // one text, kept
    for (const std::string& code : engine::Languages())
        EXPECT_NE(code, engine::kPseudoLanguage);
}

TEST_F(Translations, CapitalFirstTakesAccentedLetters) {
    EXPECT_EQ(engine::CapitalFirst("the 10"), "The 10");
    EXPECT_EQ(engine::CapitalFirst("\xC3\xA9l"), "\xC3\x89l");  // él
    EXPECT_EQ(engine::CapitalFirst("10 \xC3\xA0"), "10 \xC3\xA0");
    EXPECT_EQ(engine::CapitalFirst(""), "");
}

TEST_F(Translations, ALabelWithATextSourceFollowsAChangeAndSetStringEndsIt) {
    testing_support::TestEngine t;
    engine::RefPtr<engine::Label> followed =
        engine::Label::createWithTTF("", "fonts/arial.ttf", 20);
    engine::RefPtr<engine::Label> fixed = engine::Label::createWithTTF("", "fonts/arial.ttf", 20);
    ASSERT_TRUE(followed && fixed);
    followed->setTranslated("Sound");
    fixed->setTranslated("Sound");
    // A text set directly ends the following, so "7" must survive the change of language below.
    fixed->setString("7");
    EXPECT_EQ(followed->getString(), "Sound");
    ASSERT_TRUE(engine::SetLanguage(engine::kPseudoLanguage));
    EXPECT_EQ(followed->getString(), "Sound");  // until the next step
    engine::Label::followLanguage();
    EXPECT_EQ(followed->getString(), engine::tr("Sound"));
    // Without this the check above would also pass if the made-up language left the word alone.
    EXPECT_NE(followed->getString(), "Sound");
    EXPECT_EQ(fixed->getString(), "7");
    // A caption limited to a width is scaled down to it, not cut.
    followed->setMaxWidth(10);
    EXPECT_LE(followed->getContentSize().width * followed->getScale(), 10.5f);
}

}  // namespace
