// What the computer just did, told on the line over the prompt: the pile only
// changes on its turn, and a player who looked away could not say why. Each
// sentence is whole, so that a language can put its parts in its own order.
#include "table/computer_news.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

// Its close, by what came before it in the same turn: nothing (closing with
// the ten it held), a stock draw, the player's discard taken, the up-card taken.
const char* const kClosed[4][3] = {
    {N_("The computer knocked"), N_("The computer went gin"), N_("The computer went big gin")},
    {N_("The computer drew from the stock and knocked"),
     N_("The computer drew from the stock and went gin"),
     N_("The computer drew from the stock and went big gin")},
    {N_("The computer took {0} and knocked"), N_("The computer took {0} and went gin"),
     N_("The computer took {0} and went big gin")},
    {N_("The computer took the up-card, {0}, and knocked"),
     N_("The computer took the up-card, {0}, and went gin"),
     N_("The computer took the up-card, {0}, and went big gin")},
};

// The taken card as the sentence names it: the player's own discard is "your".
std::string TakenInWords(const ComputerNews& news) {
    return news.tookUpCard ? CardInWords(news.taken) : YourCardInWords(news.taken);
}

}  // namespace

std::string ComputerNewsText(const ComputerNews& news) {
    if (news.close >= 0 && news.close <= 2) {
        const int before = news.taken ? (news.tookUpCard ? 3 : 2) : news.drew ? 1 : 0;
        const char* pattern = kClosed[before][news.close];
        return news.taken ? engine::Substitute(engine::tr(pattern), {TakenInWords(news)})
                          : engine::tr(pattern);
    }
    if (news.passed) return engine::tr("The computer passed");
    // The up-card was on the table for both to see, and its name would make
    // the line too long for the plate.
    if (news.taken && news.thrown)
        return news.tookUpCard
                   ? engine::Substitute(engine::tr("The computer took the up-card and threw {0}"),
                                        {CardInWords(news.thrown)})
                   : engine::Substitute(engine::tr("The computer took {0} and threw {1}"),
                                        {TakenInWords(news), CardInWords(news.thrown)});
    if (news.taken)
        return news.tookUpCard
                   ? engine::Substitute(engine::tr("The computer took the up-card, {0}"),
                                        {CardInWords(news.taken)})
                   : engine::Substitute(engine::tr("The computer took {0}"), {TakenInWords(news)});
    if (news.drew && news.thrown)
        return engine::Substitute(engine::tr("The computer drew from the stock and threw {0}"),
                                  {CardInWords(news.thrown)});
    if (news.drew) return engine::tr("The computer drew from the stock");
    if (news.thrown)
        return engine::Substitute(engine::tr("The computer threw {0}"), {CardInWords(news.thrown)});
    return {};
}

std::string ComputerLayOffText(bool roundDone, int laidOff, const Card* first) {
    if (!roundDone) return engine::tr("The computer lays off its cards on your melds");
    if (laidOff == 0)
        return engine::tr("None of the computer's cards fits your melds: press Continue");
    if (laidOff == 1)
        return engine::Substitute(
            engine::tr("The computer laid off {0} on your melds: press Continue"),
            {CardInWords(first)});
    return engine::Substitute(
        engine::tr("The computer laid off {0} cards on your melds, marked CPU: press Continue"),
        {std::to_string(laidOff)});
}

std::string KnockCardText(const Card* card) {
    return engine::Substitute(engine::tr("You knocked: {0} went face down on the pile"),
                              {YourCardInWords(card)});
}

// --- the table's side -------------------------------------------------------

void HelloWorld::NoteComputerNews() {
    ++newsSerial;
}

void HelloWorld::ForgetComputerNews() {
    if (cpuNews.Empty()) return;
    cpuNews = ComputerNews{};
    ++newsSerial;
}

// The line over the prompt: the computer's last moves while the player may
// answer them; after the player's knock, the card the table laid down for it.
void HelloWorld::NewsText(std::string& text) const {
    text.clear();
    if (gameState == table_state::kLayingOff && closer == table_side::kHuman) {
        if (closingCard && !model.closingCardOnPile()) text = KnockCardText(closingCard);
        return;
    }
    if (gameState == table_state::kUpCardOffer || gameState == table_state::kTurns ||
        gameState == table_state::kLayingOff)
        text = ComputerNewsText(cpuNews);
}

// The computer's cards laid off on the player's melds sit in the player's
// hand; each carries the computer's tag so that none passes for the player's.
void HelloWorld::ShowLaidOffMarks() {
    std::size_t k = 0;
    const bool shown = closer == table_side::kHuman && (gameState == table_state::kLayingOff ||
                                                        gameState == table_state::kDealScored);
    if (shown && model.closer() == rules::kHuman) {
        for (rules::CardId id : model.laidOff()) {
            const Card* card = CardOfId(id);
            if (!card || k >= laidOffMarks.size()) continue;
            bool held = false;
            for (const Card* c : player.playerHand)
                held |= c == card;
            if (!held) continue;
            MarkHandCard(laidOffMarks[k++], card);
        }
    }
    for (std::size_t i = k; i < laidOffMarks.size(); ++i)
        table_nodes::show(laidOffMarks[i], false);
}
