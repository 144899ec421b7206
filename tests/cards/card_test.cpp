// The card: game data, the 0.5-second flip, the design switch, touches.
#include <gtest/gtest.h>

#include "cards/card.h"
#include "cards/constants.h"
#include "tests/support/test_engine.h"

using engine::RefPtr;
using engine::Texture;
using testing_support::TestEngine;

namespace {

class CardTest : public ::testing::Test {
  protected:
    // Loads the pictures of both designs, a front and a back for each, and ends face down, so each
    // test starts from the first design's back.
    CardTest() {
        card = Card::create("H12.png");
        card->InitCardValues(12, "H");
        card->SetAlternativeTexture("res/h12.png");
        auto& cache = t.engine().textures();
        card->backTexture = cache.addImage("CoverBlue.png");
        card->alternativeBackTexture = cache.addImage("res/coverblue.png");
        card->SetBackCardTexture();
    }
    // Frames of `dt` until the flip ends; returns how many it took.
    int flipToTheEnd(float dt, bool sound) {
        int frames = 0;
        // The cap of 1000 frames turns a flip that would not end into a wrong count instead of a
        // hung test. A card that is not flipping gives 0.
        while (card->isFlipping && frames < 1000) {
            card->Update(dt, sound);
            ++frames;
        }
        return frames;
    }
    // Counts over the backend's whole record, which no test here empties, so flips made earlier in
    // the same test still count.
    int flipSounds() {
        int n = 0;
        for (const auto& s : t.backend().sounds())
            n += s.path.ends_with("CardFlip.wav");
        return n;
    }

    // Declared before the card, so the engine exists before the first picture is loaded and is
    // destroyed only after the card has let go of its textures.
    TestEngine t;
    RefPtr<Card> card;
};

// The name is the rank followed by the suit, and the value is the rank held at 10: 9 stays 9,
// while 13 and 52 both give 10.
TEST(CardValues, NameAndValueFollowRankAndSuit) {
    struct Case {
        int rank;
        const char* suit;
        const char* name;
        int value;
    };
    for (const Case& c : {Case{1, "C", "1C", 1}, Case{9, "D", "9D", 9}, Case{10, "H", "10H", 10},
                          Case{13, "S", "13S", 10}, Case{52, "J", "52J", 10}}) {
        auto card = Card::createWithoutPicture();
        card->InitCardValues(c.rank, c.suit);
        EXPECT_EQ(card->name, c.name);
        EXPECT_EQ(card->value, c.value) << c.name;
        EXPECT_EQ(card->rank, c.rank);
        EXPECT_EQ(card->suit, c.suit);
        EXPECT_FLOAT_EQ(card->flipDuration, 0.5f);
        EXPECT_FALSE(card->isFlipping);
    }
}

// Ids run 13 to a suit in the order C, D, H, S, so 10 of "H" is 2 * 13 + 9 = 35. With "J" the
// ranks 52 and 53 are the ids themselves. A rank out of range or a suit that is unknown, empty or
// doubled gives kNoCard.
TEST(CardValues, TheIdIsTheRulesLibrarysAndNoneForWhatNamesNoCard) {
    struct Case {
        int rank;
        const char* suit;
        rules::CardId id;
    };
    for (const Case& c : {Case{1, "C", 0}, Case{13, "D", 25}, Case{10, "H", 35}, Case{13, "S", 51},
                          Case{52, "J", 52}, Case{53, "J", 53}, Case{0, "C", rules::kNoCard},
                          Case{14, "H", rules::kNoCard}, Case{51, "J", rules::kNoCard},
                          Case{5, "X", rules::kNoCard}, Case{5, "", rules::kNoCard},
                          Case{5, "SS", rules::kNoCard}}) {
        auto card = Card::createWithoutPicture();
        card->InitCardValues(c.rank, c.suit);
        EXPECT_EQ(card->id, c.id) << c.rank << c.suit;
        // The library's name is compared only for real ids, since kNoCard stands for no card.
        if (c.id != rules::kNoCard) {
            EXPECT_EQ(rules::NameOf(card->id), card->name);
        }
    }
}

TEST_F(CardTest, FlipTakesHalfASecondNarrowsSwapsAtTheHalfAndSoundsOnce) {
    card->StartFlipDownToUp();
    float narrowest = 1000;
    int frames = 0;
    bool faceBeforeHalf = false;
    while (card->isFlipping && frames < 100) {
        card->Update(1.0f / 60, true);
        ++frames;
        // The Update that ends the flip leaves the front at full size, so that frame must not be
        // sampled as one from the middle of the flip.
        if (!card->isFlipping) break;
        narrowest = std::min(narrowest, card->getContentSize().width);
        if (card->flipPercent < 50 && card->getTexture() == card->frontTexture)
            faceBeforeHalf = true;
    }
    // 30 frames of 1/60 s make half a second; the margin of one allows for rounding in the summed
    // frame times.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_FALSE(faceBeforeHalf);
    EXPECT_LT(narrowest, 10);
    EXPECT_EQ(card->getTexture(), card->frontTexture);
    EXPECT_EQ(card->getContentSize(), engine::Size(125, 174));
    EXPECT_EQ(card->getTextureRect(), engine::Rect(0, 0, 125, 174));
    EXPECT_FLOAT_EQ(card->flipElapsed, 0);
    EXPECT_FALSE(card->flipDownToUp);
    EXPECT_EQ(flipSounds(), 1);
}

// The first flip is silent and the next two sound once each, which gives the total of 2.
TEST_F(CardTest, NoSoundWithSoundOffAndOneSoundPerFlip) {
    card->StartFlipDownToUp();
    flipToTheEnd(1.0f / 60, false);
    EXPECT_EQ(flipSounds(), 0);
    card->StartFlipUpToDown();
    flipToTheEnd(1.0f / 60, true);
    card->StartFlipDownToUp();
    flipToTheEnd(1.0f / 60, true);
    EXPECT_EQ(flipSounds(), 2);
    // Stops the test here if nothing was played, because back() on an empty list is undefined.
    ASSERT_FALSE(t.backend().sounds().empty());
    const auto& p = t.backend().sounds().back().params;
    EXPECT_FALSE(p.loop);
    EXPECT_FLOAT_EQ(p.pitch, 1);
    EXPECT_FLOAT_EQ(p.pan, 0);
    EXPECT_FLOAT_EQ(p.gain, 1);
}

// A frame as long as the flip, or longer, has to pass the swap at the half and the end within one
// Update.
TEST_F(CardTest, OneLongFrameEndsTheFlipWithTheTargetAtFullSize) {
    card->StartFlipDownToUp();
    EXPECT_EQ(flipToTheEnd(0.5f, false), 1);
    EXPECT_EQ(card->getTexture(), card->frontTexture);
    EXPECT_EQ(card->getContentSize(), engine::Size(125, 174));
    card->StartFlipUpToDown();
    EXPECT_EQ(flipToTheEnd(2.0f, false), 1);
    EXPECT_EQ(card->getTexture(), card->backTexture);
    EXPECT_FALSE(card->flipUpToDown);
}

TEST_F(CardTest, DesignSwitchKeepsTheSideShowingAndScalesTheCard) {
    // Face down: stays a back, of the new design.
    card->SetAlternativeCard(true);
    EXPECT_EQ(card->getTexture(), card->alternativeBackTexture);
    EXPECT_FLOAT_EQ(card->getScale(), 0.95f);
    card->SetAlternativeCard(false);
    EXPECT_EQ(card->getTexture(), card->backTexture);
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    // Face up: stays a face.
    card->SetFrontCardTexture();
    card->SetAlternativeCard(true);
    EXPECT_EQ(card->getTexture(), card->alternativeFrontTexture);
    // A flip in the alternative design ends on the alternative picture.
    card->StartFlipUpToDown();
    flipToTheEnd(1.0f / 60, false);
    EXPECT_EQ(card->getTexture(), card->alternativeBackTexture);
    card->StartFlipDownToUp();
    flipToTheEnd(1.0f / 60, false);
    EXPECT_EQ(card->getTexture(), card->alternativeFrontTexture);
}

// The card is 125 by 174 and placed by its centre, so it reaches 62.5 sideways and 87 up. The
// inside point is 50 and 75 away, the outside one 70 sideways.
TEST_F(CardTest, HandleInputNeedsAnActiveCardContainsPointDoesNot) {
    card->setPosition({200, 305});
    const engine::Vec2 inside{250, 380}, outside{270, 305};
    card->SetActive(false);
    EXPECT_FALSE(card->HandleInput(inside));
    EXPECT_TRUE(card->ContainsPoint(inside));
    EXPECT_FALSE(card->isVisible());
    card->SetActive(true);
    EXPECT_FALSE(card->HandleInput(outside));
    // Comes after the outside point because an accepted touch moves the card's centre to that
    // point.
    EXPECT_TRUE(card->HandleInput(inside));
    EXPECT_EQ(card->getPosition(), inside);
    EXPECT_EQ(card->getNextPosition(), inside);
}

TEST_F(CardTest, SetPositionKeepsNextPositionAndResetShowsTheBack) {
    card->setPosition({10, 20});
    EXPECT_EQ(card->getNextPosition(), engine::Vec2(10, 20));
    card->SetFrontCardTexture();
    card->SetActive(false);
    card->Reset();
    EXPECT_EQ(card->getTexture(), card->backTexture);
    EXPECT_TRUE(card->isActive);
    EXPECT_TRUE(card->isVisible());
}

TEST_F(CardTest, ResetInTheMiddleOfAFlipEndsItShowingTheWholeBack) {
    card->StartFlipDownToUp();
    // 20 frames are a third of a second: past the swap at the half, yet short of the end.
    for (int i = 0; i < 20; ++i)
        card->Update(1.0f / 60, false);
    ASSERT_TRUE(card->isFlipping);
    card->Reset();
    EXPECT_FALSE(card->isFlipping);
    EXPECT_FLOAT_EQ(card->flipElapsed, 0);
    EXPECT_EQ(card->getTexture(), card->backTexture);
    EXPECT_EQ(card->getContentSize(), engine::Size(125, 174));
    // The next flip runs its full half second again.
    card->StartFlipDownToUp();
    // Elapsed time left over from the broken flip would shorten this one to about 10 frames.
    EXPECT_NEAR(flipToTheEnd(1.0f / 60, false), 30, 1);
}

TEST(Constants, CoordinatesAndSuitIndex) {
    Constants c;
    // ChangeCoord turns the y axis over within a height of 640 and keeps x, so y = 320 maps to
    // itself.
    EXPECT_EQ(c.ChangeCoord(0, 0), engine::Vec2(0, 640));
    EXPECT_EQ(c.ChangeCoord(568, 320), engine::Vec2(568, 320));
    EXPECT_EQ(c.ChangeCoord(17, 640).y, 0);
    EXPECT_EQ(c.numberOfCardsTable, 52);
    EXPECT_EQ(c.discardPositionX, 387);
    // Holds only while the struct is exactly 29 ints; another int member or a virtual function
    // changes the size.
    EXPECT_EQ(sizeof(Constants), 29 * sizeof(int));
    struct Case {
        const char* suit;
        int index;
    };
    // Only "C", "D" and "H" have an index of their own; anything else, even an empty suit, falls
    // to 3.
    for (const Case& k : {Case{"C", 0}, Case{"D", 1}, Case{"H", 2}, Case{"S", 3}, Case{"J", 3},
                          Case{"", 3}, Case{"CC", 3}}) {
        auto card = Card::createWithoutPicture();
        // Set directly, so that suits which name no card reach the lookup too.
        card->suit = k.suit;
        EXPECT_EQ(c.GetIndexSuit(card.get()), k.index) << k.suit;
        EXPECT_EQ(GetIndexSuit(card.get()), k.index) << k.suit;
    }
}

}  // namespace
