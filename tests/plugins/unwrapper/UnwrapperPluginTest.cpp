#include "unwrapper/UnwrapAction.h"
#include "unwrapper/UnwrapOperation.h"
#include "unwrapper/UnwrapStatus.h"

#include "Action.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/KernelState.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

TEST(UnwrapperPlugin, RegistersItsClassesActionPreferenceAndMenuEntries)
{
    struct Row
    {
        const char *m_pName, *m_pDisplayName;
        const ClassDesc *m_pClass, *m_pParent;
    };
    const Row aRows[] = {
        {"UnwrapOperation", "Unwrapper", UnwrapOperation::StaticClass(), Operation::StaticClass()},
        {"UnwrapStatus", "Unwrap Status", UnwrapStatus::StaticClass(), TreeNode::StaticClass()},
        {"UnwrapAction", "UnwrapAction", UnwrapAction::StaticClass(), Action::StaticClass()},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        EXPECT_EQ(ClassDesc::ByName(QString::fromLatin1(r.m_pName)), r.m_pClass);
        EXPECT_EQ(r.m_pClass->DisplayName(), QString::fromLatin1(r.m_pDisplayName));
        EXPECT_EQ(r.m_pClass->Parent(0), r.m_pParent);
        EXPECT_EQ(r.m_pClass->Version(), 0);
    }

    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QStringLiteral("Unwrapper"))
            pRecord = &cPlugin;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Converter between UV and world space"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    ASSERT_NE(pRecord->m_pInitialize, nullptr);

    ServiceFixture cServices;
    GUI::Interface cInterface;
    const unsigned iBefore = detail::s_aCustomMenuItems.ItemCount();
    pRecord->m_pInitialize();
    // The initialisation makes the one action, which joins the interface's list.
    int iActions = 0;
    for (const Action *pAction : Action::Actions())
        if (pAction->RuntimeClass() == UnwrapAction::StaticClass())
        {
            ++iActions;
            EXPECT_EQ(pAction->Name(nullptr), QStringLiteral("Flatten to UV Space"));
        }
    EXPECT_EQ(iActions, 1);
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iBefore + 2);
    const CustomMenuItem aItems[2] = {detail::s_aCustomMenuItems[iBefore], detail::s_aCustomMenuItems[iBefore + 1]};
    detail::s_aCustomMenuItems.SetItemCount(iBefore);
    const QString aTexts[2] = {QStringLiteral("Flatten to UV Space"), QStringLiteral("Unflatten from UV Space")};
    void (*const aCallbacks[2])() = {&UnwrapOperation::UnwrapScene, &UnwrapOperation::UnflattenScene};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(aItems[i].m_sText, aTexts[i]);
        EXPECT_EQ(aItems[i].m_sWhatsThis, aTexts[i]);
        EXPECT_TRUE(aItems[i].m_sSubMenuTitle.isEmpty());
        EXPECT_EQ(aItems[i].m_pCallback, aCallbacks[i]);
        EXPECT_EQ(aItems[i].m_iPosition, -1);
        EXPECT_EQ(aItems[i].m_iSubMenuPosition, -1);
        EXPECT_FALSE(aItems[i].m_bSeparator);
    }

    auto pPreferences = std::make_unique<Preferences>();
    UnwrapOperation::RegisterPreferences();
    const Attribute *pAutofocus = pPreferences->AttributeByID(QStringLiteral("Autofocus on Flatten"));
    ASSERT_NE(pAutofocus, nullptr);
    EXPECT_EQ(pAutofocus->Category(), QStringLiteral("Focus"));
    EXPECT_FALSE(UnwrapOperation::IsAutofocusOn());
}

} // namespace
