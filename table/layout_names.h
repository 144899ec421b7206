#pragma once
// Where the table draws what, named once: the drawing layers of its nodes and
// the places, offsets and sizes of its layout in the 1136 x 640 design area.
// The card rows and the piles start from the numbers of `Constants`; these are
// the rest. Positions are engine points (origin bottom left) unless a name says
// "row", which is a layout y (origin top left) that goes through ChangeCoord.
#include "engine/geometry.h"

// The drawing order among the table's children (the z of addChild and
// setLocalZOrder): a higher layer is drawn over a lower one.
namespace layer {
inline constexpr int kBackground = 0;     // the cloth and the piles' highlights
inline constexpr int kCards = 1;          // cards as created, the stock picture, Pass, home
inline constexpr int kIcons = 2;          // the avatars, the deadwood icons and their labels
inline constexpr int kDiscardPile = 200;  // + the card's place in the pile
inline constexpr int kClosingCard = 250;  // the closer's face-down card, over the pile
inline constexpr int kCpuHand = 300;      // + the card's place in the hand
inline constexpr int kHumanHand = 400;    // + the card's place in the hand
inline constexpr int kMeldMarkers = 500;
inline constexpr int kPanels = 600;          // score and statistics panels, the start buttons
inline constexpr int kPanelText = 602;       // the result's texts, over the panels
inline constexpr int kGuidance = 700;        // the prompt plate and the marks on cards
inline constexpr int kGuidanceText = 701;    // the prompt line and the hint mark
inline constexpr int kHintButton = 790;      // under the options panel
inline constexpr int kOptionsPanel = 800;    // the panel, its controls and the gear
inline constexpr int kButtons = 900;         // action buttons and messages
inline constexpr int kHintGlow = 950;        // over the action button it points at
inline constexpr int kFocusFrame = 960;      // the keyboard's focus, over everything
inline constexpr int kSaveNotice = 970;      // progress cannot be saved: over the focus too
inline constexpr int kHeldCard = 990;        // the card in the finger, over all the rest
inline constexpr int kShuffledDeckTop = 53;  // - the card's place in the deck while shuffling
}  // namespace layer

namespace layout {
// The font of every text on the table.
inline constexpr const char* kFont = "fonts/arial.ttf";

// The middle of the design area, where the panels and the start buttons stand.
inline constexpr engine::Vec2 kTableCentre{568, 320};

// The avatars stand at the left edge of the screen, the deadwood icons at the
// right one (the edges of what the screen shows, clear of a phone's notch, see
// engine::ScreenArea), at a part of the design height: y = height / divisor.
inline constexpr float kIconInset = 60;  // from the left edge to the avatars' centre
inline constexpr float kHumanIconYDivisor = 3;
inline constexpr float kCpuIconYDivisor = 1.5f;
// The deadwood plates, 116 wide, and the Hint button between them: from the
// right edge to their centre. The human's plate clears large cards below it,
// the Hint button stands between the plates.
inline constexpr float kDeadwoodInset = 66;
inline constexpr float kHumanDeadwoodIconY = 262;
inline constexpr float kCpuDeadwoodIconY = 436;
// Their labels stand under them, lower by the icon's height / divisor.
inline constexpr float kPointsLabelDropDivisor = 3;
inline constexpr float kDeadwoodLabelDropDivisor = 5;
inline constexpr int kIconTextSize = 24;
// "Deadwood" over each count, this far above the count's centre.
inline constexpr float kDeadwoodCaptionRise = 28;
inline constexpr int kDeadwoodCaptionTextSize = 21;

// The action buttons: Knock and Big Gin in the middle, Gin right of it at
// width / 1.25, Continue low on the table at height / 12 (where the match's
// panels leave room), in the middle of the table while cards are laid off
// (over no card), and at the foot of the deal's result.
inline constexpr float kGinButtonXDivisor = 1.25f;
inline constexpr float kContinueButtonYDivisor = 12;
inline constexpr engine::Vec2 kLayOffContinue{568, 305};
// The deal's result stands high enough for the human's hand (normal or large
// cards) to show whole below it; Continue in the panel, under the score.
inline constexpr float kResultPanelY = 412;
inline constexpr float kResultContinueRise = 48;  // above the panel's lower edge
// The Review button stands left of Continue, its centre this far in from the panel's left edge.
inline constexpr float kReviewButtonInset = 112;
// At the deal of the day: in the panel's title bar, right.
inline constexpr float kReviewButtonDayScale = 0.6f, kReviewButtonDayInset = 75,
                       kReviewButtonDayDrop = 26;
// The Hint button stands between the two deadwood icons (x = right - kDeadwoodInset).
inline constexpr float kHintButtonY = 349;
// How far the hint's glow reaches past the edges of what it points at, in all.
inline constexpr float kHintGlowMargin = 14;

// The piles: the stock's highlight stands one point right of the stock.
inline constexpr int kStockHighlightOffsetX = 1;
// The shuffle: two heaps right of the stock, gathered between them.
inline constexpr float kShuffleHeapAOffsetX = 100;
inline constexpr float kShuffleHeapBOffsetX = 300;
inline constexpr float kShuffleMiddleOffsetX = 200;

// The hands: both start this far right of `handMarginX`; the human's cards
// overlap by 35 % of a card, the computer's by 40 %, and the computer's row
// stands this far below the top edge. Its cards are dealt to the margin itself.
inline constexpr int kHandSlotShift = 10;
inline constexpr double kHumanCardStep = 0.65;  // of a card's width
inline constexpr double kCpuCardStep = 0.6;
inline constexpr int kCpuHandTopMargin = 10;
// Large cards: the row's first card's left edge clear of the avatars' labels,
// the last card's right edge inside the table, the top clear of the piles.
inline constexpr float kLargeCardScale = 1.15f;
inline constexpr float kLargeRowLeft = 140, kLargeRowRight = 1130, kLargeRowBottom = 2;
// The alternative card pictures are drawn at 95 % of their size.
inline constexpr float kAlternativeCardScale = 0.95f;
// A tap on a hand card lands this far inside its left edge: the strip no other card covers.
inline constexpr float kHandCardTapInset = 12;
// A touch on a card becomes a drag once the finger has moved this far from
// where it came down (a tap by a finger that slides a little stays a tap),
// and a card dropped where it does nothing goes back in this time.
inline constexpr float kDragThreshold = 16;
inline constexpr float kReturnSeconds = 0.2f;
// A mark on a hand card stands over the card's left strip (at most this wide),
// a little right of its edge and above its top.
inline constexpr float kMarkStripWidth = 76;
inline constexpr float kMarkOffsetX = 2, kMarkOffsetY = 6;
// A meld marker stands near the card's top-left corner: the card's centre
// moved by its width / -2.7 and its height / 3.1.
inline constexpr float kMeldMarkerXDivisor = -2.7f;
inline constexpr float kMeldMarkerYDivisor = 3.1f;

// The line under Resume that names the match in play: this far below the
// button's lower edge.
inline constexpr float kMatchInPlayDrop = 28;
inline constexpr int kMatchInPlayTextSize = 22;

// The floating message is the computer speaking: it stands over the middle
// of the computer's hand, clear above the prompt's plate (two lines high), so
// that what it says and the prompt can be read together.
inline constexpr float kMessageY = 514;
inline constexpr float kMessageTextSize = 32;
inline constexpr float kStatusTextSize = 72;
inline constexpr int kStatusOutline = 4;
// The prompt line, between the computer's hand and the piles.
inline constexpr float kPromptY = 424;
inline constexpr float kPromptTextSize = 21;
// With the computer's last moves told over the prompt, the plate holds two
// lines, each this far from kPromptY, and is drawn this much taller.
inline constexpr float kPromptLineOffset = 13;
inline constexpr float kPromptTwoLinesScaleY = 1.65f;
// The least gap between the prompt's plate and the deadwood plate beside it.
inline constexpr float kPromptPlateGap = 6;
// The line that progress cannot be saved, at the top between the home button
// and the gear, over the computer's cards for the few seconds it shows.
inline constexpr float kSaveNoticeY = 606;
// The deadwood label holds two numbers ("58 -> 48") at this scale, inside its
// plate: at full size, so that a phone shows it at 12 CSS pixels or more.
inline constexpr float kDeadwoodPairScale = 1.0f;

// The panels' texts.
inline constexpr int kPanelTextSize = 32;
inline constexpr float kScoreLabelDrop = 10;  // below the score panel's centre
// The matches won, each side's count this far left and right of the panel's
// centre and this far below it.
inline constexpr float kWinsLabelOffsetX = 120, kWinsLabelDrop = 106;
// The match statistics: two columns of five rows, from the panel's centre.
inline constexpr float kStatsHumanColumnX = 40, kStatsCpuColumnX = 164;
inline constexpr float kStatsFirstRowRise = 100;
inline constexpr int kStatsRowStep = 50;
// The deal's result: its details above the panel's centre, the score below it.
inline constexpr float kResultDetailRise = 30, kResultScoreDrop = 92;
// ... the sum a little higher at the deal of the day, clear of the note beside Continue.
inline constexpr float kDayScoreRise = 18;
inline constexpr int kResultDetailTextSize = 24;
// The match history hangs at the left, from under its panel's title.
inline constexpr float kHistoryX = 134;
inline constexpr float kHistoryTitleHeight = 66;
inline constexpr float kHistoryTopWithoutPanel = 520;
inline constexpr int kHistoryTextSize = 21;
inline constexpr float kHistoryReviewedScale = 0.85f;  // with each deal's accuracy

// The options panel, drawn larger than its picture, over the middle. Each
// row of controls is a finger's height (engine::kMinimumTouchSize, 80) apart
// from the next, so that no control's touch area reaches into another's: the
// separate melds and sound boxes share a row, and the values of the sliders
// stand under their captions.
inline constexpr float kOptionsPanelScale = 1.15f;
inline constexpr int kOptionsCaptionX = 330;  // the captions' column
inline constexpr int kOptionsControlX = 610;  // the controls' column
inline constexpr int kOptionsTextSize = 24;
// A text on the deadwood plate leaves this much of the plate's width free, and
// the prompt line this much of its plate's.
inline constexpr float kDeadwoodCaptionMargin = 6;
inline constexpr float kPromptTextMargin = 28;
inline constexpr int kOptionsNoteTextSize = 21;
// The rows of the first page (layout y, the centre of each row).
inline constexpr int kSortRow = 160;
inline constexpr int kSeparateMeldsRow = 240;
inline constexpr int kSoundRow = 240;
inline constexpr int kGameSpeedSliderRow = 320;
inline constexpr int kDifficultySliderRow = 400;
inline constexpr int kCardStyleRow = 494;
// A caption with a value under it: the caption this far above its row, the value below.
inline constexpr int kCaptionOverValue = 14;
// The separate melds box right of its caption, the sound caption and box further right.
inline constexpr int kSeparateMeldsBoxX = 500;
inline constexpr int kSoundCaptionX = 690, kSoundBoxX = 790;
// "Rank" and "Suit", over the sort slider's two ends.
inline constexpr int kSortWordsRow = 128;
inline constexpr int kSortWordFirstX = 460, kSortWordStep = 300;
// The Master opponent, right of the difficulty slider, its caption over the box.
inline constexpr int kMasterX = 890;
inline constexpr int kMasterCaptionRow = 378;
inline constexpr int kMasterCheckBoxRow = 404;
// Its caption is at most this wide (made smaller in a language that says it
// longer): it ends before the panel's right edge.
inline constexpr float kMasterCaptionWidth = 168;
// The two card designs.
inline constexpr int kCardStyleAX = 560, kCardStyleBX = 720;
inline constexpr float kCardStyleScale = 1.2f;
// The bottom row: Back in the middle, More or Page 1 to its right. Back stands
// below the card-style row: at a sixth of the height it would lie under the
// first card-style picture, and a tap on Back could switch the card design
// instead of closing the panel.
inline constexpr float kOptionsBottomY = 48;
inline constexpr float kPageButtonX = 840;
// The second page's rows: the guidance with its note (across the panel's
// middle), the four-colour deck and large cards.
inline constexpr int kGuidanceRow = 150;
inline constexpr int kGuidanceNoteRow = 194;
inline constexpr int kGuidanceNoteX = 568;
inline constexpr int kFourColourRow = 262;
inline constexpr int kLargeCardsRow = 342;
inline constexpr int kVibrationRow = 422;
inline constexpr int kLanguageRow = 502;
}  // namespace layout
