/*
 * Runs the gun shop around one static number, g_no, which is both the rifle on show and the one
 * chosen. The browse buttons move it, at the ends of the list by wrapping at once and elsewhere
 * through a short coroutine, and then CheckShown picks the owned or the locked set of buttons. A
 * purchase takes its price from the stored coins and writes the rifle's key, which is what Owned
 * reads afterwards. As browsing also lands on locked rifles, OnDestroy puts g_no back to an owned
 * one when the shop closes.
 */
#include "menus/Guns_Selection.h"

#include <spdlog/spdlog.h>

#include <array>

#include "menus/MenuCommon.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSpeed.h"
#include "platform/device/KeyValueStore.h"
#include "state/Keys.h"

namespace game {

namespace {
struct RiflePrice {
    int coins;         // taken by a purchase; 0: cannot be bought
    const char* text;  // shown while locked
};
// Indexed by rifle number. The last four entries have a label but no coin price, so PriceText(7)
// gives "$1500" while Price(7) gives 0.
constexpr std::array<RiflePrice, 10> kPrices{{{0, ""},
                                              {15000, "$15,000"},
                                              {20000, "$20,000"},
                                              {25000, "$25,000"},
                                              {30000, "$30,000"},
                                              {50000, "$50,000"},
                                              {0, "$4500"},
                                              {0, "$1500"},
                                              {0, "$5000"},
                                              {0, "$6000"}}};

// Gives null both for an index outside the list and for an empty entry, so ShowAt can be called
// with any rifle number.
template <class T>
T* At(const std::vector<platform::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}
void ShowAt(const std::vector<menus::ObjectRef>& list, int i, bool on) {
    if (auto* go = At(list, i)) go->SetActive(on);
}
}  // namespace

int Guns_Selection::Price(int rifle) {
    // The range test also guards the table index; a rifle outside it costs 0, which buy_Guns reads
    // as not for sale.
    return rifle >= kFirstForSale && rifle <= kLastForSale ? kPrices[rifle].coins : 0;
}

std::string Guns_Selection::PriceText(int rifle) {
    return rifle >= 0 && rifle < static_cast<int>(kPrices.size()) ? kPrices[rifle].text : "";
}

// Rifle 0 has no key to look up, and numbers outside the keyed range count as not owned without
// reading the store.
bool Guns_Selection::Owned(int rifle) {
    if (rifle == 0) return true;
    if (rifle < PrefKeys::kFirstKeyedGun || rifle > PrefKeys::kLastKeyedGun) return false;
    return platform::KeyValueStore::Current().GetInt(PrefKeys::Gun(rifle)) == 1;
}

void Guns_Selection::Reflect(platform::TypeBuilder<Guns_Selection>& t) {
    using C = Guns_Selection;
    t.field("GunsPrefebs", &C::GunsPrefebs)
        .field("GunsBuy", &C::GunsBuy)
        .field("Gun_Model", &C::Gun_Model)
        .field("Gun_Specification", &C::Gun_Specification)
        .field("Selectbtn", &C::Selectbtn)
        .field("PurchasedText", &C::PurchasedText)
        .field("LowCashText", &C::LowCashText)
        .field("LockImage", &C::LockImage)
        .field("cash", &C::cash)
        .field("CashRequired", &C::CashRequired)
        .method("Guns_Selected", &C::Guns_Selected)
        .method("NextModleBtn", &C::NextModleBtn)
        .method("PreviousModleBtn", &C::PreviousModleBtn)
        .method("Select_Gun", &C::Select_Gun)
        .method("buy_Guns", &C::buy_Guns)
        .method("textoff", &C::textoff)
        .sequence("NextGun", &C::NextGun)
        .sequence("PreviousGun", &C::PreviousGun);
}

// Browsing and the camera's flights count scaled time: whatever scene came before, the shop runs
// at normal speed, as the other menus do.
void Guns_Selection::Awake() { platform::WorldSpeed::Reset(1.f); }

void Guns_Selection::OnEnable() { menus::Show(GunsPrefebs, true); }

void Guns_Selection::Start() {
    // Taken once, on entry: browsing or buying later does not change this fallback. If g_no is not
    // owned at that point, it is rifle 0.
    ownedChoice_ = Owned(g_no) ? g_no : 0;
    auto& store = platform::KeyValueStore::Current();
    if (store.GetInt(PrefKeys::Reward) == 0) store.SetInt(PrefKeys::Reward, 1);
    ShowCoins();
    // Nothing is switched off here, so the other models and specifications have to start out
    // hidden.
    ShowAt(Gun_Model, g_no, true);
    ShowAt(Gun_Specification, g_no, true);
}

// g_no is static and outlives the shop, so a locked rifle left on show would otherwise stay the
// chosen one.
void Guns_Selection::OnDestroy() {
    if (!Owned(g_no)) g_no = ownedChoice_;
}

void Guns_Selection::ShowCoins() {
    if (auto* t = cash.get()) t->SetText("$ " + std::to_string(platform::KeyValueStore::Current().GetInt(PrefKeys::Coins)));
}

void Guns_Selection::OwnedDisplay() {
    menus::Show(GunsBuy, false);
    menus::Show(Selectbtn, true);
    menus::Show(LockImage, false);
    if (auto* t = CashRequired.get()) t->SetText("");
}

void Guns_Selection::LockedDisplay(int rifle) {
    menus::Show(GunsBuy, true);
    menus::Show(Selectbtn, false);
    menus::Show(LockImage, true);
    if (auto* t = CashRequired.get()) t->SetText(PriceText(rifle));
}

// Start shows the model but leaves the buttons alone; this sets them for the current g_no.
void Guns_Selection::Guns_Selected() {
    menus::Show(GunsPrefebs, true);
    if (g_no >= kFirstForSale && g_no <= kLastForSale && !Owned(g_no))
        LockedDisplay(g_no);
    else
        OwnedDisplay();
    menus::ClickNamed();
}

// Reads g_no, so callers must update it first.
void Guns_Selection::CheckShown() {
    if (Owned(g_no)) {
        OwnedDisplay();
    } else if (g_no >= 1 && g_no <= PrefKeys::kLastKeyedGun) {
        LockedDisplay(g_no);
    } else {
        // No such rifle: the buttons change, the price label keeps its text.
        menus::Show(GunsBuy, true);
        menus::Show(Selectbtn, false);
        menus::Show(LockImage, true);
    }
}

// Clears both lists completely, so it works whatever was on show before; the wraps need this
// because they jump from one end to the other.
void Guns_Selection::ShowOnly(int rifle) {
    menus::ShowAll(Gun_Model, false);
    menus::ShowAll(Gun_Specification, false);
    ShowAt(Gun_Model, rifle, true);
    ShowAt(Gun_Specification, rifle, true);
}

void Guns_Selection::NextModleBtn() {
    if (auto* p = PurchasedText.get(); p && p->activeSelf()) p->SetActive(false);
    // With 6 models, rifles 0 to 4 step forward and 5 wraps to 0. With no models the bound is -1,
    // so this goes straight to the wrap.
    if (g_no < modelCount() - 1) {
        StartCoroutine(NextGun());
    } else {
        ShowOnly(0);
        g_no = 0;
        OwnedDisplay();
        spdlog::info("Next Gun no{}", g_no);
        CheckShown();
    }
    menus::ClickNamed();
}

// The swap happens wholly after the wait, so the old rifle stays visible until the new one
// replaces it.
platform::Coroutine Guns_Selection::NextGun() {
    co_await platform::WaitForSeconds(0.001);
    ShowAt(Gun_Model, g_no, false);
    ShowAt(Gun_Specification, g_no, false);
    g_no = g_no + 1;
    ShowAt(Gun_Model, g_no, true);
    ShowAt(Gun_Specification, g_no, true);
    CheckShown();
    spdlog::info("NextGun Gun no IEnumerator{}", g_no);
}

void Guns_Selection::PreviousModleBtn() {
    if (auto* p = PurchasedText.get(); p && p->activeSelf()) p->SetActive(false);
    if (g_no <= 0) {
        // Back from the first rifle wraps to the last one on offer.
        const int last = modelCount() > 0 ? modelCount() - 1 : 0;
        ShowOnly(last);
        g_no = last;
        // Unlike the wrap to rifle 0, the last rifle may be locked, so its state has to be looked
        // up.
        CheckShown();
        spdlog::info("Prev Gun no{}", g_no);
    } else {
        StartCoroutine(PreviousGun());
    }
    menus::ClickNamed();
}

platform::Coroutine Guns_Selection::PreviousGun() {
    ShowAt(Gun_Model, g_no, false);
    ShowAt(Gun_Specification, g_no, false);
    // The old rifle is already hidden here, but g_no still holds its number until the wait ends.
    co_await platform::WaitForSeconds(0.001);
    g_no = g_no - 1;
    ShowAt(Gun_Model, g_no, true);
    ShowAt(Gun_Specification, g_no, true);
    CheckShown();
    if (g_no == 0) OwnedDisplay();
    spdlog::info("Prev Gun no IEnumerator{}", g_no);
}

// Changes the specification and the buttons but not the model on show. A number outside 0 to
// kLastForSale is still stored in g_no, yet leaves the buttons as they were and no specification
// visible.
void Guns_Selection::Select_Gun(int Gun) {
    g_no = Gun;
    menus::ShowAll(Gun_Specification, false);
    if (Gun >= 0 && Gun <= kLastForSale) {
        if (Owned(Gun))
            OwnedDisplay();
        else
            LockedDisplay(Gun);
    } else {
        menus::ClickNamed();
        return;
    }
    ShowAt(Gun_Specification, g_no, true);
    menus::ClickNamed();
}

// Expects a rifle not yet owned, as it does not ask Owned itself; OwnedDisplay hides the buy
// button for the others.
void Guns_Selection::buy_Guns() {
    auto& store = platform::KeyValueStore::Current();
    const int price = Price(g_no);
    const int coins = store.GetInt(PrefKeys::Coins);
    // With 26000 coins, rifle 2 at 20000 leaves 6000. The test for a price above 0 keeps out
    // rifles without a coin price, which any balance would otherwise cover; they get the low-cash
    // notice.
    if (price > 0 && coins >= price) {
        store.SetInt(PrefKeys::Coins, coins - price);
        store.SetInt(PrefKeys::Gun(g_no), 1);
        ShowCoins();
        // Sets the same state as OwnedDisplay, plus the purchase notice.
        menus::Show(GunsBuy, false);
        menus::Show(PurchasedText, true);
        menus::Show(Selectbtn, true);
        menus::Show(LockImage, false);
        if (auto* t = CashRequired.get()) t->SetText("");
    } else {
        menus::Show(LowCashText, true);
    }
    // One delayed call serves both outcomes, since textoff hides both notices. It is found by
    // name, so the string must follow any renaming of the method.
    Invoke("textoff", kNoticeSeconds);
    menus::ClickNamed();
}

void Guns_Selection::textoff() {
    menus::Show(PurchasedText, false);
    menus::Show(LowCashText, false);
}

}  // namespace game
