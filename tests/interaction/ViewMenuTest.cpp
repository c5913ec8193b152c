// The "Display" view menu, the change of the active camera and the immediate redraw, with a
// template of the test and a scripted pop-up that chooses an item.
#include "FunctionBlockFixture.h"

#include "Scene.h"
#include "app/Interactivity.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "objectmodel/KernelState.h"
#include "support/MarkingMenuScript.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtCore/QTextStream>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Runs the view menu without a user. A test sets m_sChoice and calls ShowViewMenu; m_cScript's
// callback then keeps what the menu held in m_cShown and returns the choice. Commands recorded on
// the way land in m_sScript through m_cStream, where Lines() reads them, and Dispatched() tells
// which functions were run.
class ViewMenu : public test::FunctionBlockFixture
{
protected:
    ViewMenu()
    {
        if (!m_pView)
            return;
        m_cTemplates.Load(); // no "Display" template until a test writes it
        // The state query names the wireframe function only.
        test::DispatchAction() = [](GUI::Interface &cInterface, int iKind, const QString &sName) {
            // Kinds other than feQuery fall through, so running a function has no effect here. A
            // query for "Other check" gets no answer of its own either, which is why that item
            // must come out unchecked.
            if (iKind == GUI::Interface::feQuery && sName == QLatin1String("Toggle wireframe"))
                cInterface.SetQueriedFunction(sName, true);
        };
        detail::SetMainWindow(&m_cWindow);
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    ~ViewMenu() override
    {
        // The stream and the window are members and die after this body, so the global pointers to
        // them have to be cleared here first.
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
        detail::SetMainWindow(nullptr);
        test::LoadMarkingMenusBelow(QDir::tempPath());
    }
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
        // The newline that ends a command leaves an empty part, which is skipped: "a\nb\n" gives
        // two lines. Clearing the buffer means that a second call returns just what was recorded
        // since the first.
        const QStringList aLines = m_sScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_sScript.clear();
        return aLines;
    }
    std::vector<std::pair<int, QString>> Dispatched() const
    {
        // Queries and registrations are left out, because showing a menu with checkable items
        // sends queries even when nothing is chosen.
        std::vector<std::pair<int, QString>> aCalls;
        for (const test::DispatchCall &cCall : test::DispatchCalls())
            if (cCall.m_iKind != GUI::Interface::feQuery && cCall.m_iKind != GUI::Interface::feRegister)
                aCalls.emplace_back(cCall.m_iKind, cCall.m_sName);
        return aCalls;
    }

    QWidget m_cWindow;
    /// A "Display" menu with the camera submenu and two checkable items.
    void WriteDisplay()
    {
        m_cTemplates.WriteTemplate(QStringLiteral("Display.xml"), QStringLiteral("Display"),
                                   "<markingMenu name=\"Switch View\" position=\"north\"/>"
                                   "<markingMenuItem name=\"Toggle wireframe\" position=\"east\" checkable=\"true\"/>"
                                   "<markingMenuItem name=\"Other check\" position=\"west\" checkable=\"true\"/>",
                                   true);
        // The constructor's Load ran before this template was written, so the folder has to be
        // loaded again.
        m_cTemplates.Load();
    }

    test::TemplateFolder m_cTemplates;
    test::ShownMenu m_cShown;
    test::MenuScript m_cScript{[this](const Radialcmd::MarkingMenu &cMenu, int, int) {
        m_cShown = test::ShownMenu(cMenu);
        return m_sChoice;
    }};
    // Left null, it stands for closing the menu without a choice, as in the test that looks at the
    // items alone.
    QString m_sChoice;
    // Must stay declared before m_cStream: members are destroyed in reverse order, so the stream
    // goes before the string it writes to.
    QString m_sScript;
    QTextStream m_cStream{&m_sScript};
};

} // namespace

TEST_F(ViewMenu, WithoutItsTemplateNothingShowsOrIsRecorded)
{
    // A choice is ready, so a menu that did pop up would leave a recorded line and a call behind.
    m_sChoice = QStringLiteral("Toggle wireframe");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(Dispatched().empty());
}

TEST_F(ViewMenu, ExtraCamerasGetOverflowItemsAndChecksFollowTheQueriedState)
{
    WriteDisplay();
    AddCamera("Closeup");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(m_cShown.Values(),
              (QStringList{"Switch View", "Toggle Camera:Closeup", "Toggle wireframe", "Other check"}));
    const test::ShownItem *pItem = m_cShown.Find(QStringLiteral("Toggle Camera:Closeup"));
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->m_sParent, QStringLiteral("Switch View"));
    EXPECT_EQ(pItem->m_iPosition, -1) << "in the submenu's overflow list";
    // The value carries the prefix "Toggle Camera:", which a choice is matched by, while the label
    // shows the bare camera name.
    EXPECT_EQ(pItem->m_sLabel, QStringLiteral("Closeup"));
    EXPECT_TRUE(m_cShown.Find(QStringLiteral("Toggle wireframe"))->m_bChecked);
    EXPECT_FALSE(m_cShown.Find(QStringLiteral("Other check"))->m_bChecked) << "its query answered another name";
}

TEST_F(ViewMenu, ChoosingACameraRecordsOnlyTheCameraChange)
{
    WriteDisplay();
    AddCamera("Closeup");
    AddCamera("A");
    AddCamera("A");
    // The later of the two in the scene's camera order.
    kalvex::Camera *pLaterA = nullptr;
    // There is no break, so a later match overwrites an earlier one and the last camera named "A"
    // remains.
    for (unsigned i = 0; i < Scene().CameraCount(); ++i)
        if (static_cast<const Node *>(Scene().Camera(i))->Name() == QLatin1String("A"))
            pLaterA = Scene().Camera(i);
    m_sChoice = QStringLiteral("Toggle Camera:A");
    I().ShowViewMenu(QPoint(10, 10));
    EXPECT_EQ(Lines(), QStringList{"changeactivecamera \"A\""});
    EXPECT_EQ(Scene().ActiveCamera(), pLaterA);
    // The scene's attribute and the view's own camera are separate, and both have to follow the
    // choice.
    EXPECT_EQ(static_cast<kalvex::Camera *>(m_pView->m_pView->Camera()), pLaterA);
    // A camera choice is carried out without going through the dispatcher.
    EXPECT_TRUE(Dispatched().empty());
}

TEST_F(ViewMenu, ChoosingAFunctionRecordsItThenRunsIt)
{
    WriteDisplay();
    m_sChoice = QStringLiteral("Toggle wireframe");
    // Replaces the constructor's action, so state queries go unanswered in this test.
    test::DispatchAction() = [this](GUI::Interface &, int iKind, const QString &) {
        if (iKind == GUI::Interface::feMenu)
        {
            EXPECT_EQ(Lines(), QStringList{"menucommand \"Toggle wireframe\""}) << "recorded before it runs";
        }
    };
    I().ShowViewMenu(QPoint(10, 10));
    // Needed beside the check in the callback, which would pass unnoticed if the function were
    // never run.
    EXPECT_EQ(Dispatched(), (std::vector<std::pair<int, QString>>{{GUI::Interface::feMenu, QStringLiteral("Toggle wireframe")}}));
}

TEST_F(ViewMenu, ACameraChangeSetsTheAttributeAndTheViewAndQuotesTheName)
{
    // A null camera is accepted and leaves no line in the script.
    I().ChangeActiveCamera(nullptr);
    EXPECT_TRUE(Lines().isEmpty());
    XCamera *pCamera = AddCamera("Close \"up\"");
    I().ChangeActiveCamera(pCamera);
    // Quotes inside the name are escaped with a backslash, so Close "up" is recorded as "Close
    // \"up\"".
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
