// The "Display" view menu, the change of the active camera and the immediate redraw, with a
// stub template and a menu runner that chooses an item.
#include "FunctionBlockFixture.h"

#include "Scene.h"
#include "app/Interactivity.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtCore/QTextStream>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

class ViewMenu : public test::FunctionBlockFixture
{
protected:
    ViewMenu()
    {
        if (!m_pView)
            return;
        GUI::MarkingMenuInstance cDisplay;
        GUI::MarkingMenuInstance::Item cSwitch;
        cSwitch.m_sName = QStringLiteral("Switch View");
        cSwitch.m_eSubmenu = GUI::MarkingMenuInstance::Submenu::Marking;
        cDisplay.AppendItem(cSwitch);
        GUI::MarkingMenuInstance::Item cWireframe;
        cWireframe.m_sName = QStringLiteral("Toggle wireframe");
        cWireframe.m_bCheckable = true;
        cDisplay.AppendItem(cWireframe);
        GUI::MarkingMenuInstance::Item cOther;
        cOther.m_sName = QStringLiteral("Other check");
        cOther.m_bCheckable = true;
        cDisplay.AppendItem(cOther);
        m_cDisplay = cDisplay;
        Manager().SetRunner([this](const GUI::MarkingMenuInstance &cMenu, const QPoint &) {
            m_cShown = cMenu;
            return m_sChoice;
        });
        // The state query names the wireframe function only.
        test::DispatchAction() = [](GUI::Interface &cInterface, int iKind, const QString &sName) {
            if (iKind == GUI::Interface::feQuery && sName == QLatin1String("Toggle wireframe"))
                cInterface.SetQueriedFunction(sName, true);
        };
        detail::SetMainWindow(&m_cWindow);
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    ~ViewMenu() override
    {
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
        detail::SetMainWindow(nullptr);
        Manager().SetRunner(nullptr);
        Manager().ClearTemplates();
    }
    static GUI::MarkingMenuManager &Manager() { return GUI::MarkingMenuManager::Instance(); }
    XScene &Scene() { return *m_pView->m_cScene.m_pScene; }
    XCamera *AddCamera(const char *pName)
    {
        auto *pCamera = new XCamera();
        pCamera->SetName(QLatin1String(pName));
        Scene().AddCamera(pCamera);
        return pCamera;
    }
    QStringList Lines()
    {
        const QStringList aLines = m_sScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_sScript.clear();
        return aLines;
    }
    std::vector<std::pair<int, QString>> Dispatched() const
    {
        std::vector<std::pair<int, QString>> aCalls;
        for (const test::DispatchCall &cCall : test::DispatchCalls())
            if (cCall.m_iKind != GUI::Interface::feQuery && cCall.m_iKind != GUI::Interface::feRegister)
                aCalls.emplace_back(cCall.m_iKind, cCall.m_sName);
        return aCalls;
    }

    QWidget m_cWindow;
    GUI::MarkingMenuInstance m_cDisplay;
    GUI::MarkingMenuInstance m_cShown;
    QString m_sChoice;
    QString m_sScript;
    QTextStream m_cStream{&m_sScript};
};

} // namespace

TEST_F(ViewMenu, WithoutItsTemplateNothingShowsOrIsRecorded)
{
    m_sChoice = QStringLiteral("Toggle wireframe");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(Dispatched().empty());
}

TEST_F(ViewMenu, ExtraCamerasGetOverflowItemsAndChecksFollowTheQueriedState)
{
    Manager().SetTemplate(QStringLiteral("Display"), m_cDisplay);
    AddCamera("Closeup");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(m_cShown.ItemNames(),
              (QStringList{"Switch View", "Toggle wireframe", "Other check", "Toggle Camera:Closeup"}));
    const GUI::MarkingMenuInstance::Item *pItem = m_cShown.FindItem(QStringLiteral("Toggle Camera:Closeup"));
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->m_sParent, QStringLiteral("Switch View"));
    EXPECT_EQ(pItem->m_sPosition, QStringLiteral("overflow"));
    EXPECT_EQ(pItem->m_sLabel, QStringLiteral("Closeup"));
    EXPECT_TRUE(m_cShown.IsItemChecked(QStringLiteral("Toggle wireframe")));
    EXPECT_FALSE(m_cShown.IsItemChecked(QStringLiteral("Other check"))) << "its query answered another name";
}

TEST_F(ViewMenu, ChoosingACameraRecordsOnlyTheCameraChange)
{
    Manager().SetTemplate(QStringLiteral("Display"), m_cDisplay);
    AddCamera("Closeup");
    AddCamera("A");
    AddCamera("A");
    // The later of the two in the scene's camera order.
    kalvex::Camera *pLaterA = nullptr;
    for (unsigned i = 0; i < Scene().CameraCount(); ++i)
        if (static_cast<const Node *>(Scene().Camera(i))->Name() == QLatin1String("A"))
            pLaterA = Scene().Camera(i);
    m_sChoice = QStringLiteral("Toggle Camera:A");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(Lines(), QStringList{"changeactivecamera \"A\""});
    EXPECT_EQ(Scene().ActiveCamera(), pLaterA);
    EXPECT_EQ(static_cast<kalvex::Camera *>(m_pView->m_pView->Camera()), pLaterA);
    EXPECT_TRUE(Dispatched().empty());

    // An unknown camera switches to the first one.
    m_sChoice = QStringLiteral("Toggle Camera:Gone");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(Scene().ActiveCamera(), Scene().Camera(0));
}

TEST_F(ViewMenu, ChoosingAFunctionRecordsItThenRunsIt)
{
    Manager().SetTemplate(QStringLiteral("Display"), m_cDisplay);
    m_sChoice = QStringLiteral("Toggle wireframe");
    test::DispatchAction() = [this](GUI::Interface &, int iKind, const QString &) {
        if (iKind == GUI::Interface::feMenu)
        {
            EXPECT_EQ(Lines(), QStringList{"menucommand \"Toggle wireframe\""}) << "recorded before it runs";
        }
    };
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(Dispatched(), (std::vector<std::pair<int, QString>>{{GUI::Interface::feMenu, QStringLiteral("Toggle wireframe")}}));
}

TEST_F(ViewMenu, ACameraChangeSetsTheAttributeAndTheViewAndQuotesTheName)
{
    I().ChangeActiveCamera(nullptr);
    EXPECT_TRUE(Lines().isEmpty());
    XCamera *pCamera = AddCamera("Close \"up\"");
    I().ChangeActiveCamera(pCamera);
    EXPECT_EQ(Lines(), QStringList{"changeactivecamera \"Close \\\"up\\\"\""});
    EXPECT_EQ(Scene().ActiveCamera(), pCamera);
    EXPECT_EQ(m_pView->m_pView->Camera(), pCamera);
}

TEST_F(ViewMenu, ADeferredRedrawIsFinishedByTheNextOne)
{
    I().RedrawView(true);
    EXPECT_TRUE(I().IsRepaintPending());
    I().RedrawView(false);
    EXPECT_FALSE(I().IsRepaintPending());
    // Without a main window nothing is left pending.
    detail::SetMainWindow(nullptr);
    I().RedrawView(true);
    EXPECT_FALSE(I().IsRepaintPending());
}
