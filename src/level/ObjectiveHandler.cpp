/*
 * Runs a level's objective chain as a small state machine. InitObjeiveMech starts at objective 0
 * and brings its objects in; Progressed raises the index and, while an objective is left, starts
 * the cover fade; Update runs the fade and calls ChangeObjective at full cover to swap the old
 * objects for the new. These steps share Progress, currentLevel and the fade flags, and At turns
 * the two indices into an objective or null. Kills come in through EnemyKilled, which counts
 * Enemies down and runs onKillsDone at zero.
 */
#include "level/ObjectiveHandler.h"

#include <spdlog/spdlog.h>

#include "damage/DamageManager.h"
#include "hud/brenk_GamePlay_UI_Handler.h"
#include "level/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/KeyValueStore.h"
#include "platform/render/MeshRenderer.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "state/Levels.h"

namespace game {

using platform::GameObject;

void AssociatedObject::Reflect(platform::StructFields<AssociatedObject>& f) {
    f.field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .field("Prefab", &AssociatedObject::Prefab)
        .field("AObject", &AssociatedObject::AObject)
        .field("Instanced", &AssociatedObject::Instanced);
}

void Objective::Reflect(platform::StructFields<Objective>& f) {
    f.field("type", &Objective::type)
        .field("SwitchPlayer", &Objective::SwitchPlayer)
        .field("PositionRef", &Objective::PositionRef)
        .field("Use", &Objective::Use)
        .field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
        .field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
        .field("AsociatedObjects", &Objective::AsociatedObjects);
}

void Level::Reflect(platform::StructFields<Level>& f) {
    f.field("SwitchPlayer", &Level::SwitchPlayer)
        .field("PositionRef", &Level::PositionRef)
        .field("Name", &Level::Name)
        .field("All", &Level::All);
}

// Progressed, on_highlightedtext and off_highlightedtext are also passed to Invoke as strings
// further down, so a rename has to change both places.
void ObjectiveHandler::Reflect(platform::TypeBuilder<ObjectiveHandler>& t) {
    t.field("AllObjectives", &ObjectiveHandler::AllObjectives)
        .field("toFade", &ObjectiveHandler::toFade)
        .field("currentLevel", &ObjectiveHandler::currentLevel)
        .field("Progress", &ObjectiveHandler::Progress)
        .field("Enemies", &ObjectiveHandler::Enemies)
        .field("lastcheckpointtext", &ObjectiveHandler::lastcheckpointtext)
        .field("LevelsOrder", &ObjectiveHandler::LevelsOrder)
        .field("missionobj", &ObjectiveHandler::missionobj)
        .field("players", &ObjectiveHandler::players)
        .field("players1", &ObjectiveHandler::players1)
        .field("killedEnemies", &ObjectiveHandler::killedEnemies)
        .field("TotalEnemies", &ObjectiveHandler::TotalEnemies)
        .field("KilledEnem", &ObjectiveHandler::KilledEnem)
        .field("onKillsDone", &ObjectiveHandler::onKillsDone)
        .method("EnemyKilled", &ObjectiveHandler::EnemyKilled)
        .method("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech)
        .method("PreObjective", &ObjectiveHandler::PreObjective)
        .method("Progressed", &ObjectiveHandler::Progressed)
        .method("CalculateLevelTime", &ObjectiveHandler::CalculateLevelTime)
        .method("Pauseenemies", &ObjectiveHandler::Pauseenemies)
        .method("Resumeenemies", &ObjectiveHandler::Resumeenemies)
        .method("checklastobjective", &ObjectiveHandler::checklastobjective)
        .method("settextontext", &ObjectiveHandler::settextontext)
        .method("on_highlightedtext", &ObjectiveHandler::on_highlightedtext)
        .method("off_highlightedtext", &ObjectiveHandler::off_highlightedtext);
}

namespace {
// Does nothing on an empty reference, so the loops below can pass list entries unchecked.
void SetActive(const platform::Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get()) g->SetActive(on);
}
}  // namespace

// Selection 0 takes players and 1 takes players1. With another value no rig is switched on here
// and Player stays unset, so SwitchPlayerPosition does nothing.
void ObjectiveHandler::Awake() {
    const int selection = platform::KeyValueStore::Current().GetInt(PrefKeys::Selection);
    GameObject* rig = selection == 0 ? players.get() : selection == 1 ? players1.get() : nullptr;
    if (rig) {
        rig->SetActive(true);
        platform::Transform* t = rig->transform();
        // The player's own body is not drawn, and its third child stays off.
        if (t->childCount() > 0)
            if (auto* body = t->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>()) body->SetEnabled(false);
        if (t->childCount() > 2) t->GetChild(2)->gameObject()->SetActive(false);
        // The rig is what an objective's SwitchPlayer moves.
        Player = platform::Ref<platform::Transform>(t);
    }
    instance = platform::Ref<ObjectiveHandler>(this);
    AllObjectivesTemp = AllObjectives;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

// InitObjeiveMech has to come after Start, because this clears the flag it sets.
void ObjectiveHandler::Start() { Started = false; }

// Both indices are checked, so callers may pass Progress - 1 or count - 1 even when that is -1 and
// get null. The pointer aims into AllObjectives and dangles if that vector is resized.
Objective* ObjectiveHandler::At(int index) {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    auto& all = AllObjectives[static_cast<size_t>(currentLevel)].All;
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<size_t>(index)];
}

// Has the same bounds as At but also needs Started. With three objectives, Progress 0 to 2 gives a
// pointer and 3 gives null.
const Objective* ObjectiveHandler::current() const {
    if (!Started || currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    const auto& all = AllObjectives[static_cast<size_t>(currentLevel)].All;
    return Progress >= 0 && Progress < static_cast<int>(all.size()) ? &all[static_cast<size_t>(Progress)] : nullptr;
}

// Adds up the list entries of the Kill objectives regardless of Progress, so the total does not
// shrink as the chain advances: kill lists of 3 and 4 with a checkpoint between them give 7.
int ObjectiveHandler::ChainEnemies() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return 0;
    int n = 0;
    for (const Objective& o : AllObjectives[static_cast<size_t>(currentLevel)].All)
        if (o.type == ObjectiveTypes::Kill) n += static_cast<int>(o.AsociatedObjects.size());
    return n;
}

void ObjectiveHandler::ShowKills() {
    // The level's kills toward the level's target: the count the win check reads.
    const brenk_GamePlay_UI_Handler* hud = brenk_GamePlay_UI_Handler::instance.get();
    // A negative target means there is none to show. Two kills toward a target of 5 read "2/5";
    // without a HUD the second number is TotalEnemies.
    const int target = hud ? hud->KillTarget() : -1;
    if (platform::Text* t = killedEnemies.get())
        t->SetText(std::to_string(DamageManager::KilledAnimal) + "/" + std::to_string(target >= 0 ? target : TotalEnemies));
}

// SwitchPlayer alone decides the move; Use gates only the two lists. Enabling comes first, so an
// object in both lists ends up off.
void ObjectiveHandler::Apply(Objective& o) {
    if (o.SwitchPlayer) SwitchPlayerPosition(o.PositionRef.get());
    if (!o.Use) return;
    for (auto& r : o.AsociatedObjectsToEnable) SetActive(r, true);
    for (auto& r : o.AsociatedObjectsToDisable) SetActive(r, false);
}

void ObjectiveHandler::CalculateLevelTime() {
    const int level = GlobalScripts::CurrLevelIndex;
    // Seconds per enemy. Level 7 with 4 enemies in its chain gets 4 * 60 = 240.
    const float per = level <= 5 ? 80.f : level <= 10 ? 60.f : 40.f;
    // The clock covers every kill of the chain, not only the first objective's; a chain without
    // kills (checkpoints beside a hunt) keeps the level's own time rather than none at all.
    const int enemies = ChainEnemies();
    if (enemies <= 0) return;
    // Replaces the clock's time instead of adding to it, so another call sets the full amount
    // again.
    if (Timer* timer = Timer::timemanager.get()) timer->time = static_cast<float>(enemies) * per;
}

// Brings the first objective in at once, without the cover fade that later ones get.
void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* o = At(0);
    if (!o) {
        // Hunting levels carry an empty list on purpose; only a level missing from the data is a fault.
        if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size()))
            spdlog::error("ObjectiveHandler: level {} has no objectives", currentLevel);
        Started = false;
        return;
    }
    if (o->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(o->AsociatedObjects.size());
    CalculateLevelTime();
    for (auto& a : o->AsociatedObjects) {
        // With a Prefab, AObject only marks the place: the copy takes its position and rotation
        // and is kept in Instanced so it can be destroyed later. Without one, AObject is itself
        // the object to show.
        if (GameObject* templ = a.Prefab.get()) {
            if (GameObject* at = a.AObject.get())
                a.Instanced = platform::Ref<GameObject>(
                    platform::Instantiate(templ, at->transform()->position(), at->transform()->rotation()));
        } else {
            SetActive(a.AObject, true);
        }
    }
    // Comes after the loop, so an object that the disable list names ends up off even if the loop
    // has just switched it on.
    Apply(*o);
    // Every kill objective of the chain; the label reads the level's kills toward its target. A
    // hunting level shows its own counter only.
    TotalEnemies = ChainEnemies();
    if (platform::Text* t = killedEnemies.get())
        t->gameObject()->SetActive(currentLevel > Levels::kHybrid && TotalEnemies > 0);
    // Needs TotalEnemies already set, since the label falls back on it.
    ShowKills();
}

// Applies only the first objective's enable and disable lists. Moving the player, bringing in its
// associated objects and setting Started are left to InitObjeiveMech.
void ObjectiveHandler::PreObjective() {
    Progress = 0;
    Objective* o = At(0);
    if (!o || !o->Use) return;
    for (auto& r : o->AsociatedObjectsToEnable) SetActive(r, true);
    for (auto& r : o->AsociatedObjectsToDisable) SetActive(r, false);
}

void ObjectiveHandler::Progressed() {
    // Raised before the switch, so the cases test the index of the objective about to begin: 1
    // means the first has just ended.
    ++Progress;
    // The level's scripted step.
    auto offObject = [&](int level, int index) {
        if (currentLevel != level) return;
        // Looks in the first objective's list whatever Progress is now; an index past its end is
        // ignored.
        Objective* first = At(0);
        if (first && index < static_cast<int>(first->AsociatedObjects.size()))
            SetActive(first->AsociatedObjects[static_cast<size_t>(index)].AObject, false);
    };
    switch (currentLevel) {
        case 1:
            if (Progress == 1) spdlog::info("Current Progress 1");
            if (Progress == 3) checklastobjective(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4) checklastobjective(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                checklastobjective("Congratulations All prisoners are free Now");
                // Ends this step without the player: three seconds later the delayed call raises
                // Progress to 4, so this test does not match again.
                Invoke("Progressed", 3.f);
            }
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                offObject(currentLevel, 1);
                Invoke("Progressed", 3.f);
            }
            break;
        case 13:
            if (Progress == 2) {
                offObject(13, 2);
                offObject(13, 3);
            }
            break;
        case 14:
            if (Progress == 2) offObject(14, 1);
            break;
        default:
            break;
    }
    // A level outside the data counts as 0, which skips the fade and makes At(-1) below return
    // null.
    const int count = currentLevel >= 0 && currentLevel < static_cast<int>(AllObjectives.size())
                          ? static_cast<int>(AllObjectives[static_cast<size_t>(currentLevel)].All.size())
                          : 0;
    // Only arms the fade; the objects change later, in Update. With three objectives, Progress 1
    // and 2 come through here and 3 goes on to the clean-up below.
    if (Progress < count) {
        if (platform::Image* cover = toFade.get()) cover->gameObject()->SetActive(true);
        fading_ = true;
        fadeIn = true;
        fadeOut = false;
        return;
    }
    // Nothing follows the last objective, so its DisableOnNext objects go at once, without a fade.
    if (Objective* last = At(count - 1))
        for (auto& a : last->AsociatedObjects) {
            if (!a.DisableOnNext) continue;
            if (GameObject* copy = a.Instanced.get()) platform::Destroy(copy);
            else SetActive(a.AObject, false);
        }
}

void ObjectiveHandler::ChangeObjective() {
    // Old objects go before new ones come in, so a scene object listed in both objectives ends up
    // on.
    if (Objective* prev = At(Progress - 1))
        for (auto& a : prev->AsociatedObjects) {
            if (!a.DisableOnNext) continue;
            if (a.Prefab) {
                if (GameObject* copy = a.Instanced.get()) platform::Destroy(copy);
            } else {
                SetActive(a.AObject, false);
            }
        }
    Objective* o = At(Progress);
    if (!o) return;
    for (auto& a : o->AsociatedObjects) {
        if (GameObject* templ = a.Prefab.get()) {
            if (GameObject* at = a.AObject.get())
                a.Instanced = platform::Ref<GameObject>(
                    platform::Instantiate(templ, at->transform()->position(), at->transform()->rotation()));
        } else {
            SetActive(a.AObject, true);
        }
    }
    // A non-kill objective leaves Enemies as it was, which EnemyKilled relies on to count late
    // kills.
    if (o->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(o->AsociatedObjects.size());
    Apply(*o);
}

void ObjectiveHandler::Update() {
    if (!Started || !fading_) return;
    platform::Image* cover = toFade.get();
    if (!cover) {
        // Nothing to cover the change with: make it at once.
        if (fadeIn) ChangeObjective();
        fading_ = fadeIn = fadeOut = false;
        return;
    }
    platform::Color c = cover->color;
    if (fadeIn) {
        spdlog::info("in: {}", c.a);
        if (c.a < 1.f) {
            // Alpha grows by the frame's seconds, so a clear cover takes about one second to
            // close. The clamp turns 0.98 plus 0.05 into exactly 1.
            c.a = std::min(1.f, c.a + platform::Time::deltaTime);
            cover->color = c;
        } else {
            // Reached on the update after alpha gets to 1, so the swap waits until the cover is
            // opaque.
            fadeIn = false;
            fadeOut = true;
            ChangeObjective();
        }
    } else if (fadeOut) {
        spdlog::info("out: {}", c.a);
        if (c.a > 0.f) {
            c.a = std::max(0.f, c.a - platform::Time::deltaTime);
            cover->color = c;
        } else {
            fadeOut = fading_ = fadeIn = false;
            // Undoes the activation made in Progressed once the cover is fully clear.
            cover->gameObject()->SetActive(false);
        }
    }
}

void ObjectiveHandler::EnemyKilled() {
    Objective* o = At(Progress);
    // Outside a kill objective a kill still counts while Enemies is not 0; otherwise the counters
    // and label stay as they are.
    if ((!o || o->type != ObjectiveTypes::Kill) && Enemies == 0) return;
    --Enemies;
    ++KilledEnem;
    ShowKills();
    // Runs on the kill that takes Enemies from 1 to 0. A binding to Progressed raises Progress
    // inside this loop.
    if (Enemies == 0 && o && o->type == ObjectiveTypes::Kill)
        for (const auto& b : onKillsDone) platform::InvokeBinding(b, {}, "objective handler");
}

// Moves the position only and leaves the rotation; a missing player or place means no move.
void ObjectiveHandler::SwitchPlayerPosition(platform::Transform* place) {
    platform::Transform* p = Player.get();
    if (p && place) p->SetPosition(place->position());
}

// Resume switches back on exactly what pause switched off: an enemy that was already gone stays
// gone, and a second pause or resume changes nothing.
void ObjectiveHandler::Pauseenemies() {
    // Without this, a second pause would clear the list, find the enemies already off and leave
    // resume nothing to switch on.
    if (enemiesPaused_) return;
    enemiesPaused_ = true;
    pausedEnemies_.clear();
    Objective* o = At(Progress);
    if (!o || o->type != ObjectiveTypes::Kill) return;
    for (auto& a : o->AsociatedObjects) {
        if (!a.DisableOnNext) continue;
        // A live copy comes first, because the AObject of a copied entry is just its place.
        platform::GameObject* enemy = a.Instanced ? a.Instanced.get() : a.AObject.get();
        if (!enemy || !enemy->activeSelf()) continue;
        enemy->SetActive(false);
        pausedEnemies_.emplace_back(enemy);
    }
}

void ObjectiveHandler::Resumeenemies() {
    if (!enemiesPaused_) return;
    enemiesPaused_ = false;
    // Works from the remembered list, not from Progress, so the same enemies return even if the
    // objective changed meanwhile.
    for (auto& enemy : pausedEnemies_)
        if (platform::GameObject* e = enemy.get()) e->SetActive(true);
    pausedEnemies_.clear();
}

// The text changes at once, but the banner is switched on after 3 seconds and off after 8, leaving
// it up for about 5.
void ObjectiveHandler::checklastobjective(const std::string& text) {
    if (platform::Text* t = lastcheckpointtext.get()) t->SetText(text);
    Invoke("on_highlightedtext", 3.f);
    Invoke("off_highlightedtext", 8.f);
}

// The quicker variant: on almost at once and off at 3 seconds, about 2.9 in view.
void ObjectiveHandler::settextontext(const std::string& text) {
    if (platform::Text* t = lastcheckpointtext.get()) t->SetText(text);
    Invoke("on_highlightedtext", 0.1f);
    Invoke("off_highlightedtext", 3.f);
}

// The banner is the text's parent object; a text without a parent is left alone.
void ObjectiveHandler::on_highlightedtext() {
    if (platform::Text* t = lastcheckpointtext.get())
        if (platform::Transform* banner = t->transform()->parent()) banner->gameObject()->SetActive(true);
}

void ObjectiveHandler::off_highlightedtext() {
    if (platform::Text* t = lastcheckpointtext.get())
        if (platform::Transform* banner = t->transform()->parent()) banner->gameObject()->SetActive(false);
}

}  // namespace game
