/*
 * Wraps rich text into lines, measures it, and draws it with an optional outline into pictures
 * that are kept between frames. Render gets or builds a layout keyed by text, size and wrap width,
 * then gets or draws a label keyed by these plus alignment, colours and outline; Texture later
 * uploads its surface. One font handle serves all sizes, so Font has to set the size before
 * anything is measured or drawn. Uses are stamped with a frame number, and Evict lets go of
 * layouts and labels whose stamp is too old.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>

#include "engine/core/Background.h"
#include "engine/files/DataFolders.h"
#include "engine/log/Log.h"
#include "engine/render/RenderLibraries.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

// The game's own font in its data folder: Noto Sans CJK SC cut down to the characters the game shows.
constexpr const char* kGameFont = "fonts/NotoSansCJKsc-game.otf";

FontFace LookUpFont() {
#ifdef VELKARO_FONT_FILE
    // The page's font is a file of its preloaded package.
    return {VELKARO_FONT_FILE, 0};
#endif
    std::vector<std::filesystem::path> folders = DataFolders();
    // The first folder that holds the font wins. With the error code overload, a folder that
    // cannot be examined counts as a miss instead of throwing.
    for (const auto& folder : folders) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / kGameFont, ec)) return {(folder / kGameFont).string(), 0};
    }
    // None there: opening the first place fails, and the log names it.
    return {folders.empty() ? std::string(kGameFont) : (folders.front() / kGameFont).string(), 0};
}

// One UTF-8 code point at `i`; malformed bytes count as one code point each.
size_t Decode(std::string_view s, size_t i, uint32_t* cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0 for one byte, 110, 1110 and 11110 for two to
    // four. A byte of another form gets 0 and is taken alone, so a caller's loop still moves on.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        *cp = c;
        return 1;
    }
    uint32_t v = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) {
            *cp = c;
            return 1;
        }
        v = (v << 6) | (d & 0x3f);
    }
    *cp = v;
    return n;
}

bool IsCjk(uint32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2ffff);
}

// Marks that never start a line.
bool IsClosing(uint32_t c) {
    switch (c) {
        case ',':
        case '.':
        case ';':
        case ':':
        case '!':
        case '?':
        case ')':
        case ']':
        case '}':
        case '%':
        case 0x3001:
        case 0x3002:
        case 0xff0c:
        case 0xff0e:
        case 0xff1b:
        case 0xff1a:
        case 0xff01:
        case 0xff1f:
        case 0xff09:
        case 0x300d:
        case 0x300f:
        case 0x3011:
        case 0x3009:
        case 0x300b:
        case 0x201d:
        case 0x2019:
        case 0x2026:
        case 0xff05:
        case 0x30fc:
        case 0xff5e: return true;
        default: return false;
    }
}

// Marks that never end a line.
bool IsOpening(uint32_t c) {
    switch (c) {
        case 0xff08:
        case 0x300c:
        case 0x300e:
        case 0x3010:
        case 0x3008:
        case 0x300a:
        case 0x201c:
        case 0x2018: return true;
        default: return false;
    }
}

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A stretch of the text as byte offsets, `end` not included.
struct Unit {
    size_t begin, end;
    enum { Word, Space, Newline } kind;
};

// Breakable units: a latin word (with its trailing marks), one CJK character (with its marks),
// one space, or a line break. Lines break only between units.
std::vector<Unit> Units(std::string_view s) {
    std::vector<Unit> out;
    size_t i = 0;
    auto peek = [&](size_t at, uint32_t* cp) { return at < s.size() ? Decode(s, at, cp) : 0; };
    while (i < s.size()) {
        uint32_t cp;
        size_t n = Decode(s, i, &cp);
        if (cp == '\n') {
            out.push_back({i, i + n, Unit::Newline});
            i += n;
            continue;
        }
        // Makes no unit, so a CR LF pair counts as one line break.
        if (cp == '\r') {
            i += n;
            continue;
        }
        if (IsSpace(cp)) {
            out.push_back({i, i + n, Unit::Space});
            i += n;
            continue;
        }
        size_t begin = i;
        if (IsCjk(cp) || IsOpening(cp)) {
            // Opening marks pull in the character after them: `peek` puts the next code point in
            // `cp`, which the loop then tests. An opening bracket, a CJK character, a closing
            // bracket and a full stop thus form one unit.
            while (IsOpening(cp) && peek(i + n, &cp)) {
                i += n;
                n = Decode(s, i, &cp);
            }
            i += n;  // the character itself
        } else {
            i += n;
            uint32_t c2;
            while (size_t m = peek(i, &c2)) {
                // A CJK closing mark does not end a latin word, since it must not start the next
                // line; another CJK character does, so a line may break between the two.
                if (c2 == '\n' || c2 == '\r' || IsSpace(c2) || IsOpening(c2) || (IsCjk(c2) && !IsClosing(c2))) break;
                i += m;
            }
        }
        uint32_t c2;
        while (size_t m = peek(i, &c2)) {
            if (!IsClosing(c2)) break;
            i += m;
        }
        out.push_back({begin, i, Unit::Word});
    }
    return out;
}

// The font functions, once a font is open (which took them).
const FontLibrary& Ttf() { return *LoadFonts(nullptr); }

// Width at the size the font has now. The copy is there for its terminating zero, which a
// string_view does not promise. Failure counts as no width.
int Measure(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    std::string tmp(s);
    int w = 0, h = 0;
    if (Ttf().SizeUTF8(font, tmp.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace

const FontFace& CjkFont() {
    static const FontFace face = LookUpFont();
    return face;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // Opening the font takes a moment: it happens beside whatever runs before the first label is drawn.
    opening_ = Beside([] {
        const FontFace& face = CjkFont();
        OpenedFont out;
        std::string why;
        if (const FontLibrary* ttf = LoadFonts(&why)) {
            out.font = ttf->OpenFontIndex(face.file.c_str(), 32, face.index);
            if (!out.font) why = "font " + face.file + " (face " + std::to_string(face.index) + "): " + SDL_GetError();
        }
        if (!out.font) out.error = why + "; text is not drawn";
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL does not know as its own
        return out;
    });
}

TextCache::~TextCache() {
    // Destroying an SDL renderer also frees its textures, so the cache must be destroyed before
    // the renderer.
    for (auto& [k, l] : labels_) Free(l);
    labels_.clear();
    layouts_.clear();
    // If Font was never called, the result still waits in the future. It is fetched here, waiting
    // if need be, so that the font gets closed.
    if (opening_.valid()) font_ = opening_.get().font;
    if (font_) Ttf().CloseFont(font_);
}

TTF_Font* TextCache::Font(int px) {
    px = std::clamp(px, 2, 512);
    // The first call waits for the opening to finish. `get` empties the future, so this block runs
    // once and a failure is logged once; later calls just return null.
    if (opening_.valid()) {
        OpenedFont opened = opening_.get();
        font_ = opened.font;
        if (!font_) log::Error(opened.error);
    }
    if (!font_) return nullptr;
    // One face for every size: a size is set, not opened.
    if (px != size_ && Ttf().SetFontSize(font_, px) == 0) size_ = px;
    return font_;
}

const TextCache::Layout* TextCache::Get(std::string_view text, int px, int wrapPx, uint64_t frame) {
    px = std::clamp(px, 2, 512);
    KeyView key{text, px, wrapPx};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        TTF_Font* font = Font(px);
        if (!font) return nullptr;
        it = layouts_.emplace(Key{std::string(text), px, wrapPx}, Build(text, font, wrapPx)).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
}

TextCache::Fit TextCache::FitIn(std::string_view text, int px, int boxW, int boxH, uint64_t frame) {
    if (px < 2) return {};
    const Layout* l = Get(text, px, boxW, frame);
    if (!l) return {};
    // The lines the box holds at the label's own size (one at least): a smaller size may make the text
    // narrower, never more lines than its box was made for.
    const int lines = l->lineSkip > 0 ? std::max(1, (boxH - l->height) / l->lineSkip + 1) : 1;
    // A box height of 60 with line height 20 and skip 25 holds (60 - 20) / 25 + 1 = 2 lines. A box
    // width of zero or less sets no limit, and one pixel over is let pass.
    auto fits = [&](const Layout& f) { return (boxW <= 0 || f.widest <= boxW + 1) && int(f.lines.size()) <= lines; };
    if (fits(*l)) return {px, true};
    const int smallest = std::max(2, int(std::floor(float(px) * kMinFitScale)));
    // Down in steps of about 4 %, so a label takes few layouts to place.
    const int step = std::max(1, px / 25);
    // Size 50 goes down by 2: 48, 46 and so on. Size 24 would give a step of 0, hence the least of
    // 1 that lets the loop end. The layouts tried stay cached for the next time.
    for (int p = px - step; p >= smallest; p -= step) {
        const Layout* s = Get(text, p, boxW, frame);
        if (!s) return {};
        if (fits(*s)) return {p, true};
    }
    return {smallest, false};
}

void TextCache::Evict(uint64_t frame, uint64_t keepFrames) {
    for (auto it = labels_.begin(); it != labels_.end();) {
        // Adding on the left avoids the wrap-around that subtracting would cause in early frames.
        // With 120 frames kept, an entry last used at 100 stays through 220 and goes at 221.
        if (it->second.lastUsed + keepFrames < frame) {
            Free(it->second);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (it->second.lastUsed + keepFrames < frame)
            it = layouts_.erase(it);
        else
            ++it;
    }
}

TextCache::Layout TextCache::Build(std::string_view text, TTF_Font* font, int wrapPx) {
    Layout out;
    out.lineSkip = Ttf().FontLineSkip(font);
    out.height = Ttf().FontHeight(font);

    // Tag colours are kept raw; the label's own colour and alpha apply when drawn.
    auto runs = ParseRichText(text, Color::White());
    // The runs are joined before wrapping so that a tag inside a word does not make a place to
    // break. runEnd holds where each run stops: "ab" and "cd" give 2 and 4.
    std::string plain;
    std::vector<size_t> runEnd;
    for (auto& r : runs) {
        plain += r.text;
        runEnd.push_back(plain.size());
    }
    std::string_view sv(plain);

    // Greedy wrapping over the units; a unit wider than the line stands alone and overflows.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> lines;
    bool open = false;
    size_t lineBegin = 0, lineEnd = 0;
    auto trimmed = [&](size_t b, size_t e) {
        while (e > b && (sv[e - 1] == ' ' || sv[e - 1] == '\t')) --e;
        return e;
    };
    for (const Unit& u : Units(sv)) {
        if (u.kind == Unit::Newline) {
            // A line break with no unit before it still adds an empty line, so two breaks between
            // "a" and "b" give three lines. Text that ends in a break gets no extra line.
            lines.push_back({lineBegin, open ? trimmed(lineBegin, lineEnd) : lineBegin});
            open = false;
            lineBegin = lineEnd = u.end;
            continue;
        }
        if (!open) {
            lineBegin = u.begin;
            lineEnd = u.end;
            open = true;
            continue;
        }
        // The line is measured anew from its start with the new word, as one string. A space does
        // not cause a break; it stays at the end of its line, so a line made by wrapping starts
        // with a word.
        if (wrapPx > 0 && u.kind == Unit::Word && Measure(font, sv.substr(lineBegin, u.end - lineBegin)) > wrapPx) {
            lines.push_back({lineBegin, trimmed(lineBegin, lineEnd)});
            lineBegin = u.begin;
            lineEnd = u.end;
            continue;
        }
        lineEnd = u.end;
    }
    if (open) lines.push_back({lineBegin, trimmed(lineBegin, lineEnd)});

    for (const Range& r : lines) {
        Line line;
        line.width = Measure(font, sv.substr(r.begin, r.end - r.begin));
        size_t runBegin = 0;
        for (size_t k = 0; k < runs.size(); runBegin = runEnd[k], ++k) {
            // The part of the run lying on this line. With a line from 0 to 10 and runs ending at
            // 4 and 12, the pieces are 0 to 4 and 4 to 10.
            size_t b = std::max(r.begin, runBegin), e = std::min(r.end, runEnd[k]);
            if (b >= e) continue;
            std::string_view piece = sv.substr(b, e - b);
            if (piece.find_first_not_of(" \t") == std::string_view::npos) continue;
            Piece p;
            p.w = Measure(font, piece);
            p.h = out.height;
            p.x = Measure(font, sv.substr(r.begin, b - r.begin));
            p.color = runs[k].color;
            p.tagged = runs[k].tagged;
            p.begin = b;
            p.end = e;
            line.pieces.push_back(p);
        }
        out.widest = std::max(out.widest, line.width);
        out.lines.push_back(std::move(line));
    }
    // Last, because `sv` looks into `plain` until here. The pieces hold offsets and not views, so
    // they stay right after the move.
    out.plain = std::move(plain);
    return out;
}

namespace {

uint32_t Pack(Color c) {
    auto ch = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}

}  // namespace

const TextCache::Label* TextCache::Render(std::string_view text, int px, int wrapPx, const Look& look, uint64_t frame) {
    const Layout* layout = Get(text, px, wrapPx, frame);
    if (!layout || layout->lines.empty()) return nullptr;
    px = std::clamp(px, 2, 512);
    Color rgb = look.color;
    // Alpha stays out of the key, and Draw leaves the label's own alpha out too, so a fading label
    // keeps one picture.
    rgb.a = 1;
    // Outline width is kept in sixteenths of a pixel, 1.5 as 24. With the outline off both its
    // entries are 0, so unused settings do not split the cache.
    LabelKey key{std::string(text),
                 px,
                 wrapPx,
                 look.align,
                 Pack(rgb),
                 look.outline ? Pack(look.outlineColor) : 0,
                 look.outline ? int(std::lround(look.outlinePx * 16)) : 0};
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        // The layout may have come from the cache while the font stood at another size, so the
        // size is set again before drawing.
        TTF_Font* font = Font(px);
        if (!font) return nullptr;
        it = labels_.emplace(std::move(key), Draw(*layout, font, look)).first;
    }
    it->second.lastUsed = frame;
    return it->second.pixels || it->second.texture ? &it->second : nullptr;
}

TextCache::Label TextCache::Draw(const Layout& layout, TTF_Font* font, const Look& look) {
    Label out;
    out.id = nextId_++;
    float d = look.outline && look.outlineColor.a > 0 ? std::max(0.0f, look.outlinePx) : 0;
    out.pad = d > 0 ? int(std::ceil(d)) + 1 : 0;
    size_t n = layout.lines.size();
    int w = layout.widest + 2 * out.pad;
    int h = int(n - 1) * layout.lineSkip + layout.height + 2 * out.pad;
    if (w <= 0 || h <= 0) return out;

    // The fill: every piece's glyphs in its colour (untagged ones in the label's colour, tagged ones
    // with their own alpha too), and the coverage of all glyphs for the outline, kept with a margin of
    // empty pixels so the outline's samples around any pixel need no bounds checks.
    const int m = out.pad + 1, cw = w + 2 * m;
    std::vector<float> cover(size_t(cw) * size_t(h + 2 * m), 0.0f);
    std::vector<Color> fill(size_t(w) * size_t(h), Color{0, 0, 0, 0});
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < n; ++i) {
        const Line& line = layout.lines[i];
        // 0 is left, 2 right, and other values centre: 40 spare pixels give a shift of 0, 40 or
        // 20.
        int shift = look.align == 0   ? 0
                    : look.align == 2 ? layout.widest - line.width
                                      : (layout.widest - line.width) / 2;
        int top = out.pad + int(i) * layout.lineSkip;
        for (const Piece& p : line.pieces) {
            std::string piece(layout.plain.substr(p.begin, p.end - p.begin));
            SDL_Surface* glyphs = Ttf().RenderUTF8_Blended(font, piece.c_str(), white);
            if (!glyphs) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
            if (!argb) continue;
            Color c = p.tagged ? p.color : look.color;
            if (!p.tagged) c.a = 1;
            int left = out.pad + shift + p.x;
            for (int y = 0; y < argb->h; ++y) {
                int ty = top + y;
                if (ty < 0 || ty >= h) continue;
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  size_t(y) * size_t(argb->pitch));
                for (int x = 0; x < argb->w; ++x) {
                    int tx = left + x;
                    if (tx < 0 || tx >= w) continue;
                    float a = float(row[x] >> 24) / 255.0f;
                    if (a <= 0) continue;
                    float& cv = cover[size_t(ty + m) * size_t(cw) + size_t(tx + m)];
                    // The larger value wins where glyphs overlap, so shared edges do not add up.
                    // Coverage leaves out a tag's alpha, so a see-through tag still gets a full
                    // outline, while the fill below includes it.
                    cv = std::max(cv, a);
                    Color& f = fill[size_t(ty) * size_t(w) + size_t(tx)];
                    f = {c.r, c.g, c.b, std::max(f.a, a * c.a)};
                }
            }
            SDL_FreeSurface(argb);
        }
    }

    // The outline is the glyphs drawn eight times around, each `d` away: every sample sits at the same
    // fraction between pixels, so its four weights are worked out once per direction.
    struct Tap {
        long offset;  // from the pixel, into the coverage
        float w00, w10, w01, w11;
    };
    std::vector<Tap> taps;
    if (d > 0)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                // A copy moved by +d covers this pixel where the original covers the pixel d back,
                // hence the minus. For d 1.5 to the right, sx is -1.5, x0 -2 and fx 0.5: columns
                // -2 and -1 weigh half each.
                float sx = -float(dx) * d, sy = -float(dy) * d;
                float x0 = std::floor(sx), y0 = std::floor(sy), fx = sx - x0, fy = sy - y0;
                taps.push_back({long(y0) * cw + long(x0), (1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy});
            }
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return out;
    const Color oc = look.outlineColor;
    auto ch = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + size_t(y) * size_t(surf->pitch));
        const float* at = cover.data() + size_t(y + m) * size_t(cw) + size_t(m);
        for (int x = 0; x < w; ++x, ++at) {
            const Color& f = fill[size_t(y) * size_t(w) + size_t(x)];
            float alpha = f.a;
            Color rgb = f;
            if (!taps.empty()) {
                float clear = 1;
                for (const Tap& t : taps) {
                    const float* q = at + t.offset;
                    // Multiplies what each copy lets through. Two copies of an opaque outline,
                    // each covering half, leave 0.25, so the outline is 0.75 solid.
                    clear *= 1 - oc.a * (t.w00 * q[0] + t.w10 * q[1] + t.w01 * q[cw] + t.w11 * q[cw + 1]);
                }
                float o = 1 - clear;
                // The glyph lies over the outline. A fill of 0.5 over a solid outline gives alpha
                // 1 and an even mix of the two colours. Dividing by alpha keeps the colour
                // unmultiplied, as SDL's blend mode expects.
                alpha = f.a + o * (1 - f.a);
                if (alpha > 0) {
                    float under = o * (1 - f.a);
                    rgb.r = (f.r * f.a + oc.r * under) / alpha;
                    rgb.g = (f.g * f.a + oc.g * under) / alpha;
                    rgb.b = (f.b * f.a + oc.b * under) / alpha;
                }
            }
            row[x] = alpha > 0 ? ch(alpha) << 24 | ch(rgb.r) << 16 | ch(rgb.g) << 8 | ch(rgb.b) : 0;
        }
    }
    out.pixels = surf;
    out.w = w;
    out.h = h;
    return out;
}

SDL_Texture* TextCache::Texture(const Label& label) {
    // The surface is uploaded once and let go, even if the upload fails; then null comes back from
    // here on. Without a renderer the surface is kept.
    if (!label.texture && label.pixels && renderer_) {
        label.texture = SDL_CreateTextureFromSurface(renderer_, label.pixels);
        if (label.texture) {
            SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(label.pixels);
        label.pixels = nullptr;
    }
    return label.texture;
}

void TextCache::Free(const Label& label) {
    if (label.texture) SDL_DestroyTexture(label.texture);
    if (label.pixels) SDL_FreeSurface(label.pixels);
    label.texture = nullptr;
    label.pixels = nullptr;
}

}  // namespace eng
