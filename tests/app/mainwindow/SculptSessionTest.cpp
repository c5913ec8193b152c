// A sculpting session as a new user has it, in the main window built as the program builds
// it: a saved scene opened and stroked with the brush it fits, a second mesh imported into
// the scene, Save As and the mesh export after an import, files that fail to open, the brush
// page following the size keys, the status bar's right field at 1280 pixels, and a quit with
// a mesh loaded that the next start does not take for a crash. The file dialogs are answered
// through the kernel's dialog entries; everything else runs as in the program.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/CrashLogRotation.h"
#include "app/RecordingBoxes.h"
#include "AttributeEditbox.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/brushes/BrushProperties.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/TextSlider.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>

namespace kalvex::test {
namespace {

using SculptSession = MainWindowFixture;

/// A box of the given edge length centred on the origin, as an OBJ file.
QString WriteSessionBox(const QString &sFile, float fEdge)
{
    return WriteObjFile(sFile, Cube(), [fEdge](const Vector &p) { return (p - Vector(0.5f, 0.5f, 0.5f)) * fEdge; });
}

Scene *SessionScene()
{
    return Kernel()->Scene();
}

void TapSessionKey(QWidget *pView, Qt::Key eKey, const QString &sText)
{
    QKeyEvent cPress(QEvent::KeyPress, eKey, Qt::NoModifier, sText);
    QApplication::sendEvent(pView, &cPress);
    QKeyEvent cRelease(QEvent::KeyRelease, eKey, Qt::NoModifier, sText);
    QApplication::sendEvent(pView, &cRelease);
}

QByteArray SessionFileBytes(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

bool WriteSessionBytes(const QString &sFile, const QByteArray &aBytes)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::WriteOnly) && cFile.write(aBytes) == aBytes.size();
}

} // namespace

// A small saved box opened after a session that left the brush at 25 units: the open sizes the
// brush to the box, and a stroke across it moves no vertex further than the brush radius
// outside the box.
TEST_F(SculptSession, OpeningASavedSceneFitsTheBrushToItsMesh)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    GUI::Interface *pInterface = m_pWindow->Interface();
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);

    constexpr float s_fEdge = 0.85f;
    const QString sScene = TemporaryFolder() + QStringLiteral("/box.kvx");
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/box.obj"), s_fEdge), true));
    auto *pGeometry = dynamic_cast<XGeometry *>(SessionScene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    ASSERT_TRUE(SessionScene()->Save(sScene));

    pInterface->SetBrushSize(25.0f);
    ASSERT_TRUE(pInterface->OpenFile(sScene, false));
    const float fExpected = s_fEdge * Kernel()->Preferences()->dispareatreshold.Value();
    EXPECT_NEAR(pInterface->BrushSize(), fExpected, 1e-4f);

    pGeometry = dynamic_cast<XGeometry *>(SessionScene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    ASSERT_NE(pLevel, nullptr);
    const std::vector<Vertex> aBefore(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
    const QPoint cFrom(pView->width() / 2 - 60, pView->height() / 2), cTo(pView->width() / 2 + 60, pView->height() / 2);
    SendMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 12; ++i)
        SendMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 12, Qt::NoButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);

    unsigned iMoved = 0;
    const float fReach = 0.5f * s_fEdge + pInterface->BrushSize() + 1e-4f;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        const Vector p = pLevel->VertexData(v).Position();
        iMoved += std::memcmp(&aBefore[v], &pLevel->VertexData(v), sizeof(float) * 3) != 0 ? 1u : 0u;
        ASSERT_LE(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), fReach) << "vertex " << v;
    }
    EXPECT_GT(iMoved, 0u) << "the stroke sculpted nothing";
    EXPECT_LT(iMoved, pLevel->VertexCount()) << "the stroke moved the whole mesh";
    Screenshot(*pView, OutputFolder() + QStringLiteral("/session-opened-stroke.png"));
}

// A second mesh imported into a scene that holds one: both stay in the scene, and the new
// one becomes the active mesh, so the layer panel shows it instead of nothing.
TEST_F(SculptSession, AnImportIntoAFilledSceneMakesTheNewMeshActive)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/first.obj"), 1.0f), true));
    ASSERT_EQ(pInterface->ActiveGeometry(), SessionScene()->Geometry(0));
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/second.obj"), 3.0f), true));
    ASSERT_EQ(SessionScene()->GeometryCount(), 2u);
    EXPECT_EQ(pInterface->ActiveGeometry(), SessionScene()->Geometry(1));
}

// Save As after an imported OBJ proposes a scene file beside it, and accepting the proposal
// saves the scene there.
TEST_F(SculptSession, SaveAsAfterAnImportProposesASceneFile)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface *pInterface = m_pWindow->Interface();
    const QString sMesh = WriteSessionBox(TemporaryFolder() + QStringLiteral("/spider.obj"), 1.0f);
    ASSERT_TRUE(pInterface->OpenFile(sMesh, false));
    const QString sProposal = TemporaryFolder() + QStringLiteral("/spider.kvx");
    RecordingBoxes cBoxes;
    {
        AnsweredFileDialogs cDialogs({sProposal});
        pInterface->ExecuteFunction(QStringLiteral("Save scene as"));
        ASSERT_EQ(cDialogs.m_aProposed.size(), 1u);
        EXPECT_EQ(cDialogs.m_aProposed[0], sProposal);
    }
    EXPECT_TRUE(cBoxes.m_aBoxes.empty()) << cBoxes.m_aBoxes.front().m_sText.toStdString();
    EXPECT_TRUE(QFileInfo(sProposal).isFile());
    EXPECT_EQ(SessionFileBytes(sMesh).left(2), QByteArray("v ")) << "the imported mesh file is left alone";
}

// With no face selected, the selection export writes the active mesh at its active level, and
// leaves nothing selected; without an active mesh it still says that nothing is selected.
TEST_F(SculptSession, TheSelectionExportTakesTheActiveLevelWhenNothingIsSelected)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/box.obj"), 1.0f), true));
    auto *pGeometry = dynamic_cast<XGeometry *>(pInterface->ActiveGeometry());
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    XSubdivisionLevel *pActive = pGeometry->GetActiveLevel();
    ASSERT_EQ(pActive->FaceCount(), 24u);

    const QString sExport = TemporaryFolder() + QStringLiteral("/exported.obj");
    {
        AnsweredFileDialogs cDialogs({sExport});
        Kernel()->Preferences()->exportfilter = QStringLiteral("Object files(*.obj)");
        pInterface->ExecuteFunction(QStringLiteral("Export faces"));
    }
    const QList<QByteArray> aLines = SessionFileBytes(sExport).split('\n');
    const auto iFaces = std::count_if(aLines.begin(), aLines.end(), [](const QByteArray &a) { return a.startsWith("f "); });
    EXPECT_EQ(iFaces, 24);
    EXPECT_FALSE(XScene::HasSelectedFaces()) << "the export leaves the selection as it was";

    pInterface->SetActiveGeometry(nullptr);
    QFile::remove(sExport);
    {
        AnsweredFileDialogs cDialogs({sExport});
        pInterface->ExecuteFunction(QStringLiteral("Export faces"));
    }
    EXPECT_FALSE(QFileInfo::exists(sExport));
    EXPECT_EQ(m_pWindow->StatusText(), QStringLiteral("ERROR: Nothing is selected!"));
}

// Files that cannot be opened: each gives one box that says why, the scene and its active
// mesh stay, and the status bar no longer says that it is loading.
TEST_F(SculptSession, AFailedOpenSaysWhyAndKeepsTheScene)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::Interface *pInterface = m_pWindow->Interface();
    const QString sScene = TemporaryFolder() + QStringLiteral("/whole.kvx");
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/box.obj"), 1.0f), true));
    ASSERT_TRUE(SessionScene()->Save(sScene));
    const QByteArray aWhole = SessionFileBytes(sScene);
    ASSERT_GT(aWhole.size(), 4000);

    QByteArray aRandom(3000, '\0');
    for (int i = 0; i < aRandom.size(); ++i)
        aRandom[i] = char((i * 7919 + 13) % 251);
    QByteArray aClassesShort = aWhole;
    int32_t iClasses = 0;
    std::memcpy(&iClasses, aWhole.constData() + 268, sizeof(iClasses)); // the count of the class table
    --iClasses;
    std::memcpy(aClassesShort.data() + 268, &iClasses, sizeof(iClasses));
    struct Case
    {
        const char *m_pName;
        QByteArray m_aBytes;
        QString m_sReason;
    };
    const Case aCases[] = {
        {"random.kvx", aRandom, QStringLiteral("It is not a Kalvex scene file.")},
        {"half.kvx", aWhole.left(aWhole.size() / 2),
         QStringLiteral("The file is cut short: it ends at byte %1 of at least").arg(aWhole.size() / 2)},
        {"most.kvx", aWhole.left(aWhole.size() - 100),
         QStringLiteral("The file is cut short: it ends at byte %1 of at least").arg(aWhole.size() - 100)},
        {"empty.kvx", QByteArray(), QStringLiteral("The file is empty.")},
        {"newer.kvx", QByteArray("\x58\x02\0\0", 4) + aWhole.mid(4),
         QStringLiteral("It was written by a newer version of Kalvex (file version 600;")},
        {"version-one.kvx", QByteArray("\x01\0\0\0", 4) + aWhole.mid(4), QStringLiteral("It is not a Kalvex scene file.")},
        {"one-byte.kvx", aWhole.left(1), QStringLiteral("It is not a Kalvex scene file.")},
        // The class table's count one short: its last entry is taken for the data.
        {"classes-short.kvx", aClassesShort,
         QStringLiteral("The file is damaged: its data does not begin where its class table ends.")},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        Scene *pBefore = SessionScene();
        Geometry *pActive = pInterface->ActiveGeometry();
        ASSERT_NE(pActive, nullptr);
        const QString sFile = TemporaryFolder() + QLatin1Char('/') + QLatin1String(cCase.m_pName);
        ASSERT_TRUE(WriteSessionBytes(sFile, cCase.m_aBytes));
        RecordingBoxes cBoxes;
        EXPECT_FALSE(pInterface->OpenFile(sFile, false));
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        EXPECT_TRUE(cBoxes.m_aBoxes[0].m_sText.contains(cCase.m_sReason)) << cBoxes.m_aBoxes[0].m_sText.toStdString();
        EXPECT_EQ(SessionScene(), pBefore);
        EXPECT_EQ(SessionScene()->GeometryCount(), 1u);
        EXPECT_EQ(pInterface->ActiveGeometry(), pActive);
        EXPECT_NE(m_pWindow->StatusText(), QStringLiteral("loading..."));
    }
}

// The properties tab follows the size keys, on the brush page the start shows and on the
// settings of the tool chosen afterwards; requests of other kinds that name no node (a tool
// pick, a selection, the end of an import ask for them) leave its header naming the tool.
TEST_F(SculptSession, ThePropertiesTabFollowsTheSizeKeys)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pInterface->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/box.obj"), 10.0f), true));
    auto *pProperties = qobject_cast<GUI::PropertiesDialog *>(
        qobject_cast<GUI::Frame *>(m_pWindow->Frames()[3])->Widget(QStringLiteral("Properties")));
    ASSERT_NE(pProperties, nullptr);
    SceneView *pView = m_pWindow->View3D();
    pView->setFocus();
    auto ShownSize = [&]() -> QString {
        if (pProperties->BrushPage())
            if (auto *pSize = pProperties->BrushPage()->findChild<GUI::TextSlider *>(QStringLiteral("Size")))
                return QString::number(double(pSize->Value()), 'f', 2);
        for (const AttributeEditbox *pBox : pProperties->findChildren<AttributeEditbox *>())
            if (pBox->isVisible() && pBox->EditedAttribute() && pBox->EditedAttribute()->ID() == QLatin1String("normalbrushsize"))
                return pBox->LineEdit()->text();
        return QString();
    };
    for (int iStep = 0; iStep < 3; ++iStep)
    {
        TapSessionKey(pView, Qt::Key_BracketRight, QStringLiteral("]"));
        QApplication::processEvents();
        EXPECT_EQ(ShownSize(), QString::number(double(pInterface->BrushSize()), 'f', 2)) << "step " << iStep;
    }
    const QString sCaption = pProperties->findChild<QLabel *>()->text();
    for (const char *pKind : {"Stamp", "Camera", "Geometry"})
        pProperties->ShowType(QString::fromLatin1(pKind), nullptr);
    EXPECT_EQ(pProperties->findChild<QLabel *>()->text(), sCaption);
}

// The level and frame-rate line keeps its last field at 1280 pixels with six-digit counts.
TEST_F(SculptSession, TheStatusBarKeepsTheWholeLineAt1280Pixels)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->resize(1280, 900);
    m_pWindow->show();
    QApplication::processEvents();
    const QString sLine = QStringLiteral("Total: 1048576  Selected: 123456 GPU Mem: 1024  Active: 3, Highest: 5  FPS: 12.3457");
    Kalvex::SetHelpText(sLine);
    QApplication::processEvents();
    QLabel *pHelp = nullptr;
    for (QLabel *pLabel : m_pWindow->statusBar()->findChildren<QLabel *>())
        if (pLabel->accessibleName() == QLatin1String("HelpLabelStatusBar"))
            pHelp = pLabel;
    ASSERT_NE(pHelp, nullptr);
    EXPECT_GE(pHelp->width(), pHelp->fontMetrics().horizontalAdvance(sLine));
    const QRect cInBar(pHelp->mapTo(m_pWindow->statusBar(), QPoint(0, 0)), pHelp->size());
    EXPECT_LE(cInBar.right(), m_pWindow->statusBar()->width()) << "the field runs out of the bar";
    // A shorter line later keeps the field as wide: the bar does not shift with every frame.
    const int iWidth = pHelp->width();
    Kalvex::SetHelpText(QStringLiteral("Total: 8"));
    QApplication::processEvents();
    EXPECT_EQ(pHelp->width(), iWidth);
}

// A session with a mesh that quits normally leaves a log the next start does not file as a
// crash, although the meshes destroyed after the shutdown line still log.
TEST_F(SculptSession, AQuitWithAMeshLoadedIsNoCrash)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_pWindow->Interface()->OpenFile(WriteSessionBox(TemporaryFolder() + QStringLiteral("/box.obj"), 1.0f), true));
    Close();
    const QString sLog = LogText();
    const qsizetype iShutdown = sLog.lastIndexOf(QLatin1String(detail::s_pShutdownLine));
    ASSERT_GE(iShutdown, 0) << sLog.toStdString();
    EXPECT_TRUE(detail::EndedCleanly(m_sLogFile));
    // What the next start finds: a temporary file of ours left over and this log under the
    // name the only running copy uses (another copy running meanwhile gave it another name).
    QTemporaryDir cLeftOver, cLogs;
    ASSERT_TRUE(WriteSessionBytes(cLeftOver.filePath(QStringLiteral("undo1.tmp")), "x"));
    ASSERT_TRUE(QFile::copy(m_sLogFile, cLogs.filePath(QStringLiteral("kalvex.log"))));
    EXPECT_FALSE(detail::RotateCrashLog(cLeftOver.path(), cLogs.path()));
    EXPECT_TRUE(QFileInfo::exists(cLogs.filePath(QStringLiteral("kalvex.log"))));
}

} // namespace kalvex::test
