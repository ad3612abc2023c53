// strip-join: lays screenshots side by side in one PNG, each with a few lines of label under it
// (tools/strip makes the screenshots and the labels). Labels are drawn in the game's own font.
//
//   strip-join OUT.png [--columns N] [--crop X,Y,W,H] [--title TEXT] PNG LABEL [PNG LABEL ...]
//
// LABEL holds its lines separated by newlines. --crop cuts the same rectangle (in the screenshots'
// pixels) out of every screenshot first.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/TextCache.h"

namespace {

constexpr int kGap = 6;      // pixels between tiles
constexpr int kFontPx = 15;  // label size
// Distance from one label line to the next, 4 pixels more than the font size so that lines stay
// apart.
constexpr int kLineSkip = 19;

struct Tile {
    std::string png;
    std::vector<std::string> lines;
};

// An empty label gives no lines and a final newline adds none, but an empty line in the middle is
// kept: "a\n\nb" gives three entries, and the blank one still takes up its row.
std::vector<std::string> Lines(const std::string& label) {
    std::vector<std::string> out;
    std::stringstream in(label);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Zero or negative sizes are refused, which leaves a width of 0 free to mean "no crop" in main.
bool ParseRect(const char* s, SDL_Rect* r) {
    return std::sscanf(s, "%d,%d,%d,%d", &r->x, &r->y, &r->w, &r->h) == 4 && r->w > 0 && r->h > 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: strip-join OUT.png [--columns N] [--crop X,Y,W,H] [--title TEXT] PNG LABEL [PNG LABEL ...]\n");
    return 2;
}

// Draws `text` at (x, y) of `dst` in `color`; text that the font cannot draw is left out.
void Write(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int y, SDL_Color color) {
    if (text.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!s) return;
    SDL_Rect at{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, dst, &at);
    SDL_FreeSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string out = argv[1];
    int columns = 0;
    SDL_Rect crop{0, 0, 0, 0};
    std::string title;
    std::vector<Tile> tiles;
    for (int i = 2; i < argc; ++i) {
        // An option that comes last, without its value, fails this test and the ones after it and
        // ends in the usage text.
        if (!std::strcmp(argv[i], "--columns") && i + 1 < argc) {
            columns = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--crop") && i + 1 < argc) {
            if (!ParseRect(argv[++i], &crop)) return Usage();
        } else if (!std::strcmp(argv[i], "--title") && i + 1 < argc) {
            title = argv[++i];
        } else if (i + 1 < argc) {
            tiles.push_back({argv[i], Lines(argv[i + 1])});
            ++i;
        } else {
            return Usage();
        }
    }
    if (tiles.empty()) return Usage();
    // Without a usable --columns all tiles go in one row. This also keeps the divisions by columns
    // below away from zero.
    if (columns <= 0) columns = int(tiles.size());

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "strip-join: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const eng::FontFace& face = eng::CjkFont();
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), kFontPx, face.index);
    if (!font) {
        std::fprintf(stderr, "strip-join: cannot open the font %s: %s\n", face.file.c_str(), TTF_GetError());
        return 1;
    }

    std::vector<SDL_Surface*> shots;
    int tileW = 0, tileH = 0;
    size_t labelLines = 0;
    for (const Tile& t : tiles) {
        SDL_Surface* s = IMG_Load(t.png.c_str());
        if (!s) {
            std::fprintf(stderr, "strip-join: cannot read %s: %s\n", t.png.c_str(), IMG_GetError());
            return 1;
        }
        // The crop is cut back to what the screenshot has: 100,0,500,400 on one 540 wide and 1170
        // high becomes 440 x 400. A crop that starts past the right or bottom edge leaves nothing
        // and is an error.
        SDL_Rect part = crop.w > 0 ? crop : SDL_Rect{0, 0, s->w, s->h};
        part.w = std::min(part.w, s->w - part.x);
        part.h = std::min(part.h, s->h - part.y);
        if (part.w <= 0 || part.h <= 0) {
            std::fprintf(stderr, "strip-join: the crop lies outside %s\n", t.png.c_str());
            return 1;
        }
        // Copying the part into a surface of its own lets the full screenshot be freed at once, so
        // just the cut pieces stay in memory until they are drawn.
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitSurface(s, &part, cut, nullptr);
        SDL_FreeSurface(s);
        shots.push_back(cut);
        // Cells take the largest width, height and line count of all tiles, so shots of different
        // sizes still line up in a grid.
        tileW = std::max(tileW, cut->w);
        tileH = std::max(tileH, cut->h);
        labelLines = std::max(labelLines, t.lines.size());
    }

    // Rounds up, so a last row that is not full still gets its space: 7 tiles in 3 columns give (7
    // + 2) / 3 = 3 rows.
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    const int labelH = int(labelLines) * kLineSkip + 6;
    const int titleH = title.empty() ? 0 : kLineSkip + 8;
    const int cellH = tileH + labelH;
    // There is one gap more than there are columns or rows, as the outer edges get one too: 3
    // columns of 540 give 1620 + 4 * 6 = 1644.
    const int w = columns * tileW + (columns + 1) * kGap, h = titleH + rows * cellH + (rows + 1) * kGap;
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 24, 24, 30));
    const SDL_Color ink{235, 235, 240, 255}, dim{170, 200, 255, 255};
    if (!title.empty()) Write(strip, font, title, kGap, kGap, ink);
    for (size_t k = 0; k < tiles.size(); ++k) {
        // Tiles fill a row from left to right before the next one starts: with 3 columns, tile 4
        // goes to column 1 of row 1, both counted from 0.
        const int col = int(k) % columns, row = int(k) / columns;
        const int x = kGap + col * (tileW + kGap), y = titleH + kGap + row * (cellH + kGap);
        SDL_Rect at{x, y, shots[k]->w, shots[k]->h};
        SDL_BlitSurface(shots[k], nullptr, strip, &at);
        // Labels start below tileH rather than below the shot's own height, so they sit level
        // across a row even under a shorter shot. The first line is drawn brighter than the rest
        // as a heading.
        for (size_t l = 0; l < tiles[k].lines.size(); ++l)
            Write(strip, font, tiles[k].lines[l], x + 2, y + tileH + 3 + int(l) * kLineSkip, l == 0 ? ink : dim);
        SDL_FreeSurface(shots[k]);
    }
    // The result is kept so that a failed write still goes through the clean-up and then gives
    // status 1. The font has to be closed before TTF_Quit.
    const bool ok = IMG_SavePNG(strip, out.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "strip-join: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(strip);
    TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
