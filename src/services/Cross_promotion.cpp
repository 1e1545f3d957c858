/*
 * Shows one icon at a time and moves on by a timer that each ChangeIcon call sets again. Start and
 * ChangeIcon share the stored index, and ShowIcon sets picture and link together, so a press opens
 * the link of the icon on view.
 */
#include "services/Cross_promotion.h"

#include "platform/core/GameObject.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/ui/Image.h"
#include "state/Keys.h"

namespace game {

using platform::KeyValueStore;

void Cross_promotion::Start() {
    if (!platform::Reachability::IsReachable()) gameObject()->SetActive(false);
    TotalIcons = static_cast<int>(Icons.size());
    int index = KeyValueStore::Current().GetInt(PrefKeys::IconNum);
    // A later build may ship fewer icons than the one that stored the index.
    if (index < 0 || index >= TotalIcons) {
        index = 0;
        KeyValueStore::Current().SetInt(PrefKeys::IconNum, 0);
    }
    ShowIcon(index);
    Invoke("ChangeIcon", kChangeSeconds);
}

void Cross_promotion::ChangeIcon() {
    auto& keys = KeyValueStore::Current();
    const int current = keys.GetInt(PrefKeys::IconNum);
    // Wraps after the last icon: with 4 icons, 2 gives 3 and 3 gives 0; a negative stored value
    // also gives 0.
    const int next = current < TotalIcons - 1 && current >= 0 ? current + 1 : 0;
    keys.SetInt(PrefKeys::IconNum, next);
    ShowIcon(next);
    Invoke("ChangeIcon", kChangeSeconds);
}

void Cross_promotion::ShowIcon(int index) {
    // With no icons even index 0 stops here, before Icons is read.
    if (index >= TotalIcons) return;
    if (auto* image = GetComponent<platform::Image>()) image->sprite = Icons[static_cast<size_t>(index)];
    // IconURLs may be shorter than Icons; an icon without an entry gets an empty link, which
    // OpenCrossPromoLink ignores.
    LinkToOpen = static_cast<size_t>(index) < IconURLs.size() ? IconURLs[static_cast<size_t>(index)] : std::string();
}

void Cross_promotion::OpenCrossPromoLink() {
    if (platform::Reachability::IsReachable() && !LinkToOpen.empty()) platform::UrlOpener::Open(LinkToOpen);
}

}  // namespace game
