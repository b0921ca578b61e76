/*
 * Checks in which order the scene manager calls the life cycle methods of components, and when
 * destroyed objects really go away. Components write each call into one shared journal, and the
 * tests compare it with the full expected sequence, so a missing, extra or misplaced call fails.
 * LoadScreen runs the creation steps and Start, Update runs a frame, and Shutdown ends the run.
 * The manager is a singleton, so the fixture resets it around each test.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"

using namespace vocarix;

namespace {

// Shared by all recording components; a test clears it in the middle to look only at what follows.
std::vector<std::string> journal;

class RecordingComponent : public Component {
public:
    explicit RecordingComponent(std::string name) : name(std::move(name)) {}
    void Awake() override { journal.push_back(name + ".Awake"); }
    void OnEnable() override { journal.push_back(name + ".OnEnable"); }
    void Start() override { journal.push_back(name + ".Start"); }
    void Update() override { journal.push_back(name + ".Update"); }
    void OnApplicationPause(bool paused) override { journal.push_back(name + (paused ? ".Pause" : ".Resume")); }
    void OnDisable() override { journal.push_back(name + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(name + ".OnDestroy"); }
    std::string name;
};

// Destroys its own object from within the first creation step, while the manager is still walking
// through the new objects.
class SelfDestroyingInAwake : public Component {
public:
    void Awake() override { SceneManager::Instance().Destroy(GetSceneObject()); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        SceneManager::Instance().ResetForTests();
    }
    void TearDown() override { SceneManager::Instance().ResetForTests(); }
};

// The component gets the object's name, so journal entries tell which object was called.
std::unique_ptr<SceneObject> ObjectWith(const std::string& name, const std::string& tag = {}) {
    auto object = std::make_unique<SceneObject>(name, tag);
    object->AddComponent<RecordingComponent>(name);
    return object;
}

}  // namespace

// Awake and OnEnable come in pairs per object, a parent before its child, while Start waits until
// all three objects have been through both. At the end OnDisable reaches every object before the
// first OnDestroy.
TEST_F(SceneManagerTest, CreationAndEnableOfEveryObjectComeBeforeAnyStartThenFramesThenTheEndOfTheRun) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(ObjectWith("a"));
    auto b = ObjectWith("b");
    b->AddChild(ObjectWith("c"));
    roots.push_back(std::move(b));

    SceneManager::Instance().LoadScreen(std::move(roots));
    SceneManager::Instance().Update();
    SceneManager::Instance().SetPaused(true);
    SceneManager::Instance().SetPaused(true);  // no second notification
    SceneManager::Instance().SetPaused(false);
    SceneManager::Instance().Shutdown();

    EXPECT_EQ(journal, (std::vector<std::string>{
                           "a.Awake",     "a.OnEnable",  "b.Awake",     "b.OnEnable",  "c.Awake",     "c.OnEnable",
                           "a.Start",     "b.Start",     "c.Start",     "a.Update",    "b.Update",    "c.Update",
                           "a.Pause",     "b.Pause",     "c.Pause",     "a.Resume",    "b.Resume",    "c.Resume",
                           "a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy"}));
}

TEST_F(SceneManagerTest, AnObjectDestroyedInItsCreationStepNeverStartsAndIsGoneAfterTheStep) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto doomed = std::make_unique<SceneObject>("doomed", "Tag");
    // Added before the recording component, so its Awake runs first. The journal then shows
    // nothing of "other": destruction in one component's Awake keeps the remaining one from being
    // called at all, even for OnDisable and OnDestroy.
    doomed->AddComponent<SelfDestroyingInAwake>();
    doomed->AddComponent<RecordingComponent>("other");
    SceneObject* doomedPointer = doomed.get();
    roots.push_back(std::move(doomed));
    roots.push_back(ObjectWith("kept", "Tag"));

    SceneManager::Instance().LoadScreen(std::move(roots));

    // The object is already deleted here, so the pointer serves only as a value to look up and
    // must not be dereferenced.
    EXPECT_FALSE(SceneManager::Instance().Exists(doomedPointer));
    // Both objects carry the tag and the doomed one came first, so finding "kept" shows that the
    // search no longer sees the other.
    EXPECT_EQ(SceneManager::Instance().FindWithTag("Tag")->GetName(), "kept");
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.Awake", "kept.OnEnable", "kept.Start"}));
}

TEST_F(SceneManagerTest, FindWithTagSkipsInactiveObjectsAndSearchesKeptObjects) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto inactive = ObjectWith("inactive", "T");
    inactive->SetActive(false);
    roots.push_back(std::move(inactive));
    auto parent = ObjectWith("parent");
    // The reference stays valid when the parent moves into the roots, as only the owning pointer
    // moves and not the object.
    SceneObject& child = parent->AddChild(ObjectWith("child", "Kept"));
    roots.push_back(std::move(parent));
    SceneManager::Instance().LoadScreen(std::move(roots));

    EXPECT_EQ(SceneManager::Instance().FindWithTag("T"), nullptr);
    // Takes the child away from its parent; otherwise it would be destroyed along with the parent
    // when the next screen loads.
    SceneManager::Instance().SetTopLevelAndKeepAcrossScreens(child);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(SceneManager::Instance().FindWithTag("Kept"), &child);

    // A new screen destroys the old screen's objects but keeps the kept one.
    journal.clear();
    std::vector<std::unique_ptr<SceneObject>> next;
    next.push_back(ObjectWith("next"));
    SceneManager::Instance().LoadScreen(std::move(next));
    EXPECT_EQ(SceneManager::Instance().FindWithTag("Kept"), &child);
    // The old screen is ended completely before the new one is created. Neither the kept child nor
    // the inactive object leaves an entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.OnDisable", "parent.OnDestroy", "next.Awake", "next.OnEnable",
                                                 "next.Start"}));
}

TEST_F(SceneManagerTest, DestructionDuringAFrameHappensAtItsEnd) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(ObjectWith("a"));
    roots.push_back(ObjectWith("b"));
    SceneManager::Instance().LoadScreen(std::move(roots));
    SceneObject* a = SceneManager::Instance().GetScreenRootObjects()[0];
    journal.clear();

    SceneManager::Instance().Destroy(*a);
    // Destroy only marks the object, which can still be found until the end of the next frame.
    EXPECT_TRUE(SceneManager::Instance().Exists(a));
    SceneManager::Instance().Update();

    EXPECT_FALSE(SceneManager::Instance().Exists(a));
    // The marked object gets no Update in its last frame, and its ending steps come after the
    // updates of the others.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Update", "a.OnDisable", "a.OnDestroy"}));
}
