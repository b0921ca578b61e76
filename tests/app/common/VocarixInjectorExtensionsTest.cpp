/*
 * Checks that both binding helpers return a new child injector whose entry hides the parent's for
 * the same type.
 */
#include "app/common/VocarixInjectorExtensions.h"

#include <gtest/gtest.h>

using namespace vocarix;

namespace {
struct Panel {
    int id = 0;
};
}  // namespace

TEST(VocarixInjectorExtensionsTest, WithBindingMakesAChildThatReplacesTheKeyAndLeavesTheParent) {
    Panel parentPanel{1};
    Panel childPanel{2};
    auto parent = Injector::Create();
    parent->Bind(&parentPanel);

    auto child = VocarixInjectorExtensions::WithBindingForInstance(*parent, &childPanel);
    // Binds the first panel again below the child, so the ids read 1, 2 and 1 from the parent
    // down.
    auto grandChild = VocarixInjectorExtensions::WithBinding(*child, Binding::Of(&parentPanel));

    EXPECT_EQ(child->Get<Panel>().id, 2);
    EXPECT_EQ(grandChild->Get<Panel>().id, 1);
    EXPECT_EQ(parent->Get<Panel>().id, 1);
    EXPECT_EQ(child->GetParent(), parent.get());
}
