/*
 * Draws a short looping clip in code and plays it on a timed full-screen panel that reports its
 * end through one callback. Open builds the object tree first and attaches the panel last, handing
 * it the callback and references to the parts it changes later. Update then advances an unscaled
 * clock, from which both the picture and the countdown are derived. The timeout and the skip
 * button meet in Finish, while OnDestroy handles removal by anything else. The finished_ flag is
 * shared by these paths and is raised before the callback runs, which keeps the report to one.
 */
#include "platform/sdk/AdVideoPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TextureData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// At 12 frames per second the 24 frames last 2 seconds, so a 5 second advert runs through the clip
// two and a half times. Each frame takes 256 * 144 * 4 = 147456 bytes, about 3.5 MB for the set.
constexpr int kClipWidth = 256, kClipHeight = 144, kClipFrames = 24;

// One frame of the clip: a deer bounding across rolling hills under a low sun, the hills
// scrolling at two speeds. Pure arithmetic, so every run makes the same clip.
std::shared_ptr<const TextureData> MakeFrame(int index) {
    auto tex = std::make_shared<TextureData>();
    tex->width = kClipWidth;
    tex->height = kClipHeight;
    tex->pixels.resize(static_cast<size_t>(kClipWidth) * kClipHeight * 4);
    const float phase = static_cast<float>(index) / kClipFrames;  // 0..1 over the loop
    const float tau = 6.2831853f;
    // Writes one opaque pixel; x and y must lie inside the picture, as nothing checks them. The
    // clamp comes before the cast because converting an out-of-range float to a byte is undefined.
    auto put = [&](int x, int y, float r, float g, float b) {
        auto* p = &tex->pixels[(static_cast<size_t>(y) * kClipWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.f, 1.f) * 255.f);
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.f, 1.f) * 255.f);
        p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.f, 1.f) * 255.f);
        p[3] = 255;
    };
    // The deer: body centre moves left to right once per loop and bobs with its stride.
    const float deerX = -20.f + phase * (kClipWidth + 40.f);
    // Four strides per loop, and the absolute value turns each into two hops. A stride spans six
    // frames, so the sine is sampled at 0 or about 0.87 in size and the lift peaks near 5.2
    // pixels.
    const float bob = std::abs(std::sin(phase * tau * 4.f)) * 6.f;
    const float deerY = 98.f - bob;
    // The same sine with its sign kept, so the legs swing both ways in time with the hops.
    const float stride = std::sin(phase * tau * 4.f);
    for (int y = 0; y < kClipHeight; ++y) {
        for (int x = 0; x < kClipWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float t = fy / kClipHeight;  // 0 top
            // Layers are painted back to front by overwriting the colour: sky, sun, far hills,
            // near hills, deer. Reordering these tests changes what hides what.
            float r = 0.98f - 0.35f * t, g = 0.66f - 0.3f * t, b = 0.38f - 0.1f * t;
            const float sun = std::hypot(fx - 186.f, fy - 46.f);
            if (sun < 18.f) r = 1.f, g = 0.93f, b = 0.7f;
            // Both values are the height of a ridge line, and pixels below it (larger y) are
            // filled. Over a loop the near ridge shifts 256 pixels to the left against 64 for the
            // far one, which gives the depth; the second far term has no phase and stays put.
            const float far = 86.f + 10.f * std::sin((fx + phase * 64.f) * 0.045f) + 5.f * std::sin(fx * 0.11f);
            const float near = 108.f + 8.f * std::sin((fx + phase * 256.f) * 0.03f + 1.f);
            if (fy > far) r = 0.36f, g = 0.3f, b = 0.33f;
            if (fy > near) r = 0.12f, g = 0.2f, b = 0.1f;
            // Deer silhouette: body ellipse, neck and head, four legs swinging in pairs.
            const float dx = fx - deerX, dy = fy - deerY;
            // An ellipse with half-axes 14 and 6, the roots of 196 and 36.
            bool deer = (dx * dx) / 196.f + (dy * dy) / 36.f < 1.f;
            deer = deer || (dx > 9.f && dx < 14.f && dy > -16.f && dy < -2.f);
            deer = deer || std::hypot(dx - 15.f, dy + 18.f) < 4.5f;
            for (float side : {-1.f, 1.f}) {  // antlers: two tines rising from the head
                // Height above the top of the head, negated because y grows downwards. Each tine
                // leans outwards by half its height: 8 pixels up, it is 4 pixels to the side.
                const float up = -(dy + 21.f);
                if (up > 0.f && up < 10.f && std::abs(dx - 15.f - side * up * 0.5f) < 0.9f) deer = true;
            }
            for (float legX : {-9.f, -5.f, 6.f, 10.f}) {
                // Rear legs (negative legX) and front legs swing in opposite directions. The shift
                // grows from nothing at the hip to the full swing at the foot: with stride 0.87
                // the foot moves 2.6 pixels and the middle of the leg 1.3.
                const float swing = (legX < 0 ? stride : -stride) * 3.f;
                const float along = dy - 3.f;
                if (along > 0.f && along < 13.f && std::abs(dx - legX - swing * along / 13.f) < 1.3f) deer = true;
            }
            if (deer) r = 0.05f, g = 0.05f, b = 0.04f;
            put(x, y, r, g, b);
        }
    }
    return tex;
}

// Creates a child placed by its anchors, given as fractions of the parent, with no extra size
// added. The new object belongs to the parent's hierarchy; the returned component is only a handle
// to it.
template <class T>
T* AddUi(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, T** out = nullptr) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = {0.f, 0.f};
    T* c = go->AddComponent<T>();
    if (out) *out = c;
    return c;
}

}  // namespace

// The frames are built inside the first call, so the first advert opened pays for the drawing. The
// list never changes afterwards, and the reference stays good for the rest of the run.
const std::vector<std::shared_ptr<const TextureData>>& AdVideoPanel::ClipFrames() {
    static const std::vector<std::shared_ptr<const TextureData>> frames = [] {
        std::vector<std::shared_ptr<const TextureData>> v;
        for (int i = 0; i < kClipFrames; ++i) v.push_back(MakeFrame(i));
        return v;
    }();
    return frames;
}

AdVideoPanel* AdVideoPanel::Open(float seconds, std::function<void(ShowResult)> done) {
    auto* root = GameObject::Create("AdVideoPanel");
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    // A full-screen backdrop that also takes every press meant for the game underneath.
    root->AddComponent<Image>()->color = Color{0.f, 0.f, 0.f, 1.f};

    // The areas are stacked without overlap: the clip from 0.12 to 0.9 of the height, title and
    // countdown above it up to 0.98, and the skip button below it from 0.025 to 0.1.
    auto* video = AddUi<Image>(root, "Clip", {0.1f, 0.12f}, {0.9f, 0.9f});
    auto* title = AddUi<Text>(root, "Title", {0.1f, 0.9f}, {0.6f, 0.98f});
    title->text = "Advert";
    title->fontSize = 30;
    title->alignment = TextAnchor::MiddleLeft;
    auto* countdown = AddUi<Text>(root, "Countdown", {0.6f, 0.9f}, {0.9f, 0.98f});
    countdown->fontSize = 30;
    countdown->alignment = TextAnchor::MiddleRight;

    auto* skipBack = AddUi<Image>(root, "Skip", {0.76f, 0.025f}, {0.9f, 0.1f});
    skipBack->color = Color{0.95f, 0.95f, 0.95f, 0.9f};
    auto* skip = skipBack->gameObject()->AddComponent<Button>();
    auto* skipLabel = AddUi<Text>(skipBack->gameObject(), "Label", {0.f, 0.f}, {1.f, 1.f});
    skipLabel->text = "Skip";
    skipLabel->fontSize = 28;
    skipLabel->color = Color{0.1f, 0.1f, 0.1f, 1.f};
    skipLabel->alignment = TextAnchor::MiddleCenter;
    // The label covers the whole button, so it is left out of hit tests and the press lands on the
    // image that shares the button's object.
    skipLabel->raycastTarget = false;

    auto* panel = root->AddComponent<AdVideoPanel>();
    panel->seconds_ = seconds;
    panel->done_ = std::move(done);
    panel->video_ = video;
    panel->countdown_ = countdown;
    panel->skip_ = skip;
    // The listener keeps a Ref and tests it at click time, so a click arriving after the panel is
    // gone does nothing.
    Ref<AdVideoPanel> self = panel;
    skip->clicked.AddListener([self] {
        if (auto* p = self.get()) p->Skip();
    });
    // The first picture and number are set here so that the panel is complete before its first
    // Update.
    video->texture = Asset<TextureData>{ClipFrames().front(), "ad/clip"};
    countdown->text = std::to_string(static_cast<int>(std::ceil(seconds)));
    return panel;
}

float AdVideoPanel::secondsLeft() const { return std::max(0.f, seconds_ - static_cast<float>(elapsed_)); }

void AdVideoPanel::Update() {
    // An Update that still arrives after the end must not move the clock or touch the picture.
    if (finished_) return;
    elapsed_ += Time::unscaledDeltaTime;
    const auto& frames = ClipFrames();
    // The picture follows from the elapsed time, so a slow frame skips pictures instead of
    // stretching the clip. At 3.3 seconds, 39.6 is cut to 39, and 39 % 24 shows frame 15.
    const auto index = static_cast<size_t>(elapsed_ * kFramesPerSecond) % frames.size();
    if (auto* v = video_.get()) v->texture = Asset<TextureData>{frames[index], "ad/clip"};
    // Rounding up keeps 5 on screen through the first second and 1 until the end; 0.3 seconds left
    // still reads 1.
    if (auto* c = countdown_.get()) c->text = std::to_string(static_cast<int>(std::ceil(secondsLeft())));
    if (elapsed_ >= seconds_) Finish(ShowResult::Finished);
}

void AdVideoPanel::Finish(ShowResult result) {
    if (finished_) return;
    // Raised before Destroy, so that OnDestroy finds the panel finished and does not add a Failed
    // report.
    finished_ = true;
    Destroy(gameObject());
    // The callback is moved out of the panel before it runs, so it may call back into the panel or
    // cause its removal without being destroyed while running.
    if (auto done = std::exchange(done_, {})) done(result);
}

void AdVideoPanel::OnDestroy() {
    // Removed before the clip ended (the world went away): the caller still hears once.
    if (!finished_) {
        // Set ahead of the callback here too, so a Skip made from inside it has no effect.
        finished_ = true;
        if (auto done = std::exchange(done_, {})) done(ShowResult::Failed);
    }
}

}  // namespace platform
