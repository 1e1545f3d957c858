#pragma once

namespace game {

// Registers the start-up and service components (consent, loader, adverts, analytics, links).
void RegisterServiceTypes();

}  // namespace game
