#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/color32.h"
#include "engine/render/picture_writer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// The renderer the frame loop drives. Installing a backend puts a hook into
// the Render phase of the frame (particles and animators advance on their
// own, see AnimationDriver), which draws each enabled
// camera by depth clears, then draws the mesh renderers whose layer is in its
// culling mask (opaque first, batched and instanced; then transparent, back
// to front), the sphere impostors, particles and sprites; then the overlay
// (the interface) on top, alpha blended, in screen pixels.
//
// Two backends share all of this: OpenGL (needs a current GL 3.3 context,
// e.g. from Window) and null (headless: no GL at all; the frame is still
// collected, sorted and counted, so stats and game logic match).
class RenderPipeline {
public:
    enum class Backend { None, Null, OpenGL };

    // Headless drawing: collects and counts, never touches GL.
    static void InstallNull();
    // Needs a current GL context; logs and returns false (and installs the
    // null backend) when shaders cannot be built.
    static bool InstallOpenGL();
    // Removes the hooks and frees GL objects (the context must still be
    // current when the backend is OpenGL).
    static void Uninstall();
    static Backend backend();

    // Called each frame to fill the overlay; the interface sits above the
    // renderer, so it hands its triangles over through this.
    static void SetOverlayProvider(std::function<void(UIDrawList&)> provider);

    // Draws a frame into the current target at Screen size. The Render hook
    // calls this; call it yourself only outside the frame loop.
    static void RenderFrame();
    static const RenderStats& lastFrameStats();
    // Whether the frame loop draws every frame (the default once a backend
    // is installed). A run that only writes pictures turns it off: its
    // frames then cost what headless frames cost, and RenderOffscreen or
    // SaveScreenshot still draw the scene as it stands whenever asked.
    // Uninstall turns it back on.
    static void SetDrawEachFrame(bool on);
    static bool drawsEachFrame();

    // OpenGL only: draws the scene as it stands now into an offscreen target
    // of width x height (multisampled when samples > 1) and reads it back,
    // rows bottom-up. Screen size is set to the target's size for the frame.
    static bool RenderOffscreen(int width, int height, std::vector<Color32>& pixels,
                                int samples = 1);
    // The same with edges smoothed as asked (samples for multisampling, or
    // one sample and the edge filter).
    static bool RenderOffscreen(int width, int height, std::vector<Color32>& pixels,
                                Antialiasing antialiasing);
    // The offscreen target is kept from call to call (made anew only when
    // its size or sampling changes); this gives its memory back.
    static void ReleaseOffscreen();
    // Waits until the GPU has finished everything asked of it (timing).
    static void Finish();

    // RenderOffscreen at Screen size with RenderSettings::antialiasing,
    // written as PNG.
    static bool SaveScreenshot(const std::string& path);
    // The same picture drawn now and written by PictureWriter on its own
    // thread (`onWritten` as there); false when it could not be drawn.
    static bool QueueScreenshot(const std::string& path, PictureWriter::Written onWritten);
};

}  // namespace engine
