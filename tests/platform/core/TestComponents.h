/*
 * Turns lifecycle callbacks into journal lines in call order, while repeated frame callbacks and
 * the reflected methods leave their traces in counters and fields. The journal is shared by all
 * Recorders and outlives them, so entries stay until something clears it. RegisterTestTypes makes
 * the type known by name, and Reflect lists the members that can then be reached by name.
 */
#pragma once
// Small components that record what the engine calls, for the engine tests.
#include <string>
#include <vector>

#include "platform/core/Reflect.h"

namespace coretest {

using namespace platform;

// Every callback appends "<object>.<callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Only the first Update is journalled: three frames add one line but leave updates at 3.
        if (updates == 1) Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { ++pings; }
    void Hit(float amount) { damage += amount; }
    void Say(const std::string& s) { said = s; }

    // Hit is registered as ApplyDamage, so its reflected name differs from its C++ name.
    static void Reflect(TypeBuilder<Recorder>& t) {
        t.field("speed", &Recorder::speed)
            .field("label", &Recorder::label)
            .field("target", &Recorder::target)
            .field("peer", &Recorder::peer)
            .field("list", &Recorder::list)
            .method("Ping", &Recorder::Ping)
            .method("ApplyDamage", &Recorder::Hit)
            .method("Say", &Recorder::Say);
    }

    float speed = 1.f;
    std::string label;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<Ref<GameObject>> list;
    int updates = 0, fixedUpdates = 0, pings = 0;
    float damage = 0;
    std::string said;

private:
    void Note(const char* what) { Journal().push_back(gameObject()->name() + "." + what); }
};

inline void RegisterTestTypes() { RegisterType<Recorder, Behaviour>("Recorder"); }

}  // namespace coretest
