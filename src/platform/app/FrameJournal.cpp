#include "platform/app/FrameJournal.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Outside.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"

#ifndef WILDSCOPE_BUILD_ID
#define WILDSCOPE_BUILD_ID "unknown"
#endif

namespace platform {
namespace {

constexpr int kVersion = 1;

uint64_t Fnv(uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // a separator, so "ab"+"c" and "a"+"bc" differ
}

uint64_t KeysHash() {
    uint64_t h = 14695981039346656037ull;
    KeyValueStore::Current().ForEach([&h](const std::string& key, const int32_t* i, const std::string* s) {
        h = Fnv(h, key);
        h = Fnv(h, i ? "i" + std::to_string(*i) : "s" + *s);
    });
    return h;
}

nlohmann::json ToJson(const Vector3& v) { return {v.x, v.y, v.z}; }

bool ReadVec(const nlohmann::json& j, Vector3& v) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return false;
    v = Vector3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

std::string Where(const Vector3& v) { return fmt::format("({:.4f}, {:.4f}, {:.4f})", v.x, v.y, v.z); }

}  // namespace

std::string FrameJournal::BuildId() { return WILDSCOPE_BUILD_ID; }

std::unique_ptr<FrameJournal> FrameJournal::Record(const std::filesystem::path& file, ReplayHeader header,
                                                   std::string& error) {
    auto j = std::unique_ptr<FrameJournal>(new FrameJournal());
    j->file_ = file;
    j->header_ = std::move(header);
    j->header_.build = BuildId();
    j->out_.open(file, std::ios::trunc);
    if (!j->out_) {
        error = fmt::format("{}: cannot write the recording", file.string());
        return nullptr;
    }
    return j;
}

std::unique_ptr<FrameJournal> FrameJournal::Replay(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot read the recording", file.string());
        return nullptr;
    }
    auto j = std::unique_ptr<FrameJournal>(new FrameJournal());
    j->replaying_ = true;
    j->file_ = file;
    std::string line;
    int number = 0;
    std::map<std::string, Vector3> objects;  // digests hold changes; this is the whole recorded world
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: line {}: {}", file.string(), number, why);
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto doc = nlohmann::json::parse(line, nullptr, false);
        if (doc.is_discarded()) return fail("does not parse");
        if (number == 1) {
            if (!doc.is_object() || doc.value("wildscope_replay", 0) != kVersion)
                return fail("not a recording of this game (expected \"wildscope_replay\": 1)");
            auto& h = j->header_;
            h.build = doc.value("build", "");
            h.seed = doc.value("seed", 1u);
            h.scene = doc.value("scene", "");
            h.width = doc.value("width", 1280);
            h.height = doc.value("height", 720);
            if (doc.contains("game") && doc["game"].is_object()) h.game = doc["game"];
            if (doc.contains("keys") && doc["keys"].is_object()) h.keys = doc["keys"];
            if (h.scene.empty()) return fail("the header names no scene");
            continue;
        }
        if (doc.is_array()) {  // a frame: [real seconds, events] or [real seconds, events, answers]
            if (doc.size() < 2 || doc.size() > 3 || !doc[0].is_number() || !doc[1].is_array() ||
                doc[0].get<double>() < 0)
                return fail("expected a frame [seconds, [events]] or [seconds, [events], [answers]]");
            Frame f{doc[0].get<double>(), doc[1].dump(), {}};
            if (doc.size() == 3) {
                if (!doc[2].is_array()) return fail("a frame's answers are not a list");
                for (const auto& a : doc[2]) {
                    if (!a.is_array() || a.size() != 2 || !a[0].is_string() || !a[1].is_number_integer())
                        return fail("expected an answer [\"what\", integer]");
                    f.answers.push_back({a[0].get<std::string>(), a[1].get<int64_t>()});
                }
            }
            j->answers_ = j->answers_ || !f.answers.empty();
            j->frames_.push_back(std::move(f));
            continue;
        }
        if (!doc.is_object() || !doc.contains("second") || !doc["second"].is_number_integer())
            return fail("expected a frame or a digest");
        WorldDigest d;
        d.second = doc["second"].get<int>();
        d.scene = doc.value("scene", "");
        d.timeScale = doc.value("timeScale", 1.f);
        d.keys = std::stoull(doc.value("keys", std::string("0")), nullptr, 16);
        if (doc.contains("set") && doc["set"].is_object())
            for (const auto& [name, v] : doc["set"].items()) {
                Vector3 p;
                if (!ReadVec(v, p)) return fail("digest: \"" + name + "\" is not a position");
                objects[name] = p;
            }
        if (doc.contains("gone") && doc["gone"].is_array())
            for (const auto& name : doc["gone"])
                if (name.is_string()) objects.erase(name.get<std::string>());
        d.objects = objects;
        j->recorded_[d.second] = std::move(d);
    }
    if (number == 0) {
        error = fmt::format("{}: the recording is empty", file.string());
        return nullptr;
    }
    if (j->header_.build != BuildId())
        spdlog::warn("replay: recorded by build {}, playing on build {}; it may depart", j->header_.build, BuildId());
    return j;
}

FrameJournal::~FrameJournal() {
    if (started_) Outside::SetTap(nullptr);
}

int64_t FrameJournal::Reply(std::string_view what, const std::function<int64_t()>& live) {
    if (!replaying_) {
        const int64_t value = live();
        asked_.push_back({std::string(what), value});
        return value;
    }
    // A recording made before answers were kept has none: the run asks the world as it is.
    if (!answers_) return live();
    // The frame's answers come in the order they were asked; one asked out of turn is a departure.
    if (frame_ < static_cast<int>(frames_.size())) {
        const auto& answers = frames_[static_cast<size_t>(frame_)].answers;
        if (answered_ < answers.size() && answers[answered_].what == what) return answers[answered_++].value;
    }
    if (frame_ < static_cast<int>(frames_.size()))
        Depart(fmt::format("replay departs at frame {}: the run asks \"{}\", which the recording did not", frame_, what));
    return live();
}

void FrameJournal::Depart(const std::string& why) {
    if (!departure_.empty()) return;
    departure_ = why;
    spdlog::error("{}", departure_);
}

bool FrameJournal::Start(std::string& error) {
    Random::InitState(header_.seed);
    started_ = true;
    Outside::SetTap([this](std::string_view what, const std::function<int64_t()>& live) { return Reply(what, live); });
    SceneManager::deterministicLoads = true;
    FileRequest::deterministic = true;
    auto& store = KeyValueStore::Current();
    if (replaying_) {
        for (const auto& [key, value] : header_.keys.items()) {
            if (value.is_number_integer())
                store.SetInt(key, value.get<int32_t>());
            else if (value.is_string())
                store.SetString(key, value.get<std::string>());
        }
        InputSystem::SetRecording(false);
        return true;
    }
    header_.keys = nlohmann::json::object();
    store.ForEach([this](const std::string& key, const int32_t* i, const std::string* s) {
        header_.keys[key] = i ? nlohmann::json(*i) : nlohmann::json(*s);
    });
    nlohmann::json h = {{"wildscope_replay", kVersion}, {"build", header_.build}, {"seed", header_.seed},
                        {"scene", header_.scene},       {"width", header_.width}, {"height", header_.height},
                        {"game", header_.game},         {"keys", header_.keys}};
    out_ << h.dump() << '\n';
    out_.flush();
    if (!out_) {
        error = fmt::format("{}: cannot write the recording", file_.string());
        return false;
    }
    InputSystem::SetRecording(true);
    return true;
}

double FrameJournal::BeforeFrame(double live) {
    lastDt_ = live;
    if (!replaying_ || frame_ >= static_cast<int>(frames_.size())) return live;
    std::string error;
    if (!InputSystem::QueueRecordedEvents(frames_[static_cast<size_t>(frame_)].events, error))
        spdlog::error("replay: frame {}: {}", frame_, error);
    lastDt_ = frames_[static_cast<size_t>(frame_)].dt;
    return lastDt_;
}

void FrameJournal::AfterFrame(Engine& engine) {
    if (!replaying_) {
        out_ << "[" << nlohmann::json(lastDt_).dump() << "," << InputSystem::RecordedFrameEvents();
        if (!asked_.empty()) {
            nlohmann::json answers = nlohmann::json::array();
            for (const auto& a : asked_) answers.push_back({a.what, a.value});
            out_ << "," << answers.dump();
            asked_.clear();
        }
        out_ << "]\n";
    } else if (answers_ && departure_.empty() && frame_ < static_cast<int>(frames_.size()) &&
               answered_ < frames_[static_cast<size_t>(frame_)].answers.size()) {
        Depart(fmt::format("replay departs at frame {}: the run did not ask \"{}\", which the recording did", frame_,
                           frames_[static_cast<size_t>(frame_)].answers[answered_].what));
    }
    answered_ = 0;
    ++frame_;
    const int second = static_cast<int>(std::floor(Time::realtimeSinceStartup));
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    WorldDigest now = Digest(engine, second);
    if (!replaying_) {
        WriteDigest(now);
        return;
    }
    if (!departure_.empty()) return;
    auto it = recorded_.find(second);
    if (it == recorded_.end()) return;
    ++compared_;
    std::string diff = Compare(it->second, now);
    if (!diff.empty()) Depart(fmt::format("replay departs at second {}: {}", second, diff));
}

bool FrameJournal::finished() const {
    return replaying_ && (!departure_.empty() || frame_ >= static_cast<int>(frames_.size()));
}

void FrameJournal::WriteDigest(const WorldDigest& d) {
    nlohmann::json set = nlohmann::json::object();
    nlohmann::json gone = nlohmann::json::array();
    for (const auto& [name, p] : d.objects) {
        auto it = written_.find(name);
        if (it == written_.end() || it->second != p) set[name] = ToJson(p);
    }
    for (const auto& [name, p] : written_)
        if (!d.objects.count(name)) gone.push_back(name);
    written_ = d.objects;
    nlohmann::json line = {{"second", d.second},
                           {"scene", d.scene},
                           {"timeScale", d.timeScale},
                           {"keys", fmt::format("{:x}", d.keys)},
                           {"set", set}};
    if (!gone.empty()) line["gone"] = gone;
    out_ << line.dump() << '\n';
    out_.flush();
}

WorldDigest FrameJournal::Digest(Engine& engine, int second) {
    WorldDigest d;
    d.second = second;
    d.scene = SceneManager::GetActiveScene().name;
    d.timeScale = Time::timeScale;
    d.keys = KeysHash();
    std::map<std::string, int> seen;
    for (const auto& go : engine.objects()) {
        if (!go || !go->activeInHierarchy() || go->isTemplate()) continue;
        const Transform* t = go->transform();
        // The player, the animals and the bullets sit at the top two levels; their bones and
        // zones follow them.
        if (t->parent() && t->parent()->parent()) continue;
        const int n = seen[go->name()]++;
        d.objects[go->name() + "#" + std::to_string(n)] = t->position();
    }
    return d;
}

std::string FrameJournal::Compare(const WorldDigest& recorded, const WorldDigest& now) {
    if (recorded.scene != now.scene)
        return fmt::format("the scene is \"{}\", recorded \"{}\"", now.scene, recorded.scene);
    for (const auto& [name, p] : recorded.objects) {
        auto it = now.objects.find(name);
        if (it == now.objects.end()) return fmt::format("object {} is missing (recorded at {})", name, Where(p));
        if (it->second != p)
            return fmt::format("object {} is at {}, recorded at {}", name, Where(it->second), Where(p));
    }
    for (const auto& [name, p] : now.objects)
        if (!recorded.objects.count(name)) return fmt::format("object {} at {} was not recorded", name, Where(p));
    if (recorded.timeScale != now.timeScale)
        return fmt::format("the time scale is {}, recorded {}", now.timeScale, recorded.timeScale);
    if (recorded.keys != now.keys) return "the saved keys differ from the recording";
    return {};
}

}  // namespace platform
