#pragma once
// The camera of the small pixel fixtures: tagged main, clearing to black and seeing a kilometre,
// so whatever a test places stands out against nothing.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace wildscope::testing {

inline platform::Camera* BlackEye(const std::string& name = "Eye") {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<platform::Camera>();
    cam->farClipPlane = 1000.0f;
    cam->clearFlags = platform::CameraClearFlags::SolidColor;
    cam->backgroundColor = platform::Color(0, 0, 0, 1);
    return cam;
}

}  // namespace wildscope::testing
