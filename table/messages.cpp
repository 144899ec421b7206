// The status text in the middle of the table and the meld markers on the
// human's cards. (The floating message is MsgGame.)
#include "engine/action.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "table/hello_world.h"

namespace {
// The part of the status panel's width its text leaves free.
constexpr float kStatusMargin = 40;
}  // namespace

void HelloWorld::InitTextMsg(const std::string& text) {
    const engine::Vec2 centre(static_cast<float>(constants.screenWidth / 2),
                              static_cast<float>(constants.screenHeight / 2));
    if (statusLabel) {
        statusLabel->setVisible(true);
        statusLabel->setString(text);
        // A language's longer words are made smaller, not wider than the panel.
        if (statusPanel)
            statusLabel->setMaxWidth(statusPanel->getContentSize().width - kStatusMargin);
        statusLabel->setPosition(centre);
    }
    if (statusPanel) {
        statusPanel->setVisible(true);
        statusPanel->setPosition(centre);
    }
    if (!statusLabel) return;
    // A move to where it already stands: the text holds still for one second,
    // and the running action paces the table meanwhile.
    engine::Label* label = statusLabel;
    engine::Sprite* panel = statusPanel;
    statusLabel->runAction(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, centre), engine::CallFunc::create([label, panel] {
             label->setVisible(false);
             label->setScale(1.0f);
             if (panel) panel->setVisible(false);
         })}));
}

bool HelloWorld::StatusTextActive() const {
    return statusLabel && statusLabel->getNumberOfRunningActions() > 0;
}

void HelloWorld::ShowCircleMeldCards() {
    const bool shown =
        sortByMelds &&
        (gameState == table_state::kUpCardOffer || gameState == table_state::kTurns ||
         gameState == table_state::kLayingOff || gameState == table_state::kOptionsOpen);
    PlaceMeldMarkers(player, meldMarkers, meldMarkersPlaced, shown);
}

// One marker on each melded card of `hand`, coloured by its meld; every marker
// not used this frame is hidden, also those at or above the hand size: after a
// fully melded eleven-card hand discards, marker 10 would otherwise stay behind
// where the eleventh card was. Only this shows a marker, and it asks every
// frame: the markers past the ones it showed last time are hidden already.
void HelloWorld::PlaceMeldMarkers(const Player& hand, std::array<engine::Sprite*, 11>& markers,
                                  std::size_t& placed, bool shown) {
    static const engine::Color3B colours[] = {{0, 204, 0}, {204, 102, 0}, {204, 204, 51}};
    std::size_t k = 0;
    const auto& melds = hand.bestPlay->meldIndices;
    for (std::size_t m = 0; shown && m < melds.size(); ++m) {
        for (Card* card : hand.groups.at(static_cast<std::size_t>(melds[m]))) {
            if (k >= markers.size()) break;
            engine::Sprite* marker = markers[k++];
            if (!marker) continue;
            // Cards stand on their centre: the marker goes near the top-left corner.
            const engine::Rect box = card->getBoundingBox();
            const engine::Vec2 p = card->getPosition();
            marker->setPosition(p.x + box.size.width / layout::kMeldMarkerXDivisor,
                                p.y + box.size.height / layout::kMeldMarkerYDivisor);
            marker->setColor(colours[m < 2 ? m : 2]);
            marker->setVisible(true);
        }
    }
    for (std::size_t i = k; i < placed && i < markers.size(); ++i)
        if (markers[i]) markers[i]->setVisible(false);
    placed = k;
}
