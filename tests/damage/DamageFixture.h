#pragma once
// A world with the damage components: animals built in code (a root with its health holder and
// zone colliders under it), a switched-off bullet to hit them with, the HUD's rating labels and
// the score overlay.
#include <string>
#include <vector>

#include "damage/DamageManager.h"
#include "damage/DamageTypes.h"
#include "damage/DamageZone.h"
#include "hud/ScoreManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "support/SceneFixture.h"
#include "weapon/AS_Bullet.h"
#include "weapon/Gun.h"
#include "weapon/bulletRayHit.h"

namespace wildscope::testing {

class DamageFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::RegisterPhysicsTypes();
        platform::RegisterAssetLoaders();
        std::string error;
        flesh.path = "sounds/impact_flesh.wav";
        flesh.ptr = platform::AssetLoaders::Load<platform::SoundClipData>(flesh.path, error);
        ASSERT_TRUE(flesh) << error;
        game::RegisterDamageTypes();
        platform::AudioSystem::Get().Reset();
        game::DamageManager::KilledAnimal = 0;
        game::Gun::instance.reset();
        game::brenk_GamePlay_UI_Handler::instance.reset();
        game::bulletRayHit::Bullet_hitted = game::bulletRayHit::lung_s = false;
        game::bulletRayHit::Heart_s = game::bulletRayHit::brain_s = false;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Time::Reset();
    }

    // A zone collider of class `cls` (a sphere of radius 0.5) at `local` under `parent`.
    game::AS_BulletHiter* AddZone(platform::GameObject* parent, const std::string& cls, const std::string& name,
                                  const std::string& tag, platform::Vector3 local) {
        platform::GameObject* z = Spawn(name, parent ? parent->transform() : nullptr);
        z->SetTag(tag);
        z->SetLayer(10);
        z->transform()->SetLocalPosition(local);
        z->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        auto* zone = dynamic_cast<game::AS_BulletHiter*>(z->AddComponent(cls));
        if (zone) zone->Sounds = {flesh};
        return zone;
    }

    // An animal at `pos`: "Animal" > "Torso" > "Head" (zone "HeadZone") and "BodyZone", with three
    // corpse templates (inactive) whose children carry the same names.
    platform::GameObject* Animal(platform::Vector3 pos, int hp = 100, int corpses = 3) {
        platform::GameObject* a = Spawn("Animal");
        a->SetTag("Enemy");
        a->transform()->SetPosition(pos);
        platform::GameObject* torso = Spawn("Torso", a->transform());
        torso->transform()->SetLocalPosition(platform::Vector3(0, 1, 0));
        platform::GameObject* head = Spawn("Head", torso->transform());
        head->transform()->SetLocalPosition(platform::Vector3(0, 0.5f, 1));
        AddZone(head, "Hit_Head", "HeadZone", "Head", platform::Vector3(0));
        AddZone(torso, "Hit_Body", "BodyZone", "Body", platform::Vector3(0));
        auto* dm = a->AddComponent<game::DamageManager>();
        dm->hp = hp;
        for (int i = 0; i < corpses; ++i) {
            platform::GameObject* c = Spawn("Corpse" + std::to_string(i));
            platform::GameObject* ct = Spawn("Torso", c->transform());
            Spawn("Head", ct->transform());
            Spawn("OnlyOnTheCorpse", c->transform());
            c->SetActive(false);
            dm->deadbody.push_back(platform::Ref<platform::GameObject>(c));
        }
        return a;
    }

    // A bullet that never flies: only its fields are read by the zones.
    game::AS_Bullet* Bullet(int damage = 10, platform::Vector3 from = platform::Vector3(0)) {
        platform::GameObject* b = Spawn("Bullet");
        b->SetActive(false);
        auto* bullet = b->AddComponent<game::AS_Bullet>();
        bullet->Damage = damage;
        bullet->pointShoot = from;
        return bullet;
    }

    static platform::RayHit HitAt(platform::GameObject* zone, platform::Vector3 point) {
        platform::RayHit h;
        h.point = point;
        h.gameObject = zone;
        h.collider = zone->GetComponent<platform::Collider>();
        return h;
    }

    // Hits `zone` of an animal once with `bullet`.
    static void Hit(game::AS_BulletHiter* zone, game::AS_Bullet& bullet) {
        zone->OnHit(HitAt(zone->gameObject(), zone->transform()->position()), bullet);
    }

    // The HUD's two rating labels (hidden) and its handler.
    game::brenk_GamePlay_UI_Handler* Hud() {
        platform::GameObject* ui = Spawn("GamePlayUI");
        auto* hud = ui->AddComponent<game::brenk_GamePlay_UI_Handler>();
        for (auto [field, name] : {std::pair{&hud->hitText, "hitText"}, std::pair{&hud->ScoreText, "ScoreText"}}) {
            platform::GameObject* label = Spawn(name, ui->transform());
            label->AddComponent<platform::Text>();
            label->SetActive(false);
            *field = label;
        }
        // Every kill meets the target and starts a one-letter story, so the letters revealed
        // count the win checks that ran; the failed panel shows each level failure.
        hud->kills.assign(30, 1);
        hud->story = "x";
        hud->failedPanel = Spawn("FailedPanel", ui->transform());
        hud->failedPanel->SetActive(false);
        return hud;
    }

    static platform::RecordingAudioBackend& audio() { return *platform::AudioSystem::Get().recording(); }

    platform::Asset<platform::SoundClipData> flesh;
};

}  // namespace wildscope::testing
