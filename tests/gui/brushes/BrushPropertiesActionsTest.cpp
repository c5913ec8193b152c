// The brush page's slots for single controls and commands: size and strength with their
// limits, the held "Change brush" function, the stamp switch and stamp tools, the image file
// choice, the mirror rows and their preview, selection mode, direction and kind, falloff
// keeping and choosing, and the topological axis search.
#include "gui/brushes/BrushPageFixture.h"
#include "gui/brushes/CountingImage.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "brush/FalloffCurves.h"
#include "CurveEditor.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TextSlider.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/KernelFileDialogs.h"
#include "render/SceneView.h"
#include "subdivision/SymmetryFixtures.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>

namespace kalvex::test {
namespace {

using BrushPropertiesActions = BrushPageFixture;

// What the image file chooser was asked, and what it answers.
struct Dialog
{
    // Static because the function put in for the file chooser captures nothing, so it cannot reach
    // a test's local variables.
    static inline QString s_sCaption, s_sFolder, s_sFilter, s_sAnswer;
};

TEST_F(BrushPropertiesActions, TypedSizeAndStrengthRaiseTheirLimitsInDisplayUnits)
{
    struct Case
    {
        int m_iUnit;
        const char *m_pSlider;
        float m_fTyped;
        float m_fValue;
        float m_fLimit;
    };
    // With unit 0 the slider shows ten times the stored size: typing 50 stores 5, leaves the
    // stored limit at 100 and keeps the slider's top at 1000. With unit 1 both numbers agree, so
    // typing 150 exceeds the limit of 100 and raises it to 150, while 40 leaves it alone.
    const Case aCases[] = {{1, "Size", 150.0f, 150.0f, 150.0f},
                           {0, "Size", 50.0f, 5.0f, 100.0f},
                           {1, "Strength", 130.0f, 130.0f, 130.0f},
                           {1, "Strength", 40.0f, 40.0f, 100.0f}};
    for (const Case &cCase : aCases)
    {
        // The distance from the array's start is the number of the case. This needs the loop
        // variable to be a reference; a copy would have an address outside the array.
        SCOPED_TRACE(&cCase - aCases);
        m_cBrush.m_bSharedSize = false;
        // Each case starts from the same limits and values, because the one before may have raised
        // them.
        m_cBrush.m_fMaxSize = m_cBrush.m_fMaxStrength = 100.0f;
        m_cBrush.m_fSize = m_cBrush.m_fStrength = 10.0f;
        Prefs().unitlinear.SetValue(cCase.m_iUnit, 0);
        // Refreshed after the unit and the limits are set and before the slider is used, so that
        // the typed number is read in the new unit.
        Page().Refresh();
        auto *pSlider = Find<GUI::TextSlider>(cCase.m_pSlider);
        pSlider->setValue(cCase.m_fTyped);
        // The second letter tells the two apart: i in Size, t in Strength.
        const bool bSize = cCase.m_pSlider[1] == 'i';
        EXPECT_FLOAT_EQ(bSize ? m_cBrush.Size() : m_cBrush.Strength(), cCase.m_fValue);
        EXPECT_FLOAT_EQ(bSize ? m_cBrush.m_fMaxSize : m_cBrush.m_fMaxStrength, cCase.m_fLimit);
        // The slider's top is the larger of the typed number and the limit as displayed: max(50,
        // 1000) for unit 0, max(150, 100) for the first case.
        EXPECT_FLOAT_EQ(pSlider->Maximum(), std::max(cCase.m_fTyped, 100.0f * (cCase.m_iUnit == 0 ? 10.0f : 1.0f)));
    }
}

TEST_F(BrushPropertiesActions, DoubleClickResetsTheLimitToTheValue)
{
    m_cBrush.m_bSharedSize = false;
    m_cBrush.m_fSize = 30.0f;
    m_cBrush.m_fStrength = 20.0f;
    // A signal is an ordinary public function, so emitting it runs the connected slots without any
    // mouse event.
    emit Find<GUI::TextSlider>("Size")->doubleClicked();
    emit Find<GUI::TextSlider>("Strength")->doubleClicked();
    // Each limit comes to rest on the current value, 30 and 20, and the slider's maximum goes with
    // it.
    EXPECT_FLOAT_EQ(m_cBrush.m_fMaxSize, 30.0f);
    EXPECT_FLOAT_EQ(m_cBrush.m_fMaxStrength, 20.0f);
    EXPECT_FLOAT_EQ(Find<GUI::TextSlider>("Size")->Maximum(), 30.0f);
    EXPECT_FLOAT_EQ(Find<GUI::TextSlider>("Strength")->Maximum(), 20.0f);
}

TEST_F(BrushPropertiesActions, PressRunsChangeBrushAndAThrownErrorStaysInTheController)
{
    Page();
    // SetDispatcher hands back the dispatcher it replaces, which is kept to be put back at the
    // end.
    GUI::Interface::Dispatcher fRecording = GUI::Interface::SetDispatcher([](GUI::Interface &, int iKind, const QString &sName) {
        // Calls without a name are let through quietly, so just the named functions are recorded
        // and throw.
        if (sName.isNull())
            return;
        BrushPageDispatched() << QStringLiteral("%1 %2").arg(iKind).arg(sName);
        // Thrown as a pointer, so a handler for Error by reference would not catch it.
        throw new Error(QStringLiteral("no such function"), Error::ecGeneral, "test", "test", 0);
    });
    GUI::Interface cThrowing;
    cThrowing.SetCurrentBrush(&m_cBrush);
    // The slot is looked up by name, and an unknown name merely makes invokeMethod return false.
    // EXPECT_NO_THROW alone would pass then, so the recorded entry below is what proves that the
    // slot ran and reached the throwing dispatcher.
    EXPECT_NO_THROW(QMetaObject::invokeMethod(&Page(), "BrushChangeStart"));
    EXPECT_TRUE(BrushPageDispatched().contains(QStringLiteral("5 Change brush")));
    EXPECT_NO_THROW(QMetaObject::invokeMethod(&Page(), "BrushChangeEnd"));
    // The dispatcher is shared by all interfaces; left in place, the throwing one would answer the
    // tests that follow.
    GUI::Interface::SetDispatcher(fRecording);
}

TEST_F(BrushPropertiesActions, UseStampSwitchesTheStampAndLoadsTheDefaultOnce)
{
    Page();
    LogCapture cLog;
    auto *pUse = Find<QGroupBox>("Use Stamp Image");
    pUse->setEnabled(true);
    pUse->setChecked(true);
    EXPECT_TRUE(m_cBrush.m_aStampConfiguration.Value().m_bEnabled);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Stamp activated\n")));
    // No file was named in the configuration, so switching on brings in the default image, and its
    // name appears in the log.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Stamps/bw_brickTile.tif")));

    // The configuration is changed in a copy and stored back whole. Its own file name prepares the
    // second switch-on, in which the default must stay away.
    kalvex::StampConfiguration cConfiguration = m_cBrush.m_aStampConfiguration.Value();
    cConfiguration.m_sFileName = QStringLiteral("leaves.png");
    m_cBrush.m_aStampConfiguration.SetValue(cConfiguration, 0);
    pUse->setEnabled(true);
    pUse->setChecked(false);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Stamp deactivated\n")));
    EXPECT_FALSE(m_cBrush.m_aStampConfiguration.Value().m_bEnabled);
    // The first switch-on logged the default image, so the log is emptied before checking that the
    // name does not turn up again.
    cLog.Clear();
    pUse->setEnabled(true);
    pUse->setChecked(true);
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("bw_brickTile")));
    EXPECT_EQ(m_cBrush.m_aStampConfiguration.Value().m_sFileName, QStringLiteral("leaves.png"));
}

TEST_F(BrushPropertiesActions, StampToolsTurnAndFlipTheConfiguration)
{
    Page();
    for (int i = 0; i < 4; ++i)
        QMetaObject::invokeMethod(&Page(), "OnStampRotate");
    // Four quarter turns add up to 2π, about 6.2832. The result near 0 shows that the angle is
    // wrapped and does not keep growing.
    EXPECT_NEAR(m_cBrush.m_aStampConfiguration.Value().m_fRotation, 0.0f, 1e-5f);
    kalvex::StampConfiguration cConfiguration = m_cBrush.m_aStampConfiguration.Value();
    // Not a multiple of a quarter turn: 4.8 + 1.5708 = 6.3708, and less 6.2832 that leaves 0.0876.
    // So the wrap subtracts a full turn and does not simply reset the angle to 0.
    cConfiguration.m_fRotation = 4.8f;
    m_cBrush.m_aStampConfiguration.SetValue(cConfiguration, 0);
    QMetaObject::invokeMethod(&Page(), "OnStampRotate");
    EXPECT_NEAR(m_cBrush.m_aStampConfiguration.Value().m_fRotation, 0.0876f, 1e-4f);
    QMetaObject::invokeMethod(&Page(), "OnStampFlipX");
    QMetaObject::invokeMethod(&Page(), "OnStampFlipY");
    EXPECT_TRUE(m_cBrush.m_aStampConfiguration.Value().m_bFlipX);
    EXPECT_TRUE(m_cBrush.m_aStampConfiguration.Value().m_bFlipY);
    // A second flip undoes the first, so the slot toggles and does not merely set the flag.
    QMetaObject::invokeMethod(&Page(), "OnStampFlipX");
    EXPECT_FALSE(m_cBrush.m_aStampConfiguration.Value().m_bFlipX);
}

TEST_F(BrushPropertiesActions, StampToolsRedrawThePreview)
{
    CountingImageClass cImages;
    Page();
    ::Stamp &cStamp = *I().OverlayStamp();
    // reset() takes over the image made here, so the stamp deletes it.
    cStamp.m_pImage.reset(dynamic_cast<Image *>(CountingImage::CreateInstances(1)));
    cStamp.m_sFileName = QStringLiteral("halves.tga");
    // Draws the preview from the new image, so there is a picture to compare with before the first
    // tool is used.
    Page().Refresh();
    for (const char *pSlot : {"OnStampRotate", "OnStampFlipX", "OnStampFlipY"})
    {
        // Taken anew for each slot, so each tool is compared with what the one before it left and
        // not with the untouched image.
        const QImage cBefore = Find<QLabel>("Image")->pixmap().toImage();
        QMetaObject::invokeMethod(&Page(), pSlot);
        EXPECT_FALSE(cBefore.isNull());
        // QImage compares pixels, so a redraw that gives the same picture fails as well.
        EXPECT_NE(cBefore, Find<QLabel>("Image")->pixmap().toImage()) << pSlot;
    }
}

TEST_F(BrushPropertiesActions, MirrorRowsStoreThePreferencesQuietly)
{
    struct Case
    {
        const char *m_pRow;
        bool m_bLocal;
        int m_iPlanes;
        Vector m_cNormal;
    };
    // The axis rows store one plane and a unit normal. Tangent stores -1 planes and Off stores 0,
    // both with a zero normal. The local row comes first, so the rows after it also show that the
    // local flag is cleared again.
    const Case aCases[] = {{"Local Z", true, 1, Vector(0, 0, 1)},
                           {"X", false, 1, Vector(1, 0, 0)},
                           {"Tangent", false, -1, Vector(0, 0, 0)},
                           {"Off", false, 0, Vector(0, 0, 0)}};
    auto *pMirror = Find<QComboBox>("Mirror");
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pRow);
        // Emptied for each row, so the first and last entries checked below belong to this one
        // call.
        m_cWidgets.m_aCalls.clear();
        // The slot takes a row number, which is looked up from the text so that the cases do not
        // depend on the order of the rows.
        QMetaObject::invokeMethod(&Page(), "UpdateMirror", Q_ARG(int, pMirror->findText(QString::fromLatin1(cCase.m_pRow))));
        EXPECT_EQ(Prefs().mirrorlocal.Value(), cCase.m_bLocal);
        EXPECT_EQ(Prefs().mirrorplanes.Value(), cCase.m_iPlanes);
        // Fatal on failure, because the next line reads element 0.
        ASSERT_GT(Prefs().m_aMirrorNormals.ItemCount(), 0u);
        const Vector &cNormal = Prefs().m_aMirrorNormals[0u];
        EXPECT_EQ(cNormal.x, cCase.m_cNormal.x);
        EXPECT_EQ(cNormal.y, cCase.m_cNormal.y);
        EXPECT_EQ(cNormal.z, cCase.m_cNormal.z);
        // The preview is cleared first, the heads-up message comes last.
        ASSERT_FALSE(m_cWidgets.m_aCalls.isEmpty());
        EXPECT_EQ(m_cWidgets.m_aCalls.front(), QStringLiteral("menu checks"));
        EXPECT_TRUE(m_cWidgets.m_aCalls.back().startsWith(QStringLiteral("hud")));
    }
}

TEST_F(BrushPropertiesActions, HighlightedRowPreviewsTheAxisAndLeavingClearsIt)
{
    SceneView cView;
    Page();
    // Building the page may have recorded calls of its own; the list compared below must hold just
    // those of the highlighting.
    m_cWidgets.m_aCalls.clear();
    auto *pMirror = Find<QComboBox>("Mirror");
    emit pMirror->highlighted(2);
    EXPECT_EQ(cView.m_iMirrorAxis, 2);
    // The whole list is compared: highlighting redraws but brings no heads-up message, unlike
    // choosing a row.
    EXPECT_EQ(m_cWidgets.m_aCalls, (QStringList{QStringLiteral("menu checks"), QStringLiteral("redraw")}));
    // A lost focus makes the combo box emit departed with 0, and axis 0 is the cleared preview.
    QFocusEvent cOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(pMirror, &cOut);
    EXPECT_EQ(cView.m_iMirrorAxis, 0);
    // The mirror row of the attribute editor reaches the same preview through the services.
    kalvex::detail::InterfaceServices::Current().ShowMirrorAxis(3);
    EXPECT_EQ(cView.m_iMirrorAxis, 3);
}

TEST_F(BrushPropertiesActions, SelectionDirectionAndKindRows)
{
    Page();
    // Kind 6 stores the row as the face selection mode and kind 5 as the object selection mode.
    m_cBrush.m_iOperationType = 6;
    QMetaObject::invokeMethod(&Page(), "UpdateSelection", Q_ARG(int, 1));
    EXPECT_EQ(Prefs().faceselectionmode.Value(), 1);
    m_cBrush.m_iOperationType = 5;
    QMetaObject::invokeMethod(&Page(), "UpdateSelection", Q_ARG(int, 1));
    EXPECT_EQ(Prefs().objectselectionmode.Value(), 1);
    m_cBrush.m_iOperationType = 1;
    // Row 0 is passed on purpose: if kind 1 wrote the face mode, the 1 stored earlier would fall
    // to 0.
    QMetaObject::invokeMethod(&Page(), "UpdateSelection", Q_ARG(int, 0));
    EXPECT_EQ(Prefs().faceselectionmode.Value(), 1);

    struct Direction
    {
        int m_iKind;
        int m_iRow;
        int m_iCode;
    };
    // For kind 3, rows 0 to 4 become codes 9, 1, 10, 11 and 12, and row 6 beyond them gives 12 as
    // well. For kind 1 row 6 is stored as 6, so the translation depends on the kind.
    const Direction aDirections[] = {{3, 0, 9}, {3, 1, 1}, {3, 2, 10}, {3, 3, 11}, {3, 4, 12}, {3, 6, 12}, {1, 6, 6}};
    for (const Direction &cCase : aDirections)
    {
        m_cBrush.m_iOperationType = cCase.m_iKind;
        QMetaObject::invokeMethod(&Page(), "UpdateDir", Q_ARG(int, cCase.m_iRow));
        EXPECT_EQ(m_cBrush.m_iDirection, cCase.m_iCode) << cCase.m_iKind << " row " << cCase.m_iRow;
    }

    // The position is the row and the number is the kind it selects: row 1 gives kind 7, row 6
    // gives 12.
    const int aKinds[] = {1, 7, 4, 3, 6, 8, 12};
    for (int i = 0; i < 7; ++i)
    {
        QMetaObject::invokeMethod(&Page(), "UpdateOperation", Q_ARG(int, i));
        EXPECT_EQ(m_cBrush.m_iOperationType, aKinds[i]);
    }
    // One below the first row and one past the last. Both leave the kind at 12, where the loop
    // above ended.
    for (int iOutside : {-1, 7})
    {
        QMetaObject::invokeMethod(&Page(), "UpdateOperation", Q_ARG(int, iOutside));
        EXPECT_EQ(m_cBrush.m_iOperationType, 12);
    }
}

TEST_F(BrushPropertiesActions, BrowseSetsTheImageFileAndTheTextureFolder)
{
    Page();
    Prefs().texturepath.SetValue(QStringLiteral("/textures"), 0);
    const detail::FileDialogShows cSaved = detail::s_cFileDialogShows;
    // The replacement notes what it was asked and returns the prepared answer at once, so no real
    // dialog opens and holds up the test.
    detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                const QString &sFilter, QString *, QFileDialog::Options) {
        Dialog::s_sCaption = sCaption;
        Dialog::s_sFolder = sFolder;
        Dialog::s_sFilter = sFilter;
        return Dialog::s_sAnswer;
    };
    // An empty answer is what a cancelled file dialog gives; neither the brush's text nor the
    // texture folder may change then.
    Dialog::s_sAnswer.clear();
    QMetaObject::invokeMethod(&Page(), "OnBrowse");
    EXPECT_EQ(Dialog::s_sCaption, QStringLiteral("Choose an image file"));
    EXPECT_EQ(Dialog::s_sFolder, QStringLiteral("/textures"));
    EXPECT_TRUE(Dialog::s_sFilter.startsWith(QStringLiteral("All image formats (")));
    EXPECT_TRUE(m_cBrush.m_sThirdText.isEmpty());
    EXPECT_EQ(Prefs().texturepath.Value(), QStringLiteral("/textures"));

    Dialog::s_sAnswer = QStringLiteral("/pictures/bark.png");
    QMetaObject::invokeMethod(&Page(), "OnBrowse");
    EXPECT_EQ(m_cBrush.m_sThirdText, QStringLiteral("/pictures/bark.png"));
    // The folder of the chosen file becomes the texture folder, so the next choice starts from
    // there.
    EXPECT_EQ(Prefs().texturepath.Value(), QStringLiteral("/pictures"));
    // The table of dialog functions is shared, so the saved copy goes back for later tests.
    detail::s_cFileDialogShows = cSaved;
}

TEST_F(BrushPropertiesActions, FalloffIsBoundKeptAndChosenFromItsTray)
{
    Page();
    auto *pEditor = Find<kalvex::CurveEditor>("FalloffCurve");
    // The addresses are compared: the editor works on the brush's own curve, so an edit needs no
    // copying back.
    EXPECT_EQ(pEditor->Curve(), &m_cBrush.Falloff());
    const int iPoints = m_cBrush.Falloff().m_iCount;
    // The end points cannot be deleted, so at least three points are needed for point 1 to be an
    // inner one.
    ASSERT_GE(iPoints, 3);
    ASSERT_EQ(pEditor->Boxes().size(), size_t(iPoints));
    pEditor->SelectCP(pEditor->Boxes()[1]); // boxes are made in point order
    QMetaObject::invokeMethod(&Page(), "DeleteCP");
    EXPECT_EQ(m_cBrush.Falloff().m_iCount, iPoints - 1);

    kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
    // Fills the shared list up to index 3, whatever it held before, because curve 3 is chosen
    // below.
    while (aCurves.size() < 4)
        aCurves.push_back(Brush::MakeFalloffPreset(int(aCurves.size())));
    // Counted after the filling, so the difference below is the one curve that KeepFalloff adds.
    const size_t iBefore = aCurves.size();
    QMetaObject::invokeMethod(&Page(), "KeepFalloff");
    ASSERT_EQ(aCurves.size(), iBefore + 1);
    EXPECT_EQ(aCurves.back()->m_iCount, iPoints - 1);
    // The kept curve is an object of its own, so later edits of the brush's falloff do not change
    // it.
    EXPECT_NE(aCurves.back().get(), &m_cBrush.Falloff());

    // Choosing the tray item of curve 3 makes it the brush's falloff.
    GUI::FalloffItem cItem(QStringLiteral("3"), QString(), QString());
    // Set to a different index first, so the 3 below can only come from Activate().
    m_cBrush.m_iFalloffIndex = 2;
    cItem.Activate();
    EXPECT_EQ(m_cBrush.m_iFalloffIndex, 3);
    EXPECT_EQ(m_cBrush.Falloff().m_iCount, aCurves[3]->m_iCount);
    // Takes the kept curve out of the shared list again. The presets added above stay.
    aCurves.resize(iBefore);
}

TEST_F(BrushPropertiesActions, TopologicalAxisIsFoundFromTwoSelectedFaces)
{
    RecordingApplication cApplication;
    // Install returns the services that were active before, which are put back at the end.
    detail::ApplicationServices *pPrevious = detail::ApplicationServices::Install(&cApplication);
    Page();
    auto AddCube = [](unsigned iSelected) {
        auto pGeometry = std::make_unique<XGeometry>();
        pGeometry->AddLevel(MakeLevel(CentredGrid(4, 2)).release(), false);
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        // Two faces that belong together across the mirror plane; selected as a pair they are what
        // the search needs to find an axis.
        const auto [a, b] = SeedsAcross(*pLevel, 0);
        unsigned iThird = 0;
        // Finds the lowest face number that is neither of the two. With 0 and 1 taken it stops at
        // 2, so it never goes further than that.
        while (iThird == a || iThird == b)
            ++iThird;
        // The pair comes first, so a count of 1 selects half of it, 2 the whole pair and 3 the
        // pair with one face too many.
        const unsigned aFaces[] = {a, b, iThird};
        for (unsigned i = 0; i < iSelected; ++i)
            pLevel->SetFaceSelected(aFaces[i], true, false, false);
        Kernel()->Scene()->AddGeometry(pGeometry.release(), nullptr);
    };
    struct Case
    {
        unsigned m_iSelected;
        const char *m_pLog;
        const char *m_pStatus;
    };
    // Exactly two selected faces give an axis: one is too few, and three fail even though the
    // matching pair is among them. The log keeps the plural for a count of 1.
    const Case aCases[] = {{1, "0 topological axes found.\n", "No topological axis found."},
                           {3, "0 topological axes found.\n", "No topological axis found."},
                           {2, "1 topological axes found.\n", "Topological axis found."}};
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iSelected);
        AddCube(cCase.m_iSelected);
        // Created inside the loop, so each case sees only its own log text.
        LogCapture cLog;
        cApplication.m_aStatus.clear();
        QMetaObject::invokeMethod(&Page(), "SetTopology");
        EXPECT_TRUE(cLog.Text().contains(QString::fromLatin1(cCase.m_pLog))) << cLog.Text().toStdString();
        // Fatal when empty, since back() on an empty list is undefined.
        ASSERT_FALSE(cApplication.m_aStatus.empty());
        EXPECT_EQ(cApplication.m_aStatus.back().m_sText, QString::fromLatin1(cCase.m_pStatus));
    }
    // cApplication is local to this test, so the services must stop pointing at it before it is
    // destroyed.
    detail::ApplicationServices::Install(pPrevious);
}

} // namespace
} // namespace kalvex::test
