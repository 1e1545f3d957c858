#pragma once
// A bar that fills in 8 seconds, then hides itself and the listed objects and starts empty again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class fillimage : public platform::Behaviour {
public:
    platform::Ref<platform::Image> image;
    std::vector<platform::Ref<platform::GameObject>> ItemsToDisable;

    void Update() override;

    static void Reflect(platform::TypeBuilder<fillimage>& t) {
        t.field("image", &fillimage::image).field("ItemsToDisable", &fillimage::ItemsToDisable);
    }
};

}  // namespace game
