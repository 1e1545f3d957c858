#pragma once
// A planar mirror on a flat surface (water): whenever a camera is about to draw the surface, a
// hidden companion camera draws the scene mirrored in the surface's plane into a texture, with an
// oblique near plane so nothing below the surface shows, and the surface's materials read it as
// "_ReflectionTex". The plane goes through the object's position with its up direction as normal.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace platform

namespace game {

enum class ReflectionQuality { Low = 0, Medium = 1, High = 2 };

class Reflection : public platform::Behaviour {
public:
    ReflectionQuality reflectionQuality = ReflectionQuality::Low;
    float m_ClipPlaneOffset = 0.02f;
    int m_ReflectLayers = -1;

    // Layer that a reflection never draws (the water surfaces themselves).
    static constexpr int kNeverReflectedLayer = 4;

    // A reflection is being drawn right now (by any surface).
    static inline bool s_InsideRendering = false;

    void OnWillRenderObject() override;
    void OnDisable() override;

    // The companion of `currentCamera`, made on first use; the texture follows the quality.
    platform::Camera* CreateMirrorObjects(platform::Camera* currentCamera);
    static void UpdateCameraModes(const platform::Camera* src, platform::Camera* dest);
    static platform::Matrix4x4 CalculateReflectionMatrix(platform::Vector4 plane);
    platform::Vector4 CameraSpacePlane(const platform::Camera& cam, platform::Vector3 pos, platform::Vector3 normal,
                                       float sideSign) const;
    static float sgn(float a) { return a > 0.f ? 1.f : (a < 0.f ? -1.f : 0.f); }

    // For tests and pictures: the texture and the companions made so far.
    const std::shared_ptr<platform::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
    const std::string& reflectionTextureName() const { return m_TextureName; }
    std::size_t companionCount() const { return m_ReflectionCameras.size(); }
    platform::Camera* companionFor(const platform::Camera* camera) const;
    // How many times the mirror was drawn (not when the ground hid the surface).
    std::size_t mirrorRenders() const { return m_MirrorRenders; }

    static void Reflect(platform::TypeBuilder<Reflection>& t) {
        t.field("reflectionQuality", &Reflection::reflectionQuality)
            .field("m_ClipPlaneOffset", &Reflection::m_ClipPlaneOffset)
            .field("m_ReflectLayers", &Reflection::m_ReflectLayers);
    }

private:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    int m_OldReflectionTextureSize = 0;
    std::size_t m_MirrorRenders = 0;
    std::string m_TextureName;
    // Keyed by the scene camera's handle; the companion object is ours.
    std::map<std::uint64_t, platform::Ref<platform::GameObject>> m_ReflectionCameras;
    std::shared_ptr<platform::RenderTexture> m_ReflectionTexture;
};

}  // namespace game
