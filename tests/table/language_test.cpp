// The language of the table: the stored choice or the system's, and a change
// in Options that shows on every text at once and leaves the deal alone.
#include "table/language.h"

#include <string>
#include <vector>

#include "engine/translate.h"
#include "tests/table/table_fixture.h"

using table_testing::Table;

namespace {

std::string Names(const HelloWorld& h) {
    std::string names;
    for (const Card* c : h.player.playerHand)
        names += c->name + " ";
    return names;
}

struct Language : ::testing::Test {
    void TearDown() override { engine::SetLanguage("en"); }
};

std::vector<std::string> logged;
void Keep(const std::string& line) {
    logged.push_back(line);
}

TEST_F(Language, TheStoredChoiceElseTheSystemsAndAnUnknownOneIsLoggedOnce) {
    testing_support::TestEngine t;
    engine::Store& s = t.engine().store();
    const std::vector<std::string> system = {"de_DE.UTF-8"};
    logged.clear();
    EXPECT_EQ(table_language::Chosen(s, system, Keep), "de");  // an older file: no key
    EXPECT_EQ(table_language::Chosen(s, {}, Keep), "en");
    s.setStringForKey(table_language::kKey, "it");
    EXPECT_EQ(table_language::Chosen(s, system, Keep), "it");
    EXPECT_TRUE(logged.empty());
    s.setStringForKey(table_language::kKey, "klingon");
    EXPECT_EQ(table_language::Chosen(s, system, Keep), "de");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("klingon"), std::string::npos);
    EXPECT_EQ(s.getStringForKey(table_language::kKey, ""), "klingon");  // nothing stored is lost
    s.setStringForKey(table_language::kKey, engine::kPseudoLanguage);   // never a choice
    EXPECT_EQ(table_language::Chosen(s, system, Keep), "de");
    // ApplyChosen asks the backend for the system's languages.
    s.setStringForKey(table_language::kKey, "");
    t.backend().setPreferredLanguages({"fr-CA", "en"});
    table_language::ApplyChosen();
    EXPECT_EQ(engine::Language(), "fr");
}

TEST_F(Language, OptionsChangeEveryTextAtOnceAndLeaveTheDealAsItWas) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.dealNewMatch();
    t.run(0.5f);
    engine::Store& s = t.t.engine().store();
    const std::string deal = s.getStringForKey("deal", "");
    ASSERT_FALSE(deal.empty());
    const std::string prompt = h.promptLabel->getString();
    ASSERT_FALSE(prompt.empty());
    const std::string hand = Names(h);

    t.tap(h.optionsButton);
    t.tap(h.moreButton);
    ASSERT_TRUE(h.languageButton && h.languageButton->isVisible());
    const std::string caption = h.moreCaptions[0]->getString();
    t.tap(h.languageButton);
    t.frame();
    EXPECT_EQ(engine::Language(), "es");
    const engine::Label* name =
        dynamic_cast<const engine::Label*>(h.languageButton->getChildren().back().get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Español");
    // Every text follows in the frame after a change: the made-up language
    // shows it on texts the catalogues do not have yet.
    engine::SetLanguage(engine::kPseudoLanguage);
    t.frame();
    EXPECT_EQ(h.moreCaptions[0]->getString(), engine::tr(caption.c_str()));
    EXPECT_NE(h.moreCaptions[0]->getString(), caption);
    EXPECT_EQ(h.optionCaptions[0]->getString(), engine::tr("Sort By"));
    engine::SetLanguage("es");
    t.tap(h.backButton);
    t.frame();
    EXPECT_EQ(h.promptLabel->getString(), prompt);  // "es" has no texts yet: English
    engine::SetLanguage(engine::kPseudoLanguage);
    t.frame();
    EXPECT_NE(h.promptLabel->getString(), prompt);
    EXPECT_NE(h.promptLabel->getString().find("\xC3"), std::string::npos);

    // The choice is stored when the panel closes; the deal is not touched.
    EXPECT_EQ(s.getStringForKey(table_language::kKey, ""), "es");
    EXPECT_EQ(s.getStringForKey("deal", ""), deal);
    EXPECT_EQ(Names(h), hand);
    EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
}

TEST_F(Language, TheLanguageRoundGoesThroughEveryLanguageOnce) {
    std::string code = "en";
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < engine::Languages().size(); ++i) {
        seen.push_back(code);
        code = table_language::Next(code);
    }
    EXPECT_EQ(seen, engine::Languages());
    EXPECT_EQ(code, "en");
    EXPECT_EQ(table_language::Next(engine::kPseudoLanguage), "en");
}

}  // namespace
