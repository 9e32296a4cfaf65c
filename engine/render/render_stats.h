#pragma once

namespace engine {

// What one frame sent to the GPU (or would have, on the null backend).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    // Objects drawn through instancing (meshes, impostor balls, particles).
    int instances = 0;
    int impostors = 0;
    // Impostor balls left out because nearer balls hid them.
    int hiddenImpostors = 0;
    int particles = 0;
    int uiBatches = 0;
    // Textures sent to the GPU this frame: new ones and ones whose pixels
    // changed since their last upload (OpenGL backend only).
    int textureUploads = 0;
    // Offscreen targets made for this frame: 1 when its size or sampling
    // differed from the last offscreen frame's, else 0 (OpenGL only).
    int offscreenTargetsMade = 0;
    // Meshes and textures the GPU holds a copy of after the frame (OpenGL
    // only): what memory the renderer keeps, for the checks that it goes
    // with the objects it was made for.
    int meshesHeld = 0;
    int texturesHeld = 0;
};

}  // namespace engine
