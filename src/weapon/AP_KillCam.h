#pragma once
// The gameplay scene's kill cam: the rifle's own follow shot films the flight; once it has ended
// and the view is back at the scope, the action camera looks at the struck animal from the
// shooter's side in slow motion for a moment, then hands the view back. Only follow shots that
// strike a hit zone get it, and the saved setting "KillCamOff" = 1 switches it off.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "state/Keys.h"
#include "platform/core/Ref.h"
#include "weapon/AS_ActionPreset.h"

namespace game {

class AP_KillCam : public AS_ActionPreset {
public:
    static constexpr std::string_view kOffKey = PrefKeys::KillCamOff;

    float Duration = 2.5f;       // real seconds on the animal
    float TimeScale = 0.25f;     // slow motion while it looks
    float SlowDuration = 1.5f;   // real seconds of it
    float Distance = 5.f;        // from the struck point, back along the bullet's line
    float Height = 0.35f;        // above that line
    float SideAngle = 5.f;       // degrees off it (trees stand close beside the line)

    static bool Enabled();
    static void SetEnabled(bool on);

    void Shoot(platform::GameObject* bullet) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) override;
    void Update() override;

    bool pending() const { return pending_; }

    static void Reflect(platform::TypeBuilder<AP_KillCam>& t) {
        t.field("Duration", &AP_KillCam::Duration)
            .field("TimeScale", &AP_KillCam::TimeScale)
            .field("SlowDuration", &AP_KillCam::SlowDuration)
            .field("Distance", &AP_KillCam::Distance)
            .field("Height", &AP_KillCam::Height)
            .field("SideAngle", &AP_KillCam::SideAngle);
    }

private:
    bool pending_ = false;
    int settledFrames_ = 0;
    platform::Vector3 point_{0.f};
    platform::Vector3 direction_{0.f, 0.f, 1.f};
};

}  // namespace game
