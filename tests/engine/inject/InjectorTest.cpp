/*
 * Checks how objects find what they depend on: by bound type, by the name or style class of a
 * widget, and through a whole screen wired at load. A child injector asks its own bindings first
 * and then its parent's, so a binding added to the child hides the parent's without changing it.
 * The screen test writes each wiring step into a shared journal, because the order of the steps is
 * what it has to prove.
 */
#include "engine/inject/Injector.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/inject/SceneInjectionManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/StyleClasses.h"

using namespace vocarix;

namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public IGreeter {
public:
    std::string Greet() const override { return "hello"; }
};

std::unique_ptr<QWidget> MakeLayout() {
    auto root = std::make_unique<QWidget>();
    root->setObjectName("root");
    // The layout belongs to the root, and addWidget makes the label and the button children of the
    // root too, so deleting the root frees all of them.
    auto* layout = new QVBoxLayout(root.get());
    auto* title = new QLabel("title");
    title->setObjectName("titleLabel");
    StyleClasses::Add(*title, "big");
    auto* button = new QPushButton("go");
    button->setObjectName("goButton");
    StyleClasses::Add(*button, "big");
    StyleClasses::Add(*button, "primary");
    layout->addWidget(title);
    layout->addWidget(button);
    return root;
}

}  // namespace

TEST(InjectorTest, BindingsByTypeAndInterfaceAndClearErrorsForMissingOnes) {
    Greeter greeter;
    auto injector = Injector::Create();
    injector->Bind(&greeter);
    // The second key for the same object: asking for the interface finds it only under the type it
    // was bound as.
    injector->BindAs<IGreeter>(&greeter);

    EXPECT_EQ(&injector->Get<Greeter>(), &greeter);
    EXPECT_EQ(injector->Get<IGreeter>().Greet(), "hello");
    // TryGet answers a missing binding with null, where Get throws.
    EXPECT_EQ(injector->TryGet<int>(), nullptr);
    try {
        injector->Get<int>();
        FAIL() << "expected an InjectionException";
    } catch (const InjectionException& exception) {
        EXPECT_NE(std::string(exception.what()).find("No binding for type"), std::string::npos);
    }
}

TEST(InjectorTest, ChildInjectorsAddOrReplaceBindingsWithoutChangingTheParent) {
    Greeter first;
    Greeter second;
    auto parent = Injector::Create();
    parent->Bind(&first);
    auto child = parent->CreateChildInjector();
    EXPECT_EQ(&child->Get<Greeter>(), &first);
    // This key exists only in the parent so far, so the child now hides it.
    child->Bind(&second);
    child->Bind(&second);  // replacing a key of the child itself logs a warning
    EXPECT_EQ(&child->Get<Greeter>(), &second);
    EXPECT_EQ(&parent->Get<Greeter>(), &first);
}

TEST(InjectorTest, ElementsByNameAndByStyleClassBelowTheRootElement) {
    auto layout = MakeLayout();
    auto injector = Injector::Create(layout.get());

    EXPECT_EQ(injector->GetElement<QLabel>("titleLabel").text(), "title");
    EXPECT_EQ(injector->GetElementsByClass("big").size(), 2u);
    // The type narrows the result: both widgets have the class, but only one is a button.
    EXPECT_EQ(injector->GetElementsByClass<QPushButton>("big").size(), 1u);
    EXPECT_EQ(injector->GetElementsByClass("primary").size(), 1u);
    EXPECT_THROW(injector->GetElement("missingLabel"), InjectionException);
    // The name exists but belongs to a button, and a wrong type fails just like a missing name.
    EXPECT_THROW(injector->GetElement<QLabel>("goButton"), InjectionException);

    // A child injector made for an element looks up names below that element only.
    auto child = injector->CreateChildInjector(&injector->GetElement("goButton"));
    EXPECT_EQ(child->TryGetElement("titleLabel"), nullptr);
    // The element the child injector was made for can be found by name as well, not just what lies
    // below it.
    EXPECT_NE(child->TryGetElement("goButton"), nullptr);
}

namespace {

// Shared by all controls of the screen, so it must be cleared before each use.
std::vector<std::string> wiringJournal;

class SettingsLike {
public:
    int value = 7;
};

class Binder : public Component, public IBinder {
public:
    // The binding points at a member, so it is valid only as long as this component lives.
    std::vector<Binding> GetBindings() override { return {Binding::Of(&settings)}; }
    SettingsLike settings;
};

class Control : public Component,
                public INeedInjection,
                public IInjectionFinishedListener,
                public ISceneInjectionFinishedListener {
public:
    explicit Control(std::string name) : name(std::move(name)) {}
    void Inject(Injector& injector) override {
        settings = &injector.Get<SettingsLike>();
        // The injector can be asked for itself, without the binder listing it.
        sceneInjector = &injector.Get<Injector>();
        wiringJournal.push_back(name + ".Inject");
    }
    void OnInjectionFinished() override { wiringJournal.push_back(name + ".OnInjectionFinished"); }
    void OnSceneInjectionFinished() override { wiringJournal.push_back(name + ".OnSceneInjectionFinished"); }
    // Reads through the injected pointer, which is null until Inject has run. The 7 in the journal
    // shows that the bound object arrived.
    void Start() override { wiringJournal.push_back(name + ".Start(" + std::to_string(settings->value) + ")"); }
    std::string name;
    SettingsLike* settings = nullptr;
    Injector* sceneInjector = nullptr;
};

}  // namespace

TEST(SceneInjectionManagerTest, TheWholeScreenIsWiredBeforeAnyStartStep) {
    SceneManager::Instance().ResetForTests();
    wiringJournal.clear();
    std::vector<std::unique_ptr<SceneObject>> roots;
    // This root stands before the one with the manager and the binder, so its injection works only
    // if the bindings of all roots are collected first.
    auto first = std::make_unique<SceneObject>("first");
    first->AddComponent<Control>("first");
    roots.push_back(std::move(first));
    auto manager = std::make_unique<SceneObject>("injection");
    manager->AddComponent<SceneInjectionManager>();
    manager->AddComponent<Binder>();
    manager->AddChild("child").AddComponent<Control>("second");
    roots.push_back(std::move(manager));

    SceneManager::Instance().LoadScreen(std::move(roots));

    // Each control finishes its own injection before the next one starts, the scene-wide step
    // follows once both are injected, and Start comes last.
    EXPECT_EQ(wiringJournal,
              (std::vector<std::string>{"first.Inject", "first.OnInjectionFinished", "second.Inject",
                                        "second.OnInjectionFinished", "first.OnSceneInjectionFinished",
                                        "second.OnSceneInjectionFinished", "first.Start(7)", "second.Start(7)"}));
    SceneManager::Instance().ResetForTests();
}
