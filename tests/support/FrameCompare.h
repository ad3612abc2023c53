#pragma once
// What renderers drew, compared: a renderer's last frame read back, and the pixels where two differ.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  ///< 0xAARRGGBB, row by row
};

/// The renderer's last frame, through a PNG written to `file`; empty when it cannot be read.
inline Frame ReadFrame(eng::Renderer& r, const std::string& file) {
    Frame f;
    std::string error;
    if (!r.SavePng(file, &error)) return f;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return f;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return f;
    f.w = s->w;
    f.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        f.px.insert(f.px.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return f;
}

/// Pixels where a colour channel differs by more than `tolerance` (every pixel when the sizes differ).
inline long DifferentPixels(const Frame& a, const Frame& b, int tolerance = 0) {
    if (a.w != b.w || a.h != b.h || a.px.empty()) return long(std::max(a.px.size(), b.px.size())) + 1;
    long n = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a.px[i] >> shift) & 255) - int((b.px[i] >> shift) & 255)) > tolerance) {
                ++n;
                break;
            }
    return n;
}
