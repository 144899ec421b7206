// The second page of the options panel: the rows that did not fit the first.
// "More" turns to it, "Page 1" back; Back closes the panel from either page.
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "table/hello_world.h"
#include "table/language.h"
#include "table/node_helpers.h"

using table_nodes::show;

// Builds the page once, with its nodes hidden; ShowMoreOptions reveals them later. Each node
// becomes a child of the table, and the members keep plain pointers to it. A picture or font that
// cannot be had leaves its node out, which is why the code here and in show() tests for null.
void HelloWorld::BuildMoreOptions() {
    const auto at = [this](int x, int y) { return constants.ChangeCoord(x, y); };
    auto button = [this](const char* file, engine::Vec2 p) -> engine::Button* {
        engine::RefPtr<engine::Button> b = engine::Button::create(file);
        if (!b) {
            engine::log(std::string("Error while loading: '") + file + "'");
            return nullptr;
        }
        b->setPosition(p);
        b->setVisible(false);
        addChild(b.get(), layer::kOptionsPanel);
        return b.get();
    };
    // Both page buttons stand on the same spot, so they must not be visible together;
    // ShowMoreOptions shows one or the other, or neither when the panel is closed.
    const engine::Vec2 pageButtonAt(layout::kPageButtonX, layout::kOptionsBottomY);
    moreButton = button("More.png", pageButtonAt);
    firstPageButton = button("FirstPage.png", pageButtonAt);
    table_nodes::AddCaption(moreButton, "More");
    table_nodes::AddCaption(firstPageButton, "Page 1");
    if (moreButton)
        moreButton->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) ShowMoreOptions(true);
        });
    if (firstPageButton)
        firstPageButton->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) ShowMoreOptions(false);
        });
    // TRANSLATORS: the second page of Options: captions beside check boxes
    // (about 300 px at 26 px), and a note under Guidance (smaller).
    static const char* const captions[] = {N_("Guidance"),
                                           N_("Prompt line, marks and the Hint button"),
                                           N_("Four-colour deck"), N_("Large cards")};
    static const int rows[] = {layout::kGuidanceRow, layout::kGuidanceNoteRow,
                               layout::kFourColourRow, layout::kLargeCardsRow};
    // The loop runs to the size of moreCaptions and indexes captions and rows with it, so the
    // three must keep the same length and order. Index 1 is the smaller note; 0, 2 and 3 are
    // handed to the check boxes below by number, so a new caption in between shifts those too.
    for (std::size_t i = 0; i < moreCaptions.size(); ++i) {
        const bool note = i == 1;
        const int size = note ? layout::kOptionsNoteTextSize : layout::kOptionsTextSize;
        engine::RefPtr<engine::Label> l = engine::Label::createWithTTF(
            engine::tr(captions[i]), layout::kFont, static_cast<float>(size), {},
            engine::TextHAlignment::Left);
        if (!l) continue;
        // The label is given the untranslated msgid here, not the text it was created with, so
        // that it can change with the language.
        l->setTranslated(captions[i]);
        l->setPosition(at(note ? layout::kGuidanceNoteX : layout::kOptionsCaptionX, rows[i]));
        if (note) l->setTextColor({200, 210, 225, 255});
        l->setVisible(false);
        addChild(l.get(), layer::kOptionsPanel);
        moreCaptions[i] = l.get();
    }
    auto checkBox = [this, &at](int y, bool ticked) -> engine::CheckBox* {
        engine::RefPtr<engine::CheckBox> c = engine::CheckBox::create(
            "CheckBox_Normal.png", "CheckBox_Press.png", "CheckBoxNode_Normal.png",
            "CheckBox_Disable.png", "CheckBoxNode_Disable.png");
        if (!c) return nullptr;
        c->setSelected(ticked);
        c->setPosition(at(layout::kOptionsControlX, y));
        c->setVisible(false);
        addChild(c.get(), layer::kOptionsPanel);
        return c.get();
    };
    // The listener outlives this function, so it holds its own copies of `box` and `fn`. It reads
    // the tick when the touch ends and passes that on, so `fn` gets the state to apply and need
    // not toggle anything.
    auto onTick = [](engine::CheckBox* box, auto fn) {
        if (!box) return;
        box->addTouchEventListener([box, fn](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) fn(box->isSelected());
        });
    };
    guidanceCheckBox = checkBox(layout::kGuidanceRow, guidance);
    fourColourCheckBox = checkBox(layout::kFourColourRow, fourColourCards);
    largeCardsCheckBox = checkBox(layout::kLargeCardsRow, largeCards);
    // A tap on what a box is for works the box.
    if (guidanceCheckBox) guidanceCheckBox->setCaption(moreCaptions[0]);
    if (fourColourCheckBox) fourColourCheckBox->setCaption(moreCaptions[2]);
    if (largeCardsCheckBox) largeCardsCheckBox->setCaption(moreCaptions[3]);
    onTick(guidanceCheckBox, [this](bool on) { guidance = on; });
    onTick(fourColourCheckBox, [this](bool on) { SetFourColourCards(on); });
    onTick(largeCardsCheckBox, [this](bool on) { SetLargeCards(on); });
    // The tick set above is only the box's look, and the listener waits for a touch. A setting
    // that is already on is therefore put through SetFourColourCards once here.
    if (fourColourCards) SetFourColourCards(true);
    BuildVibrationOption();
    if (engine::RefPtr<engine::Label> l = engine::Label::createWithTTF(
            "", layout::kFont, static_cast<float>(layout::kOptionsTextSize), {},
            engine::TextHAlignment::Left)) {
        // TRANSLATORS: the caption of the language choice in Options.
        l->setTranslated("Language");
        l->setPosition(at(layout::kOptionsCaptionX, layout::kLanguageRow));
        l->setVisible(false);
        addChild(l.get(), layer::kOptionsPanel);
        languageCaption = l.get();
    }
    // Placed 60 further along x than the check boxes, on the same row as its caption.
    languageButton =
        button("LanguageButton.png", at(layout::kOptionsControlX + 60, layout::kLanguageRow));
    if (languageButton) {
        // The language's own name, so that a player who cannot read the one
        // shown still finds theirs.
        if (engine::Label* name = table_nodes::AddCaption(languageButton, "Language"))
            name->setTextSource([] { return engine::LanguageName(engine::Language()); });
        languageButton->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) ChooseNextLanguage();
        });
    }
}

// Every text shown changes with the next frame (Label::followLanguage); the
// deal and everything stored stay as they are until the panel closes.
void HelloWorld::ChooseNextLanguage() {
    // Each tap moves one step on from the language in use, not from the last choice stored. The
    // choice is noted in languageChoice as well as set in the engine.
    languageChoice = table_language::Next(engine::Language());
    engine::SetLanguage(languageChoice);
}

// The list's type is spelled out because its members point to different node classes, and each
// must convert to engine::Node*. The "More" button is not in it: ShowMoreOptions handles both page
// buttons.
void HelloWorld::ShowFirstOptionsPage(bool on) {
    for (engine::Node* n : std::initializer_list<engine::Node*>{
             soundCheckBox, separateMeldsCheckBox, sortSlider, gameSpeedSlider, difficultySlider,
             cardStyleAButton, cardStyleBButton, gameSpeedLabel, difficultyLabel, masterCheckBox,
             masterCaption})
        show(n, on);
    for (engine::Label* caption : optionCaptions)
        show(caption, on);
}

// Sets every node of both pages from two facts, whether the panel is open and which page is
// wanted, so it can be called again at any time. `on` is only a wish: with the panel closed,
// ShowMoreOptions(true) gives morePageShown false and hides both pages. The panel's own visibility
// must therefore be set before this call.
void HelloWorld::ShowMoreOptions(bool on) {
    // Without a panel picture there is no visibility to ask about, so the game state tells whether
    // the options are open.
    const bool panelOpen =
        optionsPanel ? optionsPanel->isVisible() : gameState == table_state::kOptionsOpen;
    morePageShown = on && panelOpen;
    if (panelOpen) HideGuidance();  // at once, before the next frame's step
    // With the panel open, `on` true hides the first page and shows this one, and `on` false does
    // the reverse; the two conditions cannot both hold.
    ShowFirstOptionsPage(panelOpen && !morePageShown);
    show(moreButton, panelOpen && !morePageShown);
    show(firstPageButton, morePageShown);
    show(guidanceCheckBox, morePageShown);
    show(fourColourCheckBox, morePageShown);
    show(largeCardsCheckBox, morePageShown);
    for (engine::Label* caption : moreCaptions)
        show(caption, morePageShown);
    ShowVibrationOption(morePageShown);
    show(languageCaption, morePageShown);
    show(languageButton, morePageShown);
}
