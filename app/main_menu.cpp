#include "app/main_menu.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/ui/menu.h"
#include "engine/url.h"
#include "table/hello_world.h"

using engine::RefPtr;

RefPtr<engine::Scene> MainMenu::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<MainMenu> layer(new MainMenu());
    // A menu that cannot be built leaves the scene without it.
    if (layer->init()) scene->addChild(layer.get());
    return scene;
}

MainMenu::~MainMenu() = default;

void MainMenu::onScreenAreaChanged(const engine::ScreenArea& area) {
    if (felt_)
        engine::coverArea(*felt_, {getContentSize().width / 2, getContentSize().height / 2},
                          area.visible);
}

bool MainMenu::init() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return false;
    // The menu keeps to the design area; only its felt reaches the screen's edges.
    const engine::Size visible = e->director().getView().getDesignResolutionSize();
    setContentSize(visible);

    auto touches = engine::TouchListener::create();
    touches->onTouchBegan = [](engine::Touch*) { return true; };
    touches->onTouchMoved = [](engine::Touch*) { engine::debugLog("touch moved"); };
    touches->onTouchCancelled = [](engine::Touch*) { engine::debugLog("touch cancelled"); };
    engine::eventDispatcher().addTouchListener(touches.get(), this);
    scheduleUpdate();

    // The title screen's own felt is the middle of this one: the two meet without a seam.
    if (RefPtr<engine::Sprite> felt = engine::Sprite::create("MenuFelt.jpg")) {
        felt->setPosition(visible.width / 2, visible.height / 2);
        addChild(felt.get(), 0);
        felt_ = felt.get();
        onScreenAreaChanged(e->director().getView().getScreenArea());
    }
    if (RefPtr<engine::Sprite> background = engine::Sprite::create("Background.png")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background.get(), 1);
    } else {
        engine::log("Error while loading: 'Background.png'");
    }
    auto play = engine::MenuItemImage::create("PlayButton.png", "PlayButtonSelected.png",
                                              [this](engine::Ref* s) { menuItemPlayCallback(s); });
    auto rules = engine::MenuItemImage::create("RulesButton.png", "RulesButtonSelected.png",
                                               [this](engine::Ref* s) { menuItemRules(s); });
    std::vector<RefPtr<engine::MenuItemImage>> items;
    if (play) items.push_back(play);
    if (rules) items.push_back(rules);
    RefPtr<engine::Menu> menu = engine::Menu::create(items);
    menu->alignItemsVertically();
    menu->setPosition(static_cast<float>(1136 / 2), kColumnsY);
    menu->alignItemsVerticallyWithPadding(kColumnsPadding);
    addChild(menu.get(), 1);
    AddScreenButtons(menu.get());
    AddDayButton();
    AddInstallButton();

    if (RefPtr<engine::Label> message =
            engine::Label::createWithTTF(kNoBrowserText, layout::kFont, 26)) {
        message->setPosition(visible.width / 2, 56);
        message->enableOutline({0, 0, 0, 255}, 2);
        message->setVisible(false);
        addChild(message.get(), 2);
        rulesMessage_ = message.get();
    }
    // A failure reported while the table was shown belongs to no menu on the screen now.
    std::string stale;
    while (e->takeUrlFailure(stale)) {
    }

    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](int key) {
        // The keys of the menu's buttons press them; any other key (the back
        // key on a phone, Escape on a desktop) ends the program.
        if (!PressKey(key)) engine::Engine::current()->director().end();
    };
    engine::eventDispatcher().addKeyListener(keys.get(), this);
    return true;
}

// The browser is started without waiting for it; that it could not open the page may be known
// only some frames later.
void MainMenu::update(float) {
    ShowInstallOffer();
    std::string error;
    if (engine::Engine::current()->takeUrlFailure(error)) ShowNoBrowserMessage();
}

void MainMenu::ShowNoBrowserMessage() {
    if (!rulesMessage_) return;
    rulesMessage_->stopAllActions();
    rulesMessage_->setVisible(true);
    engine::Label* message = rulesMessage_;
    rulesMessage_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRulesMessageSeconds),
         engine::CallFunc::create([message] { message->setVisible(false); })}));
}

void MainMenu::menuItemPlayCallback(engine::Ref*) {
    // Every Play builds a fresh table, which loads the stored options and match.
    if (RefPtr<HelloWorld> table = HelloWorld::createScene())
        engine::Engine::current()->director().replaceScene(table.get(), 1.0f);
}

// Under the two columns, over Install: the day's deal is for everyone, every day.
void MainMenu::AddDayButton() {
    auto day = engine::MenuItemImage::create("DayButton.png", "DayButtonSelected.png",
                                             [this](engine::Ref* s) { menuItemDayDeal(s); });
    if (!day) {
        engine::log("Error while loading: 'DayButton.png'");
        return;
    }
    RefPtr<engine::Menu> menu = engine::Menu::create({day});
    menu->setPosition(getContentSize().width / 2, kDayButtonY);
    addChild(menu.get(), 1);
    dayItem_ = day.get();
}

void MainMenu::menuItemDayDeal(engine::Ref*) {
    engine::Engine* e = engine::Engine::current();
    const day_deal::DateNumber today = day_deal::UtcDateNumber(e->utcSeconds());
    if (RefPtr<HelloWorld> table = HelloWorld::createDayScene(today))
        e->director().replaceScene(table.get(), 1.0f);
}

std::string MainMenu::RulesAddress() {
    return engine::fileUrl(engine::Engine::current()->resolvePath("rules.html"));
}

void MainMenu::menuItemRules(engine::Ref*) {
    engine::Engine::current()->openUrl(RulesAddress());
}
