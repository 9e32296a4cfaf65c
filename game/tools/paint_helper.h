#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "services/paint/hit_submitter.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class PaintDecal;
class PaintSphere;
class PaintableTexture;

namespace game {

// Turns a screen position into paint on the mesh under it: a ray from the
// camera, the hit point and an orientation, handed to the painters on this
// object. Before the melt stage it paints one spot per ball, in the ball's
// colour, onto whatever paintable mesh lies under the ball as the camera sees
// it (the level controller leaves only the current area's mesh paintable).
class PaintHelper : public HitSubmitter, public engine::SceneSingleton<PaintHelper> {
public:
    enum class RotationMode { FaceSurface, World, ThisWorld, ThisLocal, CustomWorld, CustomLocal };
    enum class DirectionMode { HitNormal, RayDirection, CameraDirection };
    enum class UpMode { WorldUp, CameraUp };

    engine::Ref<PaintSphere> _PaintSphere;
    engine::Ref<PaintDecal> _PaintDecal;
    bool _UseDecal = false;

    // Balls painted per frame, so hundreds of them never stall one frame.
    static constexpr int kBallsPerFrame = 30;

    void Awake() override;
    void LateUpdate() override;

    // One paint hit at a screen position (pixels); a preview is shown for a
    // frame and never kept. Nothing happens without a camera or a hit.
    void PaintAt(float x, float y, bool preview, float pressure, const engine::Object* owner);
    // One spot per ball, in list order, kBallsPerFrame a frame; then the
    // coat of every mesh painted is finished, so it has no gaps between the
    // balls' spots.
    engine::Routine PaintAllBalls(std::vector<engine::Ref<engine::Transform>> balls);

    engine::Camera* camera() const;
    void SetCamera(engine::Camera* camera);
    int Layers() const { return layers; }
    void SetLayers(int mask) { layers = mask; }
    int Key() const { return key; }
    void SetKey(int mouseButton) { key = mouseButton; }
    RotationMode RotateTo() const { return rotateTo; }
    void SetRotateTo(RotationMode mode) { rotateTo = mode; }
    DirectionMode NormalDirection() const { return normalDirection; }
    void SetNormalDirection(DirectionMode mode) { normalDirection = mode; }
    UpMode NormalRelativeTo() const { return normalRelativeTo; }
    void SetNormalRelativeTo(UpMode mode) { normalRelativeTo = mode; }
    engine::Transform* CustomTransform() const;
    void SetCustomTransform(engine::Transform* custom);
    float Offset() const { return offset; }
    void SetOffset(float distance) { offset = distance; }
    float TouchOffset() const { return touchOffset; }
    void SetTouchOffset(float screenOffset) { touchOffset = screenOffset; }
    bool ShowPreview() const { return showPreview; }
    void SetShowPreview(bool shown) { showPreview = shown; }
    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }

private:
    // PaintAt's work; the paint of the mesh hit, or null when nothing was.
    PaintableTexture* PaintAtHit(float x, float y, bool preview, float pressure,
                                 const engine::Object* owner);
    engine::Quaternion PaintRotation(const engine::Camera& camera, engine::Vector3 rayDirection,
                                     engine::Vector3 normal) const;
    // The colour a listed object paints with; false when it has none.
    static bool PaintColor(engine::Transform& ball, engine::Color& colour);
    // The size of a listed object's spot against a sphere ball's.
    static float SpotScale(const engine::Transform& ball);
    void SetPaintColor(const engine::Color& colour);

    engine::Ref<engine::Camera> _camera;
    // Every layer but "ignore raycast".
    int layers = -5;
    // The mouse button whose holding stops the preview.
    int key = 0;
    RotationMode rotateTo = RotationMode::FaceSurface;
    DirectionMode normalDirection = DirectionMode::CameraDirection;
    UpMode normalRelativeTo = UpMode::CameraUp;
    engine::Ref<engine::Transform> customTransform;
    float offset = 0.0f;
    float touchOffset = 0.0f;
    bool showPreview = true;
    int priority = 0;
};

}  // namespace game
