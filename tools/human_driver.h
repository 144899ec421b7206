#pragma once
// The human side of the table, played as a person plays it: it looks only at
// what the screen shows (its own hand, the discard pile, the cards the computer
// took from the pile, the scores, the buttons that are shown, and the
// computer's melds once they are laid open) and answers with a tap at a point
// of the screen. The caller performs the tap; the driver never changes the
// table itself.
//
// It plays either by the plain strategy (take a card that lowers the deadwood,
// close whenever a closing button shows, throw the highest-ranked deadwood
// card, lay off whatever fits) or by the computer's own strategy of a chosen
// level, through a `CpuPlayer` that holds a mirror of the human's hand and
// knows only what the human can know.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "table/hello_world.h"

namespace human_driver {

// The Master opponent where a level is asked for, on either side of the table.
inline constexpr int kMasterLevel = 6;

// A tap the driver wants made: the point (scene coordinates), a few words of
// what it is, and the card a lay-off tap offers. A tap on a card also says
// where a drag from the same point would drop it to make the same move (the
// card's centre on the pile, the hand's row or the computer's row).
struct Tap {
    engine::Vec2 point;
    std::string what;
    const Card* layOff = nullptr;
    std::optional<engine::Vec2> dropAt = std::nullopt;
};

// The plain strategy's questions, shared with anything that plays it.
// Whether adding `card` lowers the hand's deadwood (counting, with eleven
// cards, the card that would be laid down as gone).
bool LowersDeadwood(Player& p, Card* card);
Card* HighestDeadwoodCard(Player& p);
// The pile may be drawn from, except for the single up-card both sides passed
// on: as the table's rules say.
bool MayTakeFromPile(const HelloWorld& h);

class HumanDriver {
  public:
    // The plain strategy.
    explicit HumanDriver(HelloWorld& table);
    // The computer's strategy of `level` (0 to 4, or kMasterLevel) holding a
    // mirror of the hand, or, for kFollowsHint, whatever the table's Hint suggests.
    HumanDriver(HelloWorld& table, int level);
    static constexpr int kFollowsHint = 5;
    ~HumanDriver();
    HumanDriver(const HumanDriver&) = delete;
    HumanDriver& operator=(const HumanDriver&) = delete;

    // The tap due now, if any: none while cards move or while it is not the
    // human's to act. Asking twice without a frame between gives the same answer.
    std::optional<Tap> next();
    // Called after a tap of next() was made, so that a card the table did not
    // take as a lay-off is not offered again.
    void made(const Tap& t);
    // Called after every frame with its dt: watches the pile for the cards the
    // computer takes, and counts the time the computer's lay-offs have had.
    void tick(float dt);

    // The level it plays at (kMasterLevel, kFollowsHint), or -1 for the plain strategy.
    int level() const { return level_; }

  private:
    std::optional<Tap> upCardOffer();
    std::optional<Tap> turn();
    std::optional<Tap> draw();
    std::optional<Tap> discard();
    std::optional<Tap> closeIfShown();
    std::optional<Tap> layOff();
    bool wantsToTake(Card* top);
    Card* chooseDiscard();
    bool mayClose();
    bool mirrorMayClose();
    void mirrorHand();
    void watchPile();

    HelloWorld& h_;
    int level_ = -1;
    std::unique_ptr<CpuPlayer> mirror_;
    std::vector<const Card*> tried_;
    std::vector<Card*> takenByCpu_;
    std::vector<Card*> lastPile_;
    float restingInLayOff_ = 0;
    std::size_t layOffCards_ = 0;  // the computer's cards when last looked at
};

}  // namespace human_driver
