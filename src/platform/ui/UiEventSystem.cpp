/*
 * Forwards each static call to the one UiSystem instance and keeps no state of its own, so callers
 * can feed or query pointers without including UiSystem.h.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void UiEventSystem::PointerDown(int pointerId, Vector2 p) { UiSystem::Get().PointerDown(pointerId, p); }
void UiEventSystem::PointerMove(int pointerId, Vector2 p) { UiSystem::Get().PointerMove(pointerId, p); }
void UiEventSystem::PointerUp(int pointerId, Vector2 p) { UiSystem::Get().PointerUp(pointerId, p); }
void UiEventSystem::PointerCancel(int pointerId) { UiSystem::Get().PointerCancel(pointerId); }
void UiEventSystem::Scroll(Vector2 p, Vector2 steps) { UiSystem::Get().Scroll(p, steps); }
// The same hit test as Raycast, run anew on each call and reduced to hit or no hit.
bool UiEventSystem::IsPointerOverUi(Vector2 p) { return UiSystem::Get().Raycast(p) != nullptr; }
GameObject* UiEventSystem::Raycast(Vector2 p) { return UiSystem::Get().Raycast(p); }

}  // namespace platform
