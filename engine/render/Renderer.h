#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class World;

/// What a renderer has drawn, counted only while counting is on (figures for a measuring tool;
/// the game's own runs leave it off and pay nothing for it).
struct DrawCounters {
    uint64_t walks = 0;     ///< draws asked for: each walks the scene to list the frame
    uint64_t frames = 0;    ///< frames drawn (a frame where nothing changed is not drawn)
    uint64_t calls = 0;     ///< draw calls: fills and texture copies
    double pixels = 0;      ///< output pixels those calls cover (overdraw = pixels / frames / screen)
    double screen = 0;      ///< output pixels of the screen
    uint64_t presents = 0;  ///< frames put on the screen (SDL_UpdateWindowSurfaceRects or SDL_RenderPresent)
};

/// Draws the world (sprites by layer and order through the main camera) and then every UI canvas,
/// into a window or into an offscreen surface (software renderer) for screenshots.
/// It keeps the last frame: each Draw lists what the world shows, compares it with the last list and
/// repaints only the rectangles where the two differ, from the topmost opaque picture covering each
/// one up. SVG art is rasterised at the pixel size it is shown at (again when the window's size
/// changes) and a label is rendered once, outline included, into a texture of its own; pictures and
/// labels not shown for two seconds are let go.
/// Also keeps every SpriteRenderer's visibility against the camera and calls OnBecameInvisible
/// (a System run after physics in every step, headless too).
class Renderer {
public:
    /// A renderer for a real window (SDL_Renderer with letterboxing to the logical size). The SDL
    /// renderer is made when the first frame is painted (Ready): the first draw lists the frame, renders
    /// its labels and starts reading its pictures before. It is the one MakeWindowRenderer picks, which
    /// remembers in `glCacheFile` ("" for nowhere) what it had to ask OpenGL. Note: once the logical
    /// size is set, SDL already delivers mouse and finger events in logical coordinates.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, int logicalW, int logicalH,
                                               std::string glCacheFile = {});
    /// An offscreen software renderer of `pixelW` x `pixelH` showing the logical size scaled to fit.
    static std::unique_ptr<Renderer> Offscreen(int pixelW, int pixelH, int logicalW, int logicalH);
    virtual ~Renderer() = default;

    /// Makes the SDL renderer now if it is still to be made; false when SDL cannot make one (logged),
    /// and then nothing is drawn.
    virtual bool Ready() = 0;
    /// Draws one frame of `world`: true when the picture changed (Present will show it).
    virtual bool Draw(World& world) = 0;
    /// Shows the frame if it changed since it was last shown (or Expose asked); window only.
    virtual void Present() = 0;
    /// The window lost its content (uncovered, resized): show the frame again at the next Present.
    virtual void Expose() = 0;
    /// Writes the last drawn frame as a PNG (window: call between Draw and Present); false with an
    /// error when it cannot.
    virtual bool SavePng(const std::string& file, std::string* error) = 0;
    /// Maps a window pixel to a logical pixel (letterbox aware). For raw window coordinates such as
    /// SDL_GetMouseState's: SDL mouse events already arrive in logical pixels.
    virtual void WindowToLogical(int wx, int wy, float* lx, float* ly) const = 0;
    /// Starts or stops counting draw calls and covered pixels.
    virtual void CountDrawing(bool on) = 0;
    /// The counts so far (zero while counting has never been on).
    virtual const DrawCounters& Counters() const = 0;
};

/// Keeps SpriteRenderer::visible against the main camera after every step and calls
/// OnBecameInvisible on the object's components when a picture leaves the view.
class VisibilitySystem : public System {
public:
    void OnPhase(StepPhase phase, World& world) override;
    /// Nothing to do until something moves, which the world notes itself (World::NextBusyFrame).
    int64_t NextBusyFrame(const World&, int64_t) const override { return INT64_MAX; }

private:
    Vec2 viewMin_{NAN, NAN}, viewMax_{NAN, NAN};  // the camera's view at the last pass
    uint64_t view_ = 0;                           // counts the views seen
};

/// Installs the visibility system in `world` (the renderer needs it; headless runs too).
void InstallVisibilitySystem(World& world);

}  // namespace eng
