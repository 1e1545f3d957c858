/*
 * Records a run as lines of JSON, or plays such a file back and reports where the new run first
 * differs. Record or Replay makes the journal, and Start must run before the scene loads, because
 * it seeds the random numbers, taps outside reads and saves or restores the stored keys. Then each
 * frame passes through BeforeFrame, which supplies the time step and input, Reply, which keeps or
 * returns outside values, and AfterFrame. AfterFrame writes or checks the frame, and when a new
 * second begins it also writes or compares a digest of the world. The first departure is kept and
 * stops further comparison.
 */
#include "platform/app/FrameJournal.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Outside.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/FileRequest.h"
#include "platform/device/KeyValueStore.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/JsonDepth.h"
#include "platform/scene/SceneManager.h"

#ifndef WILDSCOPE_BUILD_ID
#define WILDSCOPE_BUILD_ID "unknown"
#endif

namespace platform {
namespace {

// Parse accepts this number alone, so raising it makes every recording written before the change
// unreadable.
constexpr int kVersion = 1;

// Takes the hash so far and returns the next one, so calls can be chained over many strings; the
// result depends on their order.
uint64_t Fnv(uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // a separator, so "ab"+"c" and "a"+"bc" differ
}

// The letter before each value keeps types apart: the integer 5 is hashed as "i5" and the string
// "5" as "s5". The order in which ForEach visits the keys affects the result, so recording and
// replay must visit them alike.
uint64_t KeysHash() {
    uint64_t h = 14695981039346656037ull;
    KeyValueStore::Current().ForEach([&h](const std::string& key, const int32_t* i, const std::string* s) {
        h = Fnv(h, key);
        h = Fnv(h, i ? "i" + std::to_string(*i) : "s" + *s);
    });
    return h;
}

// The floats widen to doubles and are printed with enough digits to read back as the same floats.
// Compare relies on that, since it tests positions for exact equality.
nlohmann::json ToJson(const Vector3& v) { return {v.x, v.y, v.z}; }

bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte 0x80.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask drops the length bits: 0x1f for two bytes, 0x0f for three, 0x07 for four. For
        // C3 A9 the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 0x2) return false;
            cp = (cp << 6) | (t & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80, for example, decodes to 0, which is below the 0x80 that a two-byte form must
        // reach, so it is refused.
        if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n;
    }
    return true;
}

std::string Hex(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) out += fmt::format("{:02x}", c);
    return out;
}

// The reader checked the digits; an odd last one is dropped.
std::string Unhex(const std::string& h) {
    std::string out;
    out.reserve(h.size() / 2);
    for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// Unhex depends on this check, because std::stoi throws on text that does not start with a digit.
// The empty string passes, so an empty value can be stored as hex.
bool IsHex(const std::string& h) {
    return h.size() % 2 == 0 && h.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::string Where(const Vector3& v) { return fmt::format("({:.4f}, {:.4f}, {:.4f})", v.x, v.y, v.z); }

}  // namespace

std::string FrameJournal::BuildId() { return WILDSCOPE_BUILD_ID; }

// Opening truncates an existing file at once, but nothing is written until Start. The build in the
// given header is overwritten with this program's own. Returns null with `error` set if the file
// cannot be opened.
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
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("{}: cannot read the recording: {}", file.string(), ec.message());
        return nullptr;
    }
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        error = fmt::format("{}: the recording is {} bytes, more than the {} a recording may have", file.string(),
                            size, kMaxFileBytes);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = fmt::format("{}: cannot read the recording", file.string());
        return nullptr;
    }
    return Parse(file.string(), text, error);
}

namespace {

// One line's fields, read with their type and range checked; the first fault names the field.
class Fields {
public:
    // Keeps references to both arguments, so they must outlive this object. `why` has to be empty
    // on entry, because the readers below use its emptiness to tell an absent optional field from
    // a missing required one.
    Fields(const nlohmann::json& doc, std::string& why) : doc_(doc), why_(why) {}

    bool Int(const char* name, int64_t lo, int64_t hi, int64_t& out, bool required = false) {
        const nlohmann::json* v = Find(name, required);
        // Find has already called Fail if the field was required, so `why_` is filled and this
        // gives false. For an absent optional field it gives true and leaves `out` at the caller's
        // default.
        if (v == nullptr) return why_.empty();
        return IntValue(*v, name, lo, hi, out);
    }
    bool IntValue(const nlohmann::json& v, const std::string& name, int64_t lo, int64_t hi, int64_t& out) {
        const bool fits = v.is_number_unsigned()   ? v.get<uint64_t>() <= static_cast<uint64_t>(hi)
                          : v.is_number_integer() ? v.get<int64_t>() >= lo && v.get<int64_t>() <= hi
                                                  : false;
        if (!fits) return Fail(name, fmt::format("an integer {}..{}", lo, hi));
        out = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        return true;
    }
    bool Float(const char* name, float& out) {
        const nlohmann::json* v = Find(name, false);
        if (v == nullptr) return why_.empty();
        return FloatValue(*v, name, out);
    }
    bool FloatValue(const nlohmann::json& v, const std::string& name, float& out) {
        // The range is tested as a double, before the cast: 1e39 is a valid double but lies
        // outside float, and converting it would be undefined.
        if (!v.is_number() || !std::isfinite(v.get<double>()) ||
            std::fabs(v.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
            return Fail(name, "a finite number");
        out = static_cast<float>(v.get<double>());
        return true;
    }
    bool String(const char* name, std::string& out, bool required = false) {
        const nlohmann::json* v = Find(name, required);
        if (v == nullptr) return why_.empty();
        if (!v->is_string()) return Fail(name, "a string");
        out = v->get<std::string>();
        return true;
    }
    // An object or array field, handed back unread; absent gives nullptr.
    bool Kind(const char* name, nlohmann::json::value_t kind, const nlohmann::json*& out) {
        // Success with a null `out` means the field is absent, so callers must test the pointer
        // before using it.
        out = Find(name, false);
        if (out == nullptr || out->type() == kind) return true;
        return Fail(name, kind == nlohmann::json::value_t::object ? "an object" : "an array");
    }
    bool Fail(const std::string& name, const std::string& expected) {
        why_ = fmt::format("field \"{}\": expected {}", name, expected);
        return false;
    }

private:
    const nlohmann::json* Find(const char* name, bool required) {
        auto it = doc_.find(name);
        if (it != doc_.end()) return &*it;
        if (required) Fail(name, "it to be there");
        return nullptr;
    }

    const nlohmann::json& doc_;
    std::string& why_;
};

constexpr int64_t kInt32Lo = std::numeric_limits<int32_t>::min(), kInt32Hi = std::numeric_limits<int32_t>::max();

}  // namespace

// The first non-empty line must be the header. After it, an array is a frame and an object with
// "second" is a digest, and the two may be mixed in any order. One bad line rejects the whole
// recording: the result is null and `error` names the line.
std::unique_ptr<FrameJournal> FrameJournal::Parse(const std::string& name, std::string_view text, std::string& error) {
    auto j = std::unique_ptr<FrameJournal>(new FrameJournal());
    j->replaying_ = true;
    j->file_ = name;
    int number = 0;
    std::string why;
    // Captures `number` by reference, so the message names the line being read when it is called.
    // It returns nullptr so that each rejection is a single return statement.
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}: line {}: {}", name, number, what);
        return nullptr;
    };
    if (text.size() > kMaxFileBytes)
        return fail(fmt::format("the recording is more than the {} bytes a recording may have", kMaxFileBytes));
    bool header = false;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before empty lines are skipped, so the number in an error matches what a text
        // editor shows.
        ++number;
        if (line.empty()) continue;
        if (line.size() > kMaxLineBytes)
            return fail(fmt::format("the line is {} bytes, more than the {} a line may have", line.size(), kMaxLineBytes));
        size_t at = 0;
        // Depth is measured on the raw text, before the parser builds a tree from it. `at` counts
        // from 0 and the message from 1.
        if (!JsonDepth::Within(line, kMaxDepth, at))
            return fail(fmt::format("nested deeper than {} at byte {}", kMaxDepth, at + 1));
        auto doc = nlohmann::json::parse(line, nullptr, false);
        if (doc.is_discarded()) return fail("does not parse");
        Fields f(doc, why);
        if (!header) {
            header = true;
            // These values stand when the header leaves the field out: seed 1 and a 1280 by 720
            // window.
            int64_t version = 0, seed = 1, width = 1280, height = 720;
            auto& h = j->header_;
            const nlohmann::json *game = nullptr, *keys = nullptr;
            if (!doc.is_object() || !f.Int("wildscope_replay", 0, kInt32Hi, version, true) || version != kVersion)
                return fail("not a recording of this game (expected \"wildscope_replay\": 1)");
            if (!f.String("build", h.build) || !f.Int("seed", 0, 4294967295ll, seed) ||
                !f.String("scene", h.scene, true) || !f.Int("width", 16, 16384, width) ||
                !f.Int("height", 16, 16384, height) || !f.Kind("game", nlohmann::json::value_t::object, game) ||
                !f.Kind("keys", nlohmann::json::value_t::object, keys))
                return fail(why);
            if (h.scene.empty()) return fail("the header names no scene");
            h.seed = static_cast<uint32_t>(seed);
            h.width = static_cast<int>(width);
            h.height = static_cast<int>(height);
            if (game) {
                for (const auto& [k, v] : game->items())
                    if (v.is_structured()) return fail(fmt::format("field \"game.{}\": expected a plain value", k));
                h.game = *game;
            }
            if (keys) {
                for (const auto& [k, v] : keys->items()) {
                    int64_t i = 0;
                    // A key whose bytes are not UTF-8 is stored as "hex:" plus its digits. They
                    // are checked here because Start decodes them without checking again.
                    if (k.rfind("hex:", 0) == 0 && !IsHex(k.substr(4)))
                        return fail(fmt::format("field \"keys.{}\": expected hex digits after \"hex:\"", k));
                    const bool hex = v.is_object() && v.size() == 1 && v.contains("hex") && v["hex"].is_string() &&
                                     IsHex(v["hex"].get<std::string>());
                    // A value may be a string, an object holding only "hex", or a 32-bit integer.
                    // IntValue runs only when the first two do not match, and its message is then
                    // extended with the other forms.
                    if (!v.is_string() && !hex && !f.IntValue(v, "keys." + k, kInt32Lo, kInt32Hi, i))
                        return fail(why + ", a string or {\"hex\": digits}");
                    // Two digits make one byte, so "ff00" counts as 2 bytes against the limit.
                    if (hex && v["hex"].get_ref<const std::string&>().size() / 2 > KeyValueStore::kMaxValueBytes)
                        return fail(fmt::format("field \"keys.{}\": longer than a saved value may be", k));
                    if (v.is_string() && v.get_ref<const std::string&>().size() > KeyValueStore::kMaxValueBytes)
                        return fail(fmt::format("field \"keys.{}\": longer than a saved value may be", k));
                }
                h.keys = *keys;
            }
            continue;
        }
        if (doc.is_array()) {  // a frame: [real seconds, events] or [real seconds, events, answers]
            float dt = 0;
            // `dt` serves only for this check. A step of 0 is allowed; a negative one or one above
            // an hour is refused.
            if (doc.size() < 2 || doc.size() > 3 || !f.FloatValue(doc[0], "seconds", dt) || dt < 0 || dt > 3600.f)
                return fail("expected a frame [seconds 0..3600, [events]] or [seconds, [events], [answers]]");
            if (!InputSystem::CheckRecordedEvents(doc[1], why)) return fail(why);
            // The step is kept as the full double from the file, not the checked float, so the
            // replay gets exactly the recorded value. The events go back to text, the form
            // QueueRecordedEvents is given later.
            Frame frame{doc[0].get<double>(), doc[1].dump(), {}};
            if (doc.size() == 3) {
                // What the run read from outside during the frame: ["what", integer] in the order asked.
                if (!doc[2].is_array()) return fail("a frame's answers: expected an array");
                for (const auto& a : doc[2]) {
                    // An unsigned number above INT64_MAX also counts as an integer in this JSON
                    // library, so it is refused separately; get<int64_t> would turn it into
                    // another value.
                    if (!a.is_array() || a.size() != 2 || !a[0].is_string() || a[0].get_ref<const std::string&>().size() > 64 ||
                        !a[1].is_number_integer() ||
                        (a[1].is_number_unsigned() && a[1].get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
                        return fail("a frame's answers: expected [\"what\" (at most 64 bytes), integer]");
                    frame.answers.push_back({a[0].get<std::string>(), a[1].get<int64_t>()});
                }
            }
            // A single answer anywhere in the file switches Reply to strict matching for the whole
            // replay, including frames that have no answers.
            j->answers_ = j->answers_ || !frame.answers.empty();
            j->frames_.push_back(std::move(frame));
            continue;
        }
        if (!doc.is_object() || !doc.contains("second")) return fail("expected a frame or a digest");
        DigestLine d;
        int64_t second = 0;
        std::string keys = "0";
        const nlohmann::json *set = nullptr, *gone = nullptr;
        if (!f.Int("second", 0, kInt32Hi, second, true) || !f.String("scene", d.head.scene) ||
            !f.Float("timeScale", d.head.timeScale) || !f.String("keys", keys) ||
            !f.Kind("set", nlohmann::json::value_t::object, set) || !f.Kind("gone", nlohmann::json::value_t::array, gone))
            return fail(why);
        // At most 16 hex digits fit in 64 bits, so the std::stoull below cannot throw. An absent
        // field reads as "0".
        if (keys.empty() || keys.size() > 16 || keys.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return fail("field \"keys\": expected a hash of 1..16 hex digits");
        // AfterFrame walks the digests with a cursor that only moves forward, so seconds must
        // strictly rise. Gaps are fine: 3 then 5 passes, 3 then 3 does not.
        if (!j->recorded_.empty() && second <= j->recorded_.back().head.second)
            return fail(fmt::format("field \"second\": {} does not follow second {}", second,
                                    j->recorded_.back().head.second));
        d.head.second = static_cast<int>(second);
        d.head.keys = std::stoull(keys, nullptr, 16);
        if (set)
            for (const auto& [object, v] : set->items()) {
                Vector3 p;
                if (!v.is_array() || v.size() != 3 || !f.FloatValue(v[0], "set." + object, p.x) ||
                    !f.FloatValue(v[1], "set." + object, p.y) || !f.FloatValue(v[2], "set." + object, p.z))
                    return fail(fmt::format("field \"set.{}\": expected a position [x, y, z]", object));
                d.set.emplace_back(object, p);
            }
        if (gone)
            for (const auto& object : *gone) {
                if (!object.is_string()) return fail("field \"gone\": expected names");
                d.gone.push_back(object.get<std::string>());
            }
        j->recorded_.push_back(std::move(d));
    }
    if (!header) {
        error = fmt::format("{}: the recording is empty", name);
        return nullptr;
    }
    // A different build is only a warning, since its run may still match.
    if (j->header_.build != BuildId())
        spdlog::warn("replay: recorded by build {}, playing on build {}; it may depart", j->header_.build, BuildId());
    return j;
}

FrameJournal::~FrameJournal() {
    // The tap holds `this`, so it must not outlive the journal. A journal that was never started
    // leaves the current tap alone, as it may belong to another.
    if (started_) Outside::SetTap(nullptr);
}

// While recording, it asks `live` and keeps the value for the frame's line. In a replay it returns
// the recorded value without calling `live`. Questions asked between frames, such as during the
// scene load, belong to the next frame in both modes.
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
        // Only the next unused answer is considered. If "a" is next and the run asks "b", the
        // position stays put, the departure is noted and "b" gets a live value.
        if (answered_ < answers.size() && answers[answered_].what == what) return answers[answered_++].value;
    }
    // Past the last recorded frame there is nothing to depart from, so the live value is used
    // without a report.
    if (frame_ < static_cast<int>(frames_.size()))
        Depart(fmt::format("replay departs at frame {}: the run asks \"{}\", which the recording did not", frame_, what));
    return live();
}

void FrameJournal::Depart(const std::string& why) {
    // Only the first departure is kept, since later differences usually follow from it. A
    // non-empty `departure_` also ends the digest comparisons and makes finished() true.
    if (!departure_.empty()) return;
    departure_ = why;
    spdlog::error("{}", departure_);
}

bool FrameJournal::Start(std::string& error) {
    Random::InitState(header_.seed);
    // Set before the tap goes in, so the destructor removes the tap even when Start fails further
    // down.
    started_ = true;
    Outside::SetTap([this](std::string_view what, const std::function<int64_t()>& live) { return Reply(what, live); });
    // Both switches are turned on for recording as well as replay, so that the two runs load
    // scenes and files in the same way.
    SceneManager::deterministicLoads = true;
    FileRequest::deterministic = true;
    auto& store = KeyValueStore::Current();
    if (replaying_) {
        // Keys are set on top of what the store already holds. Any other key there stays and
        // counts in the digests' hash, so a replay should begin with an empty store.
        for (const auto& [name, value] : header_.keys.items()) {
            const std::string key = name.rfind("hex:", 0) == 0 ? Unhex(name.substr(4)) : name;
            if (value.is_number_integer())
                store.SetInt(key, value.get<int32_t>());
            else if (value.is_string())
                store.SetString(key, value.get<std::string>());
            else if (value.is_object())
                store.SetString(key, Unhex(value["hex"].get<std::string>()));
        }
        InputSystem::SetRecording(false);
        return true;
    }
    // Keys the caller put in the header are dropped. The store is copied here, before the scene
    // loads and can change it.
    header_.keys = nlohmann::json::object();
    store.ForEach([this](const std::string& key, const int32_t* i, const std::string* s) {
        // JSON holds UTF-8 only: a saved string (or key) of other bytes goes as hex.
        header_.keys[IsUtf8(key) ? key : "hex:" + Hex(key)] =
            i ? nlohmann::json(*i) : IsUtf8(*s) ? nlohmann::json(*s) : nlohmann::json{{"hex", Hex(*s)}};
    });
    nlohmann::json h = {{"wildscope_replay", kVersion}, {"build", header_.build}, {"seed", header_.seed},
                        {"scene", header_.scene},       {"width", header_.width}, {"height", header_.height},
                        {"game", header_.game},         {"keys", header_.keys}};
    // An indent of -1 keeps the header on one line, which Parse needs. The `replace` handler swaps
    // bytes that are not UTF-8 for a replacement character, where dump would otherwise throw.
    out_ << h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing now lets the check below catch a failed write before the run begins.
    out_.flush();
    if (!out_) {
        error = fmt::format("{}: cannot write the recording", file_.string());
        writeError_ = error;
        return false;
    }
    InputSystem::SetRecording(true);
    return true;
}

// Returns the step the frame must use. A replay also queues the frame's recorded input; if that
// fails, the error is logged and the recorded step is still used. Once the frames run out, the
// live step is returned.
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
        // The number is printed with enough digits to parse back to the same double, so recording
        // and replay advance by identical steps.
        out_ << "[" << nlohmann::json(lastDt_).dump() << "," << InputSystem::RecordedFrameEvents();
        if (!asked_.empty()) {
            nlohmann::json answers = nlohmann::json::array();
            for (const auto& a : asked_) answers.push_back({a.what, a.value});
            out_ << "," << answers.dump();
            asked_.clear();
        }
        out_ << "]\n";
        CheckWritten();
    } else if (answers_ && departure_.empty() && frame_ < static_cast<int>(frames_.size()) &&
               answered_ < frames_[static_cast<size_t>(frame_)].answers.size()) {
        // Answers left over are a departure too. With three recorded and two asked, `answered_` is
        // 2 and the third is the one named.
        Depart(fmt::format("replay departs at frame {}: the run did not ask \"{}\", which the recording did", frame_,
                           frames_[static_cast<size_t>(frame_)].answers[answered_].what));
    }
    answered_ = 0;
    ++frame_;
    const int second = static_cast<int>(std::floor(Time::realtimeSinceStartup));
    // At most one digest is made per frame. If a long frame moves the clock from 3.9 to 6.1,
    // second 6 gets a digest and 4 and 5 get none.
    if (second <= lastSecond_) return;
    lastSecond_ = second;
    WorldDigest now = Digest(engine, second);
    if (!replaying_) {
        WriteDigest(now);
        return;
    }
    if (!departure_.empty()) return;
    // The file holds changes: the recorded world is built up digest by digest as the run reaches them.
    bool due = false;
    // Digests for skipped seconds are still applied, because each holds only changes and later
    // ones build on them. Seconds rise, so the last one applied decides `due`: going from 2 to 4
    // with digests at 3 and 4 applies both and compares at 4.
    for (; nextDigest_ < recorded_.size() && recorded_[nextDigest_].head.second <= second; ++nextDigest_) {
        DigestLine& d = recorded_[nextDigest_];
        for (auto& [name, p] : d.set) world_.objects[name] = p;
        for (const auto& name : d.gone) world_.objects.erase(name);
        // `d.head` has no objects of its own, as Parse fills only `set` and `gone`. The built-up
        // map is therefore moved aside while the head's scene, time scale and keys are copied in.
        auto objects = std::move(world_.objects);
        world_ = d.head;
        world_.objects = std::move(objects);
        due = d.head.second == second;
    }
    // Without a digest for exactly this second, the built-up world is from an earlier moment and
    // cannot be compared.
    if (!due) return;
    ++compared_;
    std::string diff = Compare(world_, now);
    if (!diff.empty()) Depart(fmt::format("replay departs at second {}: {}", second, diff));
}

bool FrameJournal::finished() const {
    // A recording never finishes by itself; a replay does at its first departure or after its last
    // frame.
    return replaying_ && (!departure_.empty() || frame_ >= static_cast<int>(frames_.size()));
}

void FrameJournal::WriteDigest(const WorldDigest& d) {
    nlohmann::json set = nlohmann::json::object();
    nlohmann::json gone = nlohmann::json::array();
    for (const auto& [name, p] : d.objects) {
        auto it = written_.find(name);
        // Only differences from the previous digest are written. If A moved, B stayed and C
        // vanished, `set` holds A and `gone` holds C. The first digest finds `written_` empty and
        // lists every object.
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
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing with each digest means that a process which dies loses little more than the frames
    // since the last one.
    out_.flush();
    CheckWritten();
}

void FrameJournal::CheckWritten() {
    // A failed stream stays failed and ignores later writes, so the error is logged once and the
    // game goes on.
    if (out_ || !writeError_.empty()) return;
    writeError_ = fmt::format("{}: cannot write the recording (the disk may be full); it is cut short", file_.string());
    spdlog::error("{}", writeError_);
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
        // Objects sharing a name are numbered in engine order: two called "Deer" become "Deer#0"
        // and "Deer#1". Both runs must hold their objects in the same order, or the pairs would be
        // mismatched.
        const int n = seen[go->name()]++;
        d.objects[go->name() + "#" + std::to_string(n)] = t->position();
    }
    return d;
}

// Returns the first difference found, or an empty string for equal worlds. The scene is checked
// first, because another scene would make nearly every object differ. The keys come last, as a
// hash cannot tell which key changed.
std::string FrameJournal::Compare(const WorldDigest& recorded, const WorldDigest& now) {
    if (recorded.scene != now.scene)
        return fmt::format("the scene is \"{}\", recorded \"{}\"", now.scene, recorded.scene);
    for (const auto& [name, p] : recorded.objects) {
        auto it = now.objects.find(name);
        if (it == now.objects.end()) return fmt::format("object {} is missing (recorded at {})", name, Where(p));
        // Equality is exact, with no tolerance, so even a tiny drift is reported. Where prints
        // four decimals, so the two positions in the message can look the same.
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
