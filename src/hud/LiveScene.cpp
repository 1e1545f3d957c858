/*
 * Swaps the listed objects against Camera1 as the component is enabled or disabled; empty
 * references are skipped.
 */
#include "hud/LiveScene.h"

#include "platform/core/GameObject.h"

namespace game {

void LiveScene::OnEnable() {
    for (auto& go : live)
        if (go) go->SetActive(true);
    if (Camera1) Camera1->SetActive(false);
}

void LiveScene::OnDisable() {
    for (auto& go : live)
        if (go) go->SetActive(false);
    if (Camera1) Camera1->SetActive(true);
}

}  // namespace game
