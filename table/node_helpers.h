#pragma once
// Small helpers the table's files share: showing, hiding or asking about a node
// that may not have been built, whether a card is still moving or turning, and
// the running engine's store.
#include <algorithm>
#include <string>

#include "cards/card.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/translate.h"

namespace table_nodes {

inline void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

inline bool shown(const engine::Node* n) {
    return n && n->isVisible();
}

inline bool busy(const Card* card) {
    return card->isFlipping || card->getNumberOfRunningActions() > 0;
}

inline engine::Store& store() {
    return engine::Engine::current()->store();
}

// A button's caption, written at run time on its plain picture (the generator
// draws the buttons without words): in the player's language, following a
// change of it, and scaled down to the button's face when a language's word is
// long. The picture's face is 9 points shorter than the picture (its side and
// shadow below), its centre 2 points under the top; the size is the one the
// generator once drew the words in. `msgid` is in the context "button".
inline engine::Label* AddCaption(engine::Node* button, const char* msgid) {
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    const float face = size.height - 9;
    engine::RefPtr<engine::Label> l =
        engine::Label::createWithTTF("", "fonts/arial.ttf", std::max(8.0f, face * 0.5f));
    if (!l) return nullptr;
    l->setTextSource([msgid] { return std::string(engine::trc("button", msgid)); });
    l->setTextColor({255, 255, 255, 255});
    l->enableOutline({20, 28, 40, 200}, 2);
    l->setPosition(size.width / 2, size.height - 2 - face / 2);
    l->setMaxWidth(size.width - 24);
    button->addChild(l.get(), 1);
    return l.get();
}

// A word of a panel, written by the game where the generator leaves room for
// it: `x` and `fromTop` in the picture's pixels (from its left and top edge),
// `anchorX` 0 for a left end there, 0.5 a middle, 1 a right end. In the
// player's language (`context` null for none), made smaller rather than
// wider than `maxWidth` (0: the panel's width less a margin).
struct PanelText {
    const char* context;
    const char* msgid;
    float x, fromTop;
    int size;
    engine::Color4B colour{255, 255, 255, 255};
    float anchorX = 0.5f;
    float maxWidth = 0;
};
inline engine::Label* AddPanelText(engine::Node* panel, const PanelText& t) {
    if (!panel) return nullptr;
    engine::RefPtr<engine::Label> l =
        engine::Label::createWithTTF("", "fonts/arial.ttf", static_cast<float>(t.size));
    if (!l) return nullptr;
    const char* context = t.context;
    const char* msgid = t.msgid;
    l->setTextSource([context, msgid] {
        return std::string(context ? engine::trc(context, msgid) : engine::tr(msgid));
    });
    l->setTextColor(t.colour);
    l->enableOutline({0, 0, 0, 150}, 1);
    l->setAnchorPoint({t.anchorX, 0.5f});
    const engine::Size size = panel->getContentSize();
    l->setPosition(t.x, size.height - t.fromTop);
    l->setMaxWidth(t.maxWidth > 0 ? t.maxWidth : size.width - 32);
    panel->addChild(l.get(), 1);
    return l.get();
}

}  // namespace table_nodes
