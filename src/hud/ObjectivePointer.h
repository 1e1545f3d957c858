#pragma once
// An arrow on the radar's rim that points to the current objective's goal (a checkpoint, a pick-up,
// a barrel, the animals to hunt). It lives in the map's frame, as the icons do, so it turns with the
// map; it hides while there is no goal (a plain hunt, the chain done, the goal between steps).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

class ObjectivePointer : public platform::Behaviour {
public:
    float rimInset = 12.f;  // UI units inside the map's rim

    void Update() override;

    // The nearest switched-on object of the current objective, seen from `from`; null without one.
    static platform::GameObject* Goal(platform::Vector3 from);

    static void Reflect(platform::TypeBuilder<ObjectivePointer>& t) { t.field("rimInset", &ObjectivePointer::rimInset); }

private:
    platform::Ref<platform::Transform> player_;
    platform::Ref<platform::UiRect> rect_;
    platform::Ref<platform::Image> image_;
};

}  // namespace game
