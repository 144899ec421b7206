// The build step of the table (every picture, label and button, created once)
// and the options panel with its controls.
#include <algorithm>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/touch_targets.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/menu.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

using engine::RefPtr;
using engine::TouchEventType;
using engine::Vec2;
using layout::kFont;

namespace {

using table_nodes::show;

// Only logs. The callers carry on with a null member or an incomplete control, which is why so
// much of the code below tests a pointer before using it. Without a running engine the folder is
// printed as empty.
void reportMissing(const std::string& files) {
    engine::Engine* e = engine::Engine::current();
    engine::log("Error while loading: " + files);
    engine::debugLog("Pictures are read from the asset folder '" +
                     (e ? e->resourceRoot() : std::string()) + "'; the build writes them there.");
}

// Accepts null, since a control whose picture did not load stays null and the rest of the panel
// should still work.
template <class Control>
void enable(Control* control, bool on) {
    if (control) control->setEnabled(on);
}

// Calls `fn` when a touch on the control ends inside it.
template <class Control, class Fn>
void onTap(Control* control, Fn fn) {
    if (!control) return;
    // The callable is copied into the listener and outlives this call, so it must not capture
    // locals by reference. The handlers in this document capture `this`, which holds the controls
    // as children.
    control->addTouchEventListener([fn](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) fn();
    });
}

}  // namespace

// Set from outside the table: makes the scene the home button leads to. While it is empty,
// menuCloseCallback returns at once and the button does nothing.
std::function<engine::RefPtr<engine::Scene>()> HelloWorld::homeScene;
// Optional source of the deck's seeds. createScene hands it over before init, because init may
// already start the day's deal.
std::function<uint32_t()> HelloWorld::seedSource;

// The order is fixed: BuildOptionsPanel pairs each text with the place of the same index, and
// hands captions 1 and 2 to the separate-melds and sound boxes. A text inserted in the middle
// would shift both pairings.
HelloWorld::HelloWorld()
    : optionCaptionTexts{"Sort By",    "Separate melds", "Sound", "Game speed",
                         "Difficulty", "Cards",          "Rank",  "Suit"} {}

HelloWorld::~HelloWorld() = default;

// May return null, so the caller must test the result before showing it. The deck is asked for its
// pictures before init, which puts the cards into the scene and loads the stored match.
RefPtr<HelloWorld> HelloWorld::createScene() {
    RefPtr<HelloWorld> table(new HelloWorld());
    if (seedSource) table->deck.SetSeedSource(seedSource);
    // Without every card picture there is no game to play; the deck has said
    // which picture is missing and where it looked.
    if (!table->deck.IsComplete()) return nullptr;
    if (!table->init()) return nullptr;
    return table;
}

// The returned pointer is borrowed: the scene's child list keeps the sprite alive once the local
// RefPtr is gone, so it must not be deleted or used after the sprite has left the scene. Null
// means the picture is missing, and that has already been logged.
engine::Sprite* HelloWorld::AddSprite(const std::string& file, const Vec2& position, int layer,
                                      bool visible) {
    RefPtr<engine::Sprite> sprite = engine::Sprite::create(file);
    if (!sprite) {
        reportMissing("'" + file + "'");
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setVisible(visible);
    addChild(sprite.get(), layer);
    return sprite.get();
}

// Shares AddSprite's ownership rule, but a label that cannot be made is returned as null without a
// log line. With `white` false the label keeps its default colour, or the caller sets one, as for
// the deadwood captions.
engine::Label* HelloWorld::AddLabel(const std::string& text, int size, const Vec2& position,
                                    int layer, bool white, bool visible) {
    RefPtr<engine::Label> label =
        engine::Label::createWithTTF(text, kFont, static_cast<float>(size), {},
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!label) return nullptr;
    if (white) label->setTextColor({255, 255, 255, 255});
    label->setPosition(position);
    label->setVisible(visible);
    addChild(label.get(), layer);
    return label.get();
}

// The steps depend on each other: the options are loaded before the panel that shows them, the
// points are written to labels that BuildTableNodes has made, and the edge placement comes last
// because it passes over members that are still null.
bool HelloWorld::init() {
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
    engine::eventDispatcher().addTouchListener(listener.get(), this);
    scheduleUpdate();

    BuildHomeButton();
    BuildCards();
    BuildTableNodes();
    // Must come before BuildOptionsPanel, which takes the starting positions of its sliders, ticks
    // and card style from the loaded fields. The other way round, the panel would show values that
    // are not the ones in use.
    LoadOptions();
    BuildOptionsPanel();
    BuildMeldMarkers();
    BuildGuidanceNodes();
    BuildResultNodes();
    BuildDayNodes();
    BuildMoreOptions();
    BuildKeyboard();
    // Carries the loaded speed and difficulty over to the move time and the computer player before
    // the branch below can start a deal.
    moveDuration = MoveDurationForSpeed(percentSliderGameSpeed);
    cpu.SetAILevel(percentAI);
    cpu.SetMasterOpponent(masterOpponent);
    if (DayDeal()) {
        // Nothing of the match in play is read: the day's deal is a deal of its own.
        StartDayDeal();
    } else {
        LoadPoints();
        LoadMatches();
        // The avatars show the points of a stored match while it waits for Resume.
        if (pointsLabelPlayer) pointsLabelPlayer->setString(std::to_string(player.totalPoints));
        if (pointsLabelCpu) pointsLabelCpu->setString(std::to_string(cpu.totalPoints));
        LoadMatchHistory();
        gameState = table_state::kStartScreen;
    }
    // Run earlier, this would skip whatever is not built yet, and those nodes would keep their
    // design-area places until the screen's area next changed.
    PlaceEdgeNodes(engine::Engine::current()->director().getView().getScreenArea());
    return true;
}

// May be called any number of times: PlaceEdgeNodes works out every position and the plate's scale
// afresh from the area and the nodes' own sizes, so nothing drifts.
void HelloWorld::onScreenAreaChanged(const engine::ScreenArea& area) {
    PlaceEdgeNodes(area);
}

// The felt fills the screen; the controls that belong at an edge stand at the
// screen's edges, clear of a notch: on a phone wider than 16:9 they leave the
// design area (and the cards in it) more room.
void HelloWorld::PlaceEdgeNodes(const engine::ScreenArea& area) {
    using namespace layout;
    // Two rectangles are in use: the felt covers `visible`, while the controls are placed from
    // `safe`. A new control at an edge belongs to the second.
    const engine::Rect& safe = area.safe;
    const float sh = static_cast<float>(constants.screenHeight);
    if (tableBackground) engine::coverArea(*tableBackground, kTableCentre, area.visible);
    if (homeMenu) {
        for (const RefPtr<engine::Node>& item : homeMenu->getChildren()) {
            // The position is the item's centre, so half its size is added to reach it: with the
            // safe area starting at x 40 and an item 100 wide, the centre goes to 90 and the left
            // edge to 40. Content size leaves scale out of account, which fits the scale of 1 set
            // in BuildHomeButton.
            const engine::Size s = item->getContentSize();
            item->setPosition(safe.minX() + s.width / 2, safe.maxY() - s.height / 2);
        }
    }
    if (optionsButton) {
        const engine::Size s = optionsButton->getContentSize();
        optionsButton->setPosition(safe.maxX() - s.width / 2, safe.maxY() - s.height / 2);
    }
    // Moves an icon and hangs its label below it. The drop is the icon's height as drawn divided
    // by `part`: a height of 120 and a part of 1.5 put the label 80 below the icon's position.
    // Without an icon the label takes the icon's place, and without a label only the icon moves.
    const auto place = [](engine::Sprite* icon, engine::Vec2 at, engine::Label* label, float part) {
        if (!icon) {
            if (label) label->setPosition(at);
            return;
        }
        icon->setPosition(at);
        if (label) label->setPosition(at.x, at.y - icon->getBoundingBox().size.height / part);
    };
    // Only x follows the screen here. The heights still come from the design area, where the cards
    // are.
    place(playerIcon, {safe.minX() + kIconInset, sh / kHumanIconYDivisor}, pointsLabelPlayer,
          kPointsLabelDropDivisor);
    place(cpuIcon, {safe.minX() + kIconInset, sh / kCpuIconYDivisor}, pointsLabelCpu,
          kPointsLabelDropDivisor);
    const float right = safe.maxX() - kDeadwoodInset;
    place(deadwoodIconPlayer, {right, kHumanDeadwoodIconY}, deadwoodLabelPlayer,
          kDeadwoodLabelDropDivisor);
    place(deadwoodIconCpu, {right, kCpuDeadwoodIconY}, deadwoodLabelCpu, kDeadwoodLabelDropDivisor);
    // Must follow the calls that place the deadwood counts, because each caption takes its
    // position from its count. If either label of a pair is missing, the caption stays where it
    // was.
    for (auto [caption, count] : {std::pair{deadwoodCaptionPlayer, deadwoodLabelPlayer},
                                  std::pair{deadwoodCaptionCpu, deadwoodLabelCpu}}) {
        if (caption && count)
            caption->setPosition(count->getPositionX(),
                                 count->getPositionY() + kDeadwoodCaptionRise);
    }
    if (hintButton) hintButton->setPosition(right, kHintButtonY);
    // On a 16:9 screen the prompt's plate would reach under the computer's
    // deadwood plate: it stops short of it (the longest prompt still fits).
    if (promptPlate && deadwoodIconCpu && promptPlate->getContentSize().width > 0) {
        // The sum takes the plate as centred on the table, so the distance from the centre to the
        // computer's plate counts on both sides. With the centre at 640, that plate starting at
        // 1100 and a gap of 20, the room is 2 * 440 = 880.
        const float room =
            2 * (deadwoodIconCpu->getBoundingBox().minX() - kPromptPlateGap - kTableCentre.x);
        // A plate 1000 wide in a room of 880 is scaled to 0.88, and the 1.0 keeps a plate that
        // fits at its natural width. The content size does not change with the scale, so repeated
        // calls do not shrink the plate further; the test above keeps a width of zero out of the
        // division.
        promptPlate->setScaleX(std::min(1.0f, room / promptPlate->getContentSize().width));
    }
}

// A highlight that appears pulses from a light blue to white, back and to
// white again, and then holds still: three seconds draw the eye to the pile,
// and a table that waits longer for the player draws no frame at all (a
// phone's battery). A pulse at a low frame rate would still wake the screen
// every few frames and look jerky.
void HelloWorld::ShowHighlight(engine::Sprite* highlight, bool shown) {
    if (!highlight) return;
    // Only the change from hidden to shown starts a pulse. A repeated call for a highlight already
    // in view leaves its running actions alone, where restarting them would hold it near blue and
    // keep the screen awake.
    if (shown && !highlight->isVisible()) {
        constexpr uint8_t kBlue[] = {120, 232, 254};
        // Hiding the highlight does not stop its actions, so a pulse from the last appearance may
        // be unfinished. Left running, it would set the colour against the new one.
        highlight->stopAllActions();
        highlight->setColor({kBlue[0], kBlue[1], kBlue[2]});
        highlight->runAction(
            engine::Sequence::create({engine::TintTo::create(1.0f, 255, 255, 255),
                                      engine::TintTo::create(1.0f, kBlue[0], kBlue[1], kBlue[2]),
                                      engine::TintTo::create(1.0f, 255, 255, 255)}));
    }
    highlight->setVisible(shown);
}

void HelloWorld::BuildHomeButton() {
    auto item =
        engine::MenuItemImage::create("home_button.png", "home_button_selected.png",
                                      [this](engine::Ref* sender) { menuCloseCallback(sender); });
    std::vector<RefPtr<engine::MenuItemImage>> items;
    // The size is tested as well as the pointer, so an item without any area counts as missing
    // too. The menu is then made with no items, and the loop in PlaceEdgeNodes has nothing to
    // move.
    if (item && item->getContentSize().width > 0 && item->getContentSize().height > 0) {
        // Placed in the screen's top left corner by PlaceEdgeNodes.
        item->setScale(1);
        items.push_back(item);
    } else {
        reportMissing("'home_button.png' and 'home_button_selected.png'");
    }
    auto menu = engine::Menu::create(items);
    // With the menu at the origin, its items' positions are the table's own coordinates, which is
    // what PlaceEdgeNodes relies on when it sets them.
    menu->setPosition(0, 0);
    addChild(menu.get(), layer::kCards);
    homeMenu = menu.get();
}

// Draws through the deck once to put each card into the scene. Later deals use these same nodes,
// so this belongs to the build and must not be repeated for a new deal.
void HelloWorld::BuildCards() {
    for (int i = 0; i < deck.numberOfCards; ++i) {
        Card* card = deck.GetCard();
        if (!card) break;
        card->SetActive(true);
        addChild(card, layer::kCards);
    }
    // The loop above has drawn the cards, so the deck is wound back for the first deal to start at
    // its first card.
    deck.nextCardIndex = 0;
    engine::TextureCache& cache = engine::Engine::current()->textures();
    // Despite the name, no texture is fetched from the deck here: the call passes the two back
    // pictures to it.
    deck.GetCardBackTexture(cache.addImage("CoverBlue.png"), cache.addImage("res/coverblue.png"));
    deck.ResetCardsPosition({static_cast<float>(constants.stockPositionX),
                             static_cast<float>(constants.pilesPositionY)});
    // Indexed by card id, so it does not depend on the order of deck.cards. The braces start each
    // slot as null, and the IsCard test keeps an id that is no card's from being used as an index.
    ai::CardsById byId{};
    for (Card* card : deck.cards)
        if (rules::IsCard(card->id)) byId[static_cast<std::size_t>(card->id)] = card;
    cpuSeat = std::make_unique<ai::ComputerSeat>(cpu, byId);
    cpuSeat->SetPerson(&player);
}

void HelloWorld::BuildTableNodes() {
    // What stands at the screen's edges is placed from the design area here and
    // moved to the edges by PlaceEdgeNodes; the rest keeps to the design area.
    const float sw = static_cast<float>(constants.screenWidth);
    const float sh = static_cast<float>(constants.screenHeight);
    const float w = sw, h = sh, ox = 0, oy = 0;
    const float pileY = static_cast<float>(constants.pilesPositionY);
    const Vec2 centre(sw / 2, sh / 2);

    tableBackground = AddSprite("TapeteVelantra.jpg", centre, layer::kBackground, true);
    stockHighlight = AddSprite(
        "Selected.png",
        {static_cast<float>(constants.stockPositionX + layout::kStockHighlightOffsetX), pileY},
        layer::kBackground, true);
    discardHighlight =
        AddSprite("Selected.png", {static_cast<float>(constants.discardPositionX), pileY},
                  layer::kBackground, true);

    using namespace layout;
    knockButton = AddSprite("Knock.png", {ox + w / 2, oy + h / 2}, layer::kButtons, false);
    ginButton = AddSprite("Gin.png", {w / kGinButtonXDivisor, oy + h / 2}, layer::kButtons, true);
    bigGinButton = AddSprite("BigGin.png", {ox + w / 2, oy + h / 2}, layer::kButtons, false);
    continueButton =
        AddSprite("Continue.png", {w / 2, sh / kContinueButtonYDivisor}, layer::kButtons, false);
    // These four places serve twice: for the icon itself, and as the place of the label under it
    // should the icon's picture be missing.
    const Vec2 playerIconAt(kIconInset, oy + h / kHumanIconYDivisor);
    const Vec2 cpuIconAt(kIconInset, oy + h / kCpuIconYDivisor);
    const Vec2 deadwoodPlayerAt(w - kDeadwoodInset, kHumanDeadwoodIconY);
    const Vec2 deadwoodCpuAt(w - kDeadwoodInset, kCpuDeadwoodIconY);
    playerIcon = AddSprite("PlayerIcon.png", playerIconAt, layer::kIcons, true);
    cpuIcon = AddSprite("CpuIcon.png", cpuIconAt, layer::kIcons, true);
    deadwoodIconPlayer = AddSprite("Deadwood.png", deadwoodPlayerAt, layer::kIcons, true);
    deadwoodIconCpu = AddSprite("Deadwood.png", deadwoodCpuAt, layer::kIcons, true);
    statsPanel = AddSprite("stats.png", centre, layer::kPanels, false);
    for (auto& label : statsLabels)
        label = AddLabel("0", kPanelTextSize, centre, layer::kPanels, true, false);
    BuildMessageNodes();
    // The score panel lies under the deal's result (deal_history.cpp), as high.
    scorePanel = AddSprite("Score.png", {centre.x, kResultPanelY}, layer::kPanels, false);
    totalWinsPanel = AddSprite("TotalWinsPlayers.png", centre, layer::kPanels, false);
    scoreLabel = AddLabel("", kPanelTextSize, {centre.x, kResultPanelY - kScoreLabelDrop},
                          layer::kPanels, true, false);
    // The two win counts are placed from the panel they belong to, one on each side of its middle,
    // so they move along if the panel is built elsewhere. Without the panel they are measured from
    // the table's centre.
    const Vec2 wins = totalWinsPanel ? totalWinsPanel->getPosition() : centre;
    winsLabelPlayer =
        AddLabel("", kPanelTextSize, {wins.x - kWinsLabelOffsetX, wins.y - kWinsLabelDrop},
                 layer::kPanels, true, false);
    winsLabelCpu =
        AddLabel("", kPanelTextSize, {wins.x + kWinsLabelOffsetX, wins.y - kWinsLabelDrop},
                 layer::kPanels, true, false);

    // The labels stand under their icons; without an icon they take its place.
    auto under = [](engine::Sprite* icon, Vec2 fallback, float part) {
        // Follows the same rule as `place` in PlaceEdgeNodes, with the same divisors. A change to
        // one has to be made in the other, or the labels jump when the screen's area changes.
        if (!icon) return fallback;
        return Vec2(icon->getPositionX(),
                    icon->getPositionY() - icon->getBoundingBox().size.height / part);
    };
    pointsLabelPlayer =
        AddLabel("0", kIconTextSize, under(playerIcon, playerIconAt, kPointsLabelDropDivisor),
                 layer::kIcons, true, true);
    pointsLabelCpu =
        AddLabel("0", kIconTextSize, under(cpuIcon, cpuIconAt, kPointsLabelDropDivisor),
                 layer::kIcons, true, true);
    // No deadwood is shown before a deal is dealt.
    deadwoodLabelPlayer = AddLabel(
        "", kIconTextSize, under(deadwoodIconPlayer, deadwoodPlayerAt, kDeadwoodLabelDropDivisor),
        layer::kIcons, true, true);
    deadwoodLabelCpu = AddLabel("", kIconTextSize,
                                under(deadwoodIconCpu, deadwoodCpuAt, kDeadwoodLabelDropDivisor),
                                layer::kIcons, true, true);
    // Written by the game rather than drawn in the picture: large enough to read on a phone.
    for (engine::Label** caption : {&deadwoodCaptionPlayer, &deadwoodCaptionCpu}) {
        *caption =
            AddLabel("Deadwood", kDeadwoodCaptionTextSize, centre, layer::kIcons, false, true);
        if (*caption) (*caption)->setTextColor({243, 196, 75, 255});
    }
    stockSprite = AddSprite("CoverBlue.png", {static_cast<float>(constants.stockPositionX), pileY},
                            layer::kCards, false);
    passButton = AddSprite("Pass.png", centre, layer::kCards, false);
    // The picture buttons the table's own touches press: listed with the
    // controls, so that each has a finger's room and none takes another's.
    const std::pair<engine::Sprite*, const char*> pictureButtons[] = {{passButton, "Pass"},
                                                                      {knockButton, "Knock"},
                                                                      {ginButton, "Gin"},
                                                                      {bigGinButton, "Big Gin"},
                                                                      {continueButton, "Continue"}};
    for (const auto& [button, name] : pictureButtons) {
        // A button whose picture is missing is null here and is left out of the list of touch
        // targets.
        if (!button) continue;
        engine::touch_targets::add(button);
        engine::touch_targets::setName(button, name);
    }
    BuildStatusNodes();

    // The start screen's two buttons, one above and one below the middle of
    // the table; shown in the start screen only.
    auto startButton = [this](const std::string& picture, const std::string& pressed, float side,
                              std::function<void()> action) -> engine::Button* {
        RefPtr<engine::Button> b = engine::Button::create(picture, pressed);
        if (!b) {
            reportMissing("'" + picture + "'");
            return nullptr;
        }
        // `side` is +1 or -1, which puts a button's centre one full button height above or below
        // the table's centre. With two buttons 80 high, the centres stand at +80 and -80 and a gap
        // of 80 is left between them.
        b->setPosition(layout::kTableCentre.x,
                       layout::kTableCentre.y + side * b->getContentSize().height);
        b->setVisible(false);
        addChild(b.get(), layer::kPanels);
        onTap(b.get(), std::move(action));
        return b.get();
    };
    newGameButton = startButton("NewGame.png", "NewGameSelected.png", +1, [this] {
        // Once this handler has moved the state on to the shuffle, a second tap here or a tap on
        // Resume finds another state and does nothing.
        if (gameState != table_state::kStartScreen) return;
        gameState = table_state::kShuffle;
        ResetGameOver();
        show(newGameButton, false);
        show(resumeButton, false);
        show(matchInPlayLabel, false);
    });
    resumeButton = startButton("Resume.png", "ResumeSelected.png", -1, [this] {
        if (gameState != table_state::kStartScreen) return;
        if (pointsLabelPlayer) pointsLabelPlayer->setString(std::to_string(player.totalPoints));
        if (pointsLabelCpu) pointsLabelCpu->setString(std::to_string(cpu.totalPoints));
        show(newGameButton, false);
        show(resumeButton, false);
        show(matchInPlayLabel, false);
        ResumeStoredMatch();
    });
    // Says what the points by the avatars are while Resume waits: the match in play.
    const float resumeBottom =
        resumeButton ? resumeButton->getBoundingBox().minY() : layout::kTableCentre.y;
    // Measured from the lower edge of the Resume button, so a taller picture pushes the text down
    // rather than running into it. Without the button the table's centre takes that edge's place.
    matchInPlayLabel = AddLabel("", layout::kMatchInPlayTextSize,
                                {layout::kTableCentre.x, resumeBottom - layout::kMatchInPlayDrop},
                                layer::kPanels, true, false);
    if (matchInPlayLabel) matchInPlayLabel->enableOutline({0, 0, 0, 255}, 2);
}

// The bubble and its label are made independently, so `message` may hold one without the other.
// Neither gets a position here, so both have to be placed before they are shown.
void HelloWorld::BuildMessageNodes() {
    RefPtr<engine::Sprite> bubble = engine::Sprite::create("bocadillo.png");
    if (bubble) {
        addChild(bubble.get(), layer::kButtons);
        bubble->setFlippedY(true);
        message.bubble = bubble.get();
    } else {
        reportMissing("'bocadillo.png'");
    }
    RefPtr<engine::Label> label =
        engine::Label::createWithTTF("0", kFont, layout::kMessageTextSize, {},
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (label) {
        label->setTextColor({255, 255, 255, 255});
        addChild(label.get(), layer::kButtons);
        message.label = label.get();
    }
    show(message.bubble, false);
    show(message.label, false);
}

// The panel's position of (0, 0) is only a start and the label gets none, so both need placing
// before they appear. If the label cannot be made, the method ends early and the panel stays
// without a text.
void HelloWorld::BuildStatusNodes() {
    statusPanel = AddSprite("MsgPanel.png", {0, 0}, layer::kButtons, false);
    RefPtr<engine::Label> label =
        engine::Label::createWithTTF("", kFont, layout::kStatusTextSize, {},
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!label) return;
    label->setTextColor({255, 255, 0, 255});
    label->enableOutline({0, 0, 0, 255}, layout::kStatusOutline);
    label->setSmoothGlyphs(true);
    addChild(label.get(), layer::kButtons);
    label->setVisible(false);
    statusLabel = label.get();
}

void HelloWorld::BuildMeldMarkers() {
    // Taken by reference, because the loop fills the slots of meldMarkers themselves. A marker
    // that cannot be made leaves its own slot as it was and the loop goes on, so users of the
    // array must expect null entries.
    for (auto& marker : meldMarkers) {
        RefPtr<engine::Sprite> m = engine::Sprite::create("cuadrado.png");
        if (!m) {
            reportMissing("'cuadrado.png'");
            continue;
        }
        m->setVisible(false);
        addChild(m.get(), layer::kMeldMarkers);
        marker = m.get();
    }
}

// Builds the panel's controls once, hidden, with the loaded options as their starting values; only
// the Options button starts in view. From then on ShowOptionsControls turns them on and off
// together, so a control added here must be added there as well.
void HelloWorld::BuildOptionsPanel() {
    using namespace layout;
    // The panel's rows and columns go through ChangeCoord before they are positions in the scene.
    // The Options and Back buttons do not use it: their positions are given directly.
    const auto at = [this](int x, int y) { return constants.ChangeCoord(x, y); };
    optionsPanel = AddSprite("Panel.png", kTableCentre, layer::kOptionsPanel, false);
    if (optionsPanel) optionsPanel->setScale(kOptionsPanelScale);
    // Index for index in the order of optionCaptionTexts, and the 8 has to agree with the loop
    // below and the size of optionCaptions. The last two places are for Rank and Suit, the two
    // settings of the sort slider.
    const Vec2 captionAt[8] = {at(kOptionsCaptionX, kSortRow),
                               at(kOptionsCaptionX, kSeparateMeldsRow),
                               at(kSoundCaptionX, kSoundRow),
                               at(kOptionsCaptionX, kGameSpeedSliderRow - kCaptionOverValue),
                               at(kOptionsCaptionX, kDifficultySliderRow - kCaptionOverValue),
                               at(kOptionsCaptionX, kCardStyleRow),
                               at(kSortWordFirstX, kSortWordsRow),
                               at(kSortWordFirstX + kSortWordStep, kSortWordsRow)};
    for (int i = 0; i < 8; ++i) {
        const Vec2 p = captionAt[i];
        optionCaptions[static_cast<std::size_t>(i)] =
            AddLabel(optionCaptionTexts[static_cast<std::size_t>(i)], kOptionsTextSize, p,
                     layer::kOptionsPanel, false, false);
    }
    // The value goes kCaptionOverValue past the slider's row and the caption the same distance
    // before it, so the two lines of text lie evenly about the slider. The difficulty below is
    // laid out in the same way.
    gameSpeedLabel = AddLabel(std::to_string(percentSliderGameSpeed), kOptionsTextSize,
                              at(kOptionsCaptionX, kGameSpeedSliderRow + kCaptionOverValue),
                              layer::kOptionsPanel, false, false);
    difficultyLabel = AddLabel(DifficultyText(), kOptionsTextSize,
                               at(kOptionsCaptionX, kDifficultySliderRow + kCaptionOverValue),
                               layer::kOptionsPanel, false, false);
    masterCaption = AddLabel("Master opponent", kOptionsNoteTextSize,
                             at(kMasterX, kMasterCaptionRow), layer::kOptionsPanel, false, false);

    if (RefPtr<engine::Button> b = engine::Button::create("Options.png")) {
        // In the screen's top right corner: PlaceEdgeNodes.
        b->setPosition(static_cast<float>(constants.screenWidth) - b->getContentSize().width / 2,
                       static_cast<float>(constants.screenHeight) - b->getContentSize().height / 2);
        addChild(b.get(), layer::kOptionsPanel);
        optionsButton = b.get();
        onTap(optionsButton, [this] { OpenOptions(); });
    } else {
        reportMissing("'Options.png'");
    }
    if (RefPtr<engine::Button> b = engine::Button::create("Back.png")) {
        b->setPosition(static_cast<float>(constants.screenWidth / 2), kOptionsBottomY);
        b->setVisible(false);
        addChild(b.get(), layer::kOptionsPanel);
        backButton = b.get();
        onTap(backButton, [this] { CloseOptions(); });
    } else {
        reportMissing("'Back.png'");
    }

    auto makeSlider = [this](const Vec2& p, int max, int value) -> engine::Slider* {
        RefPtr<engine::Slider> s = engine::Slider::create();
        // The chain stops at the first picture that fails, so the ones after it are not loaded
        // either. Unlike the check boxes and radio buttons, the slider is still added and
        // returned, and its value can be set and read as usual.
        const bool ok = s->loadBarTexture("Slider_Back.png") &&
                        s->loadSlidBallTextures("SliderNode_Normal.png", "SliderNode_Press.png",
                                                "SliderNode_Disable.png") &&
                        s->loadProgressBarTexture("Slider_PressBar.png");
        if (!ok) reportMissing("the slider pictures");
        // The range is set before the value, so that the value is taken against this slider's own
        // steps: 0 to 1 for sorting, 0 to 10 for the speed, 0 to 4 for the difficulty.
        s->setMaxPercent(max);
        s->setPercent(value);
        s->setPosition(p);
        s->setVisible(false);
        addChild(s.get(), layer::kOptionsPanel);
        return s.get();
    };
    // A slider with two positions serves as a switch: 0 sorts by rank and 1 by suit. The listener
    // in ConnectOptionControls reads it back by the same rule.
    sortSlider = makeSlider(at(kOptionsControlX, kSortRow), 1, sortBySuit ? 1 : 0);
    gameSpeedSlider =
        makeSlider(at(kOptionsControlX, kGameSpeedSliderRow), 10, percentSliderGameSpeed);
    difficultySlider = makeSlider(at(kOptionsControlX, kDifficultySliderRow), 4, percentAI);

    auto makeCheckBox = [this](const Vec2& p, bool ticked) -> engine::CheckBox* {
        RefPtr<engine::CheckBox> c = engine::CheckBox::create(
            "CheckBox_Normal.png", "CheckBox_Press.png", "CheckBoxNode_Normal.png",
            "CheckBox_Disable.png", "CheckBoxNode_Disable.png");
        if (!c) {
            reportMissing("the check box pictures");
            return nullptr;
        }
        c->setSelected(ticked);
        c->setPosition(p);
        c->setVisible(false);
        addChild(c.get(), layer::kOptionsPanel);
        return c.get();
    };
    soundCheckBox = makeCheckBox(at(kSoundBoxX, kSoundRow), sound);
    separateMeldsCheckBox = makeCheckBox(at(kSeparateMeldsBoxX, kSeparateMeldsRow), sortByMelds);
    masterCheckBox = makeCheckBox(at(kMasterX, kMasterCheckBoxRow), masterOpponent);
    // A tap on what a box is for works the box.
    if (soundCheckBox) soundCheckBox->setCaption(optionCaptions[2]);
    if (separateMeldsCheckBox) separateMeldsCheckBox->setCaption(optionCaptions[1]);
    if (masterCheckBox) masterCheckBox->setCaption(masterCaption);

    // The group is added to the scene although it has no picture, because cardStyleGroup is a
    // plain pointer and something must keep the group alive. It has to exist before makeRadio
    // runs, which puts each button into it so that selecting one clears the other.
    RefPtr<engine::RadioButtonGroup> group = engine::RadioButtonGroup::create();
    addChild(group.get(), layer::kOptionsPanel);
    cardStyleGroup = group.get();
    auto makeRadio = [this](const char* off, const char* on,
                            const Vec2& p) -> engine::RadioButton* {
        RefPtr<engine::RadioButton> r = engine::RadioButton::create(off, on);
        if (!r) {
            reportMissing(std::string("'") + off + "'");
            return nullptr;
        }
        r->setScale(kCardStyleScale);
        r->setPosition(p);
        r->setVisible(false);
        addChild(r.get(), layer::kOptionsPanel);
        cardStyleGroup->addRadioButton(r.get());
        return r.get();
    };
    cardStyleAButton =
        makeRadio("CardIconAOff.png", "CardIconAOn.png", at(kCardStyleAX, kCardStyleRow));
    cardStyleBButton =
        makeRadio("CardIconBOff.png", "CardIconBOn.png", at(kCardStyleBX, kCardStyleRow));
    // Tests the button that stands for the loaded style: B for the alternative cards, A otherwise.
    // If that button's picture is missing, none is selected.
    if (engine::RadioButton* selected = alternativeCards ? cardStyleBButton : cardStyleAButton)
        cardStyleGroup->setSelectedButton(selected);

    // Connected only after the starting values are in place, so that setting them finds no
    // listener that would sort a hand or change an option during the build.
    ConnectOptionControls();
    // Selecting a radio button above does not tell the deck, as only a tap calls
    // SetAlternativeCards. The loaded style is therefore passed on here.
    deck.SetAlternativeCards(alternativeCards);
}

// The sort slider, the boxes and the card styles act when a touch ends, while the speed and
// difficulty sliders answer the slider's own events. The handlers change the running game at once;
// CloseOptions does the saving.
void HelloWorld::ConnectOptionControls() {
    if (sortSlider) {
        sortSlider->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            // Waits for the end of the touch, so that the hand is sorted once and not for each
            // event of a drag.
            if (type != TouchEventType::Ended) return;
            const bool bySuit = sortSlider->getPercent() == 1;
            // The two flags are set as opposites, so exactly one of them holds after the slider
            // has been used.
            sortByRank = !bySuit;
            sortBySuit = bySuit;
            // Sorting by rank or suit always puts the melds first.
            enable(separateMeldsCheckBox, true);
            sortByMelds = true;
            player.SortByMelds(sortByRank, sortBySuit);
            SortHandPlayer();
            SortChosen();
            engine::debugLog("slider moved");
        });
    }
    if (gameSpeedSlider) {
        gameSpeedSlider->addEventListener([this](engine::Ref*, engine::SliderEventType) {
            // moveDuration is derived from the percentage and has to be worked out again whenever
            // it changes, as init does for the loaded value.
            percentSliderGameSpeed = gameSpeedSlider->getPercent();
            moveDuration = MoveDurationForSpeed(percentSliderGameSpeed);
            if (gameSpeedLabel) gameSpeedLabel->setString(std::to_string(percentSliderGameSpeed));
        });
    }
    if (difficultySlider) {
        difficultySlider->addEventListener([this](engine::Ref*, engine::SliderEventType) {
            percentAI = difficultySlider->getPercent();
            if (difficultyLabel) difficultyLabel->setString(DifficultyText());
            cpu.SetAILevel(percentAI);  // at once, also in the middle of a deal
        });
    }
    onTap(soundCheckBox, [this] {
        engine::debugLog("checkbox 1 clicked");
        // Counts on the box having changed its tick before it calls the listener, so what is read
        // is the new state. The handlers of the other two boxes rely on the same order.
        sound = soundCheckBox->isSelected();
    });
    onTap(separateMeldsCheckBox, [this] {
        // Without separate melds the hand goes back to plain rank or suit order. Rank is asked
        // first and would win if both flags were set; with neither set, this step leaves the order
        // of the hand as it is.
        if (!separateMeldsCheckBox->isSelected()) {
            sortByMelds = false;
            if (sortByRank)
                player.SortByRank();
            else if (sortBySuit)
                player.SortBySuit();
        } else {
            sortByMelds = true;
            player.SortByMelds(sortByRank, sortBySuit);
        }
        SortHandPlayer();
        SortChosen();
    });
    onTap(masterCheckBox, [this] { SetMasterOpponent(masterCheckBox->isSelected()); });
    // Each style button passes a fixed value instead of asking the group which one is selected, so
    // a tap on the style already in use simply sets it again.
    onTap(cardStyleAButton, [this] { SetAlternativeCards(false); });
    onTap(cardStyleBButton, [this] { SetAlternativeCards(true); });
}

void HelloWorld::ShowOptionsControls(bool on) {
    show(optionsPanel, on);
    show(soundCheckBox, on);
    show(separateMeldsCheckBox, on);
    show(sortSlider, on);
    enable(sortSlider, on);
    show(gameSpeedSlider, on);
    show(backButton, on);
    enable(backButton, on);
    show(difficultySlider, on);
    // The Master opponent has no levels: the slider waits until it is off.
    enable(difficultySlider, on && !masterOpponent);
    show(masterCheckBox, on);
    show(masterCaption, on);
    show(cardStyleAButton, on);
    show(cardStyleBButton, on);
    show(gameSpeedLabel, on);
    show(difficultyLabel, on);
    for (engine::Label* caption : optionCaptions)
        show(caption, on);
    // The Options button takes the opposite of everything else: it is the way in, and hiding and
    // disabling it keeps OpenOptions from being called through it while the panel is open.
    show(optionsButton, !on);
    enable(optionsButton, !on);
    // False whichever way the panel goes, so the further options start hidden on each opening and
    // are put away on closing.
    ShowMoreOptions(false);
}

// Does not touch the tick of masterCheckBox: the box's own tap makes the call after the tick has
// changed. Any other caller has to keep the box in step itself.
void HelloWorld::SetMasterOpponent(bool on) {
    masterOpponent = on;
    cpu.SetMasterOpponent(on);  // at once, also in the middle of a deal
    if (difficultyLabel) difficultyLabel->setString(DifficultyText());
    // The same rule as in ShowOptionsControls, but this method is not told whether the panel is
    // open and so asks the panel. Without that test, switching the option off with the panel
    // closed would enable a hidden slider.
    enable(difficultySlider, optionsPanel && optionsPanel->isVisible() && !on);
}

// Nothing of the table is drawn over the panel or takes its touches: the
// nodes drawn above it are hidden while it is open (the action buttons by
// SetVisibilityButtons, as in every state but the turns), the start screen's
// buttons under it too, and the table's own touches wait (onTouchBegan).
void HelloWorld::OpenOptions() {
    // There is room for one remembered state. A second call before CloseOptions would store
    // kOptionsOpen itself, and closing the panel would then return to that state instead of the
    // deal.
    previousGameState = gameState;
    gameState = table_state::kOptionsOpen;  // the deal stands still while the panel is open
    // Has to be read before the loop below hides the button, since afterwards the answer would be
    // false in every case.
    continueShownBeforeOptions = continueButton && continueButton->isVisible();
    // The casts give the braced list a single element type; pointers to different node classes
    // would not form a list the loop can run over.
    for (engine::Node* node :
         {static_cast<engine::Node*>(continueButton), static_cast<engine::Node*>(message.bubble),
          static_cast<engine::Node*>(message.label), static_cast<engine::Node*>(statusPanel),
          static_cast<engine::Node*>(statusLabel), static_cast<engine::Node*>(newGameButton),
          static_cast<engine::Node*>(resumeButton), static_cast<engine::Node*>(matchInPlayLabel)})
        show(node, false);
    ShowOptionsControls(true);
}

// Of the nodes that OpenOptions hid, only the Continue button is put back here, and only if it was
// in view before. The others have to be shown again by what runs in the restored state.
void HelloWorld::CloseOptions() {
    gameState = previousGameState;
    ShowOptionsControls(false);
    show(continueButton, continueShownBeforeOptions);
    // Saved once on leaving, so that dragging a slider does not write to the store at every step.
    SaveOptions();
}

void HelloWorld::menuCloseCallback(engine::Ref*) {
    if (!homeScene) return;
    // If no scene can be made, the table stays. Replacing the scene may release this table, so
    // nothing after the call may use its members; the RefPtr keeps the new scene alive until the
    // director has taken it.
    if (RefPtr<engine::Scene> menu = homeScene())
        engine::Engine::current()->director().replaceScene(menu.get());
}
