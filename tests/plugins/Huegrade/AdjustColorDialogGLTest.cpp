// The "Adjust Color..." action and dialog over paint layers of the layer plug-in: one dialog
// per layer, the main window's painting widgets, the sections and their triangles, the
// channel's curve, OK, Cancel, and the node that stands for an open dialog.
#include "Huegrade/AdjustColor.h"
#include "Huegrade/AdjustColorAction.h"
#include "Huegrade/ColorCorrector.h"
#include "Huegrade/DisclosureTriangleWidget.h"
#include "Huegrade/HuegradeDialog.h"
#include "CorrectorScene.h"
#include "plugins/Stratasheet/MixerGLFixture.h"

#include "ImageStore/ImageStore.h"
#include "NURBSCurve.h"
#include "foundation/Interactivity.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/OperationBuffer.h"
#include "Plugin.h"
#include "CurveEditor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QStackedWidget>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Runs the dialog on real GL tile textures and compares their texels with the noise pictures
// written at set-up, which shows whether a correction was applied, put back or kept off the other
// layer. The fixture makes the first layer active and puts its own window behind the main-window
// hook; the tests open dialogs through the action or OpenAdjustColor and find them again as
// children of that window. A dialog ends by accept, reject or deletion of its node, and the tests
// run processEvents before they check what that left behind. The registration test needs no
// fixture and works on the global plug-in records and menu entries.
constexpr int s_iDialogTile = 64;

/// A main window with the painting widgets the dialog disables.
QWidget *&TestMainWindow()
{
    // Static and handed out by reference because the hook is a plain function pointer: the lambda
    // in SetUp cannot capture the fixture, so it reaches the window through here.
    static QWidget *s_pWindow = nullptr;
    return s_pWindow;
}

/// Two paint layers of one 64 × 64 tile of noise each in the scene's material, the first
/// one active, and a main window with a "paint model widget" and a "PaintTools" tray.
struct AdjustColorDialog : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        m_pData = std::make_unique<DataFolderScope>();
        // Initialising a volatile pointer cannot be optimised away, so this file keeps its
        // reference to ImageStore although nothing reads the variable.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        m_pScene = std::make_unique<CorrectorScene>();
        PaintChannel &cChannel = m_pScene->AddChannel(QStringLiteral("Color"));
        m_pChannel = cChannel.m_pChannel;
        for (int i = 0; i < 2; ++i)
        {
            TextureSet *pLayer = cChannel.AddLayer(QStringLiteral("Paint %1").arg(i));
            // Becomes "<64,gray,opaque,8>"; the size comes from the same constant as the noise
            // picture written into the tile below.
            pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iDialogTile));
            Texture *pTile = pLayer->Tile(UnitCell(0, 0), true);
            ASSERT_NE(pTile, nullptr);
            // The second argument is 5 for the first layer and 6 for the second. The picture is
            // kept under the layer's index, so m_aOriginal[i] is what LayerPicture(i) is compared
            // with.
            m_aOriginal.push_back(NoisePicture(s_iDialogTile, uint32_t(5 + i), 0, 255));
            WritePicture(pTile->OpenGLName(), m_aOriginal.back());
            m_aLayers.push_back(pLayer);
        }
        Activate(m_aLayers[0]);
        m_pWindow = std::make_unique<QWidget>();
        // PaintWidgetsEnabled looks the two widgets up by these names. The window is their parent
        // and deletes them.
        for (const char *pName : {"paint model widget", "PaintTools"})
            (new QWidget(m_pWindow.get()))->setObjectName(QString::fromLatin1(pName));
        TestMainWindow() = m_pWindow.get();
        // Saved before the hook is replaced, so that TearDown can put it back for later tests.
        m_fPreviousWindow = detail::s_cInteractivityHooks.m_pMainWindow;
        detail::s_cInteractivityHooks.m_pMainWindow = [] { return TestMainWindow(); };
    }
    void TearDown() override
    {
        // Dialogs go first, while the scene still exists, because cancelling one writes to its
        // layer's texture and removes a node under the material. The loop runs over a returned
        // list, so a dialog leaving the window does not disturb it.
        for (HuegradeDialog *pDialog : Dialogs())
            pDialog->reject();
        QCoreApplication::processEvents();
        detail::s_cInteractivityHooks.m_pMainWindow = m_fPreviousWindow;
        TestMainWindow() = nullptr;
        m_pWindow.reset();
        m_pScene.reset();
        m_pData.reset();
        // The list is static and outlives the fixture: an ID left by a test that stopped early
        // would still be there in the next one.
        AdjustColor::s_aOpenLayers.clear();
    }

    // The action and OpenAdjustColor take the layer from the interface, so a test chooses it here
    // before opening. Null means that no texture is active.
    void Activate(Layer *pLayer) { m_pScene->m_cServices.m_cInterface.SetActivePaintLayer(pLayer); }
    QList<HuegradeDialog *> Dialogs() const
    {
        // Searches anew at each call. The window is null when SetUp stopped early, for example at
        // the tile assertion, and TearDown still calls this.
        return m_pWindow ? m_pWindow->findChildren<HuegradeDialog *>(QStringLiteral("huegrade plugin dialog modal navigation"))
                         : QList<HuegradeDialog *>();
    }
    bool PaintWidgetsEnabled() const
    {
        // False as soon as one of the two is disabled, so an expected false does not show that
        // both are.
        return m_pWindow->findChild<QWidget *>(QStringLiteral("paint model widget"))->isEnabled() &&
               m_pWindow->findChild<QWidget *>(QStringLiteral("PaintTools"))->isEnabled();
    }
    /// The AdjustColor nodes under the scene's material.
    int NodesUnderMaterial() const
    {
        int iCount = 0;
        for (TreeNode *pChild = m_pScene->m_cMaterial.FirstChild(); pChild; pChild = pChild->NextSibling())
            iCount += dynamic_cast<AdjustColor *>(pChild) != nullptr;
        return iCount;
    }
    // Reads tile 0 back from GL, so the result is what the texture holds now, whatever the
    // corrector's parameters say.
    Picture LayerPicture(unsigned iLayer) { return ReadPicture(m_aLayers[iLayer]->Tile(0u)->OpenGLName()); }

    std::unique_ptr<DataFolderScope> m_pData;
    std::unique_ptr<CorrectorScene> m_pScene;
    TextureChannel *m_pChannel = nullptr;
    std::vector<TextureSet *> m_aLayers;
    std::vector<Picture> m_aOriginal;
    std::unique_ptr<QWidget> m_pWindow;
    QWidget *(*m_fPreviousWindow)() = nullptr;
};

} // namespace

TEST_F(AdjustColorDialog, OneDialogPerLayerAndAMaskStandsForItsLayer)
{
    AdjustColorAction cAction;
    EXPECT_EQ(cAction.DefaultHotkey(), 262221);
    EXPECT_EQ(cAction.Name(), QStringLiteral("Adjust Color..."));
    cAction.OnActivate(false);
    // The same layer is still active, so the second activation must not add a dialog or a node.
    cAction.OnActivate(false);
    ASSERT_EQ(Dialogs().size(), 1);
    EXPECT_FALSE(PaintWidgetsEnabled());
    EXPECT_EQ(NodesUnderMaterial(), 1);
    EXPECT_EQ(Dialogs().front()->Corrector()->Target(), m_aLayers[0]);

    // The mask of the open layer stands for that layer: nothing more opens.
    Activate(m_pScene->m_aChannels.front().AddMask(m_aLayers[0]));
    cAction.OnActivate(false);
    EXPECT_EQ(Dialogs().size(), 1);

    Activate(m_aLayers[1]);
    cAction.OnActivate(false);
    ASSERT_EQ(Dialogs().size(), 2);
    // The IDs stand in the order in which the dialogs were opened; swapping the two activations
    // would swap them.
    EXPECT_EQ(AdjustColor::s_aOpenLayers, (QList<int32_t>{m_aLayers[0]->ID(), m_aLayers[1]->ID()}));

    for (HuegradeDialog *pDialog : Dialogs())
        pDialog->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(PaintWidgetsEnabled());
    EXPECT_TRUE(AdjustColor::s_aOpenLayers.isEmpty());
    EXPECT_EQ(NodesUnderMaterial(), 0);

    // Without an active texture the action opens nothing.
    Activate(nullptr);
    cAction.OnActivate(false);
    EXPECT_TRUE(Dialogs().isEmpty());
}

TEST_F(AdjustColorDialog, FormSectionsAndTriangles)
{
    OpenAdjustColor();
    ASSERT_EQ(Dialogs().size(), 1);
    HuegradeDialog &cDialog = *Dialogs().front();
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Adjust Color"));
    EXPECT_EQ(cDialog.minimumWidth(), 370);
    EXPECT_TRUE(cDialog.testAttribute(Qt::WA_DeleteOnClose));
    auto *pStack = cDialog.findChild<QStackedWidget *>(QStringLiteral("stackedwidgetforcurves"));
    ASSERT_NE(pStack, nullptr);
    EXPECT_EQ(pStack->count(), int(ColorCorrector::s_iCurveCount));
    for (int i = 0; i < pStack->count(); ++i)
    {
        QWidget *pEditor = pStack->widget(i);
        // The editors are found by the object name "FalloffCurve", which is the same in each page,
        // so the search starts from the page and not from the dialog.
        EXPECT_EQ(pEditor->findChild<QWidget *>(QStringLiteral("FalloffCurve"))->size(), QSize(200, 200));
        // The editors have no row of their own: no snap and store buttons show.
        const QWidget *pButtons = pEditor->findChild<QWidget *>(QStringLiteral("SnapAndStoreToButtons"));
        EXPECT_TRUE(!pButtons || pButtons->isHidden());
    }
    // Setting the corrector's parameter, not a widget, shows that the stack follows the channel:
    // value 3 brings up page 3.
    cDialog.Corrector()->m_eChannel.SetValue(3, 0);
    EXPECT_EQ(pStack->currentIndex(), 3);

    QDir().mkpath(QStringLiteral(KALVEX_OUTPUT_DIR "/output-huegrade"));
    // The picture is for looking at; no check depends on it.
    cDialog.grab().save(QStringLiteral(KALVEX_OUTPUT_DIR "/output-huegrade/AdjustColorDialog.png"));

    for (const char *pName : {"buttonHSV", "buttonCur"})
    {
        SCOPED_TRACE(pName);
        auto *pTriangle = cDialog.findChild<DisclosureTriangleWidget *>(QLatin1String(pName));
        ASSERT_NE(pTriangle, nullptr);
        EXPECT_EQ(pTriangle->size(), QSize(16, 16));
        EXPECT_FALSE(pTriangle->isDefault());
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter could
        // then fold a section instead of confirming the dialog.
        EXPECT_FALSE(pTriangle->autoDefault());
        // Only "buttonCur" has its section checked, the parent of the curve stack; for "buttonHSV"
        // this is null and just the triangle's own state is tested.
        QWidget *pSection = QString::fromLatin1(pName) == QLatin1String("buttonCur") ? pStack->parentWidget() : nullptr;
        pTriangle->click();
        if (pSection)
        {
            // isHidden tells whether the widget itself was hidden, so it works even if the dialog
            // is not on screen.
            EXPECT_TRUE(pSection->isHidden());
        }
        pTriangle->click();
        if (pSection)
        {
            EXPECT_FALSE(pSection->isHidden());
        }
        // IsOpen is false while the section shows: the first click hides the section, the second
        // brings it back, and the triangle then reports false, as does its "open" property.
        EXPECT_FALSE(pTriangle->IsOpen());
        EXPECT_FALSE(pTriangle->property("open").toBool());
    }
}

TEST_F(AdjustColorDialog, ResetChannelShowsTheIdentityCurve)
{
    OpenAdjustColor();
    HuegradeDialog &cDialog = *Dialogs().front();
    ColorCorrector &cCorrector = *cDialog.Corrector();
    cCorrector.m_eChannel.SetValue(1, 0);
    // Moves control point 1 off the identity, to y = 0.7, so that the 1/3 expected after the reset
    // can only come from the reset.
    cCorrector.Curve(1)->MoveCP(1, Vector(0.25f, 0.7f, 0.0f));
    auto *pStack = cDialog.findChild<QStackedWidget *>(QStringLiteral("stackedwidgetforcurves"));
    // The slot is found by its name at run time. A renamed slot still compiles here; the call then
    // does nothing and the checks below fail.
    QMetaObject::invokeMethod(&cDialog, "OnResetChannelButton");
    // Fetched again after the reset, since the curve may be a new object; the editor must point to
    // this one. On the identity, four evenly spaced points have y = 0, 1/3, 2/3 and 1.
    NURBSCurve *pReset = cCorrector.Curve(1);
    ASSERT_EQ(pReset->m_iCount, 4);
    EXPECT_NEAR(pReset->m_aCPs[1u].y, 1.0f / 3.0f, 1e-5f);
    auto *pEditor = pStack->currentWidget()->findChild<CurveEditor *>(QStringLiteral("FalloffCurve"));
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->Curve(), pReset);
}

TEST_F(AdjustColorDialog, CancelPutsTheLayerBackAndOkAppliesEvenWithoutPreview)
{
    OpenAdjustColor();
    HuegradeDialog *pDialog = Dialogs().front();
    pDialog->Corrector()->m_fHue.SetValue(120.0f, 0);
    pDialog->Corrector()->Update(true);
    // Without this check the comparison after the cancel would also pass if the correction had
    // never reached the texture.
    EXPECT_NE(LayerPicture(0).texels, m_aOriginal[0].texels);
    pDialog->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(LayerPicture(0).texels, m_aOriginal[0].texels);
    EXPECT_EQ(NodesUnderMaterial(), 0);

    OpenAdjustColor();
    ASSERT_EQ(Dialogs().size(), 1);
    pDialog = Dialogs().front();
    // With the preview off and no Update call, the changed texels below must come from accept. The
    // first half has put the original picture back, so it still serves for comparison.
    pDialog->Corrector()->m_bPreview.SetValue(false, 0);
    pDialog->Corrector()->m_fHue.SetValue(120.0f, 0);
    pDialog->accept();
    QCoreApplication::processEvents();
    EXPECT_NE(LayerPicture(0).texels, m_aOriginal[0].texels);
    EXPECT_EQ(LayerPicture(1).texels, m_aOriginal[1].texels) << "the other layer is left alone";
    EXPECT_TRUE(PaintWidgetsEnabled());
    EXPECT_EQ(NodesUnderMaterial(), 0);
}

TEST_F(AdjustColorDialog, DestroyingTheNodeCancelsItsDialog)
{
    OpenAdjustColor();
    HuegradeDialog *pDialog = Dialogs().front();
    pDialog->Corrector()->m_fHue.SetValue(90.0f, 0);
    pDialog->Corrector()->Update(true);
    AdjustColor *pNode = nullptr;
    for (TreeNode *pChild = m_pScene->m_cMaterial.FirstChild(); pChild && !pNode; pChild = pChild->NextSibling())
        pNode = dynamic_cast<AdjustColor *>(pChild);
    ASSERT_NE(pNode, nullptr);
    // Deleted after the loop, which would otherwise read the next sibling from a dead node. The
    // dialog goes with the node, so pDialog must not be used from here on.
    delete pNode;
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dialogs().isEmpty());
    EXPECT_EQ(LayerPicture(0).texels, m_aOriginal[0].texels);
    EXPECT_TRUE(PaintWidgetsEnabled());
    EXPECT_TRUE(AdjustColor::s_aOpenLayers.isEmpty());
}

TEST_F(AdjustColorDialog, BottomLayerOpensADialogWhoseOkRecordsNothing)
{
    RecordingInterface &cInterface = m_pScene->m_cServices.m_cInterface;
    // This is not m_aLayers[0], which would be the corrector's target. The dialog opens all the
    // same, but with a null target, so OK has nothing to change or to record for undo.
    Activate(m_pChannel->Layer(0));
    OpenAdjustColor();
    ASSERT_EQ(Dialogs().size(), 1);
    EXPECT_EQ(Dialogs().front()->Corrector()->Target(), nullptr);
    Dialogs().front()->Corrector()->m_fHue.SetValue(60.0f, 0);
    Dialogs().front()->accept();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cInterface.Undo().IsEmpty());
    EXPECT_EQ(LayerPicture(0).texels, m_aOriginal[0].texels);
}

TEST(HuegradeRegistration, InitialisationAddsThePaintLayerMenuEntry)
{
    const Plugin *pRecord = nullptr;
    for (unsigned i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
        if (Plugin::s_aPlugins[i].m_sName == QLatin1String("Huegrade"))
            pRecord = &Plugin::s_aPlugins[i];
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Hue Grade"));
    // The list is global and may already hold entries, so the count is relative and the new entry
    // is read at the old count. It stays there after the test.
    const uint32_t iBefore = detail::s_aCustomLayerMenuItems.ItemCount();
    pRecord->m_pInitialize();
    ASSERT_EQ(detail::s_aCustomLayerMenuItems.ItemCount(), iBefore + 1);
    const CustomLayerMenuItem &cEntry = detail::s_aCustomLayerMenuItems[iBefore];
    EXPECT_EQ(cEntry.m_iType, 1);
    EXPECT_EQ(cEntry.m_sText, QStringLiteral("Adjust Color..."));
    // The same function that the dialog tests call directly, so the menu entry leads to the
    // behaviour tested above.
    EXPECT_EQ(cEntry.m_pCallback, &OpenAdjustColor);
}
