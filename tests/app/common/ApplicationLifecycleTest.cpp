/*
 * Loads small screens built by hand and checks two objects that exist once per application: the
 * manager that sets the frame rate and reads the command line, and the one that survives a change
 * of screen. In both cases the first object stays and a later one with the same role is destroyed.
 * Raw pointers are taken before ownership moves into LoadScreen and afterwards serve as an
 * identity to ask the scene manager about.
 */
#include <gtest/gtest.h>

#include "app/common/ApplicationManager.h"
#include "app/common/DontDestroyOnLoadManager.h"
#include "app/common/SceneObjectUtils.h"
#include "app/common/VocarixException.h"
#include "app/settings/Settings.h"
#include "engine/core/Engine.h"
#include "engine/inject/Injector.h"
#include "support/AppRunFixture.h"

using namespace vocarix;

namespace {

class ApplicationLifecycleTest : public test::AppRunFixture {};

class Probe : public Component {};
class Missing : public Component {};

// Pushes the objects one by one because an initializer list can only be copied from, which
// unique_ptr does not allow. An absent second root is left out, so the list gets no null for it.
std::vector<std::unique_ptr<SceneObject>> Roots(std::unique_ptr<SceneObject> a, std::unique_ptr<SceneObject> b = {}) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(a));
    if (b) {
        roots.push_back(std::move(b));
    }
    return roots;
}

std::unique_ptr<SceneObject> ApplicationManagerObject(const std::string& name) {
    auto object = std::make_unique<SceneObject>(name, ApplicationManager::Tag);
    object->AddComponent<ApplicationManager>();
    object->AddChild("child");
    return object;
}

}  // namespace

TEST_F(ApplicationLifecycleTest, ASecondApplicationManagerIsDestroyedInItsCreationStepAndNeverSetsTheFrameRate) {
    // Starts from a value that differs from the expected 30, so finding 30 later proves that it
    // was set.
    Engine::SetTargetFrameRate(-1);
    auto first = ApplicationManagerObject("first");
    auto second = ApplicationManagerObject("second");
    SceneObject* secondPointer = second.get();

    SceneManager::Instance().LoadScreen(Roots(std::move(first), std::move(second)));

    EXPECT_FALSE(SceneManager::Instance().Exists(secondPointer));
    ApplicationManager* instance = ApplicationManager::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetSceneObject().GetName(), "first");
    // No settings were injected: the manager keeps its default of 30 and holds the engine to it.
    EXPECT_EQ(Engine::GetTargetFrameRate(), 30);
    Engine::SetTargetFrameRate(12);
    SceneManager::Instance().Update();
    EXPECT_EQ(Engine::GetTargetFrameRate(), 30);
}

TEST_F(ApplicationLifecycleTest, CommandLineLookupIgnoresCaseAndNeedsAValueAfterTheName) {
    SceneManager::Instance().LoadScreen(Roots(ApplicationManagerObject("manager")));
    ApplicationManager& manager = *ApplicationManager::Instance();
    struct Row {
        std::vector<std::string> arguments;
        std::string expected;
        bool has;
    };
    // A name in last place counts as present with an empty value, and of two equal names the first
    // one wins.
    const std::vector<Row> rows = {
        {{"--SETTINGSPATH", "/tmp/a.json"}, "/tmp/a.json", true},
        {{"--settingsPath"}, "", true},
        {{}, "", false},
        {{"--settingsPath", "first", "--settingsPath", "second"}, "first", true},
        {{"--other", "--settingsPath"}, "", true},
    };
    for (const Row& row : rows) {
        SetCommandLine(row.arguments);
        EXPECT_EQ(manager.GetCommandLineArgument("--settingsPath"), row.expected);
        EXPECT_EQ(manager.HasCommandLineArgument("--settingspath"), row.has);
    }
    // The rows leave out the program path, yet it leads the full list.
    EXPECT_EQ(manager.GetCommandLineArguments().front(), "/usr/bin/vocarix-companion");
}

TEST_F(ApplicationLifecycleTest, TheKeptManagerIsAdoptedOnceAndFindsItsComponentsThroughItsCache) {
    auto kept = std::make_unique<SceneObject>("kept", DontDestroyOnLoadManager::Tag);
    kept->AddComponent<DontDestroyOnLoadManager>();
    Probe& probe = kept->AddChild("below").AddComponent<Probe>();
    SceneObject* keptPointer = kept.get();
    SceneManager::Instance().LoadScreen(Roots(std::move(kept)));

    DontDestroyOnLoadManager* manager = DontDestroyOnLoadManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(keptPointer->IsKeptAcrossScreens());
    EXPECT_EQ(&manager->FindComponentOrThrow<Probe>(), &probe);
    // The second search has to give the same component without adding to the cache, which still
    // holds one entry below.
    EXPECT_EQ(&manager->FindComponentOrThrow<Probe>(), &probe);
    EXPECT_EQ(manager->CachedComponentCount(), 1u);
    // Catches by hand since the text matters too: it has to begin with the fixed phrase, while the
    // type's name in the middle is left unchecked.
    try {
        manager->FindComponentOrThrow<Missing>();
        FAIL() << "expected a VocarixException";
    } catch (const VocarixException& exception) {
        EXPECT_NE(std::string(exception.what()).find("' in DontDestroyOnLoadManager"), std::string::npos);
        EXPECT_EQ(std::string(exception.what()).rfind("Did not find Component '", 0), 0u);
    }
    EXPECT_EQ(manager->CachedComponentCount(), 1u);

    // A second screen that brings its own copy keeps the first one.
    auto copy = std::make_unique<SceneObject>("copy", DontDestroyOnLoadManager::Tag);
    copy->AddComponent<DontDestroyOnLoadManager>();
    SceneObject* copyPointer = copy.get();
    SceneManager::Instance().LoadScreen(Roots(std::move(copy)));
    EXPECT_FALSE(SceneManager::Instance().Exists(copyPointer));
    EXPECT_EQ(DontDestroyOnLoadManager::Instance(), manager);
    // The component still belongs to the living first object, so the same address comes back after
    // the change of screen.
    EXPECT_EQ(&manager->FindComponentOrThrow<Probe>(), &probe);
}

TEST_F(ApplicationLifecycleTest, FindComponentWithTagYieldsNothingForAMissingTagOrComponent) {
    SceneManager::Instance().LoadScreen(Roots(std::make_unique<SceneObject>("tagged", "SomeTag")));
    EXPECT_EQ(SceneObjectUtils::FindComponentWithTag<Probe>("NoSuchTag"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindComponentWithTag<Probe>("SomeTag"), nullptr);  // logs an error
}

TEST_F(ApplicationLifecycleTest, ATargetFpsOutsideOneTo240GivesTheDefaultAndMinusOneThePlatformRate) {
    struct Row {
        int targetFps;
        int frameRate;
    };
    for (const Row& row : {Row{60, 60}, Row{1, 1}, Row{240, 240}, Row{-1, -1}, Row{0, 30}, Row{241, 30},
                           Row{1000000000, 30}, Row{-2, 30}}) {
        // Removes the manager of the row before; otherwise the new one would be destroyed as a
        // second manager and its settings would have no effect.
        SceneManager::Instance().ResetForTests();
        Settings settings;
        settings.TargetFps = row.targetFps;
        auto object = ApplicationManagerObject("manager");
        auto injector = Injector::Create();
        injector->Bind(&settings);
        // Has to happen before loading, since the settings must be there when the frame rate is
        // set; without them the default of 30 would apply.
        object->GetComponent<ApplicationManager>()->Inject(*injector);
        SceneManager::Instance().LoadScreen(Roots(std::move(object)));
        EXPECT_EQ(Engine::GetTargetFrameRate(), row.frameRate) << row.targetFps;
    }
}
