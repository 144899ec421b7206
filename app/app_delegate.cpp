/*
 * Prepares the services, language, view and first scene at launch, and stops and restarts the
 * animation around a stay in the background. The launch and both moves work on the current Engine,
 * so one must exist before they are called.
 */
#include "app/app_delegate.h"

#include "app/main_menu.h"
#include "engine/ads.h"
#include "engine/engine.h"
#include "po/catalogues.h"
#include "table/hello_world.h"
#include "table/language.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::View::setSurfaceAttributes({8, 8, 8, 8, 24, 8, 0});
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::adService().initialise();
    catalogues::Register();
    table_language::ApplyChosen();
    engine::Director& director = engine::Engine::current()->director();
    engine::View& view = director.getView();
    // A title that is already set is kept.
    if (view.getTitle().empty()) view.setTitle("Velantra");
    director.setAnimationInterval(1.0f / 60);
    view.setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::ShowAll);
    // The table's home button leads back here.
    HelloWorld::homeScene = [] { return MainMenu::createScene(); };
    // The home hook is set before this scene runs, so it is in place before the menu can open a
    // table.
    director.runWithScene(MainMenu::createScene().get());
    return true;
}

// Nothing is saved here: the game stores its data at its own moments.
void AppDelegate::applicationDidEnterBackground() {
    engine::Engine::current()->director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Engine::current()->director().startAnimation();
}
