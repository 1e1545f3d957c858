#pragma once
// Switches the analytics service on at start when the device is online and consent to adverts
// has been given, after the service checked its own dependencies on its own thread.
#include <future>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/sdk/AnalyticsService.h"

namespace game {

class QuillHandler : public platform::Behaviour {
public:
    static inline platform::Ref<QuillHandler> instance;

    bool isQuillEnabled = false;

    void Awake() override;
    void Start() override;
    // A check still running when the scene goes is waited for, so its outcome is never lost.
    void OnDestroy() override;

    static void Reflect(platform::TypeBuilder<QuillHandler>&) {}

private:
    platform::Coroutine Completion();
    platform::DependencyStatus Outcome();
    void Complete(platform::DependencyStatus status);

    std::shared_future<platform::DependencyStatus> check_;
    bool completed_ = false;
};

}  // namespace game
