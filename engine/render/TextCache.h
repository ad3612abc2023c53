#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace eng {

/// The game's font file and face: fonts/NotoSansCJKsc-game.otf of the first data folder beside the
/// program that has it (DataFolders), the page's preloaded one in the browser. Looked up once per
/// process; no font of the system is used.
struct FontFace {
    std::string file;
    long index = 0;
};
const FontFace& CjkFont();

/// Lays out and renders text labels for one SDL renderer: fonts by pixel size, laid-out labels
/// (wrapped lines of coloured pieces, measured) by text, size and wrap width, and rendered labels:
/// one picture per label and look, its lines aligned and its colours and outline drawn in once, made
/// a texture when first drawn (so labels can be rendered before the renderer exists). Entries not
/// drawn for a while are dropped.
class TextCache {
public:
    /// Starts finding and opening the font in the background (SDL_ttf must be initialised). The
    /// renderer may come later (SetRenderer), before the first texture is asked for.
    explicit TextCache(SDL_Renderer* renderer);
    void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// A run of one colour on one line: its x offset from the line start and size in pixels.
    struct Piece {
        int x = 0, w = 0, h = 0;
        Color color;
        bool tagged = false;        ///< colour from a tag (alpha still times the label's alpha)
        size_t begin = 0, end = 0;  ///< its bytes in the plain text
    };
    /// One line of a label: its pieces left to right.
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;  ///< pixels, trailing spaces left out
    };
    /// A laid-out label: its lines top to bottom.
    struct Layout {
        std::vector<Line> lines;
        std::string plain;  ///< the text without colour tags
        int lineSkip = 0;   ///< pixels from one line's top to the next
        int height = 0;     ///< pixels of one line's box
        int widest = 0;     ///< pixels of the widest line
        uint64_t lastUsed = 0;
    };
    /// How a rendered label looks: the alignment of its lines, the colour of its untagged runs
    /// (alpha left out: it applies when drawn) and an optional outline of `outlinePx` pixels.
    struct Look {
        int align = 1;  ///< 0 left, 1 centre, 2 right
        Color color;
        bool outline = false;
        Color outlineColor{0, 0, 0, 0};
        float outlinePx = 0;
    };
    /// A rendered label: every line, aligned within the widest, with `pad` pixels of margin (room for
    /// the outline) on each side; drawn tinted by the label's alpha only.
    struct Label {
        mutable SDL_Surface* pixels = nullptr;   ///< the picture until it becomes a texture
        mutable SDL_Texture* texture = nullptr;  ///< made when first asked for (Texture)
        int w = 0, h = 0;
        int pad = 0;
        uint64_t id = 0;  ///< a different label (or the same one rendered again) has another id
        uint64_t lastUsed = 0;
    };

    /// The label laid out at `px` pixels per em, wrapped at `wrapPx` (0: no wrapping); nullptr when
    /// the font cannot be opened. `frame` marks the entry as used.
    const Layout* Get(std::string_view text, int px, int wrapPx, uint64_t frame);
    /// How a label sits in its box: the size it is drawn at and whether it fits there.
    struct Fit {
        int px = 0;
        bool fits = false;
    };
    /// The smallest share of its size a label is shrunk to so that it fits its box.
    static constexpr float kMinFitScale = 0.75f;
    /// The size a label of `px` pixels per em is drawn at in a box of `boxW` x `boxH` pixels (wrapped at
    /// `boxW`, 0: not wrapped): `px` when it fits, else the largest smaller size down to `px` x
    /// kMinFitScale at which it does, else that smallest size, not fitting. A label fits when none of
    /// its lines is wider than the box and it has no more lines than the box holds at `px` (one at least).
    /// `px` 0 or no font: {0, false}.
    Fit FitIn(std::string_view text, int px, int boxW, int boxH, uint64_t frame);
    /// The label rendered in `look` (its layout as Get gives it); nullptr when it cannot be.
    const Label* Render(std::string_view text, int px, int wrapPx, const Look& look, uint64_t frame);
    /// The label's texture, made from its picture on the first call; nullptr when it cannot be.
    SDL_Texture* Texture(const Label& label);
    /// Drops layouts and labels unused since `frame - keepFrames`.
    void Evict(uint64_t frame, uint64_t keepFrames = 120);
    /// The font set to a pixel size (one face serves every size); nullptr (logged once) when it cannot
    /// be opened.
    TTF_Font* Font(int px);
    /// Number of layouts held.
    size_t Size() const { return layouts_.size(); }
    /// Number of rendered labels held.
    size_t Rendered() const { return labels_.size(); }

private:
    struct Key {
        std::string text;
        int px, wrap;
    };
    struct KeyView {
        std::string_view text;
        int px, wrap;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tie(a.px, a.wrap) < std::tie(b.px, b.wrap) ||
                   (std::tie(a.px, a.wrap) == std::tie(b.px, b.wrap) &&
                    std::string_view(a.text) < std::string_view(b.text));
        }
    };
    // A rendered label's key: the layout's key and the look, packed.
    using LabelKey = std::tuple<std::string, int, int, int, uint32_t, uint32_t, int>;
    Layout Build(std::string_view text, TTF_Font* font, int wrapPx);
    Label Draw(const Layout& layout, TTF_Font* font, const Look& look);
    static void Free(const Label& label);

    SDL_Renderer* renderer_;
    struct OpenedFont {
        TTF_Font* font = nullptr;
        std::string error;
    };
    std::future<OpenedFont> opening_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    uint64_t nextId_ = uint64_t(1) << 62;  // apart from the renderer's picture ids
    std::map<Key, Layout, Less> layouts_;
    std::map<LabelKey, Label> labels_;
};

}  // namespace eng
