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

/// The misfits of `languages` with the labels' font sizes times `textScale`, at each of `windows`.
std::vector<Misfit> Misfits(const std::map<std::string, Texts>& languages, float textScale = 1.0f,
                            const std::vector<WindowSize>& windows = kFitWindows);

/// One line a misfit.
std::string Describe(const std::vector<Misfit>& misfits);

}  // namespace content
