/*
 * Registers the animal components under the names scenes use for them. The platform's physics, AI,
 * audio and UI types and the game's damage types are registered first, so this call also works
 * without RegisterGameTypes.
 */
#include "animals/AnimalTypes.h"

#include "animals/AlignWaypoint.h"
#include "animals/Animal_Detection.h"
#include "animals/ChangeAi.h"
#include "animals/Change_Health_Bar.h"
#include "animals/CheckAIWorking.h"
#include "animals/Enemy.h"
#include "animals/EnemySpawner.h"
#include "animals/PlayerHealth.h"
#include "animals/PrisonDogcontroller.h"
#include "animals/damageGiver.h"
#include "animals/triggerscript.h"
#include "damage/DamageTypes.h"
#include "platform/ai/AiTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiTypes.h"

namespace game {

void RegisterAnimalTypes() {
    platform::RegisterPhysicsTypes();
    platform::RegisterAiTypes();
    platform::RegisterAudioTypes();
    platform::RegisterUiTypes();
    // RegisterGameTypes calls this one too, so it runs twice in a full start-up and has to
    // tolerate being repeated.
    RegisterDamageTypes();
    using platform::Behaviour;
    // The string, not the C++ class name, is what a scene refers to. Renaming a class is free as
    // long as its string stays the same.
    platform::RegisterType<Enemy, Behaviour>("Enemy");
    platform::RegisterType<EnemySpawner, Behaviour>("EnemySpawner");
    platform::RegisterType<ChangeAi, Behaviour>("ChangeAi");
    platform::RegisterType<CheckAIWorking, Behaviour>("CheckAIWorking");
    platform::RegisterType<AlignWaypoint, Behaviour>("AlignWaypoint");
    platform::RegisterType<Animal_Detection, Behaviour>("Animal_Detection");
    platform::RegisterType<PlayerHealth, Behaviour>("PlayerHealth");
    platform::RegisterType<damageGiver, Behaviour>("damageGiver");
    platform::RegisterType<PrisonDogcontroller, Behaviour>("PrisonDogcontroller");
    platform::RegisterType<Change_Health_Bar, Behaviour>("Change_Health_Bar");
    platform::RegisterType<triggerscript, Behaviour>("triggerscript");
}

}  // namespace game
