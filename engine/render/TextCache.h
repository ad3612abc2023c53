#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace eng {

/// The CJK font file and face, found through fontconfig ("Noto Sans CJK SC"), else the Noto path
/// Debian installs with face 2 (Simplified Chinese). Looked up once per process.
struct FontFace {
    std::string file;
    long index = 2;
};
const FontFace& CjkFont();

/// Lays out and renders text labels for one SDL renderer: fonts by pixel size, and laid-out labels
/// (wrapped lines of coloured pieces, each a white texture tinted when drawn) by text, size and
/// wrap width. Entries not drawn for a while are dropped.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// A run of one colour on one line: its texture, x offset from the line start and size in pixels.
    struct Piece {
        SDL_Texture* texture = nullptr;
        int x = 0, w = 0, h = 0;
        Color color;
        bool tagged = false;  ///< colour from a tag (alpha still times the label's alpha)
    };
    /// One line of a label: its pieces left to right.
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;  ///< pixels, trailing spaces left out
    };
    /// A laid-out label: its lines top to bottom.
    struct Layout {
        std::vector<Line> lines;
        int lineSkip = 0;  ///< pixels from one line's top to the next
        int height = 0;    ///< pixels of one line's box
        uint64_t lastUsed = 0;
    };

    /// The label laid out at `px` pixels per em, wrapped at `wrapPx` (0: no wrapping); nullptr when
    /// the font cannot be opened. `frame` marks the entry as used.
    const Layout* Get(std::string_view text, int px, int wrapPx, uint64_t frame);
    /// Drops labels unused since `frame - keepFrames`, and fonts too once more than a few are open
    /// (a window being resized asks for a new size every frame).
    void Evict(uint64_t frame, uint64_t keepFrames = 120);
    /// The font at a pixel size, opened on first use; nullptr (logged once) when it cannot be.
    TTF_Font* Font(int px);
    /// Number of labels held.
    size_t Size() const { return layouts_.size(); }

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
    Layout Build(std::string_view text, TTF_Font* font, int wrapPx);
    void Free(Layout& l);

    SDL_Renderer* renderer_;
    struct FontEntry {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    std::map<int, FontEntry> fonts_;
    uint64_t frame_ = 0;
    std::map<Key, Layout, Less> layouts_;
    bool reportedFont_ = false;
};

}  // namespace eng
