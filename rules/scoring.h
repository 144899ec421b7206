#pragma once
// What a deal scores and how a match ends: the one place these sums are made.
namespace rules {

enum class CloseType : int { kKnock = 0, kGin = 1, kBigGin = 2 };

inline constexpr int kGinBonus = 20;
inline constexpr int kBigGinBonus = 31;
inline constexpr int kUndercutBonus = 10;
inline constexpr int kKnockLimit = 10;  // the most deadwood a knock may keep
// A match is won by the first side past 99 points.
inline constexpr int kMatchPoints = 100;
// At the match's end the winner adds this, and per deal it won 25 points, or
// 50 when the other side won none.
inline constexpr int kMatchBonus = 100;
inline constexpr int kDealBonus = 25;
inline constexpr int kShutoutDealBonus = 50;

struct DealScore {
    bool closerScores = true;
    bool undercut = false;
    int bonus = 0;       // gin, big gin or undercut
    int difference = 0;  // the deadwood the scorer wins by (the undercut's may be 0)
    int points = 0;      // bonus + difference
};

// The deal's score from the closer's deadwood (as it was when it closed) and
// the defender's after its lay-offs. A knock that the defender ties or beats is
// an undercut: the defender scores the difference and the undercut bonus.
inline DealScore ScoreDeal(CloseType type, int closerDeadwood, int defenderDeadwood) {
    DealScore s;
    s.undercut = type == CloseType::kKnock && closerDeadwood >= defenderDeadwood;
    s.closerScores = !s.undercut;
    if (s.undercut) {
        s.bonus = kUndercutBonus;
        s.difference = closerDeadwood - defenderDeadwood;
    } else {
        s.bonus = type == CloseType::kGin      ? kGinBonus
                  : type == CloseType::kBigGin ? kBigGinBonus
                                               : 0;
        s.difference = defenderDeadwood - closerDeadwood;
    }
    s.points = s.bonus + s.difference;
    return s;
}

inline constexpr bool MatchWonWith(int points) {
    return points >= kMatchPoints;
}

struct MatchScore {
    int dealsBonus = 0;   // the winner's bonus for its deals won
    int winnerFinal = 0;  // its points, the deals' bonus and the match bonus
    int loserFinal = 0;
};

inline MatchScore ScoreMatch(int winnerPoints, int loserPoints, int winnerDeals, int loserDeals) {
    MatchScore m;
    m.dealsBonus = winnerDeals * (loserDeals == 0 ? kShutoutDealBonus : kDealBonus);
    m.winnerFinal = winnerPoints + m.dealsBonus + kMatchBonus;
    m.loserFinal = loserPoints;
    return m;
}

}  // namespace rules
