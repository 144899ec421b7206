#include "web/asset_groups.h"

#include <cctype>
#include <set>

namespace asset_groups {
namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A face of the normal design: "C1.png" to "S13.png".
bool isCardFace(const std::string& name) {
    if (name.size() < 6 || std::string("CDHS").find(name[0]) == std::string::npos) return false;
    std::size_t i = 1;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
        ++i;
    return i > 1 && name.substr(i) == ".png";
}

// What the menu's first frame draws, and its buttons' pressed look.
const std::set<std::string> kMenuFirst = {
    "Background.png",      "MenuFelt.jpg",         "PlayButton.png", "RulesButton.png",
    "ReadRulesButton.png", "StatisticsButton.png", "DayButton.png"};
const std::set<std::string> kMenuPressed = {
    "PlayButtonSelected.png", "RulesButtonSelected.png", "ReadRulesButtonSelected.png",
    "StatisticsButtonSelected.png", "DayButtonSelected.png"};
// What the table's start screen draws.
const std::set<std::string> kTableStart = {"TapeteVelantra.jpg", "home_button.png", "CoverBlue.png",
                                           "PlayerIcon.png",     "CpuIcon.png",     "Deadwood.png",
                                           "NewGame.png",        "Resume.png",      "Options.png"};
// Its buttons pressed, and what the deal shows besides the card faces.
const std::set<std::string> kTableDeal = {"NewGameSelected.png",
                                          "ResumeSelected.png",
                                          "home_button_selected.png",
                                          "MsgPanel.png",
                                          "Pass.png",
                                          "cuadrado.png",
                                          "Hint.png",
                                          "HintSelected.png",
                                          "Selected.png",
                                          "PromptPlate.png"};

}  // namespace

Place placeOf(const std::string& name) {
    if (startsWith(name, "fonts/")) return {endsWith(name, ".ttf") ? Group::Menu : Group::None, 0};
    if (endsWith(name, ".wav")) return {Group::Sounds, 0};
    // The rules text, which the menu's Read Rules shows at once: small, and
    // read in one go when the screen opens.
    if (name == "rules.txt") return {Group::Menu, 0};
    if (!endsWith(name, ".png") && !endsWith(name, ".jpg")) return {Group::None, 0};
    if (startsWith(name, "icons/")) return {Group::None, 0};  // the manifest's, not the game's
    if (startsWith(name, "res/")) return {Group::Extras, 1};  // the other design
    if (startsWith(name, "four/res/")) return {Group::Extras, 3};
    if (startsWith(name, "four/")) return {Group::Extras, 2};
    if (kMenuFirst.count(name)) return {Group::Menu, 0};
    // Not worth delaying the first frame for: they come first after it.
    if (kMenuPressed.count(name)) return {Group::Table, 0};
    if (kTableStart.count(name)) return {Group::Table, 1};
    if (kTableDeal.count(name) || isCardFace(name)) return {Group::Table, 2};
    return {Group::Table, 3};
}

const char* groupName(Group group) {
    switch (group) {
        case Group::Menu:
            return "menu";
        case Group::Table:
            return "table";
        case Group::Sounds:
            return "sounds";
        case Group::Extras:
            return "extras";
        case Group::None:
            break;
    }
    return "";
}

}  // namespace asset_groups
