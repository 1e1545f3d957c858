#pragma once
// A promotional icon that cycles through other games every 2.5 s and opens the one it shows.
// "IconNum" keeps the icon shown, so the rotation resumes where it stopped.
#include <string>
#include <vector>

#include "platform/assets/SpriteData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace game {

class Cross_promotion : public platform::Behaviour {
public:
    static constexpr float kChangeSeconds = 2.5f;

    std::vector<platform::Asset<platform::SpriteData>> Icons;
    std::vector<std::string> IconURLs;

    void Start() override;
    void ChangeIcon();
    void OpenCrossPromoLink();

    int totalIcons() const { return TotalIcons; }
    const std::string& linkToOpen() const { return LinkToOpen; }

    static void Reflect(platform::TypeBuilder<Cross_promotion>& t) {
        t.field("Icons", &Cross_promotion::Icons)
            .field("IconURLs", &Cross_promotion::IconURLs)
            .method("ChangeIcon", &Cross_promotion::ChangeIcon)
            .method("OpenCrossPromoLink", &Cross_promotion::OpenCrossPromoLink);
    }

private:
    void ShowIcon(int index);

    int TotalIcons = 0;
    std::string LinkToOpen;
};

}  // namespace game
