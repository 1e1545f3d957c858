#pragma once
// A shine band sweeping across a highlighted image: its material's "_TimeController" runs from
// Min to Max in `shiningTime` seconds with the band "_Width" wide, then 0.1 s without the band.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class ShiningItem : public platform::Behaviour {
public:
    float shiningTime = 1.f;
    float width = 0.2f;
    float Max = 1.f;
    float Min = 0.f;

    void OnEnable() override;
    void OnDisable() override;

    // The shine material's float properties as the sweep set them last.
    float materialFloat(const std::string& name) const;

    static void Reflect(platform::TypeBuilder<ShiningItem>& t) {
        t.field("shiningTime", &ShiningItem::shiningTime)
            .field("width", &ShiningItem::width)
            .field("Max", &ShiningItem::Max)
            .field("Min", &ShiningItem::Min);
    }

private:
    platform::Coroutine Sweep();
    // Hands the material's band to the image's shine, which the UI pass draws.
    void Shine();

    platform::Ref<platform::Image> sr;
    std::map<std::string, float> material_;
};

}  // namespace game
