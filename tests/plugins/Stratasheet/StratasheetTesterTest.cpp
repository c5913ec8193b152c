// The paint layer plug-in's self-test on a channel whose tiles are never made live: its menu
// items, the three mask tests, their recorded commands and log lines, and the replay of a
// recorded command through "nextcommand".
#include "Stratasheet/StratasheetTester.h"

#include "PaintLayerFixture.h"

#include "Kernel.h"
#include "gui/CurrentScene.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"
#include "support/ScriptCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Drives the self-test's mask commands on a channel with the layers Base and Dirt and reads the
// outcome from the layer order, the script and the log. A command travels either through a menu
// item's callback or through the kernel's next command, and it acts on the active paint layer. The
// channel and the scene interface each hold an active layer, so the fixture copies the channel's
// choice to the interface after each activation and menu command. Without that step the next
// command would work from an outdated layer.
class StratasheetTesterTest : public testing::Test
{
protected:
    StratasheetTesterTest()
    {
        // The counter that numbers the masks is static and outlives a test. Starting from 0 makes
        // the names "mask 0" and "mask 1" independent of which tests ran before.
        StratasheetTester::s_iMaskCounter = 0;
        m_pDirt = m_cPaint.Add(QStringLiteral("Dirt"));
        m_pDirt->SetName(QStringLiteral("Dirt"));
        Activate(m_pDirt);
    }

    /// Makes the layer active in its channel and as the scene's active paint layer, as the
    /// program's interface reads it from the channel.
    void Activate(Layer *pLayer)
    {
        m_cPaint.m_pChannel->SetActiveLayer(pLayer);
        Follow();
    }
    void Follow() { m_cServices.m_cInterface.SetActivePaintLayer(m_cPaint.m_pChannel->ActiveLayer()); }

    /// Runs the menu command of the test the way the menu entry does.
    void RunMenuItem(const QString &sText)
    {
        // Searches the global item list by submenu and text and runs the first match only. The
        // return also keeps a found item from reaching the failure below.
        for (uint32_t i = 0; i < detail::s_aCustomMenuItems.ItemCount(); ++i)
            if (const CustomMenuItem &c = detail::s_aCustomMenuItems[i];
                c.m_sSubMenuTitle == QLatin1String("Strata Sheet") && c.m_sText == sText)
            {
                c.m_pCallback();
                Follow();
                return;
            }
        ADD_FAILURE() << "no menu item " << sText.toStdString();
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // scene and the channel and outlast both.
    ServiceFixture m_cServices;
    CurrentScene m_cScene;
    PaintChannelFixture m_cPaint;
    TextureSet *m_pDirt = nullptr;
};

} // namespace

TEST_F(StratasheetTesterTest, MenuCommandsCreateSelectAndDeleteMasksAndSayWhatRan)
{
    // The item list is global, so the tester's own three items are found by their position after
    // the earlier ones.
    const uint32_t iItemsBefore = detail::s_aCustomMenuItems.ItemCount();
    auto pTester = std::make_unique<StratasheetTester>();
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iItemsBefore + 3);
    QStringList aItems;
    for (uint32_t i = iItemsBefore; i < iItemsBefore + 3; ++i)
    {
        const CustomMenuItem &c = detail::s_aCustomMenuItems[i];
        EXPECT_EQ(c.m_sMenuTitle, QStringLiteral("UnitTest"));
        EXPECT_EQ(c.m_sSubMenuTitle, QStringLiteral("Strata Sheet"));
        aItems << c.m_sText;
    }
    EXPECT_EQ(aItems, (QStringList{"DeleteMask", "SelectMask", "CreateMask"}));
    EXPECT_EQ(StratasheetTester::Current(), pTester.get());

    // Both captures start after the tester has been made, so they hold what the commands write and
    // nothing from its construction.
    ScriptCapture cScript;
    LogCapture cLog;
    RunMenuItem(QStringLiteral("SelectMask"));
    EXPECT_EQ(m_cPaint.m_pChannel->ActiveLayer(), m_pDirt) << "no mask to select";
    RunMenuItem(QStringLiteral("CreateMask"));
    RunMenuItem(QStringLiteral("CreateMask")); // while mask 0 is active: a sibling
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt[mask 0 mask 1]"));
    auto *pSecond = dynamic_cast<TextureSet *>(m_cPaint.m_pChannel->ActiveLayer());
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->Node::Name(), QStringLiteral("mask 1"));
    EXPECT_EQ(int(pSecond->Usage()), 1);
    EXPECT_EQ(pSecond->FileName(), QStringLiteral("<1024,black,transparent,8,png>"));

    // Mask 1 is active at this point. Going back to the layer itself makes the selection start
    // from Dirt, where it must pick the first mask, not the latest one.
    Activate(m_pDirt);
    RunMenuItem(QStringLiteral("SelectMask"));
    EXPECT_EQ(m_cPaint.m_pChannel->ActiveLayer()->Node::Name(), QStringLiteral("mask 0"));
    RunMenuItem(QStringLiteral("DeleteMask"));
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt[mask 1]"));
    Activate(m_cPaint.Base());
    RunMenuItem(QStringLiteral("DeleteMask"));
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt[mask 1]")) << "the base layer stays";

    // Six commands ran and six lines are expected, including the selection that found no mask and
    // the deletion that left the base layer alone. A command is recorded whether or not it changed
    // anything.
    EXPECT_EQ(cScript.Text(), QStringLiteral("PluginTest Strata SheetSelectMask\nPluginTest Strata SheetCreateMask\n"
                                             "PluginTest Strata SheetCreateMask\nPluginTest Strata SheetSelectMask\n"
                                             "PluginTest Strata SheetDeleteMask\nPluginTest Strata SheetDeleteMask\n"));
    EXPECT_TRUE(cLog.Text().contains(QLatin1String("Completed Test: Strata SheetCreateMask\n")));
    EXPECT_EQ(cLog.Text().count(QLatin1String("Completed Test: Strata Sheet")), 6);

    // Without a tester the items still record and log, and run nothing.
    pTester.reset();
    // The seventh log line together with the unchanged order separates the two halves of a menu
    // item: it still reports, but there is no tester to carry out the work.
    RunMenuItem(QStringLiteral("CreateMask"));
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt[mask 1]"));
    EXPECT_EQ(cLog.Text().count(QLatin1String("Completed Test: Strata Sheet")), 7);
}

TEST_F(StratasheetTesterTest, ARecordedCommandReplaysThroughNextCommandButAPendingOneDoesNot)
{
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("PluginTest Strata SheetCreateMask"), 0);
    StratasheetTester cTester;
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt")) << "the command before the tester existed";

    // An unrelated command comes between the two, so setting the create command again is a change
    // of value. The single mask afterwards also shows that "Open" did not trigger a test.
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("menucommand \"Open\""), 0);
    Kernel()->m_sNextCommand.SetValue(QStringLiteral("PluginTest Strata SheetCreateMask"), 0);
    EXPECT_EQ(m_cPaint.Order(), QStringLiteral("Base Dirt[mask 0]")) << "the whole section name reaches the test";
    // Leaves no command pending in the kernel.
    Kernel()->m_sNextCommand.SetValue(QString(), 0);
}
