#pragma once
// One hand at the table and everything the game knows about it: the cards in
// the order the player sees them, the rank-sorted working copy, the candidate
// groups and arrangements of the last analysis, the arrangement with the least
// deadwood, and the side's points.
//
// The analysis itself is the rules library's (rules::HandAnalysis, on card
// ids); Player hands it the ids of its cards and reads the result back onto the
// card sprites, so the table, the computer and the deal model judge a hand
// alike. The table analyses a hand with FindBestPlay after every change; every
// question below reads the result of that last analysis. The computer opponent
// derives from Player and reads playerHandAux, groups, plays and bestPlay
// directly, so their content and order are part of the contract. Player has no
// virtual functions.
//
// Checked operations: an index outside `groups` (SetMove, meld indices,
// PlayCards::CalculateStats) or outside the hand (GetCardAtIndex) throws
// std::out_of_range and ends the operation before anything changes. A hand of
// more than 64 cards cannot come from one deck; analysing one throws
// std::length_error, and a card without an id (not one of the deck's 54)
// std::invalid_argument, both before anything changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/card.h"
#include "engine/ref.h"
#include "hand/card_group.h"
#include "hand/play_cards.h"
#include "hand/play_list.h"
#include "rules/melds.h"

// True when a's rank is lower than b's. The sorts by rank and the working copy
// use it.
bool CompareCards(const Card* a, const Card* b);
// True when a's suit sorts before b's byte by byte: C < D < H < J < S, so jokers
// come between hearts and spades.
bool CompareCardsBySuit(const Card* a, const Card* b);
// True when the ranks differ by exactly one and the suits are equal.
bool RunCards(const Card* a, const Card* b);

class Player {
  public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Round handling (player.cpp).
    // Sets the name, clears the match points and makes the best arrangement one
    // without melds worth `pointsHand`. The three numbers are not used here.
    void Init(const std::string& playerName, int, int, int);
    // Clears everything of the finished deal; the name and totalPoints stay.
    void ResetRound();
    // playerHandAux = playerHand in display order, then stably sorted by rank.
    void InitPlayerHandAux();
    void SetPointsHand();
    int32_t CalculateHandPoints() const;
    // The card at `index` of playerHand (checked).
    Card* GetCardAtIndex(int32_t index) const;

    // Meld search (meld_search.cpp).
    bool PairCards(const Card* a, const Card* b) const;
    // The stages of FindBestPlay one at a time. FindGroups analyses playerHandAux
    // (leaving it in working-copy order) and fills groups with the generated
    // groups, in generation order.
    void FindGroups();
    // plays = every arrangement of the last analysis' search, in search order;
    // sets pointsHand and resets bestPlay to the arrangement without melds.
    void FindPlays();
    bool MeldCanCombine(std::span<const int32_t> meldIndices, std::span<Card* const> group) const;
    bool CompleteDifferentLists(std::span<Card* const> a, std::span<Card* const> b) const;
    // Checks that every index of `move` names a group; changes nothing.
    void SetMove(const Move& move) const;

    // Best arrangement and hand status (best_play.cpp).
    // Analyses playerHand: playerHandAux, groups, plays, bestPlay and pointsHand
    // then hold the analysis' working copy, groups and arrangements.
    void FindBestPlay();
    // bestPlay = the first entry of plays with less deadwood than bestPlay.
    void SetBestPlay();
    int32_t GetDeadwood() const;
    bool BigGin() const;
    bool Gin() const;
    bool Knock() const;
    bool CanClose() const;
    // The card laid face down when closing with eleven cards; null when every
    // card is melded or the hand is empty.
    Card* GetCardCloseGame() const;
    // The deadwood that counts when closing now: with eleven cards, what is left
    // once the closing card is laid down; with ten, the whole deadwood.
    int32_t DeadwoodAfterLayDown() const;
    bool isAnimating() const;

    // Sorting (sorting.cpp). Each reorders playerHand in place by exchanges.
    void SortOneList(std::vector<Card*>& list) const;
    void SortByRank();
    void SortBySuit();
    void SortByMelds(bool byRank, bool bySuit);

    // Lay-offs (layoff.cpp).
    // The positions of playerHandAux, as it stands, of the cards outside the best
    // arrangement's melds.
    std::vector<int32_t> GetListIndexOfDeadwoodCards() const;
    bool CardCanCombineWithClosePlay(const Card* card) const;

    // The last analysis, on card ids.
    const rules::HandAnalysis& analysis() const { return analysis_; }

    engine::RefVector<Card> playerHand;
    std::vector<Card*> playerHandAux;
    GroupList groups;
    std::string name = "Jugador";
    int32_t totalPoints = 0;
    int32_t roundPoints = 0;
    PlayCards* bestPlay;  // never null: noMelds_ or an entry of plays
    int32_t pointsHand = 0;
    PlayList plays;

  private:
    // groups, plays and bestPlay from the analysis: its first `groupCount` groups
    // on the cards of playerHandAux, its first `playCount` arrangements.
    void AdoptGroups(std::size_t groupCount);
    void AdoptPlays(std::size_t playCount);
    // Exchanges `card` (found by identity) with the card at position `to` of
    // playerHand; does nothing when the card is not in the hand or `to` is past
    // its end.
    void BringCard(Card* card, std::size_t to);

    rules::HandAnalysis analysis_;
    PlayCards noMelds_;
    mutable std::vector<rules::CardId> ids_;  // the ids handed to the analysis and the sorts
    std::vector<Card*> cards_;                // playerHandAux before FindGroups sorts it
};
