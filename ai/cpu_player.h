#pragma once
// The computer opponent: a Player (the hand and its meld analysis) extended
// with what the computer knows about the 52 cards, the near-melds of its own
// hand, the triangles it has found, and one object of each strategy.
//
// The table asks it three questions during its turn, always right after the
// hand analysis has run on the computer's hand: take the top discard or not
// (IsValidCard), which card to discard (ThrowCard), and whether to close now
// (CpuCanClose). Each answer comes from the strategy of the current level:
//   level 0 "Very Easy"  BasicAI;
//   level 1 "Easy"       NormalAI;
//   level 2 "Normal"     HardAI, with card knowledge for the discard;
//   level 3 "Hard"       VeryHardAI, with card knowledge and its play style;
//   level 4 "Very Hard"  ExtremeAI, with card knowledge, play style and
//                        triangles (the very hard fallback discard).
//
// Throughout, the hand means the rank-ordered working copy `playerHandAux`
// (equal ranks in display order) and hand order means that order; the
// candidate list is `groups` and the best arrangement `bestPlay`. Cards are
// matched by name. All card pointers are non-owning: the deck owns the cards.
//
// Jokers have no record in the knowledge table and count as always melded:
// no strategy ever proposes one as the discard, and they form no near-meld
// and no triangle. A candidate group that holds a joker is a group of the
// hand like any other for the rules that read the candidate list, but it adds
// nothing to the knowledge records of the other cards.
#include <functional>
#include <string>
#include <vector>

#include "ai/basic_ai.h"
#include "ai/card_info.h"
#include "ai/extreme_ai.h"
#include "ai/hard_ai.h"
#include "ai/master_ai.h"
#include "ai/normal_ai.h"
#include "ai/triangle_list.h"
#include "ai/very_hard_ai.h"
#include "hand/player.h"

class CpuPlayer : public Player {
  public:
    // Where the two discard lines go; the engine's debug log unless replaced.
    using LogSink = std::function<void(const std::string& line)>;

    CpuPlayer();
    ~CpuPlayer();
    CpuPlayer(const CpuPlayer&) = delete;
    CpuPlayer& operator=(const CpuPlayer&) = delete;

    // Card knowledge (card_knowledge.cpp).
    void InitCardInfo();
    void SetCardInfo(const ai::CardList& pile);
    void SetMeldCardInfo(CardInfo& record);
    void FindAlmostCombinations();
    bool AlmostCombineIsPossible(const AlmostCombine& nearMeld) const;
    bool CardIsInRankTrio(const Card* card) const;
    bool CardsInOneMeld(const Card* a, const Card* b) const;
    void SetTriangleCards();
    // Forgets the cards the human took from the pile; the table calls it at
    // the start of every deal.
    void ResetAI();

    // Turn decisions (turn_decisions.cpp).
    // Sets the level when it is 0 to 4; any other value is ignored.
    void SetAILevel(int level);
    // Whether to take `top`, the top card of `pile` (bottom first, top last).
    bool IsValidCard(const Card* top, const ai::CardList& pile);
    // The card to discard, one of the hand's; null only when no card can be
    // discarded (every card outside a joker is melded), and then the hand can
    // always close. The hand is not changed.
    Card* ThrowCard(const ai::CardList& pile, const int& opponentPoints);
    // Whether to close now: the hand's own close rule, except that while the
    // level's strategy plays for gin it closes only with gin or big gin (or,
    // jokers counting as melded, when nothing but jokers is left unmelded).
    bool CpuCanClose() const;
    // The same question with what the table shows: the level's rule above,
    // or, with the Master opponent, its own weighing of the knock.
    bool CpuCanClose(const ai::CardList& pile, int opponentPoints);

    // The Master opponent in place of the level's strategy for all three
    // questions; the level itself is kept and used again when it is off. A
    // position with a joker in sight is played by the top level's rules.
    void SetMasterOpponent(bool on) { masterOpponent = on; }

    // Whether the last ThrowCard was decided by the level's first stage (and
    // so logged) rather than by its fallback.
    bool LastThrowByFirstStage() const { return lastThrowByFirstStage_; }
    // Replaces the sink of the discard lines; an empty sink restores the log.
    void SetLogSink(LogSink sink);

    int aiLevel = 3;
    ai::CardList opponentTakenCards;
    TriangleList triangleCards;  // only ever grows
    BasicAI basicAI;
    NormalAI normalAI;
    HardAI hardAI;
    VeryHardAI veryHardAI;
    ExtremeAI extremeAI;
    MasterAI masterAI;
    bool masterOpponent = false;
    std::vector<AlmostCombine> almostCombinations;
    CardInfoTable cardInfo;

  private:
    // Which candidate groups hold a joker, asked once for the whole hand.
    void MarkJokerGroups();
    void SetMeldCardInfoMarked(CardInfo& record);
    void LogDiscard(const Card* chosen);
    // The level's first stage and its fallback; sets lastThrowByFirstStage_.
    Card* ChooseDiscard(const ai::CardList& pile, int opponentPoints);
    // Whether the Master opponent plays this position itself (no joker in sight).
    bool MasterPlays(const ai::CardList& pile) const;
    // The level whose rules answer: the top one stands in for the Master
    // opponent when it cannot play a position.
    int PlayingLevel() const { return masterOpponent ? 4 : aiLevel; }

    LogSink logSink_;
    std::vector<bool> jokerGroups_;
    bool lastThrowByFirstStage_ = false;
    std::string logLine_;  // reused so the discard lines allocate only once
};
