#include "effects/Reflection.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projection.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace game {

using namespace platform;

namespace {

std::uint64_t keyOf(const Camera* c) { return (std::uint64_t(c->handleGeneration()) << 32) | c->handleIndex(); }

// The part of `cam`'s view the box covers, with a margin for the waves' distortion of the
// mirror's image; the whole view when the box reaches behind the eye.
Rect ViewRectOf(const Camera& cam, const WorldBounds& box) {
    constexpr float kMargin = 0.03f;
    const Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vector2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z);
        const Vector4 clip = vp * Vector4(corner, 1.f);
        if (clip.w <= 1e-3f) return {0, 0, 1, 1};
        const Vector2 ndc = Vector2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::clamp(lo * 0.5f + 0.5f - kMargin, 0.f, 1.f);
    hi = glm::clamp(hi * 0.5f + 0.5f + kMargin, 0.f, 1.f);
    return {lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)};
}

bool wantsReflection(const MaterialData& m) { return m.shader == "water" || m.textures.count("_ReflectionTex") != 0; }

// Clears the flag however the pass is left.
struct InsideRendering {
    InsideRendering() { Reflection::s_InsideRendering = true; }
    ~InsideRendering() { Reflection::s_InsideRendering = false; }
};

}  // namespace

Camera* Reflection::companionFor(const Camera* camera) const {
    if (!camera) return nullptr;
    auto it = m_ReflectionCameras.find(keyOf(camera));
    if (it == m_ReflectionCameras.end() || !it->second) return nullptr;
    return it->second->GetComponent<Camera>();
}

void Reflection::OnWillRenderObject() {
    auto* rend = GetComponent<MeshRenderer>();
    Camera* cam = Camera::current();
    if (!isActiveAndEnabled() || !rend || !rend->isActiveAndEnabled() || rend->materials.empty() || !rend->materials.front() ||
        !cam || s_InsideRendering)
        return;
    InsideRendering inside;

    Camera* reflectionCamera = CreateMirrorObjects(cam);
    if (!reflectionCamera) return;

    const Vector3 pos = transform()->position();
    const Vector3 normal = transform()->up();

    const int oldPixelLightCount = QualitySettings::pixelLightCount;
    if (m_DisablePixelLights) QualitySettings::pixelLightCount = 0;

    UpdateCameraModes(cam, reflectionCamera);

    // The mirror matrix about the surface, pushed a little along its normal.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const Vector4 reflectionPlane(normal, d);
    const Matrix4x4 reflection = CalculateReflectionMatrix(reflectionPlane);
    const Vector3 oldpos = cam->transform()->position();
    const Vector3 newpos = Vector3(reflection * Vector4(oldpos, 1.f));
    reflectionCamera->SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

    // The near plane becomes the surface: nothing below it reaches the texture.
    const Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.f);
    reflectionCamera->SetProjectionMatrix(obliqueProjection(cam->projectionMatrix(), clipPlane));

    reflectionCamera->cullingMask = m_ReflectLayers & ~(1 << kNeverReflectedLayer);
    // A texel of the mirror spans several pixels of the screen, so its draw ranges and levels of
    // detail switch that much nearer: brush drops out and trees turn to cards sooner.
    reflectionCamera->detailDistanceScale = std::max(1.f, static_cast<float>(Screen::height) / static_cast<float>(m_TextureSize));
    reflectionCamera->targetTexture = m_ReflectionTexture;

    // A mirrored view winds its faces the other way.
    reflectionCamera->invertCulling = true;
    Transform* rt = reflectionCamera->transform();
    const Vector3 euler = cam->transform()->eulerAngles();
    rt->SetPosition(newpos);
    rt->SetEulerAngles({0.f, euler.y, euler.z});
    // A mirrored point shows on the surface at the surface point's place in the view, so only what
    // lies behind the surface's part of the view can show in the mirror.
    reflectionCamera->cullingRect = ViewRectOf(*cam, rend->bounds());
    // What would cover less than two of the mirror's texels is left out (grass tufts far off).
    reflectionCamera->smallestAngle = 2.f * glm::radians(cam->fieldOfView) / static_cast<float>(m_TextureSize);
    reflectionCamera->Render();
    rt->SetPosition(oldpos);
    reflectionCamera->invertCulling = false;

    for (const auto& m : rend->materials)
        if (m && wantsReflection(*m)) {
            rend->SetRenderTexture("_ReflectionTex", m_ReflectionTexture);
            break;
        }

    if (m_DisablePixelLights) QualitySettings::pixelLightCount = oldPixelLightCount;
}

void Reflection::OnDisable() {
    if (auto* rend = GetComponent<MeshRenderer>()) rend->SetRenderTexture("_ReflectionTex", nullptr);
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    Engine* engine = Engine::Current();
    // While the surface itself is being removed (a scene change) the engine is mid-removal:
    // the companions then leave with the same frame instead of at once.
    const bool leaving = gameObject()->isMarkedForRemoval();
    for (auto& [key, go] : m_ReflectionCameras)
        if (GameObject* g = go.get(); g && engine && !g->isMarkedForRemoval()) {
            if (leaving)
                engine->Destroy(g);
            else
                engine->DestroyImmediate(g);
        }
    m_ReflectionCameras.clear();
}

Camera* Reflection::CreateMirrorObjects(Camera* currentCamera) {
    switch (reflectionQuality) {
        case ReflectionQuality::Low: m_TextureSize = 256; break;
        case ReflectionQuality::Medium: m_TextureSize = 512; break;
        case ReflectionQuality::High: m_TextureSize = 1024; break;
    }
    // Below the high-quality levels the mirror is drawn at half the size: a quarter of its pixels,
    // and the waves blur the difference. 256 stays the floor.
    if (QualitySettings::GetQualityLevel() < 4 && m_TextureSize > 256) m_TextureSize /= 2;

    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        m_ReflectionTexture.reset();  // the old one goes at once, not at the end of the frame
        m_ReflectionTexture = RenderTexture::Create(m_TextureSize, m_TextureSize, 16);
        m_TextureName = "__MirrorReflection" + std::to_string(handleIndex());
        m_OldReflectionTextureSize = m_TextureSize;
    }

    if (!currentCamera) return nullptr;
    const std::uint64_t key = keyOf(currentCamera);
    auto it = m_ReflectionCameras.find(key);
    if (it != m_ReflectionCameras.end() && it->second) return it->second->GetComponent<Camera>();

    // Named after the cameras, not their handles: handle slots are reused in whatever order objects
    // went, and a replay's digest tells objects by name.
    GameObject* go = GameObject::Create("Mirror Refl Camera of " + gameObject()->name() + " for " +
                                        currentCamera->gameObject()->name());
    auto* reflectionCamera = go->AddComponent<Camera>();
    reflectionCamera->SetEnabled(false);  // drawn by hand only
    reflectionCamera->renderedByHand = true;
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    m_ReflectionCameras[key] = Ref<GameObject>(go);
    return reflectionCamera;
}

void Reflection::UpdateCameraModes(const Camera* src, Camera* dest) {
    if (!dest || !src) return;
    // The sky clear draws the scene's own skybox, so copying the mode copies the sky.
    dest->clearFlags = src->clearFlags;
    dest->backgroundColor = src->backgroundColor;
    dest->farClipPlane = src->farClipPlane;
    dest->nearClipPlane = src->nearClipPlane;
    dest->fieldOfView = src->fieldOfView;
}

Matrix4x4 Reflection::CalculateReflectionMatrix(Vector4 plane) { return reflectionMatrix(plane); }

Vector4 Reflection::CameraSpacePlane(const Camera& cam, Vector3 pos, Vector3 normal, float sideSign) const {
    const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const Matrix4x4 m = cam.worldToCameraMatrix();
    const Vector3 cpos = Vector3(m * Vector4(offsetPos, 1.f));
    const Vector3 cnormal = glm::normalize(Vector3(m * Vector4(normal, 0.f))) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

}  // namespace game
