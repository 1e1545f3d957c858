/*
 * Raises the shared followChk flag in both detection callbacks before the base preset handles the
 * event, so the base already sees it raised. TargetHited logs and forwards the hit without
 * touching the flag itself.
 */
#include "weapon/follow.h"

#include <spdlog/spdlog.h>

namespace game {

void follow::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) {
    followChk = true;
    spdlog::info("First Detected");
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) {
    followChk = true;
    spdlog::info("target Detected");
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void follow::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, platform::Vector3 point) {
    spdlog::info("target Hitted");
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace game
