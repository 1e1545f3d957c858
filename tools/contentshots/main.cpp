// Writes an offscreen picture of every animal kind and every rifle on a neutral background, a
// turntable sheet per kind (four sides in a row) and a strip per gait (six moments of one loop),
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
#include "platform/ai/AnimalAI.h"
#include "platform/anim/Animation.h"
#include "platform/app/OffscreenApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/MeshRenderer.h"
#include "shotkit/ShotRun.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Moves its camera so that every renderer under the object named "Subject" fills the view,
// looking at it from the front-left and a little above.
class FrameSubject : public Behaviour {
public:
    void LateUpdate() override {
        GameObject* subject = GameObject::Find("Subject");
        Camera* cam = GetComponent<Camera>();
        if (!subject || !cam) return;
        bool any = false;
        WorldBounds all;
        for (MeshRenderer* r : subject->GetComponentsInChildren<MeshRenderer>()) {
            WorldBounds b = r->bounds();
            if (!any) all = b;
            all.min = glm::min(all.min, b.min);
            all.max = glm::max(all.max, b.max);
            any = true;
        }
        if (!any) return;
        const float radius = std::max(0.05f, 0.5f * glm::length(all.size()));
        const float distance = radius / std::sin(0.5f * cam->fieldOfView * Mathf::Deg2Rad) * 1.05f;
        const Vector3 dir = Normalized(Vector3(0.8f, 0.35f, 0.6f));
        transform()->SetPosition(all.center() + dir * distance);
        transform()->LookAt(all.center());
    }
};

// A row of copies, "Subject0".."SubjectN", side by side across the view: each held still at its
// share of one loop of `clip` (a gait strip) or, with `clip` empty, standing at rest as the scene
// turned it (a turntable). The camera looks at the row from the side.
class FrameRow : public Behaviour {
public:
    std::string clip;
    static void Reflect(TypeBuilder<FrameRow>& t) { t.field("clip", &FrameRow::clip); }
    void LateUpdate() override {
        std::vector<GameObject*> row;
        for (GameObject* g = nullptr; (g = GameObject::Find("Subject" + std::to_string(row.size())));) row.push_back(g);
        Camera* cam = GetComponent<Camera>();
        if (row.empty() || !cam) return;
        for (size_t i = 0; i < row.size(); ++i) {
            GameObject* g = row[i];
            if (auto* ai = g->GetComponent<AnimalAI>()) ai->SetEnabled(false);
            if (auto* agent = g->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
            Animation* a = g->GetComponent<Animation>();
            const std::string& name = clip.empty() ? std::string(contentgen::contract::kClipIdle) : clip;
            if (!a || !a->GetState(name)) continue;
            a->Play(name);
            AnimationState* st = a->GetState(name);
            st->speed = 0.0f;
            st->time = clip.empty() ? 0.0f : st->length() * float(i) / float(row.size());
            a->Sample();
        }
        WorldBounds all{};
        bool any = false;
        float widest = 0;
        for (GameObject* g : row)
            for (MeshRenderer* r : g->GetComponentsInChildren<MeshRenderer>()) {
                if (!r->gameObject()->activeInHierarchy()) continue;
                WorldBounds b = r->bounds();
                all = any ? WorldBounds{glm::min(all.min, b.min), glm::max(all.max, b.max)} : b;
                any = true;
            }
        if (!any) return;
        if (!laidOut_) {
            // Spacing from the first copy's size, so every kind's row reads the same.
            WorldBounds first{};
            bool f = false;
            for (MeshRenderer* r : row[0]->GetComponentsInChildren<MeshRenderer>()) {
                if (!r->gameObject()->activeInHierarchy()) continue;
                WorldBounds b = r->bounds();
                first = f ? WorldBounds{glm::min(first.min, b.min), glm::max(first.max, b.max)} : b;
                f = true;
            }
            widest = std::max(first.size().x, first.size().z) * 1.1f;
            for (size_t i = 0; i < row.size(); ++i) row[i]->transform()->SetPosition({widest * float(i), 0, 0});
            laidOut_ = true;
            return;
        }
        const glm::vec3 c = all.center();
        const float half = 0.5f * std::max(all.size().x / cam->aspect(), all.size().y) * 1.15f;
        const float distance = half / std::tan(0.5f * cam->fieldOfView * Mathf::Deg2Rad);
        transform()->SetPosition(c + Vector3(0, 0.1f * distance, -distance));
        transform()->LookAt(c);
    }

private:
    bool laidOut_ = false;
};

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

std::string RowSceneText(const std::string& prefab, const std::string& clip, const std::vector<float>& yaws) {
    std::string s = R"({"objects": [
  {"name": "Settings", "components": [{"type": "SceneRenderSettings", "fields": {"ambientLight": [0.45, 0.45, 0.45, 1]}}]},
  {"name": "Sun", "transform": {"rotation": [40, -30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Camera", "tag": "MainCamera",
   "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0.62, 0.64, 0.66, 1],
                                                "fieldOfView": 30, "nearClipPlane": 0.05}},
                  {"type": "FrameRow", "fields": {"clip": ")" + clip + R"("}}]})";
    for (size_t i = 0; i < yaws.size(); ++i)
        s += R"(,
  {"prefab": ")" + prefab + R"(", "name": "Subject)" + std::to_string(i) + R"(", "transform": {"rotation": [0, )" +
             std::to_string(yaws[i]) + ", 0]}}";
    return s + "\n]}";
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
    if (roots.empty()) roots = {WILDSCOPE_SOURCE_CONTENT, WILDSCOPE_BUILD_CONTENT};
    std::error_code ec;
    fs::create_directories(out / "scenes", ec);
    if (ec) {
        std::fprintf(stderr, "contentshots: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The prefabs carry the game's own components (hit zones, damage, the rifle's scripts).
    game::RegisterGameTypes();
    RegisterType<FrameSubject, Behaviour>("FrameSubject");
    RegisterType<FrameRow, Behaviour>("FrameRow");

    struct Row {
        std::string name, text;
    };
    std::vector<Row> rows;
    for (auto kind : contentgen::contract::kAnimalKinds) {
        const std::string prefab = contentgen::contract::animalPrefab(kind), k(kind);
        // Left side, front, right side, back.
        rows.push_back({"turntable_" + k, RowSceneText(prefab, "", {-90, 180, 90, 0})});
        for (auto gait : {contentgen::contract::kClipWalk, contentgen::contract::kClipTrot, contentgen::contract::kClipRun})
            rows.push_back({"gait_" + k + "_" + std::string(gait), RowSceneText(prefab, std::string(gait), std::vector<float>(6, -90))});
    }

    std::vector<std::pair<std::string, std::string>> subjects;
    for (auto kind : contentgen::contract::kAnimalKinds) subjects.emplace_back(std::string(kind), contentgen::contract::animalPrefab(kind));
    for (int i = 0; i < contentgen::contract::kRifleCount; ++i)
        subjects.emplace_back("rifle" + std::to_string(i), contentgen::contract::riflePrefab(i));

    int failures = 0;
    for (const auto& [name, prefab] : subjects) {
        std::ofstream(out / "scenes" / ("shot_" + name + ".json")) << SceneText(prefab);
        OffscreenOptions o;
        o.session.scene = "shot_" + name;
        o.session.contentRoots = roots;
        o.session.contentRoots.insert(o.session.contentRoots.begin(), out);
        o.width = width;
        o.height = height;
        o.frames = 2;
        o.screenshot = (out / (name + ".png")).string();
        if (OffscreenApp::Run(o) != 0) ++failures;
    }
    for (const Row& row : rows) {
        std::ofstream(out / "scenes" / ("shot_" + row.name + ".json")) << row.text;
        OffscreenOptions o;
        o.session.scene = "shot_" + row.name;
        o.session.contentRoots = roots;
        o.session.contentRoots.insert(o.session.contentRoots.begin(), out);
        o.width = width * 15 / 8;  // a row: 1200x300 at the default size
        o.height = height * 5 / 8;
        o.frames = 3;
        o.screenshot = (out / (row.name + ".png")).string();
        if (OffscreenApp::Run(o) != 0) ++failures;
    }
    fs::remove_all(out / "scenes", ec);
    std::printf("contentshots: %zu pictures in %s, %d failed\n", subjects.size() + rows.size() - size_t(failures), out.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
