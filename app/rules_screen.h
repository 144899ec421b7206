#pragma once
// The rules inside the game: the words of the rules page, read from the plain
// text the asset generator writes beside it, on a paper panel that scrolls by
// touch, drag, wheel and keys. It needs no browser, so it works everywhere.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/scene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RulesScreen : public engine::Node {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    ~RulesScreen() override;

    virtual bool init();
    // The felt fills the screen, whatever its shape.
    void onScreenAreaChanged(const engine::ScreenArea& area) override;
    // Moves the text up by `dy` (down when negative), kept between the top and the end.
    void ScrollBy(float dy);
    float Offset() const { return offset_; }
    float MaxOffset() const { return maxOffset_; }
    void HandleKey(int key);
    void GoBack();

    // The text's paragraphs broken into lines of at most `width` characters,
    // at spaces; a word longer than the line stands alone.
    static std::vector<std::string> WrapParagraph(const std::string& text, std::size_t width);
    // The rules text, or "" with one line to the log when it cannot be read.
    static std::string ReadRulesText();

    std::vector<engine::Label*> lines;

  protected:
    RulesScreen() = default;

  private:
    engine::Sprite* felt_ = nullptr;  // owned as a child
    struct Line {
        std::string text;
        int size;
        bool heading;
        float gapBefore;
    };
    static std::vector<Line> LayOut(const std::string& text);
    void PlaceLines();

    engine::Node* content_ = nullptr;
    std::vector<float> lineY_;
    float offset_ = 0, maxOffset_ = 0, dragY_ = 0;
};
