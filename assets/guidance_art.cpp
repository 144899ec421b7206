/*
 * Paints each guidance picture in memory from back to front and saves it under a fixed file name
 * in the output folder. The helpers share no state; each returns a finished image, and
 * generateGuidanceArt chooses the colours, sizes and titles. Glows and shadows are painted on an
 * image of their own, because blurring the shared one would also soften the shapes already on it.
 */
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

// The keyboard focus: a bright frame the size of a card, drawn over it.
Image focusFrame() {
    // A card is 125 x 174; this adds 7 px on every side. Only outlines are drawn, so the card
    // shows through the middle.
    Image img(139, 188);
    Image glow(139, 188);
    const Rgba cyan = hex(0x36E0FF);
    raster::strokeRoundedRect(glow, 6, 6, 127, 176, 10, 6.0f, cyan);
    raster::blur(glow, 3);
    raster::blend(img, glow, 0, 0);
    raster::strokeRoundedRect(img, 5, 5, 129, 178, 11, 3.0f, cyan);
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

// The three marks differ only in colour, so a change to cardMark alters them all.
void generateGuidanceArt(const Fonts& fonts, const std::string& outDir) {
    save(outDir, "ResultPanel.png", darkPanel(fonts, 640, 400, "Deal result"));
    save(outDir, "HistoryPanel.png", darkPanel(fonts, 250, 450, "Deals"));
    save(outDir, "DrawnMark.png", cardMark(hex(0x36E0FF)));
    save(outDir, "FitMark.png", cardMark(hex(0x4ADE6A)));
    save(outDir, "HintMark.png", cardMark(hex(0xFFB020)));
    save(outDir, "FocusFrame.png", focusFrame());
    save(outDir, "PromptPlate.png", promptPlate());
    save(outDir, "PaperPanel.png", paperPanel());
}

}  // namespace art
