#pragma once
// A line (or lines) of text in a TrueType font. The text is rendered into a
// picture when it or its style changes, never per frame; setting the text it
// already shows costs nothing, and going back to the text it showed just
// before takes that picture back.
#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
  public:
    // Null only without a running engine. A font that cannot be read leaves the
    // label empty, with one diagnostic line from the backend.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                       float fontSize, const Size& dimensions = {},
                                       TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);

    // A text of its own; a text source set before is forgotten.
    void setString(const std::string& text);
    // A text in the player's language: `source` makes it now, and again
    // whenever the language changes (followLanguage), so that every text on the
    // screen changes at once. A text of setString replaces the source.
    void setTextSource(std::function<std::string()> source);
    // The text `msgid` in the player's language, followed the same way.
    void setTranslated(const char* msgid);
    // Any text wider than `width` (the label's own points) is scaled down to it:
    // a button's caption stays inside its button in every language. 0: no limit.
    void setMaxWidth(float width);
    // Makes every label with a text source again if the language changed since
    // it last did; the director asks once a step.
    static void followLanguage();
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.color; }
    // The font's size (its em) in the label's own points.
    int getFontSize() const { return style_.size; }
    void enableOutline(const Color4B& color, int width);
    int getOutlineWidth() const { return style_.outlineWidth; }
    // Linear filtering of the rendered glyphs when the label is scaled.
    void setSmoothGlyphs(bool smooth);
    bool hasSmoothGlyphs() const { return smooth_; }

    // Where the text's picture stands in the label's own points: its box is the
    // label's content size, or a fixed box that the text may overrun.
    Rect getTextRect() const;

    void draw(Renderer& renderer, const Affine& world) override;

    ~Label() override;

  protected:
    Label();

  private:
    void rerender();
    void renderText();
    void showTexture();
    void applyString(const std::string& text);

    std::string text_;
    TextStyle style_;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    bool smooth_ = false;
    RefPtr<Texture> texture_;
    // The text shown before this one and its picture (in the same style): a
    // label that goes back and forth between two texts renders each once.
    std::string previousText_;
    RefPtr<Texture> previousTexture_;
    std::function<std::string()> source_;
    unsigned sourceGeneration_ = 0;
    float maxWidth_ = 0;
};

}  // namespace engine
