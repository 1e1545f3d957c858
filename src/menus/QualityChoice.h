#pragma once
// The quality level on the first start: measured on this machine's GPU (a short test frame) and
// stored where the settings panel keeps its choice, so the panel shows it and can override it.

namespace platform {
class Renderer;
}

namespace game {

class QualityChoice {
public:
    // With no stored level and a GPU: chooses one, sets it and stores it; else leaves all as it is.
    // Returns the level chosen, or -1.
    static int OnFirstStart(platform::Renderer* gpu);
};

}  // namespace game
