#pragma once
// The gun shop: browse the rifles, buy locked ones with "Coins", choose one for the next level.
// The choice is the static g_no, which the gameplay HUD reads; it is not stored.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace game {

class Guns_Selection : public platform::Behaviour {
public:
    // The rifle shown and chosen.
    static inline int g_no = 0;
    static inline bool isnextClick = false;

    // Rifles that can be bought, and the price of each; rifle 0 is always owned.
    static constexpr int kFirstForSale = 1;
    static constexpr int kLastForSale = 5;
    static constexpr float kNoticeSeconds = 3.f;
    // Coins a purchase takes (0 for a rifle that cannot be bought) and the price label.
    static int Price(int rifle);
    static std::string PriceText(int rifle);
    // Whether the rifle is owned: rifle 0, or its key holds 1.
    static bool Owned(int rifle);

    platform::Ref<platform::GameObject> GunsPrefebs;
    platform::Ref<platform::GameObject> GunsBuy;
    std::vector<platform::Ref<platform::GameObject>> Gun_Model;
    std::vector<platform::Ref<platform::GameObject>> Gun_Specification;
    platform::Ref<platform::GameObject> Selectbtn;
    platform::Ref<platform::GameObject> PurchasedText;
    platform::Ref<platform::GameObject> LowCashText;
    platform::Ref<platform::GameObject> LockImage;
    platform::Ref<platform::Text> cash;
    platform::Ref<platform::Text> CashRequired;

    void OnEnable() override;
    void Start() override;
    // Leaving the shop on a rifle that is not owned keeps the last owned choice.
    void OnDestroy() override;

    void Guns_Selected();
    void NextModleBtn();
    void PreviousModleBtn();
    void Select_Gun(int Gun);
    void buy_Guns();
    void textoff();
    platform::Coroutine NextGun();
    platform::Coroutine PreviousGun();

    static void Reflect(platform::TypeBuilder<Guns_Selection>& t);

private:
    void OwnedDisplay();
    void LockedDisplay(int rifle);
    void CheckShown();
    void ShowOnly(int rifle);
    void ShowCoins();
    int modelCount() const { return static_cast<int>(Gun_Model.size()); }
    int ModleNum = 0;
    int ownedChoice_ = 0;
};

}  // namespace game
