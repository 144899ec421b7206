/*
 * Shows the rules text as a scrolling column of labels on a paper panel. init reads the text,
 * breaks it into sized and spaced lines, makes a label for each and records its distance from the
 * top of the text; after that, scrolling changes a single offset. Touch moves and the scrolling
 * keys end in ScrollBy, which clamps that offset and has PlaceLines move the labels and hide those
 * not wholly on the paper. The label list and the distance list share their indices, so they must
 * grow together.
 */
#include "app/rules_screen.h"

#include <algorithm>
#include <sstream>

#include "app/main_menu.h"
#include "app/paper_look.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "table/keys.h"
#include "table/node_helpers.h"

using engine::RefPtr;
using paper_look::kFelt;
using paper_look::kFont;
using paper_look::kInk;

namespace {

// The paper's text area, in design pixels.
constexpr float kTextTop = 548, kTextBottom = 34, kTextLeft = 110;
constexpr float kLineStep = 1.32f;      // line height over font size
constexpr std::size_t kBodyWidth = 84;  // characters a body line holds at 21 pixels
constexpr float kKeyStep = 44, kPageStep = 420;

}  // namespace

// When init fails the scene is still returned, but without the layer.
RefPtr<engine::Scene> RulesScreen::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<RulesScreen> layer(new RulesScreen());
    if (layer->init()) scene->addChild(layer.get());
    return scene;
}

RulesScreen::~RulesScreen() = default;

// Reading word by word makes runs of spaces count as one, and blank text gives no lines. At width
// 10, "aa bbbb cccc" becomes "aa bbbb" and "cccc", since 7 + 1 + 4 is over 10.
std::vector<std::string> RulesScreen::WrapParagraph(const std::string& text, std::size_t width) {
    std::vector<std::string> out;
    std::istringstream words(text);
    std::string word, line;
    // Characters, not bytes: the continuation bytes of UTF-8 take no room.
    auto length = [](const std::string& s) {
        return static_cast<std::size_t>(
            std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    while (words >> word) {
        // The empty check lets an overlong word take a line of its own; without it an empty line
        // would be pushed ahead of that word.
        if (!line.empty() && length(line) + 1 + length(word) > width) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

std::string RulesScreen::ReadRulesText() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return "";
    // Through the backend: the browser has no file system, its page fetched the text.
    std::string text, problem;
    // The rules in the player's language, else the English ones (a language
    // whose rules were not written yet, or a download still on its way).
    const std::string language = engine::Language();
    // An empty file counts as unread, so language "de" goes from rules.de.txt on to rules.txt.
    if (language != "en" && e->readText("rules." + language + ".txt", text, problem) &&
        !text.empty())
        return text;
    if (!e->readText("rules.txt", text, problem) || text.empty()) {
        e->log("Error while loading: '" + e->resolvePath("rules.txt") + "' (the rules text" +
               (problem.empty() ? "" : ": " + problem) + "); the rules screen is empty");
        // Empty text lays out to no lines, so the screen still opens with its title and the way
        // back.
        return "";
    }
    return text;
}

// Sorts each line of the text by its opening mark: "# " and "## " are headings, "- " an item, "| "
// a table row, the rest plain body. Blank lines are dropped, so the space between paragraphs comes
// from gapBefore alone. Headings are not wrapped and must fit on one line.
std::vector<RulesScreen::Line> RulesScreen::LayOut(const std::string& text) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string raw;
    bool first = true;
    while (std::getline(in, raw)) {
        if (raw.empty()) continue;
        // rfind from position 0 can match only at the start, so a mark further along stays part of
        // the text.
        if (raw.rfind("# ", 0) == 0) {
            out.push_back({raw.substr(2), 30, true, first ? 0.0f : 26.0f});
        } else if (raw.rfind("## ", 0) == 0) {
            out.push_back({raw.substr(3), 24, true, 10});
        } else {
            std::string body = raw;
            std::string indent;
            if (body.rfind("- ", 0) == 0) {
                body = "\xE2\x80\xA2 " + body.substr(2);
                indent = "   ";
            } else if (body.rfind("| ", 0) == 0) {
                // A table row: its cells one after the other.
                std::string cells = body.substr(2), joined;
                std::size_t at = 0;
                while (at < cells.size()) {
                    std::size_t bar = cells.find(" | ", at);
                    // A length of npos takes the rest of the row. In "Gin | 25" the bar is found
                    // at 3, the first cell is "Gin", at becomes 6 and the last cell is "25". Empty
                    // cells add no dash.
                    std::string cell = cells.substr(at, bar == std::string::npos ? bar : bar - at);
                    if (!cell.empty()) joined += (joined.empty() ? "" : "  \xE2\x80\x94  ") + cell;
                    if (bar == std::string::npos) break;
                    at = bar + 3;
                }
                // A row of heading cells reads as a small heading; the others as items.
                const bool head = joined.find('\x02') != std::string::npos;
                // The marker byte in one cell makes the whole row a heading; it is removed here so
                // that it never reaches a label.
                joined.erase(std::remove(joined.begin(), joined.end(), '\x02'), joined.end());
                if (head) {
                    out.push_back({joined, 21, true, 4});
                    // The continue skips the assignment at the end of the loop, so first is
                    // cleared here too.
                    first = false;
                    continue;
                }
                body = "\xE2\x80\x93 " + joined;
                indent = "   ";
            }
            // The bullet or dash counts toward the width; the indent of the lines after it is
            // added once the wrapping is done and does not.
            const std::vector<std::string> wrapped = WrapParagraph(body, kBodyWidth);
            for (std::size_t i = 0; i < wrapped.size(); ++i)
                out.push_back({(i ? indent : "") + wrapped[i], 21, false, i ? 0.0f : 6.0f});
        }
        first = false;
    }
    return out;
}

// Needs the content size and felt_, so init calls it only after both are set.
void RulesScreen::onScreenAreaChanged(const engine::ScreenArea& area) {
    if (felt_)
        engine::coverArea(*felt_, {getContentSize().width / 2, getContentSize().height / 2},
                          area.visible);
}

bool RulesScreen::init() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return false;
    // The screen keeps to the design area; only its felt reaches the screen's edges.
    const engine::Size visible = e->director().getView().getDesignResolutionSize();
    setContentSize(visible);
    if (RefPtr<engine::Sprite> felt = engine::Sprite::create("TapeteVelantra.jpg")) {
        felt->setPosition(visible.width / 2, visible.height / 2);
        addChild(felt.get(), 0);
        felt_ = felt.get();
        onScreenAreaChanged(e->director().getView().getScreenArea());
    }
    if (RefPtr<engine::Sprite> paper = engine::Sprite::create("PaperPanel.png")) {
        paper->setPosition(visible.width / 2, (kTextTop + kTextBottom) / 2 + 2);
        // The 514 pixels of text area plus 40 make a panel 554 high; centred at 293 it reaches
        // from 16 to 570.
        paper->setScaleY((kTextTop - kTextBottom + 40) / paper->getContentSize().height);
        addChild(paper.get(), 1);
    }
    RefPtr<engine::Node> content = engine::Node::create();
    addChild(content.get(), 2);
    content_ = content.get();

    float y = 0;
    for (const Line& line : LayOut(ReadRulesText())) {
        y += line.gapBefore;
        RefPtr<engine::Label> label = engine::Label::createWithTTF(
            line.text, kFont, static_cast<float>(line.size), {}, engine::TextHAlignment::Left);
        // A label that could not be made is left out of both lists, so an index still means the
        // same line in each.
        if (!label) continue;
        label->setAnchorPoint({0, 1});
        label->setTextColor(line.heading ? kFelt : kInk);
        content_->addChild(label.get(), 2);
        lines.push_back(label.get());
        lineY_.push_back(y);
        y += static_cast<float>(line.size) * kLineStep;
    }
    // Text 1200 pixels long in the 514 pixel area can move up by 686. Text that fits gives 0, and
    // scrolling then has no effect.
    maxOffset_ = std::max(0.0f, y - (kTextTop - kTextBottom));

    // The title band over the felt: it stays when the text scrolls.
    if (RefPtr<engine::Label> title = engine::Label::createWithTTF("", kFont, 30)) {
        title->setTranslated("Rules of the game");
        title->setTextColor({246, 236, 210, 255});
        title->enableOutline({10, 54, 34, 255}, 2);
        title->setPosition(visible.width / 2, 602);
        addChild(title.get(), 5);
    }
    if (RefPtr<engine::Button> back = engine::Button::create("Back.png")) {
        back->setScale(0.8f);
        back->setPosition(100, 602);
        table_nodes::AddCaption(back.get(), "Back");
        back->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) GoBack();
        });
        addChild(back.get(), 5);
    } else {
        e->log("Error while loading: 'Back.png'");
    }

    auto touches = engine::TouchListener::create();
    // dragY_ holds the last height seen, so each move scrolls by the step since the previous one,
    // not since the touch began.
    touches->onTouchBegan = [this](engine::Touch* t) {
        dragY_ = t->getLocation().y;
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* t) {
        const float now = t->getLocation().y;
        ScrollBy(now - dragY_);  // the text follows the finger
        dragY_ = now;
    };
    engine::eventDispatcher().addTouchListener(touches.get(), this);
    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](int key) { HandleKey(key); };
    engine::eventDispatcher().addKeyListener(keys.get(), this);
    PlaceLines();
    return true;
}

void RulesScreen::PlaceLines() {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float top = kTextTop - lineY_[i] + offset_;
        lines[i]->setPosition(kTextLeft, top);
        const float height = lines[i]->getContentSize().height;
        // Only whole lines inside the paper are drawn.
        lines[i]->setVisible(top <= kTextTop + 1 && top - height >= kTextBottom - 1);
    }
}

// offset_ changes only here, which keeps it between 0 and maxOffset_. With a limit of 686, a page
// of 420 from offset 600 stops at 686. When the clamp leaves nothing to move, the labels are not
// touched.
void RulesScreen::ScrollBy(float dy) {
    const float next = std::clamp(offset_ + dy, 0.0f, maxOffset_);
    if (next == offset_) return;
    offset_ = next;
    PlaceLines();
}

void RulesScreen::HandleKey(int key) {
    switch (key) {
        case keys::kDown:
        case keys::kWheelDown:
            ScrollBy(kKeyStep);
            break;
        case keys::kUp:
        case keys::kWheelUp:
            ScrollBy(-kKeyStep);
            break;
        case keys::kPageDown:
        case keys::kSpace:
            ScrollBy(kPageStep);
            break;
        case keys::kPageUp:
            ScrollBy(-kPageStep);
            break;
        case keys::kHome:
            // Home and End pass the whole distance left to their end of the text.
            ScrollBy(-offset_);
            break;
        case keys::kEnd:
            ScrollBy(maxOffset_ - offset_);
            break;
        case keys::kBack:
            GoBack();
            break;
        default:
            break;
    }
}

// Builds a new menu instead of going back to an earlier one; if that gives no scene, the rules
// stay up.
void RulesScreen::GoBack() {
    if (RefPtr<engine::Scene> menu = MainMenu::createScene())
        engine::Engine::current()->director().replaceScene(menu.get());
}
