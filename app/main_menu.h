#pragma once
// The main menu: the title picture with the Play and Rules buttons. Play opens
// a new game table, Rules opens the rules page in the browser, and releasing
// any key (the back key on a phone, Escape on a desktop) ends the program.
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"

class MainMenu : public engine::Node {
  public:
    // A new scene holding a new main menu layer.
    static engine::RefPtr<engine::Scene> createScene();
    ~MainMenu() override;

    virtual bool init();
    void update(float dt) override;
    void menuItemPlayCallback(engine::Ref* sender);
    void menuItemRules(engine::Ref* sender);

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
    void ShowNoBrowserMessage();

    engine::Label* rulesMessage_ = nullptr;  // a child of the layer
};
