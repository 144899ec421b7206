// The main menu's way to the game's own screens: the rules and the statistics.
#include "app/main_menu.h"
#include "app/rules_screen.h"
#include "app/statistics_screen.h"
#include "engine/engine.h"
#include "engine/ui/menu.h"
#include "table/keys.h"

using engine::RefPtr;

// Call this once the column has its final place: the new menu's position is worked out from the
// column's, and the column is then moved aside. If neither picture loads, it returns early and the
// column stays where it was.
void MainMenu::AddScreenButtons(engine::Node* playColumn) {
    auto read = engine::MenuItemImage::create("ReadRulesButton.png", "ReadRulesButtonSelected.png",
                                              [this](engine::Ref* s) { menuItemReadRules(s); });
    auto stats =
        engine::MenuItemImage::create("StatisticsButton.png", "StatisticsButtonSelected.png",
                                      [this](engine::Ref* s) { menuItemStatistics(s); });
    std::vector<RefPtr<engine::MenuItemImage>> items;
    // One picture failing costs only its own button; the other still gets the menu.
    if (read) items.push_back(read);
    if (stats) items.push_back(stats);
    if (items.empty()) return;
    RefPtr<engine::Menu> menu = engine::Menu::create(items);
    menu->alignItemsVerticallyWithPadding(kColumnsPadding);
    // Two columns: Play and Rules on the left, the game's own screens on the right.
    const float gap = 140;
    // The menu has to be placed before the column moves, since both lines read the column's x. A
    // column at x 480 puts the menu at 620 and itself ends at 340, so the two stand 280 apart.
    menu->setPosition(playColumn->getPositionX() + gap, playColumn->getPositionY());
    playColumn->setPositionX(playColumn->getPositionX() - gap);
    addChild(menu.get(), 1);
}

void MainMenu::menuItemReadRules(engine::Ref*) {
    // Without a new scene nothing is replaced and the menu stays.
    if (RefPtr<engine::Scene> s = RulesScreen::createScene())
        engine::Engine::current()->director().replaceScene(s.get());
}

void MainMenu::menuItemStatistics(engine::Ref*) {
    if (RefPtr<engine::Scene> s = StatisticsScreen::createScene())
        engine::Engine::current()->director().replaceScene(s.get());
}

bool MainMenu::PressKey(int key) {
    // The wheel is no key a person releases to leave.
    if (key == keys::kWheelUp || key == keys::kWheelDown) return true;
    if (keys::IsEnter(key) || key == keys::Letter('p')) {
        menuItemPlayCallback(nullptr);
        return true;
    }
    if (key == keys::Letter('r')) {
        menuItemReadRules(nullptr);
        return true;
    }
    if (key == keys::Letter('d')) {
        menuItemDayDeal(nullptr);
        return true;
    }
    if (key == keys::Letter('s')) {
        menuItemStatistics(nullptr);
        return true;
    }
    if (key == keys::Letter('i') && installItem_ && installItem_->isVisible()) {
        menuItemInstall(nullptr);
        return true;
    }
    return false;
}
