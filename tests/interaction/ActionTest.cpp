#include "Action.h"

#include "ClassDesc.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

TEST(Action, ListedWhileItLivesAndDefaultsOfTheBase)
{
    const ClassDesc *pClass = Action::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("Action"));
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("action"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());

    const qsizetype iBefore = Action::Actions().size();
    std::unique_ptr<Node> pFirst(pClass->CreateInstances(1));
    auto pSecond = std::make_unique<Action>();
    auto *pAction = dynamic_cast<Action *>(pFirst.get());
    ASSERT_NE(pAction, nullptr);
    ASSERT_EQ(Action::Actions().size(), iBefore + 2);
    EXPECT_EQ(Action::Actions()[iBefore], pAction);
    EXPECT_EQ(Action::Actions()[iBefore + 1], pSecond.get());

    EXPECT_FALSE(pAction->IsSticky());
    EXPECT_FALSE(pAction->IsHide());
    EXPECT_TRUE(pAction->IsEnabled());
    pAction->OnActivate(false);
    pAction->OnDeactivate();
    pAction->OnCursorMove(0.5f, 0.5f, 0.1f, 0.1f);
    pAction->OnOptions();
    ExpectNotOverridden([&] { pAction->DefaultHotkey(); }, QStringLiteral("kalvex::Action::DefaultHotkey"),
                        QStringLiteral("Action"));
    ExpectNotOverridden([&] { pAction->SetEnabled(false); }, QStringLiteral("kalvex::Action::SetEnabled"),
                        QStringLiteral("Action"));

    pFirst.reset();
    ASSERT_EQ(Action::Actions().size(), iBefore + 1);
    EXPECT_EQ(Action::Actions()[iBefore], pSecond.get());
}
