#pragma once
// The main menu: the title picture with the Play and Rules buttons (and Install,
// where the game can be installed). Play opens
// a new game table, Rules opens the rules page in the browser, Read Rules and
// Statistics open the game's own screens, and releasing any key that is not
// one of the buttons' (the back key on a phone, Escape on a desktop) ends the
// program.
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace engine {
class MenuItemImage;
}

class MainMenu : public engine::Node {
  public:
    // A new scene holding a new main menu layer.
    static engine::RefPtr<engine::Scene> createScene();
    ~MainMenu() override;

    virtual bool init();
    // The felt fills the screen, whatever its shape.
    void onScreenAreaChanged(const engine::ScreenArea& area) override;
    void update(float dt) override;
    void menuItemPlayCallback(engine::Ref* sender);
    void menuItemRules(engine::Ref* sender);

    // The rules screen inside the game and the statistics screen
    // (main_menu_screens.cpp).
    void menuItemReadRules(engine::Ref* sender);
    void menuItemStatistics(engine::Ref* sender);
    // Puts the two screens' buttons beside the Play and Rules column.
    void AddScreenButtons(engine::Node* playColumn);
    // Enter or Space plays, R reads the rules, S shows the statistics; false
    // for any other key.
    bool PressKey(int key);

    // The Install button (main_menu_install.cpp): shown, under the four, while the platform
    // offers to install the game (a phone's browser; never the desktop). A tap asks the
    // platform to, and I presses it from the keyboard.
    void AddInstallButton();
    void ShowInstallOffer();
    void menuItemInstall(engine::Ref* sender);
    engine::MenuItemImage* InstallButton() const { return installItem_; }
    static constexpr float kInstallButtonY = 62;

    // The deal of the day: one deal dealt from today's UTC date, against the
    // level chosen in the options; D presses it from the keyboard.
    void AddDayButton();
    void menuItemDayDeal(engine::Ref* sender);
    engine::MenuItemImage* DayButton() const { return dayItem_; }
    // The two columns stand a little closer than they did, to leave the day's
    // row room above Install.
    static constexpr float kColumnsY = 267;
    static constexpr float kColumnsPadding = 10;
    static constexpr float kDayButtonY = 142;

    // The address of the rules page: the page shipped with the pictures.
    static std::string RulesAddress();

    // The short message shown when no browser could open the rules page; it goes
    // away by itself after `kRulesMessageSeconds`.
    static constexpr const char* kNoBrowserText = "No browser could be opened for the rules.";
    static constexpr float kRulesMessageSeconds = 3.0f;
    engine::Label* RulesMessage() const { return rulesMessage_; }

  protected:
    MainMenu() = default;

  private:
    engine::Sprite* felt_ = nullptr;  // owned as a child
    void ShowNoBrowserMessage();

    engine::Label* rulesMessage_ = nullptr;         // a child of the layer
    engine::MenuItemImage* installItem_ = nullptr;  // held by its menu, a child of the layer
    engine::MenuItemImage* dayItem_ = nullptr;      // the same
};
