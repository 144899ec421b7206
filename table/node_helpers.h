#pragma once
// Small helpers the table's files share: showing, hiding or asking about a node
// that may not have been built, whether a card is still moving or turning, and
// the running engine's store.
#include "cards/card.h"
#include "engine/engine.h"
#include "engine/node.h"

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

}  // namespace table_nodes
