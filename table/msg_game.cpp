#include "table/msg_game.h"

#include "engine/action.h"
#include "engine/label.h"
#include "engine/sprite.h"

void MsgGame::Start(const std::string& text, const engine::Vec2& position) {
    if (label) label->setString(text);
    // A language's longer words are made smaller, not wider than the bubble.
    if (label && bubble) label->setMaxWidth(bubble->getContentSize().width - kBubbleMargin);
    if (bubble) bubble->setPosition(position);
    if (label) label->setPosition(position);
    if (bubble) bubble->setVisible(true);
    if (label) label->setVisible(true);
    if (!bubble) return;
    // An earlier message's sequence is not stopped: its end still hides both
    // nodes, so a second message within 1.5 seconds is cut short by the first.
    engine::Sprite* b = bubble;
    engine::Label* l = label;
    bubble->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.5f), engine::CallFunc::create([b, l] {
                                      b->setVisible(false);
                                      if (l) l->setVisible(false);
                                  })}));
}

bool MsgGame::Active() const {
    return bubble && bubble->getNumberOfRunningActions() > 0;
}
