#include "assets/guidance_art.h"

#include "assets/art.h"

namespace art {
namespace {

// A glowing bar that sits just above a hand card's top edge, over the strip of the card that
// the next card leaves visible.
Image cardMark(Rgba colour) {
    // The bar is 64 px wide and its glow 68, which leaves 4 px around the glow for the blur to
    // spread into.
    Image img(76, 18);
    Image glow(76, 18);
    raster::fillRoundedRect(glow, 4, 4, 68, 10, 5, withAlpha(colour, 200));
    raster::blur(glow, 3);
    raster::blend(img, glow, 0, 0);
    // The gradient runs from y 5 to 13, the bar's own top and bottom, so the whole blend shows.
    raster::fillRoundedRect(img, 6, 5, 64, 8, 4,
                            Paint::vertical(mix(colour, hex(0xFFFFFF), 0.45f), 5, colour, 13));
    raster::strokeRoundedRect(img, 6, 5, 64, 8, 4, 1.0f, shade(colour, 0.55f));
    return img;
}

// The computer's tag on a card it laid off on the player's melds: the card
// lies in the player's hand, and the tag, in the computer's bubble colours and
// with its name, says whose it is. As wide as the strip of a hand card.
Image laidOffMark(const Fonts& fonts) {
    Image img(76, 22);
    raster::fillRoundedRect(img, 3, 2, 70, 18, 7,
                            Paint::vertical(hex(0x2B5797, 245), 2, hex(0x16305C, 245), 20));
    raster::strokeRoundedRect(img, 3.5f, 2.5f, 69, 17, 6.5f, 1.5f, hex(0xE6EEFF));
    drawCaption(img, fonts.bold, "CPU", 13, 38, 11, hex(0xFFFFFF), hex(0x000000, 160), 1.0f);
    return img;
}

// The keyboard focus, drawn over the card it frames: a magenta outline on the card's edge and
// heavy brackets at its corners. Nothing else on the table has that colour or shape (the frames
// of the piles one may draw from are white and light blue, the hint is amber, the marks on
// cards cyan and green), and a dark rim keeps it apart from white paper and from the felt.
Image focusFrame() {
    const int w = 139, h = 188;
    const Rgba magenta = hex(0xFF2DB4);
    const Rgba rim = hex(0x33001F, 230);
    Image img(w, h);
    Image glow(w, h);
    raster::strokeRoundedRect(glow, 6, 6, w - 12.0f, h - 12.0f, 10, 5.0f, withAlpha(magenta, 170));
    raster::blur(glow, 3);
    raster::blend(img, glow, 0, 0);
    raster::strokeRoundedRect(img, 6.5f, 6.5f, w - 13.0f, h - 13.0f, 10, 4.0f, rim);
    raster::strokeRoundedRect(img, 6.5f, 6.5f, w - 13.0f, h - 13.0f, 10, 2.2f, magenta);
    // The brackets: an L at each corner, its arms along the two edges.
    const float arm = 38, thick = 7, edge = 1.5f;
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner % 2 == 1, bottom = corner >= 2;
        const float x = right ? w - edge - arm : edge, y = bottom ? h - edge - thick : edge;
        const float vx = right ? w - edge - thick : edge, vy = bottom ? h - edge - arm : edge;
        for (const bool inner : {false, true}) {
            const float grow = inner ? 0.0f : 1.5f;
            const Rgba colour = inner ? magenta : rim;
            raster::fillRoundedRect(img, x - grow, y - grow, arm + 2 * grow, thick + 2 * grow,
                                    2.5f + grow, colour);
            raster::fillRoundedRect(img, vx - grow, vy - grow, thick + 2 * grow, arm + 2 * grow,
                                    2.5f + grow, colour);
        }
    }
    return img;
}

// The fill and border are translucent, so the table still shows behind the text.
Image promptPlate() {
    Image img(900, 34);
    raster::fillRoundedRect(img, 0.5f, 0.5f, 899, 33, 16,
                            Paint::vertical(hex(0x06140C, 190), 0, hex(0x0B2416, 170), 34));
    raster::strokeRoundedRect(img, 1, 1, 898, 32, 15.5f, 1.2f, hex(0xC9A44C, 150));
    return img;
}

Image paperPanel() {
    Image img(1000, 560);
    Image shadow(1000, 560);
    // The shadow ends at y 554 and the paper at 552, so it shows mostly along the lower edge.
    raster::fillRoundedRect(shadow, 8, 10, 984, 544, 20, hex(0x000000, 150));
    raster::blur(shadow, 6);
    raster::blend(img, shadow, 0, 0);
    raster::fillRoundedRect(img, 6, 4, 988, 548, 18,
                            Paint::vertical(hex(0xFBF8F1), 4, hex(0xEFE8D6), 552));
    raster::fillRoundedRect(img, 6, 4, 988, 8, 4, hex(0xC9A44C));
    // Drawn last, so the outline also runs over the ends of the gold strip.
    raster::strokeRoundedRect(img, 6.5f, 4.5f, 987, 547, 17.5f, 1.0f, hex(0xA39B88));
    return img;
}

// A dark panel with a title band, in the look of the table's other panels.
Image darkPanel(const Fonts& fonts, int w, int h, const char* title) {
    Image img(w, h);
    raster::fillRoundedRect(
        img, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 16,
        Paint::vertical(hex(0x2B3645), 0, hex(0x1A212B), static_cast<float>(h)));
    raster::fillRoundedRect(img, 1, 1, static_cast<float>(w - 2), 50, 16,
                            Paint::vertical(hex(0x3A66A0), 1, hex(0x24446E), 51));
    raster::fillRect(img, 12, 51, static_cast<float>(w - 24), 2, hex(0xC9A44C));
    raster::strokeRoundedRect(img, 1.5f, 1.5f, static_cast<float>(w - 3), static_cast<float>(h - 3),
                              15.5f, 1.5f, hex(0x8A96A8));
    // The title's centre, y 26, is the middle of the band, which spans 1 to 51.
    drawCaption(img, fonts.bold, title, 28, w / 2.0f, 26, hex(0xFFFFFF), hex(0x000000, 160));
    return img;
}

}  // namespace

void generateGuidanceArt(const Fonts& fonts, const std::string& outDir) {
    save(outDir, "ResultPanel.png", darkPanel(fonts, 640, 400, "Deal result"));
    save(outDir, "HistoryPanel.png", darkPanel(fonts, 250, 450, "Deals"));
    save(outDir, "DrawnMark.png", cardMark(hex(0x36E0FF)));
    save(outDir, "FitMark.png", cardMark(hex(0x4ADE6A)));
    save(outDir, "HintMark.png", cardMark(hex(0xFFB020)));
    save(outDir, "LaidOffMark.png", laidOffMark(fonts));
    save(outDir, "FocusFrame.png", focusFrame());
    save(outDir, "PromptPlate.png", promptPlate());
    save(outDir, "PaperPanel.png", paperPanel());
}

}  // namespace art
