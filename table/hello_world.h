#pragma once
// The game table: one match at a time, deal by deal, between the human and the
// computer. One integer, `gameState`, says which step of a deal the table is in;
// the frame handler advances flips, sets the buttons' visibility, places the
// meld markers and performs the step of the current state.
//
// The table owns, for its whole life, the deck (which owns every card), both
// hands, the floating message and every node it shows (as its children). The
// card lists (`stock`, `discardPile`, the hands) only refer to cards, and the
// node members below only refer to children the scene owns; a node whose
// picture failed to load is null and every use skips it.
//
// Its methods live in files by concern: state_machine.cpp (frame handler,
// CheckAnimations, UpdateCards, SetVisibilityButtons, ReorderDrawCards),
// deal.cpp, input.cpp, drag.cpp, keyboard.cpp, turns.cpp, closing.cpp,
// scoring.cpp, deal_history.cpp (the match's deals, the statistics and the
// result panel), store.cpp (the options and the match), deal_store.cpp (the
// deal in progress), layout.cpp (the build step and the options panel),
// options_more.cpp (the options' second page), card_looks.cpp (four colours,
// large cards), guidance.cpp, hint.cpp, computer_news.cpp (what the computer
// just did), feel.cpp (vibration) and messages.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/computer_seat.h"
#include "ai/cpu_player.h"
#include "cards/constants.h"
#include "cards/deck.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "hand/player.h"
#include "rules/deal.h"
#include "table/computer_news.h"
#include "table/day_deal.h"
#include "table/hint.h"
#include "table/layout_names.h"
#include "table/msg_game.h"
#include "table/save_notice.h"
#include "table/statistics.h"
#include "table/table_names.h"

namespace engine {
class Button;
class CheckBox;
class Label;
class Menu;
class RadioButton;
class RadioButtonGroup;
class Slider;
class Sprite;
struct Touch;
}  // namespace engine

// A card as a prompt names it inside a sentence: "the 10 of hearts", "the
// queen of spades", "the joker" (guidance.cpp).
std::string CardInWords(const Card* card);
// ... and one of the player's own: "your 7 of hearts".
std::string YourCardInWords(const Card* card);

class HelloWorld : public engine::Scene {
  public:
    // A built table, or null when it cannot be built (a card picture is missing:
    // the deck has said which).
    static engine::RefPtr<HelloWorld> createScene();
    ~HelloWorld() override;

    // --- the build step and the options panel (layout.cpp) -------------------
    virtual bool init();
    // The screen's shape changed: the felt and what stands at the edges follow it.
    void onScreenAreaChanged(const engine::ScreenArea& area) override;
    void PlaceEdgeNodes(const engine::ScreenArea& area);
    // Where Continue stands: over no card while cards are laid off, in the
    // deal's result, low on the table for the match's panels.
    void PlaceContinueButton();
    void OpenOptions();
    void CloseOptions();
    void menuCloseCallback(engine::Ref* sender);
    // Makes the scene the home button leads to (the main menu); the application
    // sets it, so that the table needs to know nothing of the menu.
    static std::function<engine::RefPtr<engine::Scene>()> homeScene;
    // When set, every table built afterwards shuffles from this source instead
    // of the random device (the program's --seed: a whole game from one number).
    static std::function<uint32_t()> seedSource;

    // --- the deal of the day (day_table.cpp) ---------------------------------
    // A table that plays the one deal of `date`: dealt from the date's seed,
    // whatever --seed says, at the level chosen in the options. The match in
    // play is left as it was stored, neither read nor written: Play and Resume
    // find it afterwards as they would have. Null when it cannot be built.
    static engine::RefPtr<HelloWorld> createDayScene(day_deal::DateNumber date);
    bool DayDeal() const { return dayDate != 0; }
    bool leaveForMenu = false;  // the day's Continue, answered at the next frame
    // Starts the day's deal at once (no start screen); the first try of the
    // day counts from the moment it is dealt, also when it is left unfinished.
    void StartDayDeal();
    // The deal's end, kept with the date when this try counts.
    void NoteDayResult(day_deal::Result result);
    void NoteDayDrawn();
    // The review's accuracy for the player's moves of this deal, once known:
    // kept with the day's result and shared with it.
    void NoteDayAccuracy(int accuracy);
    // Share: the day's counted result handed to the clipboard or the share sheet.
    void ShareDayResult();
    // What the day's note says during the deal and beside Continue at its result.
    void ShowDayNote();
    void BuildDayNodes();
    int ChosenLevel() const;
    day_deal::DateNumber dayDate = 0;
    bool dayTryCounts = false;
    bool dayDealDrawn = false;
    day_deal::Result dayResult;
    engine::Label* dayLabel = nullptr;
    engine::Label* dayNoteLabel = nullptr;  // beside Continue at the result
    engine::Button* shareButton = nullptr;
    std::string shareAnswer;  // what the last Share did, shown in the note
    int dayNoteKey = -1;      // what the day's words last said (ShowDayNote)

    // --- the round state machine (state_machine.cpp) -------------------------
    void update(float dt) override;
    void PerformStep();
    // Whether the table waits: cards move, a card is in the finger, or a
    // message shows. The deal does not go on under a held card.
    bool CheckAnimations();
    bool CardsMove();
    void UpdateCards(float dt);
    void SetVisibilityButtons();
    // Shows or hides a pile's highlight; one that appears pulses a few times.
    void ShowHighlight(engine::Sprite* highlight, bool shown);
    void ReorderDrawCards();
    void StepStartScreen();

    // --- shuffle and deal (deal.cpp) -----------------------------------------
    void StepShuffle();
    void StepDeal();
    void ShowShuffleAnimation();
    void DealToPlayer();
    void DealToCpu();
    void InitDeal();
    void ResetRound();
    void ResetGameOver();
    void ShowHumanDeadwood();
    void SortHandPlayer();
    void SortHandCpu();
    void LayOutHandCpu();
    void AutoSortHandPlayer();
    engine::Vec2 HumanSlot(int i) const;
    engine::Vec2 CpuSlot(int i) const;
    engine::Vec2 CpuDealingSlot(int i) const;
    engine::Vec2 SlotInHand(engine::Vec2 (HelloWorld::*slot)(int) const, int i, int count) const;

    // --- touch input (input.cpp) ---------------------------------------------
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);
    void HandleClickAndTap(const engine::Vec2& point);
    void HandleInputButtons(const engine::Vec2& point);
    void HandleInputPlayerHand(const engine::Vec2& point);
    void HandleInputDeck(const engine::Vec2& point);
    // Kept for the record: `point` is not read; the touch began on the pile (touchOnDiscard).
    void HandleInputUsedCards(const engine::Vec2& point);
    void UsedCardToPlayerHand();
    // After a touch that acted: the hand takes its order again, and a card
    // drawn is stored at once (leaving now cannot undo the draw).
    void SettleHand(std::size_t cardsBefore);

    // --- dragging a card (drag.cpp) ------------------------------------------
    // A touch that begins on a card a tap would act on, and moves farther than
    // layout::kDragThreshold, carries the card above everything else. Dropped
    // where its move belongs, it makes the very move a tap makes, through the
    // same handlers; dropped anywhere else it goes back to its place and the
    // prompt line answers as it answers a tap that does nothing. Dropped in
    // the hand, it takes the place it was dropped at: the hand keeps the
    // player's own order through the deal until a sort is chosen again.
    enum class HeldFrom { kHand, kStock, kPile };
    void StartDragIfMoved(const engine::Vec2& point);
    void FollowFinger(const engine::Vec2& point);
    void DropHeldCard(const engine::Vec2& point);
    void ReturnHeldCard();
    // A card on its way back takes its layer again once it is home, or at
    // once (`now`, a new touch): it is put home then.
    void SettleReturningCard(bool now);
    bool OverHand(const engine::Vec2& cardCentre) const;
    bool OverPile(const engine::Vec2& cardCentre) const;
    bool OverCpuHand(const engine::Vec2& cardCentre) const;
    // The hand slot nearest to x, for a hand of `count` cards.
    std::size_t HandSlotNearest(float x, std::size_t count) const;
    // Puts the card at position `to` of the human's hand; the hand's order is
    // the player's own from then on when that changed it (and says so).
    bool MoveCardInHand(Card* card, std::size_t to);
    // A sort chosen in the options: the hand is sorted again from now on.
    void SortChosen();
    Card* heldCard = nullptr;  // the card in the finger, still in its list
    HeldFrom heldFrom = HeldFrom::kHand;
    engine::Vec2 touchStart, heldHome, grabOffset;
    int heldLayer = 0;
    bool touchMayDrag = false;  // a fresh touch on a card: it may become a drag
    Card* returningCard = nullptr;
    engine::RefPtr<engine::Action> returnMove;
    engine::Vec2 returnHome;
    int returnLayer = 0;
    // The human's hand is in the order the player dragged it to, not sorted.
    bool ownHandOrder = false;

    // --- turns and the computer's play (turns.cpp) ---------------------------
    void StepUpcard();
    void StepTurns();
    void AIPassCard();
    // What the computer's seat did in its step, shown: a card taken and thrown,
    // a draw from the stock, a close.
    void ShowComputerDraw(const ai::SeatStep& step, Card* top);
    void ShowComputerClose();
    // A step the model refused is counted and logged, as a refused move of the table.
    void NoteSeatStep(const ai::SeatStep& step);
    // The computer's seat: its decisions, its hand and its moves on the model,
    // the same procedure the simulator's rules-only matches play.
    std::unique_ptr<ai::ComputerSeat> cpuSeat;
    void PassTurn();
    void ForgetCardTakenBack();
    bool DealIsDrawn() const;
    bool EndDealIfDrawn();
    bool StockCanBeDrawn() const;
    Card* DrawFromStock();
    // Turns in a row without a card drawn from the stock that make a deal a draw.
    static constexpr int kPileTurnsForDraw = 20;
    engine::Vec2 DiscardPoint() const;
    engine::Vec2 MessagePoint() const;

    // --- closing a deal (closing.cpp) ----------------------------------------
    void StepHumanCloses();
    void StepLayOff();
    void ShowDeadwoodLabels();
    // The closer's deadwood is fixed once its closing card is laid down:
    // cards laid off onto its melds later lower only the defender's.
    void FixCloserDeadwood();
    int DeadwoodOf(int side);

    // --- scoring and the end of a match (scoring.cpp) ------------------------
    void StepScore();
    void CalculateRoundPoints();
    void ContinueAfterScore();
    void StoreScoredDeal();
    void StepStats();
    void SetStatsGameOver();
    void ContinueAfterStats();
    void StepTotalWins();
    void ShowTotalWins();
    void UnshowTotalWins();
    void ContinueAfterTotalWins();
    void ShowAd();

    // --- settings and statistics (store.cpp) ---------------------------------
    void LoadOptions();
    void SaveOptions();
    void LoadPoints();
    void SavePoints();
    void LoadMatches();
    void SaveMatches();
    std::string SetDifficultyLabel(int level) const;
    // What the difficulty row shows: "Master" while the Master opponent plays,
    // the level's name otherwise.
    std::string DifficultyText() const;
    // Turns the Master opponent on or off: the computer, the label and the slider.
    void SetMasterOpponent(bool on);
    void SetAlternativeCards(bool flag);
    float MoveDurationForSpeed(int speed) const;
    // Stored numbers a real match cannot reach drop the unfinished match.
    bool StoredMatchIsPossible() const;
    void DropStoredMatch(const std::string& why);
    void CountMatchWon(int winner);

    // --- the deal in progress kept in the store (deal_store.cpp) -------------
    // Stores the table as it stands between two moves: at the deal's start, at
    // each decision on the up-card, each draw, each turn passed and when the
    // deal is closed. Flushes.
    void SaveDeal();
    // Marks the stored deal as finished: Resume goes on with the next one. The
    // deck's order is kept so that a seeded match shuffles on as it would have.
    // Does not flush (the points are stored next).
    void WriteNextDeal();
    // Resume: puts back the stored deal, or prepares the next deal after a
    // scored one; a stored deal that does not add up is dropped with one line
    // and a fresh deal follows with the match points kept.
    void ResumeStoredMatch();
    bool RestoreDeal(std::string& fault);
    void WriteCpuMemory();
    // The triangles' cards as last stored, one mask per suit, and the size of
    // the computer's list they were read from.
    static constexpr std::size_t kNoTriangleMasks = ~std::size_t{0};
    std::size_t triangleMasksFor = kNoTriangleMasks;
    std::array<int32_t, 4> triangleMasks{};
    // Where the deal's keys stand in the store (deal_store.cpp names them).
    std::array<engine::Store::KeyPlace, 9> dealKeyPlaces;
    // The model's line as last stored, the person's cards in it, and the
    // record's text, kept from one move to the next.
    std::string storedModelRecord;
    rules::CardSet storedHumanCards = 0;
    std::string recordText;
    void WriteDealRecord();
    bool RestoreDealRecord(const std::string& record, std::string& fault);
    // A deal stored as the numbers of the game before the record.
    bool RestoreDealKeys(std::string& fault);
    static bool ReadTableView(std::string_view view, int& state,
                              std::vector<rules::CardId> (&shown)[2], int& own);
    void ShowRestoredTable(bool closed);
    void RestoreNextDeck();
    // The deck's cards of these ids, in their order; empty when one is not in the deck.
    std::vector<Card*> CardsOfIds(const rules::CardId* ids, int count) const;
    void ReadCpuMemory();
    void LayOutRestoredTable();
    // The human's hand order (and whether it is the player's own) written
    // into the stored deal, when that deal holds the same cards: a change of
    // order alone is no move, and is kept without storing the table again.
    // Does not flush.
    void SaveHandOrder();

    // --- messages and meld markers (messages.cpp) ----------------------------
    void InitTextMsg(const std::string& text);
    void ShowCircleMeldCards();
    // `placed`: how many of `markers` it showed the last time (all of them at first).
    void PlaceMeldMarkers(const Player& hand, std::array<engine::Sprite*, 11>& markers,
                          std::size_t& placed, bool shown);
    std::size_t meldMarkersPlaced = 11, cpuMeldMarkersPlaced = 11;
    bool StatusTextActive() const;

    // --- the deal as the rules see it (model.cpp) ------------------------------
    // The table's card lists and nodes show `model`; every move of either side
    // is applied to it, and what the rules allow (the pile, the stock, closing,
    // a lay-off, the draw of the deal) is read from it.
    rules::Deal model;
    // Starts the model on the deal the deck has just dealt.
    void StartModelDeal();
    // Applies a move to the model, both hands first put in the order the table
    // shows. A move the model refuses is a fault of the table: it is logged and
    // counted, and the table goes on as before.
    bool ApplyMove(rules::Move move);
    bool ApplyMove(rules::MoveKind kind, const Card* card = nullptr);
    void SyncModelHands();
    // Puts the model back from the table as the store restored it; false when
    // the table does not add up as a deal.
    bool RebuildModel(std::string& fault);
    // Whether the table's lists hold the model's cards, in the model's places.
    bool ModelMatchesTable(std::string* why = nullptr) const;
    int modelRefusals = 0;
    std::vector<rules::CardId> syncOrder;  // scratch of SyncModelHands
    // What the rules let the person do now, at its own turn.
    bool HumanMayClose() const;
    // The deck's card of this id; null for none.
    Card* CardOfId(rules::CardId id) const;
    bool HumanMayTakePile() const;

    // --- objects the table owns ----------------------------------------------
    Constants constants;
    Deck deck;
    Player player;
    CpuPlayer cpu;
    MsgGame message;

    std::vector<Card*> stock;        // drawn from the front
    std::vector<Card*> discardPile;  // the top card is the last

    // --- the round record ----------------------------------------------------
    int gameState = table_state::kStartScreen;
    int turn = table_side::kHuman;
    bool humanStarts = true;
    bool humanUpcardDecided = false;
    bool cpuPassedUpcard = false;
    bool discardPending = false;
    bool revealPending = false;
    int closer = table_side::kHuman;
    int closeType = close_type::kKnock;
    int matchWinner = 0;
    Card* closingCard = nullptr;
    Card* selectedCard = nullptr;
    bool touchActive = false, touchOnHand = false, touchOnDiscard = false, touchOnStock = false;
    float moveDuration = 1.0f;
    bool sound = true, sortByRank = true, sortBySuit = false, sortByMelds = true,
         alternativeCards = false;
    int percentSliderGameSpeed = 5, percentAI = 1;
    bool masterOpponent = false;
    int roundsPlayerWon = 0, roundsCpuWon = 0;
    long long totalWinMatchesPlayer = 0, totalWinMatchesCpu = 0;
    int roundBonus = 0, deadwoodDifference = 0;
    bool undercutByCpu = false, undercutByHuman = false;
    int gameBonus = 100;
    int roundsBonus = 0, finalScorePlayer = 0, finalScoreCpu = 0;
    int previousGameState = table_state::kStartScreen;
    bool continueShownBeforeOptions = false;
    int closerDeadwood = 0;
    bool closerDeadwoodFixed = false;
    int turnsWithoutStockDraw = 0;
    int storedDeal = 0;  // "dealStored" as the table was built

    // --- nodes (children of the table; null when their picture is missing) ---
    engine::Menu* homeMenu = nullptr;
    // Kept for the record: the cloth is drawn once and never changed, so nothing reads it.
    engine::Sprite* tableBackground = nullptr;
    engine::Sprite* stockHighlight = nullptr;
    engine::Sprite* discardHighlight = nullptr;
    engine::Sprite* passButton = nullptr;
    engine::Sprite* knockButton = nullptr;
    engine::Sprite* ginButton = nullptr;
    engine::Sprite* bigGinButton = nullptr;
    engine::Sprite* continueButton = nullptr;
    engine::Sprite* playerIcon = nullptr;
    engine::Sprite* cpuIcon = nullptr;
    engine::Sprite* deadwoodIconPlayer = nullptr;
    engine::Sprite* deadwoodIconCpu = nullptr;
    engine::Sprite* statsPanel = nullptr;
    std::array<engine::Label*, 10> statsLabels{};
    engine::Sprite* scorePanel = nullptr;
    engine::Sprite* totalWinsPanel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* winsLabelPlayer = nullptr;
    engine::Label* winsLabelCpu = nullptr;
    engine::Label* pointsLabelPlayer = nullptr;
    engine::Label* pointsLabelCpu = nullptr;
    engine::Label* deadwoodLabelPlayer = nullptr;
    engine::Label* deadwoodLabelCpu = nullptr;
    engine::Label* deadwoodCaptionPlayer = nullptr;  // "Deadwood" over the counts
    engine::Label* deadwoodCaptionCpu = nullptr;
    engine::Sprite* stockSprite = nullptr;
    engine::Button* newGameButton = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::Label* matchInPlayLabel = nullptr;  // under Resume: whose points those are

    engine::Sprite* statusPanel = nullptr;
    engine::Label* statusLabel = nullptr;
    std::array<engine::Sprite*, 11> meldMarkers{};

    // The options panel.
    std::vector<std::string> optionCaptionTexts;
    engine::Sprite* optionsPanel = nullptr;
    std::array<engine::Label*, 8> optionCaptions{};
    engine::Label* gameSpeedLabel = nullptr;
    engine::Label* difficultyLabel = nullptr;
    engine::Button* optionsButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Slider* sortSlider = nullptr;
    engine::Slider* gameSpeedSlider = nullptr;
    engine::Slider* difficultySlider = nullptr;
    engine::CheckBox* soundCheckBox = nullptr;
    engine::CheckBox* separateMeldsCheckBox = nullptr;
    engine::CheckBox* masterCheckBox = nullptr;
    engine::Label* masterCaption = nullptr;
    engine::RadioButtonGroup* cardStyleGroup = nullptr;
    engine::RadioButton* cardStyleAButton = nullptr;
    engine::RadioButton* cardStyleBButton = nullptr;

    // --- guidance: prompt line, highlights, answers, hint (guidance.cpp, hint.cpp)
    void BuildGuidanceNodes();
    // Runs after the frame's step, so it shows the table as the step left it.
    void UpdateGuidance(float dt);
    // A number that changes whenever what the guidance says could change.
    int64_t GuidanceKey() const;
    void FindFittingCards();
    void HideGuidance();
    void PromptText(std::string& text) const;
    void NoteTapStart();
    void AnswerIgnoredTap(const engine::Vec2& point);
    // The answer to a tap on this hand card, the stock or the pile that did
    // nothing; `dropped`: to a drag of it that was dropped where it does nothing.
    void AnswerIgnored(const Card* handCard, bool onStock, bool onPile, bool dropped);
    void ShowAnswer(const std::string& text);
    void TrackTableMoves();
    // The computer's pile cards the human saw taken, as an older stored deal kept them.
    void LoadSeenTaken();
    void MarkHandCard(engine::Sprite* mark, const Card* card);
    void ShowCpuMelds();
    bool HintAvailable() const;
    HintAdvice ComputeHint();
    void RequestHint();
    void ShowHint();
    long HintMoment() const;

    // --- the Master's review of the deal (review_panel.cpp) -------------------
    // Each decision of the human is recorded as the table applies it (what
    // the human saw, ai/review.h) and reviewed one a frame, so that the review
    // is ready at the result without a frame that waits for it.
    void NoteDecision(rules::Move move);
    void StepReview();
    // At the result: the decisions still to review (the last one or two).
    void FinishReview();
    void ClearReview();
    std::string ReviewText() const;
    void BuildReviewButton();
    void ShowReviewButton();
    // The result panel shows the review instead of the score, or the score again.
    void ToggleReview();
    // On in the game; the simulator's matches on the table leave it off unless
    // asked (a review costs the Master's time at every decision, and a
    // simulated match is otherwise a few milliseconds).
    bool reviewing = true;
    review::DealRecord reviewRecord;
    review::DealReview dealReview;
    ai::CardsById reviewCards{};
    bool reviewShown = false;
    // The score's lines, in the language shown, again when the review is put away.
    std::function<std::string()> resultText;
    engine::Button* reviewButton = nullptr;

    // --- what the computer did (computer_news.cpp) ---------------------------
    // Its moves since the player last acted: noted as the table shows them,
    // forgotten at the player's next move and at a new deal.
    ComputerNews cpuNews;
    int newsSerial = 0;  // changes with the news, for GuidanceKey
    void NoteComputerNews();
    void ForgetComputerNews();
    // The line over the prompt; empty for none.
    void NewsText(std::string& text) const;
    void ShowLaidOffMarks();
    // The computer's lay-offs on the player's melds are over: its last round laid off nothing.
    bool cpuLayOffsDone = false;
    engine::Label* newsLabel = nullptr;
    std::string newsText;
    std::array<engine::Sprite*, 10> laidOffMarks{};

    // --- the match history and the player's statistics (deal_history.cpp) ---
    void RecordScoredDeal(int scorer, bool undercut, int points);
    void RecordMatchEnd(int winner);
    void LoadMatchHistory();
    void SaveMatchHistory();
    void ClearMatchHistory();
    void SaveStatistics();
    std::string DealResultText(int scorer, bool undercut, int points);
    void TrackLayOffs();
    // The defender's laid-off cards, "2♣ 6♣", in the order the hand held them.
    std::string LaidOffNames() const;
    void AnnounceClose();
    void ShowResultPanels();
    void BuildResultNodes();
    std::string MatchHistoryText() const;
    int HumanMatchScore(int winner) const;

    // --- the second page of the options panel (options_more.cpp) -------------
    void BuildMoreOptions();
    void ShowMoreOptions(bool show);
    void ShowFirstOptionsPage(bool show);

    // --- the phone's feel (feel.cpp) -----------------------------------------
    // A short vibration where the device has one and the player keeps it on: on the
    // human's discard, knock and gin, and on the computer's knock or gin, which ends the
    // deal against the player (felt even while looking away). The computer's discards and
    // draws are not felt: they come every turn and would only nag.
    enum class Feel { kDiscard, kKnock, kGin };
    static const std::vector<int>& VibrationPattern(Feel move);
    void Vibrate(Feel move);
    // The close of this type, as felt.
    static Feel FeelOfClose(int type);
    // The "Vibration" row of the options' second page, shown only where the device vibrates.
    void BuildVibrationOption();
    void ShowVibrationOption(bool shown);
    bool vibration = true;
    engine::CheckBox* vibrationCheckBox = nullptr;
    engine::Label* vibrationCaption = nullptr;

    // --- four-colour and large cards (card_looks.cpp) ------------------------
    void SetFourColourCards(bool on);
    void SetLargeCards(bool on);
    // Every frame: hand cards at the large size when asked, the rest as drawn.
    void ApplyCardScales();
    engine::Vec2 LargeHumanSlot(int i) const;
    bool fourColourCards = false, largeCards = false;
    bool cardsScaledLarge = false;  // ApplyCardScales last ran with largeCards on
    engine::CheckBox* fourColourCheckBox = nullptr;
    engine::CheckBox* largeCardsCheckBox = nullptr;

    // --- keyboard play (keyboard.cpp) ----------------------------------------
    void BuildKeyboard();
    void HandleKey(int key);
    void MoveFocus(int step);
    void FocusPiles();
    void FocusHand();
    void PressGoOn();
    void ActOnFocus();
    void ShowFocus();
    bool PressIfShown(engine::Node* button);

    bool guidance = true;
    engine::Sprite* promptPlate = nullptr;
    engine::Label* promptLabel = nullptr;
    SaveNotice* saveNotice = nullptr;  // progress cannot be saved (table/save_notice.h)
    engine::Button* hintButton = nullptr;
    engine::Sprite* hintGlow = nullptr;
    engine::Sprite* hintMark = nullptr;
    engine::Sprite* drawnMark = nullptr;
    engine::Sprite* upcardGlow = nullptr;
    std::array<engine::Sprite*, 11> fitMarks{};
    std::size_t fitMarksShown = 11;  // how many of them UpdateGuidance showed last (all at first)
    std::array<engine::Sprite*, 11> cpuMeldMarkers{};
    Card* drawnCard = nullptr;
    std::size_t trackedHandSize = 0;
    std::array<Card*, 24> trackedHand{};  // the human's cards a frame ago
    Card* trackedPileTop = nullptr;
    // Pile cards the computer holds, seen by the human: the model's, as cards.
    std::vector<Card*> cpuTakenCards;
    uint64_t pendingTakenMask = 0;  // read from an older store, for a resumed deal
    uint64_t storedTakenMask = 0;
    std::vector<Card*> handView;
    std::string answerText;
    std::string promptText;
    // The language the prompt line was last worded in.
    unsigned guidanceLanguage = 0;
    int64_t guidanceKey = -1;
    mutable long topCardPlace = -1;  // where GuidanceKey last found the top discard in the deck
    int answerSerial = 0;
    std::array<Card*, 11> fittingCards{};  // the human's cards that fit, at lay-offs
    std::size_t fittingCount = 0;
    float answerTime = 0;
    long tapMoment = 0;
    HintAdvice currentHint;
    long hintState = 0;
    int hintsUsedInMatch = 0;
    PlayerStatistics statistics;
    DealHistory matchHistory;
    engine::Label* historyLabel = nullptr;
    engine::Label* resultDetailLabel = nullptr;
    engine::Sprite* resultPanel = nullptr;
    engine::Sprite* historyPanel = nullptr;
    bool closeAnnounced = false;
    int layOffStartCards = -1;
    std::array<Card*, 24> layOffStart{};  // the defender's hand as lay-offs begin
    // Options, page two.
    engine::Button* moreButton = nullptr;
    engine::Button* firstPageButton = nullptr;
    // The language row of the second page: its caption, and the button that
    // names the language shown and turns to the next one.
    engine::Label* languageCaption = nullptr;
    engine::Button* languageButton = nullptr;
    // The player's choice of language in this panel, stored with the other
    // options when it closes; empty while none was made.
    std::string languageChoice;
    void ChooseNextLanguage();
    void AddPanelWords();
    // The short score panel's title, hidden under the result panel drawn over it.
    engine::Label* scorePanelTitle = nullptr;
    engine::CheckBox* guidanceCheckBox = nullptr;
    std::array<engine::Label*, 4> moreCaptions{};
    bool morePageShown = false;
    // Keyboard focus: -1 none, 0 the stock, 1 the discard pile, 2 and up the hand.
    int focusIndex = -1;
    int lastHandFocus = -1;  // the hand card Down goes back to, -1 none
    engine::Sprite* focusFrame = nullptr;

  protected:
    HelloWorld();

  private:
    // Creation helpers of the build step: a missing picture prints the line the
    // player's log needs and gives null; the node is then neither added nor placed.
    engine::Sprite* AddSprite(const std::string& file, const engine::Vec2& position, int layer,
                              bool visible);
    engine::Label* AddLabel(const std::string& text, int size, const engine::Vec2& position,
                            int layer, bool white, bool visible);
    void BuildHomeButton();
    void BuildCards();
    void BuildTableNodes();
    void BuildMessageNodes();
    void BuildStatusNodes();
    void BuildOptionsPanel();
    void BuildMeldMarkers();
    void ShowOptionsControls(bool show);
    void ConnectOptionControls();
};
