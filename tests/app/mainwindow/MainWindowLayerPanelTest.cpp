// The layer panel as a new user meets it: a real model in the main window, the "Sculpt" tab,
// two new sculpt layers from the page's button, a stroke on the active layer, a freeze from
// the sculpt layer and undo. Pictures of the panel and the window after each step are kept in
// the test output.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "MeshFreezer.h"
#include "Scene.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerDialog.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerWidget.h"
#include "gui/layers/OpacityEditor.h"
#include "gui/layers/PushButtonSlider.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "render/SceneView.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ScriptCapture.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

const char *const s_pModel = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";

class MainWindowLayerPanel : public MainWindowFixture
{
protected:
    /// The shown window; false (and the reason) when the model or a display is missing.
    bool StartForModel(std::string &outWhy)
    {
        if (!QFile::exists(QString::fromLatin1(s_pModel)))
        {
            outWhy = std::string("the model ") + s_pModel + " is not installed";
            return false;
        }
        if (!Start())
        {
            outWhy = "no display";
            return false;
        }
        m_pWindow->show();
        QApplication::processEvents();
        return true;
    }
    /// The model imported and made the active geometry; null when it could not be imported.
    XGeometry *ImportModel()
    {
        Scene::LoadData cData(true, -1, 0);
        Kernel()->Scene()->Import(cData, QString::fromLatin1(s_pModel));
        auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
        if (pGeometry)
            m_pWindow->Interface()->SetActiveGeometry(pGeometry);
        return pGeometry;
    }
    /// A picture of the widget for a person to look at.
    static void Keep(QWidget &cWidget, const QString &sName)
    {
        QApplication::processEvents();
        cWidget.grab().save(OutputFolder() + QLatin1Char('/') + sName);
    }
};

QStringList SculptRows(const GUI::CombinedLayerDialog &cPanel)
{
    QStringList aRows;
    const LayerModel &m = *cPanel.SculptModel();
    for (int r = 0; r < m.rowCount(); ++r)
        aRows << m.data(m.index(r, 0)).toString();
    return aRows;
}

TEST_F(MainWindowLayerPanel, SculptLayersFromThePanelOnARealModel)
{
    std::string sWhy;
    if (!StartForModel(sWhy))
        GTEST_SKIP() << sWhy;
    XGeometry *pGeometry = ImportModel();
    ASSERT_NE(pGeometry, nullptr);
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);

    GUI::CombinedLayerDialog *pPanel = GUI::CombinedLayerDialog::Current();
    ASSERT_NE(pPanel, nullptr) << "the main window's tab \"Layers\" holds a panel";
    Keep(*pPanel, QStringLiteral("layers-paint-page.png"));

    // The "Sculpt" tab lists the model alone.
    auto *pTabs = pPanel->Switcher()->findChild<QTabBar *>();
    ASSERT_NE(pTabs, nullptr);
    QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(0).center());
    ASSERT_EQ(pPanel->CurrentSystem(), 0);
    EXPECT_EQ(SculptRows(*pPanel), QStringList{pGeometry->Name()});

    // Two clicks on the new-layer button: two layers, the second selected.
    auto *pNew = pPanel->findChild<LayerWidget *>(QStringLiteral("sculpt model widget"))->form().newLayerButton;
    QTest::mouseClick(pNew, Qt::LeftButton);
    QTest::mouseClick(pNew, Qt::LeftButton);
    EXPECT_EQ(SculptRows(*pPanel), (QStringList{QStringLiteral("Sculpt Layer 2"), QStringLiteral("Sculpt Layer 1"),
                                                pGeometry->Name()}));
    EXPECT_EQ(pPanel->SculptView()->currentIndex().row(), 0);
    ASSERT_NE(pGeometry->ActiveLayer(), nullptr);
    EXPECT_EQ(pGeometry->ActiveLayer()->Name(), QStringLiteral("Sculpt Layer 2"));
    Keep(*pPanel, QStringLiteral("layers-two-sculpt-layers.png"));

    // A stroke across the model goes into the active layer.
    auto *pLayer = dynamic_cast<Layer3D *>(pGeometry->ActiveLayer());
    pView->setFocus();
    const QPoint cFrom(pView->width() / 2 - 30, pView->height() / 2), cTo(pView->width() / 2 + 30, pView->height() / 2);
    SendMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        SendMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 8, Qt::NoButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    const LayerLevel *pData = pLayer->FindLayerLevel(pGeometry->GetActiveLevel());
    Keep(*m_pWindow, QStringLiteral("layers-stroke-on-layer.png"));

    // Freezing from the sculpt layer through the named function, the dialog accepted as shown;
    // the freeze reads a layer locked to the active level.
    ASSERT_TRUE(pLayer->LockToLevel(pGeometry->GetActiveLevel()));
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([](QDialog &) { return int(QDialog::Accepted); });
    pInterface->ExecuteFunction(QStringLiteral("Freeze from sculpt layer"));
    GUI::SetModalDialogRunner(fBefore);
    if (pData && pData->m_iRecordCount > 0)
    {
        EXPECT_GT(pGeometry->GetActiveLevel()->FrozenVertexCount(), 0u)
            << "the stroke's vertices are frozen; layer locked to " << int(pLayer->LockedLevelIndex()) << ", level "
            << pGeometry->GetActiveLevel()->Index() << ", " << pData->m_iRecordCount << " records, freezer "
            << (MeshFreezer::CreateInstance() ? MeshFreezer::CreateInstance()->RuntimeClass()->Name().toStdString() : "none");
    }

    // One undo step after another takes back the stroke and then the second layer; the page
    // shows the stack each time.
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    ASSERT_NE(cBuffers.m_pUndo, nullptr);
    while (pGeometry->LayerCount() == 2 && !cBuffers.m_pUndo->IsEmpty())
        detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    EXPECT_EQ(SculptRows(*pPanel), (QStringList{QStringLiteral("Sculpt Layer 1"), pGeometry->Name()}));
    Keep(*pPanel, QStringLiteral("layers-after-undo.png"));

    // Back on the paint page and again on the sculpt page: the rows come back.
    QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(1).center());
    EXPECT_EQ(pPanel->CurrentSystem(), 1);
    QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(0).center());
    EXPECT_EQ(SculptRows(*pPanel), (QStringList{QStringLiteral("Sculpt Layer 1"), pGeometry->Name()}));
}

TEST_F(MainWindowLayerPanel, SoloAndRenamePaintLayersInTheRows)
{
    std::string sWhy;
    if (!StartForModel(sWhy))
        GTEST_SKIP() << sWhy;
    XGeometry *pGeometry = ImportModel();
    ASSERT_NE(pGeometry, nullptr);
    Material *pMaterial = pGeometry->Material();
    ASSERT_NE(pMaterial, nullptr);
    LayerContainer *pDiffuse = nullptr;
    for (unsigned t = 0; t < pMaterial->TextureCount() && !pDiffuse; ++t)
        if (pMaterial->Texture(t)->Name() == QStringLiteral("Diffuse"))
            pDiffuse = dynamic_cast<LayerContainer *>(pMaterial->Texture(t));
    if (!pDiffuse)
        GTEST_SKIP() << "the default material has no layered \"Diffuse\" channel";
    std::vector<Layer *> aLayers;
    for (const char *pName : {"Base Coat", "Freckles", "Scratches"})
    {
        aLayers.push_back(pDiffuse->CreateLayer());
        aLayers.back()->SetName(QString::fromLatin1(pName));
    }
    ScriptCapture cScript;

    GUI::CombinedLayerDialog *pPanel = GUI::CombinedLayerDialog::Current();
    ASSERT_NE(pPanel, nullptr);
    auto *pTabs = pPanel->Switcher()->findChild<QTabBar *>();
    QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(1).center());
    ASSERT_EQ(pPanel->CurrentSystem(), 1);
    LayerView *pView = pPanel->PaintView();
    const LayerModel &m = *pPanel->PaintModel();
    pView->expandAll();
    QApplication::processEvents();
    const QModelIndex cChannel = m.index(0, 0);
    ASSERT_EQ(m.rowCount(cChannel), 3) << "the three layers, top first";
    Keep(*pPanel, QStringLiteral("layers-paint-three-layers.png"));

    // Alt and a click on the second layer's eye: it is soloed, the others go dark.
    const QModelIndex cEye = GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[1]);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::AltModifier, pView->visualRect(cEye).center());
    EXPECT_EQ(m.data(GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[1])).toInt(), 2);
    EXPECT_EQ(m.data(GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[0])).toInt(), 0);
    EXPECT_FALSE(aLayers[2]->Visible());
    EXPECT_TRUE(aLayers[1]->Visible());
    Keep(*pPanel, QStringLiteral("layers-paint-solo.png"));
    Keep(*m_pWindow, QStringLiteral("layers-paint-solo-window.png"));

    // Again: every row comes back.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::AltModifier,
                      pView->visualRect(GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[1])).center());
    for (const Layer *pLayer : aLayers)
    {
        EXPECT_TRUE(pLayer->Visible()) << pLayer->Name().toStdString();
        EXPECT_EQ(m.data(GUI::CombinedLayerDialog::FindVisibilityIndex(&m, pLayer)).toInt(), 1);
    }
    Keep(*pPanel, QStringLiteral("layers-paint-unsolo.png"));

    // A double click on the third layer's name, "Dirt" and Return rename it. A click makes
    // the row current first, far enough ahead not to count as half of the double click.
    const QModelIndex cName = GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[2]).siblingAtColumn(0);
    // The row is scrolled into view first: the properties tab beside the panel may leave it
    // too little height to show every row.
    pView->scrollTo(cName);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, pView->visualRect(cName).center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, pView->visualRect(cName).center());
    QLineEdit *pEditor = nullptr;
    for (QLineEdit *p : pView->viewport()->findChildren<QLineEdit *>())
        if (p->isVisible() && p->geometry().contains(pView->visualRect(cName).center()))
            pEditor = p;
    ASSERT_NE(pEditor, nullptr) << "the name editor is open";
    pEditor->selectAll();
    QTest::keyClicks(pEditor, QStringLiteral("Dirt"));
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(aLayers[2]->Name(), QStringLiteral("Dirt"));
    EXPECT_EQ(m.data(GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[2]).siblingAtColumn(0)).toString(),
              QStringLiteral("Dirt"));
    EXPECT_TRUE(cScript.Text().contains(QStringLiteral("renamepaintlayer \"Dirt\""))) << cScript.Text().toStdString();
    EXPECT_TRUE(cScript.Text().contains(QStringLiteral("selectpaintlayer \"Freckles\""))) << cScript.Text().toStdString();
    Keep(*pPanel, QStringLiteral("layers-paint-renamed.png"));

    // The first layer's strength, dragged down on the slider button of its strength editor.
    const QModelIndex cFirst = GUI::CombinedLayerDialog::FindVisibilityIndex(&m, aLayers[0]).siblingAtColumn(0);
    pView->scrollTo(cFirst);
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, pView->visualRect(cFirst).center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    pView->openPersistentEditor(cFirst.siblingAtColumn(3));
    auto *pStrength = qobject_cast<OpacityEditor *>(pView->indexWidget(cFirst.siblingAtColumn(3)));
    ASSERT_NE(pStrength, nullptr);
    auto *pButton = pStrength->findChild<PushButtonSlider *>();
    ASSERT_NE(pButton, nullptr);
    const QPoint cOnButton = pButton->rect().center();
    QTest::mousePress(pButton, Qt::LeftButton, {}, cOnButton);
    for (int iStep = 1; iStep <= 6; ++iStep)
    {
        QTest::mouseMove(pButton, cOnButton + QPoint(0, 10 * iStep));
        QTest::qWait(20);
    }
    QTest::mouseRelease(pButton, Qt::LeftButton, {}, cOnButton + QPoint(0, 60));
    QApplication::processEvents();
    EXPECT_LT(aLayers[0]->Transparency(), 1.0f) << "the strength went down";
    EXPECT_TRUE(cScript.Text().contains(QStringLiteral("setpaintlayeropacity"))) << cScript.Text().toStdString();
    Keep(*pPanel, QStringLiteral("layers-paint-strength.png"));
    Keep(*m_pWindow, QStringLiteral("layers-paint-window.png"));
}

} // namespace
} // namespace kalvex::test
