/*
 * Loads scenes from JSON files and from inline text, then checks the objects that result or the
 * error that refuses them. The fixture's own LoadScene and LoadText have finished when they
 * return, while SceneManager's loads take effect during later calls to Step, so those tests step
 * before they look. Recorder components write their lifecycle calls to a shared Journal, which
 * SetUp empties because tests compare whole contents or fixed positions. A refused load must leave
 * the objects already present as they were.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <unistd.h>

#include "../core/TestComponents.h"
#include "support/SceneFixture.h"

using namespace platform;
using coretest::Journal;
using coretest::Recorder;

namespace {

class SceneTest : public wildscope::testing::SceneFixture {
protected:
    SceneTest() : SceneFixture(std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures") {}
    void SetUp() override {
        SceneFixture::SetUp();
        coretest::RegisterTestTypes();
        // The Journal outlives a single test, so entries left by an earlier one would shift the
        // positions checked here.
        Journal().clear();
        // The position in this list is the build index: "order" is 0, which the async test loads
        // by number. "other" is listed but has no file, so loading it exercises the refusal path.
        scenes->SetBuildList({"order", "other"});
    }
};

}  // namespace

// Each object gets Awake and OnEnable before the next object gets either, and a parent comes
// before its children. Start is not part of loading.
TEST_F(SceneTest, ObjectsAreCreatedInFileOrderDepthFirst) {
    ASSERT_TRUE(LoadScene("order"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first.Awake", "first.OnEnable", "firstChild.Awake",
                                                   "firstChild.OnEnable", "second.Awake", "second.OnEnable",
                                                   "deer1.Awake", "deer1.OnEnable", "Head.Awake", "Head.OnEnable",
                                                   "spawner.Awake", "spawner.OnEnable"}))
        << "the inactive child and the prefab template are not woken";
    // The twelve entries above fill positions 0 to 11, so the first Start calls, made by this
    // frame, land at 12 and 13 in the same order.
    Step();
    EXPECT_EQ(Journal()[12], "first.Start");
    EXPECT_EQ(Journal()[13], "firstChild.Start");
}

TEST_F(SceneTest, FieldsTransformsReferencesAndPrefabsAreRead) {
    ASSERT_TRUE(LoadScene("order"));
    GameObject* first = Find("first");
    GameObject* second = Find("second");
    auto* fr = first->GetComponent<Recorder>();
    auto* sr = second->GetComponent<Recorder>();
    EXPECT_EQ(fr->label, "one");
    ASSERT_TRUE(fr->target);
    // The reference resolves although its object is inactive, so binding does not depend on the
    // active state.
    EXPECT_EQ(fr->target->name(), "inner");
    EXPECT_FALSE(fr->target->activeSelf());
    EXPECT_EQ(sr->peer.get(), fr);
    EXPECT_FLOAT_EQ(sr->speed, 4.5f);
    EXPECT_EQ(second->tag(), "Enemy");
    EXPECT_EQ(second->layer(), 9);
    EXPECT_NEAR(second->transform()->forward().x, 1.f, 1e-5f);
    EXPECT_EQ(second->transform()->localScale(), Vector3(2.f));

    GameObject* deer = Find("deer1");
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(deer->transform()->position(), Vector3(10, 0, 0));
    auto* head = deer->transform()->Find("Head")->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(head->label, "overridden");
    EXPECT_EQ(deer->GetComponent<Recorder>()->target.get(), head->gameObject()) << "prefab references stay inside it";
    EXPECT_EQ(head->target.get(), first) << "a leading slash names an object from the scene's roots";

    // A prefab named by a field becomes a template: not searchable, copied by Instantiate.
    GameObject* tmpl = Find("spawner")->GetComponent<Recorder>()->target.get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->isTemplate());
    // The template exists during both counts. The total goes from 2 to 3 only when Instantiate
    // makes a copy, which carries the tag and is active.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    GameObject* copy = Instantiate(tmpl, Vector3(0, 0, 5), IdentityRotation());
    EXPECT_TRUE(copy->activeInHierarchy());
    // The copy has the prefab's own label, "head", while deer1's Head has "overridden": an
    // instance's overrides do not change the prefab for others.
    EXPECT_EQ(copy->transform()->Find("Head")->gameObject()->GetComponent<Recorder>()->label, "head");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 3u);
}

// A scene binds fields of a prefab it uses to its own objects; paths the prefab has keep naming
// the prefab's objects.
TEST_F(SceneTest, ReferencesInAnInstancesOverridesReachTheWritingFilesObjects) {
    // The overrides use three kinds of path. "Hunter" is found only in the scene text, "Deer/Head"
    // starts from the prefab's own root name, and "deer1/Head" starts from the name this text
    // gives the instance. The last two must reach the same Head object.
    std::string error;
    auto roots = LoadText(R"({"objects": [
        {"name": "Hunter", "components": [ {"type": "Recorder"} ]},
        {"prefab": "prefabs/deer.json", "name": "deer1", "overrides": [
          {"path": "Head", "component": "Recorder", "fields": {"target": {"ref": "Hunter"}}},
          {"path": "", "component": "Recorder", "fields": {"peer": {"ref": "Deer/Head", "component": "Recorder"}}},
          {"path": "", "addComponents": [ {"type": "Recorder", "fields": {"list": [{"ref": "Hunter"}, {"ref": "deer1/Head"}]}} ]}]}
    ]})", &error);
    ASSERT_EQ(roots.size(), 2u) << error;
    GameObject* deer = roots[1];
    auto* head = deer->transform()->Find("Head")->gameObject();
    EXPECT_EQ(head->GetComponent<Recorder>()->target.get(), roots[0]);
    EXPECT_EQ(deer->GetComponent<Recorder>()->peer.get(), head->GetComponent<Recorder>()) << "the prefab's own path";
    EXPECT_EQ(deer->GetComponent<Recorder>()->target.get(), head) << "the prefab's own reference";
    const auto added = deer->GetComponents<Recorder>();
    // Added components come after those of the prefab, so index 1 is the new Recorder and
    // GetComponent still returns the prefab's one, whose references were checked above.
    ASSERT_EQ(added.size(), 2u);
    ASSERT_EQ(added[1]->list.size(), 2u);
    EXPECT_EQ(added[1]->list[0].get(), roots[0]);
    EXPECT_EQ(added[1]->list[1].get(), head) << "the instance by its name in the scene";

    // The reader's marker is not for content to set.
    EXPECT_TRUE(LoadText(R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder",
        "fields": {"target": {"ref": "a", "$scope": 99}}} ]} ]})", &error).empty());
    EXPECT_NE(error.find("$scope"), std::string::npos) << error;
}

TEST_F(SceneTest, BadFilesAreRefusedWholeWithOneClearError) {
    struct Case {
        const char* text;
        // Fragments that must each appear in the error. They are searched for separately, so the
        // wording between them may change without breaking the test.
        std::vector<std::string> mentions;
    };
    // The numeric cases fail at different stages. 1e400 exceeds even a double, so parsing stops.
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. 4294967301 is 2^32
    // + 5, so cutting it to 32 bits would give 5, a valid layer; the range check has to come
    // before any narrowing.
    const Case cases[] = {
        {R"({"objects": [ {"name": "a",} ]})", {"test.json", "does not parse"}},
        {R"({"objects": [ {"name": "a"}, {"name": "b", "components": [ {"type": "NoSuchThing"} ]} ]})",
         {"test.json", "objects[1].components[0].type", "unknown component type \"NoSuchThing\""}},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "fields": {"sped": 1}} ]} ]})",
         {"objects[0].components[0].fields.sped", "unknown field \"sped\""}},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "fields": {"target": {"ref": "a/ghost"}}} ]} ]})",
         {"objects[0].components[0].fields.target", "missing object \"a/ghost\""}},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "fields": {"speed": "fast"}} ]} ]})",
         {"fields.speed", "expected a number"}},
        {R"({"objects": [ {"name": "a", "layer": 40} ]})", {"objects[0].layer"}},
        {R"({"objects": [ {"prefab": "prefabs/missing.json"} ]})", {"prefabs/missing.json", "not found"}},
        // Hostile numbers: each is refused, not cast, rounded to infinity or thrown past the reader.
        {R"({"objects": [1e400]})", {"test.json", "at byte 13", "number overflow"}},
        {R"({"objects": [ {"name": "a", "layer": 4294967301} ]})", {"objects[0].layer", "from 0 to 31"}},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "fields": {"speed": 1e39}} ]} ]})",
         {"objects[0].components[0].fields.speed", "too large for a 32-bit float"}},
        {R"({"objects": [ {"name": "a", "transform": {"position": [0, 1e39, 0]}} ]})",
         {"objects[0].transform.position", "too large"}},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, because several texts put a valid object or component ahead
        // of the bad part, and none of it may remain after the refusal.
        size_t before = engine->objects().size();
        std::string error;
        auto made = LoadText(c.text, &error);
        EXPECT_TRUE(made.empty()) << c.text;
        EXPECT_EQ(engine->objects().size(), before) << "nothing half-loaded: " << c.text;
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    // No Recorder was woken in any case, so errors are found before Awake runs.
    EXPECT_TRUE(Journal().empty());
}

// Deep nesting once overflowed the stack (and the JSON path made memory grow with the
// square of the depth); it is refused before any object is read.
TEST_F(SceneTest, DeeplyNestedChildrenAreRefusedWithTheByteOffset) {
    // Each level opens one brace and one bracket, so 14000 levels nest 28000 deep, plus two for
    // the outer object and its array.
    std::string text = R"({"objects": [)";
    const int depth = 14000;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    std::string error;
    EXPECT_TRUE(LoadText(text, &error).empty());
    EXPECT_NE(error.find("test.json: does not parse at byte "), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;

    // Within the bracket limit but past the object limit through the hierarchy itself.
    text = R"({"objects": [)";
    for (int i = 0; i < SceneData::kMaxObjectDepth + 1; ++i) text += R"({"children": [)";
    for (int i = 0; i < SceneData::kMaxObjectDepth + 1; ++i) text += "]}";
    text += "]}";
    // Keeps the second text aimed at the object limit. Its bracket depth is two per level plus two
    // for the outer pair; if that reached the bracket limit, the parser would refuse the text
    // first and the last check would see the other message.
    ASSERT_LT(2 * (SceneData::kMaxObjectDepth + 1) + 2, static_cast<int>(SceneData::kMaxNestingDepth));
    EXPECT_TRUE(LoadText(text, &error).empty());
    EXPECT_NE(error.find("objects nested deeper than"), std::string::npos) << error;
}

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtEndOfFrameAndKeepsSurvivors) {
    auto* keep = Spawn("keeper");
    DontDestroyOnLoad(keep);
    Spawn("old");
    // Only requests the change. The old scene is still searchable until Step reaches the end of
    // the frame.
    SceneManager::LoadScene("order");
    EXPECT_NE(Find("old"), nullptr) << "not before the frame ends";
    Step();
    EXPECT_EQ(Find("old"), nullptr);
    EXPECT_NE(Find("keeper"), nullptr);
    EXPECT_NE(Find("first"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "order");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

    SceneManager::LoadScene("other");  // no such file: refused, the scene stays
    // The request is taken up here and fails, which is logged, and the scene loaded before stays
    // active.
    Step();
    EXPECT_NE(Find("first"), nullptr);
    EXPECT_TRUE(logs.Contains("scene \"other\" refused"));
}

// An async load has two phases: loading, which brings progress to 0.9, and activation, which swaps
// the scenes. Clearing allowSceneActivation holds it between the two.
TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Spawn("old");
    auto op = SceneManager::LoadSceneAsync(0);
    op->allowSceneActivation = false;
    ASSERT_TRUE(StepUntil([&] { return op->progress() >= 0.9f; }, 5.0, 1.0 / 60.0, true));
    // Ten further frames show that the load really waits at 0.9 and was not just caught passing
    // through it.
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(Find("old"), nullptr);
    EXPECT_EQ(Find("first"), nullptr);
    // With loading finished, a single frame is enough to swap the scenes and complete the
    // operation.
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(Find("old"), nullptr);
    EXPECT_NE(Find("first"), nullptr);

    auto bad = SceneManager::LoadSceneAsync("other");
    // A failed load also becomes done, so code waiting on isDone does not hang; failed() tells the
    // two outcomes apart.
    ASSERT_TRUE(StepUntil([&] { return bad->isDone(); }, 5.0, 1.0 / 60.0, true));
    EXPECT_TRUE(bad->failed());
    EXPECT_NE(Find("first"), nullptr);

    // A number too large for a double once escaped the reader and ended the program.
    auto overflow = SceneManager::LoadSceneAsync("overflow");
    ASSERT_TRUE(StepUntil([&] { return overflow->isDone(); }, 5.0, 1.0 / 60.0, true));
    EXPECT_TRUE(overflow->failed());
    EXPECT_TRUE(logs.Contains("number overflow"));
    EXPECT_NE(Find("first"), nullptr);
}

TEST_F(SceneTest, TheFirstSceneOfTheBuildListThatExistsIsWhereTheProgramStarts) {
    const auto fixtures = std::filesystem::path(WILDSCOPE_TEST_DIR) / "fixtures";
    // The process id in the name keeps test processes running at the same time from sharing a
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("wildscope_build_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    // The temporary directory will supply build.json and the fixtures supply the scene files. No
    // build.json has been written yet, so the first call returns an empty name and an error.
    ContentRoots::Set({dir, fixtures});
    EXPECT_EQ(SceneManager::FirstAvailableScene(error), "");
    EXPECT_NE(error.find("build.json"), std::string::npos) << error;

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(dir / "build.json") << R"({"scenes": ["not_made_yet", "order", "other"]})";
    EXPECT_EQ(SceneManager::FirstAvailableScene(error), "order") << "scenes still missing are passed over";

    // Opening the file for output truncates it, so this list replaces the earlier one. The changed
    // result shows that the file is read again on each call.
    std::ofstream(dir / "build.json") << R"({"scenes": ["not_made_yet"]})";
    EXPECT_EQ(SceneManager::FirstAvailableScene(error), "");
    EXPECT_NE(error.find("none of its scenes"), std::string::npos) << error;

    // The roots are global, so they are pointed back at the fixtures before the directory they
    // named is deleted.
    ContentRoots::Set({fixtures});
    std::filesystem::remove_all(dir);
}
