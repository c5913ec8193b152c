// The main window's panels as a user works them: a geometry's properties in a floating panel
// from its object menu, and a properties tab chipped off into a window of its own.
#include "MainWindowFixture.h"

#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"
#include "interaction/SceneListMenus.h"
#include "support/TestMeshes.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using MainWindowTabs = MainWindowFixture;

// Looks at direct children of the window alone, so a panel nested deeper, for example inside a
// frame, is not found.
QList<GUI::FloatingPanel *> FloatingPanels(QWidget &cWindow)
{
    return cWindow.findChildren<GUI::FloatingPanel *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TEST_F(MainWindowTabs, ObjectMenuPropertiesShowsOneFloatingPanel)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/torus.obj"), TorusGrid(24, 12),
                                       [](const Vector &v) { return v * 10.0f; });
    ASSERT_NE(pScene->Import(cData, sFile), nullptr);
    Geometry *pGeometry = pScene->Geometry(0);

    GUI::ShowFloatingPanel(pGeometry);
    const QList<GUI::FloatingPanel *> aPanels = FloatingPanels(*m_pWindow);
    // Stops the test here on a wrong count, because the lines below index element 0.
    ASSERT_EQ(aPanels.size(), 1);
    EXPECT_TRUE(aPanels[0]->isVisible());
    EXPECT_EQ(aPanels[0]->windowTitle(), pGeometry->Name());
    EXPECT_EQ(aPanels[0]->ShownNode(), pGeometry);
    EXPECT_EQ(aPanels[0]->width(), 300);
    aPanels[0]->grab().save(OutputFolder() + QStringLiteral("/floating-geometry-panel.png"));
    aPanels[0]->close();
    // Delivers the pending deferred deletions by hand. No event loop runs at this point, so a
    // panel that deletes itself later would still be listed by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FloatingPanels(*m_pWindow).isEmpty()) << "closing deletes it";
}

TEST_F(MainWindowTabs, ChippedOffPropertiesTabOpensAWindowOnTheSameTarget)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    Camera *pCamera = Kernel()->Scene()->ActiveCamera();
    ASSERT_NE(pCamera, nullptr);
    // Frames() runs North, South, East, West, so index 3 is the West frame. The search goes
    // through all levels below it by object name.
    auto *pPanel = m_pWindow->Frames()[3]->findChild<GUI::TabPanel *>(QStringLiteral("tab"));
    ASSERT_NE(pPanel, nullptr);
    // The later counts are relative to this one, so the test does not depend on which tabs the
    // frame starts with.
    const int iBefore = pPanel->count();
    pPanel->AddView(QStringLiteral("PropertiesDialog"), QStringLiteral("Camera"), true, QStringLiteral("Camera"));
    ASSERT_EQ(pPanel->count(), iBefore + 1);
    auto *pTab = qobject_cast<GUI::PropertiesDialog *>(GUI::TabContent(pPanel->currentWidget()));
    ASSERT_NE(pTab, nullptr);
    EXPECT_EQ(pTab->Target(), pCamera);
    EXPECT_EQ(pTab->LockType(), 2);

    // Other properties dialogs may already be open. The new window is recognised below as the one
    // that is not in this copy.
    const QList<GUI::PropertiesDialog *> aBefore = GUI::PropertiesDialog::OpenDialogs();
    // Called by name through the meta-object, so ChipOffTab has to stay a slot or an invokable
    // method. On the same thread the call has finished when this returns.
    QMetaObject::invokeMethod(pPanel, "ChipOffTab");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pPanel->count(), iBefore) << "the tab went with its content";
    GUI::PropertiesDialog *pWindow = nullptr;
    for (GUI::PropertiesDialog *pDialog : GUI::PropertiesDialog::OpenDialogs())
        if (!aBefore.contains(pDialog))
            pWindow = pDialog;
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->isWindow());
    EXPECT_EQ(pWindow->Kind(), "Camera");
    EXPECT_EQ(pWindow->Target(), pCamera);
    // The tab's dialog may be deleted by now. Its address is compared and nothing more; pTab must
    // not be dereferenced here.
    EXPECT_FALSE(GUI::PropertiesDialog::OpenDialogs().contains(pTab));
}

} // namespace kalvex::test
