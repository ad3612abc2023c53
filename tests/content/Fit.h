#pragma once
// Whether every text of the catalogues fits the labels it is shown in: each entry of po/velkaro.pot
// names its labels ("#. box: SCREEN PATH", a layout under assets/UI or the ad kit's canvas), and each
// language's text of it is laid out with the game's font at the label's size and box, at a window
// size, as the renderer does (shrunk down to TextCache::kMinFitScale at most).
#include <map>
#include <string>
#include <vector>

namespace content {

struct WindowSize {
    int width, height;
};
/// The game's default window and the page on a phone.
inline const std::vector<WindowSize> kFitWindows = {{540, 1170}, {390, 844}};

/// One language's texts: by "context\4source", its forms (one, or one per plural form).
using Texts = std::map<std::string, std::vector<std::string>>;

/// Every shipped language by code: the source texts as "zh", and each po/<code>.po's translations.
std::map<std::string, Texts> ShippedTexts();

/// A text that does not fit one of its labels, or a label that cannot be found.
struct Misfit {
    std::string language, source, shown, box;
    WindowSize window{0, 0};
    std::string why;
};

/// The misfits of `languages` at each of `windows`. With a `textScale` other than 1 (the player's
/// larger text), only the labels that follow the text size, at their font sizes times it, and a text
/// whose ink stands taller than its box is a misfit too (at the layouts' own size a line may be taller
/// than a box made for one).
std::vector<Misfit> Misfits(const std::map<std::string, Texts>& languages, float textScale = 1.0f,
                            const std::vector<WindowSize>& windows = kFitWindows);

/// One text of a label as drawn at a window: the size it is drawn at (pixels per em, after shrinking to
/// fit its box) and the height there of the font's capital letters and digits (the ink of "H"; the
/// ideographs stand taller, about 0.9 of the em).
struct DrawnSize {
    std::string language, shown, box;
    WindowSize window{0, 0};
    int px = 0, capHeight = 0;
};

/// Every label of every screen (each layout under assets/UI with all its items, shown or hidden, and the
/// ad kit's overlay) with each text it shows, drawn at each of `windows` with the player's text size
/// `textScale`: for a label a catalogue entry names as its box, the entry's text in each of `languages`;
/// for one no entry names, its layout's text as it stands, or digits where it has none (a count or a
/// key name the code fills in).
std::vector<DrawnSize> DrawnSizes(const std::map<std::string, Texts>& languages, float textScale = 1.0f,
                                  const std::vector<WindowSize>& windows = kFitWindows);

/// Each of `shown` (texts the code makes, outside the catalogue) drawn in the label at `box` at `window`;
/// none when there is no label there.
std::vector<DrawnSize> DrawnSizesIn(const std::string& box, const std::vector<std::string>& shown,
                                    const WindowSize& window);

/// One line a misfit.
std::string Describe(const std::vector<Misfit>& misfits);

}  // namespace content
