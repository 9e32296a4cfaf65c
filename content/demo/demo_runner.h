#pragma once

#include <string>

// How to run the demo scene (see DemoScene).
struct DemoOptions {
    // When set, the scene is drawn offscreen (no display needed; Xvfb or
    // SDL's offscreen driver), written to this PNG, and the run ends.
    std::string screenshotPath;
    // In a window: frames to run, 0 until the window is closed or Escape.
    int frames = 0;
    int width = 540;
    int height = 960;
    // Frames simulated before the screenshot, so the sparkles are out.
    int warmupFrames = 45;
};

// Opens the window (or the offscreen context), loads the demo scene and runs
// it. Returns 0 on success, 1 when no OpenGL context could be had or the
// screenshot could not be written (the reason is logged).
int RunDemo(const DemoOptions& options);
