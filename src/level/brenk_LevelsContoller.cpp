/*
 * Sets up a level's animals and clock, then runs the timed thermal view. Awake settles the animal
 * count and time limit, Start gathers the spawn points and places the animals, and the thermal
 * part works on the Animals and organ lists this leaves behind. A thermal run begins in
 * Infra_Active, is counted down in Update, and is applied or undone by Infrared according to
 * isInfrared. The level timer has to be awake before this controller, since Timer::Awake publishes
 * the timer and resets its time.
 */
#include "level/brenk_LevelsContoller.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "level/MissionController.h"
#include "level/SpawnPoints.h"
#include "level/Timer.h"
#include "level/brenk_Level_Managerss.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTintEffect.h"
#include "platform/render/RenderSettings.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"

namespace game {

namespace {

constexpr int kLastSharedDrawLevel = 4;  // levels 0..4 draw their spawn points from the first four
constexpr int kSharedDrawRange = 4;

// Bounds-checked lookup that gives null instead of failing. The pointer leads into the vector
// itself, so it must not be kept across a change of the vector's size.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}

// Levels 13 and 14 hunt the bear and the boar their texts name, children 7 and 6 of the templates.
constexpr int kBearTemplate = 7, kBoarTemplate = 6;

// Apart from 13 and 14 the level index is the child index, so level 5 uses child 5. The result is
// not range-checked here; EnemyGenerator does that.
int TemplateChildFor(int level) {
    if (level == 13) return kBearTemplate;
    if (level == 14) return kBoarTemplate;
    return level;
}

bool IsOrganTag(const std::string& tag) { return tag == "Brain" || tag == "Heart" || tag == "Lungs"; }

// The animal's body renderers: everything under its first child except the organ
// objects, whose markers keep their own look.
void CollectBodyRenderers(platform::GameObject& go, std::vector<platform::MeshRenderer*>& out) {
    // Returning here cuts off the organ's whole subtree, so markers below it are left out as well.
    if (IsOrganTag(go.tag())) return;
    for (auto* r : go.GetComponents<platform::MeshRenderer>()) out.push_back(r);
    for (platform::Transform* child : go.transform()->children()) CollectBodyRenderers(*child->gameObject(), out);
}

// Activates the marker below the organ, not the organ itself. An index past the list, a vanished
// organ or one without children is skipped, so callers may pass any animal's index.
void ShowFirstChild(const std::vector<platform::Ref<platform::GameObject>>& organs, size_t i) {
    if (i >= organs.size()) return;
    platform::GameObject* organ = organs[i].get();
    if (!organ || organ->transform()->childCount() == 0) return;
    organ->transform()->GetChild(0)->gameObject()->SetActive(true);
}

}  // namespace

void brenk_LevelsContoller::Awake() {
    instance = this;
    const int level = GlobalScripts::CurrLevelIndex;

    if (level < Levels::kHybrid) {
        if (const int* n = At(TargetCount, level)) Total_TargetCount = *n;
        else spdlog::error("brenk_LevelsContoller: TargetCount has no entry for level {}", level);
    } else {
        // The level manager's own `index` picks the mission controller, not the level index.
        brenk_Level_Managerss* manager = brenk_Level_Managerss::instance.get();
        const platform::Ref<platform::GameObject>* entry = manager ? At(manager->levels, manager->index) : nullptr;
        MissionController* mission = entry && *entry ? (*entry)->GetComponent<MissionController>() : nullptr;
        if (mission) Total_TargetCount = mission->Total_TargetCount;
        else spdlog::error("brenk_LevelsContoller: no mission controller gives the animal count of level {}", level);
    }

    // Overwrites the kStartSeconds that Timer::Awake put there. Without an entry for the level the
    // clock keeps that default of 300 seconds.
    if (Timer* timer = Timer::timemanager.get()) {
        if (const float* t = At(TimeCount, level)) timer->time = *t;
        else spdlog::error("brenk_LevelsContoller: TimeCount has no entry for level {}", level);
    } else {
        spdlog::error("brenk_LevelsContoller: no level timer was created before the level controller");
    }
}

void brenk_LevelsContoller::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level >= Levels::kHybrid) index = Levels::MissionObjectNumber(level);
    // The points and their taken marks must exist before Target_Instantiater draws from them. The
    // player's points are only gathered here and used later by ActiveMainPlayer.
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
}

// Rebuilds both lists together, since isallocated[i] is the taken mark of RandomPostions[i]. The
// argument is ignored.
void brenk_LevelsContoller::AssignedTarget_RandomPostion(int) {
    RandomPostions = spawn::ChildrenOf(Targets_Root.get());
    isallocated.assign(RandomPostions.size(), 0);
}

void brenk_LevelsContoller::AssignedPlayer_RandomPostion(int) {
    PlayerPostions = spawn::ChildrenOf(Player_Root.get());
}

void brenk_LevelsContoller::Target_Instantiater() {
    if (Total_TargetCount <= 0) return;
    // Sized up front so that EnemyGenerator can write by index; slots that never get an animal
    // stay empty references, which later loops skip.
    Animals.assign(static_cast<size_t>(Total_TargetCount), GameObjectRef{});
    for (int animalCount = 0; animalCount < Total_TargetCount; ++animalCount) {
        if (!EnemyGenerator(animalCount)) {
            spdlog::warn("brenk_LevelsContoller: level {} asks for {} animals but has {} spawn points; placed {}",
                         GlobalScripts::CurrLevelIndex, Total_TargetCount, RandomPostions.size(), animalCount);
            return;
        }
    }
}

// Returns false only when no spawn point is left, which ends the placing. A missing template
// returns true, so the loop goes on and the point drawn for it stays taken.
bool brenk_LevelsContoller::EnemyGenerator(int animalCount) {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level > Levels::kLastHunting) return true;  // mission levels place their own

    // The range limits the random draw, not the result: on level 2, a draw of 3 with point 3 taken
    // moves on to point 4 if there is one.
    const int range = level >= 0 && level <= kLastSharedDrawLevel ? kSharedDrawRange
                                                                   : static_cast<int>(RandomPostions.size());
    auto point = spawn::Take(isallocated, range);
    if (!point) return false;

    const int child = TemplateChildFor(level);
    platform::GameObject* templates = TargetsObject.get();
    if (!templates || child < 0 || child >= static_cast<int>(templates->transform()->childCount())) {
        spdlog::error("brenk_LevelsContoller: TargetsObject has no animal template {} for level {}", child, level);
        return true;
    }
    const platform::GameObject* templ = templates->transform()->GetChild(static_cast<size_t>(child))->gameObject();
    const platform::GameObject* at = RandomPostions[static_cast<size_t>(*point)].get();
    platform::GameObject* copy =
        at ? platform::Instantiate(templ, at->transform()->position(), at->transform()->rotation())
           : platform::Instantiate(templ);
    if (animalCount >= 0 && animalCount < static_cast<int>(Animals.size()))
        Animals[static_cast<size_t>(animalCount)] = copy;

    // The lists are replaced after each copy rather than appended to, so organs of earlier animals
    // are not entered twice.
    auto collect = [](const char* tag) {
        std::vector<GameObjectRef> out;
        for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag(tag)) out.emplace_back(go);
        return out;
    };
    AnimalLungs = collect("Lungs");
    AnimalBrain = collect("Brain");
    AnimalHeart = collect("Heart");
    return true;
}

void brenk_LevelsContoller::ActiveMainPlayer(platform::GameObject* player) {
    MainPlayer = player;
    const GameObjectRef* point = At(PlayerPostions, PlayerPosNo);
    spawn::PlaceAndActivate(player, point ? point->get() : nullptr);
}

void brenk_LevelsContoller::Infra_Active(platform::GameObject* btn) {
    infra_btn = btn ? btn->GetComponent<platform::Button>() : nullptr;
    // On a fresh press isInfrared is still false, so this stores false and locks the button. It
    // has to come before the flag is set below.
    if (infra_btn) infra_btn->interactable = isInfrared;  // locked while the view runs
    if (btn)
        if (auto* anim = btn->GetComponent<platform::Animator>()) anim->SetEnabled(false);
    platform::KeyValueStore::Current().SetInt(PrefKeys::Pressed, 1);
    // Set before the call because Infrared chooses between applying and undoing by this flag.
    isInfrared = true;
    Infrared();
    if (infraimg) infraimg->fillAmount = 1.f;
}

// The gauge loses deltaTime / kThermalSeconds a frame, so it stands at 0.5 halfway through a run
// and empties together with infraTime. The time is refilled when a run ends, not when one starts,
// so the next press finds it full.
void brenk_LevelsContoller::Update() {
    if (isInfrared) {
        infraTime -= platform::Time::deltaTime;
        if (infraimg)
            infraimg->fillAmount = std::max(0.f, infraimg->fillAmount - platform::Time::deltaTime / kThermalSeconds);
    }
    if (infraTime <= 0.f && isInfrared) {
        isInfrared = false;
        infraTime = kThermalSeconds;
        Infrared();
        if (infra_btn) infra_btn->interactable = true;
    }
}

int brenk_LevelsContoller::ThermalMaterialEntry(int level) {
    // The bear's and the boar's looks follow the lion's and the deer's.
    if (level == 13) return 2;
    if (level == 14) return 3;
    // A result of -1 means no material swap: on such levels the animals keep their skins while the
    // screen effects and organ markers still apply.
    if (level == 0 || level == 12) return 0;
    return -1;
}

void brenk_LevelsContoller::SetScreenEffects(bool thermal) {
    if (platform::GameObject* fps = platform::GameObject::Find("FPSCamera")) {
        // The tint follows the first-person camera, before the animal camera draws on top of it.
        auto* tint = fps->GetComponent<platform::ColorTintEffect>();
        // The effect is created on the first thermal run and afterwards only enabled or disabled;
        // switching off before any run creates nothing.
        if (!tint && thermal) {
            tint = fps->AddComponent<platform::ColorTintEffect>();
            tint->multiply = {0.35f, 0.55f, 1.0f, 1.0f};
            tint->add = {0.0f, 0.04f, 0.12f, 0.0f};
        }
        if (tint) tint->SetEnabled(thermal);
    }
    if (platform::GameObject* cam = platform::GameObject::Find("AnimalCamera"))
        if (auto* camera = cam->GetComponent<platform::Camera>()) camera->SetEnabled(thermal);
    // Fog simply comes back on, which matches brenk_Game_Controller, where both environments use
    // it.
    platform::RenderSettings::fog = !thermal;
}

void brenk_LevelsContoller::SetAnimalLook(platform::GameObject& animal, bool thermal) {
    const int entry = ThermalMaterialEntry(GlobalScripts::CurrLevelIndex);
    if (entry < 0 || animal.transform()->childCount() == 0) return;
    std::vector<platform::MeshRenderer*> renderers;
    CollectBodyRenderers(*animal.transform()->GetChild(0)->gameObject(), renderers);
    // The skinned bodies hang beside it, from the root.
    for (platform::Transform* child : animal.transform()->children())
        for (auto* r : child->gameObject()->GetComponents<platform::MeshRenderer>())
            if (r->mesh && r->mesh->skinned()) renderers.push_back(r);

    if (thermal) {
        const Material* look = At(DummyMaterials, entry);
        if (!look) {
            spdlog::error("brenk_LevelsContoller: DummyMaterials has no entry {}", entry);
            return;
        }
        for (platform::MeshRenderer* r : renderers) {
            bool saved = false;
            // Only the first look seen is saved. A renderer can be listed twice, once from the
            // first child's tree and once from the skinned scan, and saving again would store the
            // thermal material as its own look.
            for (auto& [ref, mats] : savedLooks_) saved = saved || ref.get() == r;
            if (!saved) savedLooks_.emplace_back(r, r->materials);
            r->SetMaterial(*look);
        }
        return;
    }
    // Back to each renderer's own look rather than one standard material, so a
    // kind that is not the table's first keeps its own skin.
    for (platform::MeshRenderer* r : renderers) {
        for (auto it = savedLooks_.begin(); it != savedLooks_.end(); ++it) {
            if (it->first.get() == r) {
                r->materials = it->second;
                // Dropping the entry lets the next run save afresh. The iterator is invalid after
                // erase, hence the break; a renderer without an entry is left unchanged.
                savedLooks_.erase(it);
                break;
            }
        }
    }
}

void brenk_LevelsContoller::Infrared() {
    if (isInfrared) {
        for (size_t i = 0; i < Animals.size(); ++i) {
            SetScreenEffects(true);
            if (platform::GameObject* animal = Animals[i].get()) SetAnimalLook(*animal, true);
            ShowFirstChild(AnimalBrain, i);
            ShowFirstChild(AnimalHeart, i);
            ShowFirstChild(AnimalLungs, i);
        }
        return;
    }
    SetScreenEffects(false);
    for (const GameObjectRef& a : Animals)
        if (platform::GameObject* animal = a.get()) SetAnimalLook(*animal, false);
}

}  // namespace game
