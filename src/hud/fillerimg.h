#pragma once
// A bar that fills in 10 seconds and stays full.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace game {

class fillerimg : public platform::Behaviour {
public:
    platform::Ref<platform::Image> img;

    void Update() override;

    static void Reflect(platform::TypeBuilder<fillerimg>& t) { t.field("img", &fillerimg::img); }
};

}  // namespace game
