// Writes an offscreen picture of every animal kind and every rifle on a neutral background,
// so anyone can look at the generated content: contentshots [--size WxH] OUTDIR [CONTENT_ROOT...]
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "contentgen/contracts.h"
#include "platform/app/OffscreenApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "shotkit/ShotRun.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Moves its camera so that every renderer under the object named "Subject" fills the view,
// looking at it from the front-left and a little above.
class FrameSubject : public Behaviour {
public:
    // Works without kept state: on each late update it finds the subject again, joins the boxes of
    // its renderers into one and places the camera from that box. A missing subject, camera or
    // renderer leaves the camera where it was.
    void LateUpdate() override {
        GameObject* subject = GameObject::Find("Subject");
        Camera* cam = GetComponent<Camera>();
        if (!subject || !cam) return;
        bool any = false;
        WorldBounds all;
        for (MeshRenderer* r : subject->GetComponentsInChildren<MeshRenderer>()) {
            WorldBounds b = r->bounds();
            // The first box seeds the union, so the default value of `all` never takes part in it.
            if (!any) all = b;
            all.min = glm::min(all.min, b.min);
            all.max = glm::max(all.max, b.max);
            any = true;
        }
        if (!any) return;
        // Half the box's diagonal is the radius of a sphere around the whole subject; the floor of
        // 0.05 keeps the distance above zero for a box without size.
        const float radius = std::max(0.05f, 0.5f * glm::length(all.size()));
        // A sphere just touches the edges of the view at radius / sin(half the angle). With the
        // scene's 30 degrees and a radius of 1 that is 1 / 0.2588 = 3.86, and the 5 percent margin
        // makes it 4.06.
        const float distance = radius / std::sin(0.5f * cam->fieldOfView * Mathf::Deg2Rad) * 1.05f;
        const Vector3 dir = Normalized(Vector3(0.8f, 0.35f, 0.6f));
        transform()->SetPosition(all.center() + dir * distance);
        transform()->LookAt(all.center());
    }
};

// The prefab path is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
// names "Subject" and "FrameSubject" must match the lookup in LateUpdate and the registration in
// main.
std::string SceneText(const std::string& prefab) {
    return R"({"objects": [
  {"name": "Settings", "components": [{"type": "SceneRenderSettings", "fields": {"ambientLight": [0.45, 0.45, 0.45, 1]}}]},
  {"name": "Sun", "transform": {"rotation": [40, -140, 0]}, "components": [{"type": "Light"}]},
  {"name": "Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0.62, 0.64, 0.66, 1],
                                                "fieldOfView": 30, "nearClipPlane": 0.01}},
                  {"type": "FrameSubject"}]},
  {"prefab": ")" + prefab + R"(", "name": "Subject"}
]})";
}

}  // namespace

int main(int argc, char** argv) {
    int width = 640, height = 480;
    std::string sizeError;
    if (!shotkit::ShotRun::TakeSize(argc, argv, width, height, sizeError) || argc < 2) {
        if (!sizeError.empty()) std::fprintf(stderr, "contentshots: %s\n", sizeError.c_str());
        std::fprintf(stderr, "usage: contentshots [--size WxH] OUTDIR [CONTENT_ROOT...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::vector<fs::path> roots;
    for (int i = 2; i < argc; ++i) roots.emplace_back(argv[i]);
    // The default roots apply only when none are given; a single root on the command line replaces
    // both.
    if (roots.empty()) roots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    std::error_code ec;
    fs::create_directories(out / "scenes", ec);
    if (ec) {
        std::fprintf(stderr, "contentshots: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The prefabs carry the game's own components (hit zones, damage, the rifle's scripts).
    game::RegisterGameTypes();
    // The scene text names this component by string, so it has to be registered before the first
    // scene loads.
    RegisterType<FrameSubject, Behaviour>("FrameSubject");

    std::vector<std::pair<std::string, std::string>> subjects;
    for (auto kind : contentgen::contract::kAnimalKinds) subjects.emplace_back(std::string(kind), contentgen::contract::animalPrefab(kind));
    for (int i = 0; i < contentgen::contract::kRifleCount; ++i)
        subjects.emplace_back("rifle" + std::to_string(i), contentgen::contract::riflePrefab(i));

    int failures = 0;
    for (const auto& [name, prefab] : subjects) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the run below reads it.
        std::ofstream(out / "scenes" / ("shot_" + name + ".json")) << SceneText(prefab);
        OffscreenOptions o;
        o.session.scene = "shot_" + name;
        o.session.contentRoots = roots;
        // The output folder goes in as a content root because the scene just written lies in its
        // "scenes" folder.
        o.session.contentRoots.insert(o.session.contentRoots.begin(), out);
        o.width = width;
        o.height = height;
        o.frames = 2;
        o.screenshot = (out / (name + ".png")).string();
        // A failed picture is only counted, so the remaining subjects still get theirs; the exit
        // code reports it at the end.
        if (OffscreenApp::Run(o) != 0) ++failures;
    }
    fs::remove_all(out / "scenes", ec);
    std::printf("contentshots: %zu pictures in %s, %d failed\n", subjects.size() - failures, out.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
