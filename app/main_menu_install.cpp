// The main menu's Install button. A browser that can put the game on the home screen says
// so when it likes (and the page keeps its word): the button is looked at every frame,
// so it comes when the offer does and goes once the game is installed or the offer is used.
#include "app/main_menu.h"
#include "engine/engine.h"
#include "engine/ui/menu.h"
#include "table/node_helpers.h"

using engine::RefPtr;

void MainMenu::AddInstallButton() {
    auto install = engine::MenuItemImage::create("InstallButton.png", "InstallButtonSelected.png",
                                                 [this](engine::Ref* s) { menuItemInstall(s); });
    if (!install) {
        engine::log("Error while loading: 'InstallButton.png'");
        return;
    }
    table_nodes::AddCaption(install.get(), "Install");
    RefPtr<engine::Menu> menu = engine::Menu::create({install});
    // Centred under the two columns of buttons, clear of the cards at both sides.
    menu->setPosition(getContentSize().width / 2, kInstallButtonY);
    addChild(menu.get(), 1);
    installItem_ = install.get();
    installItem_->setVisible(false);
    ShowInstallOffer();
}

void MainMenu::ShowInstallOffer() {
    if (!installItem_) return;
    const bool offered = engine::Engine::current()->installOffered();
    if (installItem_->isVisible() != offered) installItem_->setVisible(offered);
}

void MainMenu::menuItemInstall(engine::Ref*) {
    engine::Engine::current()->askToInstall();
    // The offer is used: the button goes until the browser offers again.
    ShowInstallOffer();
}
