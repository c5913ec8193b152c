// A long extraction started from its dialog in the main window, as a user starts it: the
// program repaints while it runs, its window's Cancel stops it at once, and the scene is left
// as it was.
#include "app/mainwindow/MainWindowFixture.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/Utilizer.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Picker.h"
#include "Scene.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/bake/CubeSphereObj.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

/// Counts the paints of every widget while it is installed.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_iPaints;
        // Returning false passes the event on to its widget. Returning true would swallow it, and
        // with the filter on the application no window would be drawn while it is installed.
        return false;
    }
    int m_iPaints = 0;
};

// Looks through the visible top-level windows for a child button of that object name, at any
// depth, and returns the first that is itself visible, or null. The test uses both outcomes: a
// button during the run, null once it has ended.
QPushButton *ShownButton(const char *pName)
{
    for (QWidget *pWindow : QApplication::topLevelWidgets())
        if (pWindow->isVisible())
            if (auto *pButton = pWindow->findChild<QPushButton *>(QLatin1String(pName)); pButton && pButton->isVisible())
                return pButton;
    return nullptr;
}

class ExtractionWindow : public MainWindowFixture
{
};

TEST_F(ExtractionWindow, ItsCancelStopsALongRunWithinASecondAndKeepsTheScene)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    const QString sMesh = TemporaryFolder() + QStringLiteral("/sphere.obj");
    {
        // The inner block closes the file, so its data is flushed to disk before the imports below
        // read it.
        QFile cFile(sMesh);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(CubeSphereObj(16, 0.0));
    }
    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    // The same file is imported twice to get two geometries of equal shape: the first becomes the
    // target, the second the source.
    ASSERT_NE(pScene->Import(cData, sMesh), nullptr);
    ASSERT_NE(pScene->Import(cData, sMesh), nullptr);
    ASSERT_EQ(pScene->GeometryCount(), 2u);
    auto *pTarget = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    auto *pSource = dynamic_cast<XGeometry *>(pScene->Geometry(1));
    ASSERT_TRUE(pTarget && pSource);
    // The highest level is asked for again on each pass, so the second pass builds on the level
    // the first one made. The source goes from one level to three, the count checked after the
    // run.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(pSource->GetHighestLevel()->MapNextLevel(true));
    SubdivisionLevel *pFinest = pSource->GetHighestLevel();
    const unsigned iVertices = pFinest->VertexCount();
    const Vector cCorner = pFinest->VertexPosition(0);

    // The operation as the maps menu makes it, with the occlusion map at its finest: minutes
    // of work on this machine.
    auto *pOperation = dynamic_cast<Mapper *>(Kernel()->CreateClassInstance(ClassDesc::ByName(QStringLiteral("Mapper"))));
    ASSERT_NE(pOperation, nullptr);
    pOperation->SetTargetCount(1);
    pOperation->SetTarget(0, pTarget->GetLevel(0));
    pOperation->SetSourceCount(1);
    pOperation->SetSource(0, pFinest);
    pOperation->SetMapWidth(2048);
    pOperation->SetMapHeight(2048);
    dynamic_cast<ImageLayout *>(pOperation->Layout())->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    // Everything is switched off first so that the occlusion map alone accounts for the run's time
    // and output.
    for (Component *pComponent : pOperation->m_aComponents)
        pComponent->m_bEnabled.SetValue(false, Attribute::tfSilent);
    Component *pOcclusion = pOperation->ComponentByClassName(QStringLiteral("AOBakerComponent"));
    ASSERT_NE(pOcclusion, nullptr);
    pOcclusion->m_bEnabled.SetValue(true, Attribute::tfSilent);
    pOcclusion->AttributeByID(QStringLiteral("quality"))->SetFromString(QStringLiteral("3"));
    const QString sMap = TemporaryFolder() + QStringLiteral("/ao.tif");
    pOcclusion->m_pUtilizer->m_sFileMask.SetValue(sMap, Attribute::tfSilent);

    // From here the operation is deleted on every way out, including an ASSERT that returns early.
    // The raw pointer stays in use below.
    std::unique_ptr<Mapper> pOwned(pOperation);
    QWidget *pDialog = pOperation->CreatePropertiesWindow(Kernel()->MainWindow());
    ASSERT_NE(pDialog, nullptr);
    QApplication::processEvents();
    QPushButton *pExtract = pDialog->findChild<QPushButton *>(QStringLiteral("ExtractBtn"));
    ASSERT_NE(pExtract, nullptr);
    ASSERT_TRUE(pExtract->isEnabled());

    PaintCounter cPaints;
    QElapsedTimer cRun, cCancelled;
    int iPaintsBeforeCancel = 0;
    bool bCancelShown = false;
    // Two seconds into the run the user presses Cancel on the window the run shows.
    QTimer::singleShot(2000, [&] {
        // This runs while the click on the extract button is still on the stack, so it can fire
        // during the run only if the run processes events.
        QPushButton *pCancel = ShownButton("CancelBtn");
        bCancelShown = pCancel != nullptr;
        // Read before the grabs below, since grabbing a widget makes it paint and would raise the
        // count.
        iPaintsBeforeCancel = cPaints.m_iPaints;
        if (pCancel)
        {
            QDir().mkpath(OutputFolder());
            pCancel->window()->grab().save(OutputFolder() + QStringLiteral("/extraction-running.png"));
            if (QWidget *pMain = Kernel()->MainWindow())
                pMain->grab().save(OutputFolder() + QStringLiteral("/main-window-running.png"));
        }
        // Started after the pictures are saved, so that their time is not charged to the cancel.
        // It starts even without a button, which leaves the missing button to be reported by its
        // own check.
        cCancelled.start();
        if (pCancel)
            QTest::mouseClick(pCancel, Qt::LeftButton);
    });
    qApp->installEventFilter(&cPaints);
    cRun.start();
    QTest::mouseClick(pExtract, Qt::LeftButton); // returns when the run has ended
    // The timer is invalid until the callback starts it. A run that ends after 1500 ms returns
    // before the callback, which gives -1 here.
    const qint64 iAfterCancel = cCancelled.isValid() ? cCancelled.elapsed() : -1;
    const qint64 iRun = cRun.elapsed();
    qApp->removeEventFilter(&cPaints);
    std::printf("run %lld ms, %d paints in the first 2 s, ended %lld ms after Cancel\n", static_cast<long long>(iRun),
                iPaintsBeforeCancel, static_cast<long long>(iAfterCancel));

    EXPECT_TRUE(bCancelShown) << "the run shows its window with Cancel";
    EXPECT_GT(iPaintsBeforeCancel, 10) << "the program repaints while the run works";
    // This has to stop the test, because -1 would pass the check for less than 1000 below.
    ASSERT_GE(iAfterCancel, 0) << "the run was still going when Cancel was pressed";
    EXPECT_LT(iAfterCancel, 1000) << "Cancel stops the run within a second";
    EXPECT_EQ(ShownButton("CancelBtn"), nullptr) << "the window goes with the run";
    EXPECT_TRUE(LogText().contains(QStringLiteral("Map extraction cancelled."))) << "the log says why the run ended";
    EXPECT_FALSE(LogText().contains(QStringLiteral("Map extraction failed."))) << "a cancel is no failure";

    // The scene as it was: both geometries, the source's levels untouched and without the
    // run's pickers, no map written.
    EXPECT_EQ(pScene->GeometryCount(), 2u);
    EXPECT_EQ(pSource->LevelCount(), 3u);
    EXPECT_EQ(pFinest->VertexCount(), iVertices);
    EXPECT_EQ(pFinest->VertexPosition(0), cCorner);
    EXPECT_EQ(pFinest->ChildByClass(Picker::StaticClass(), 0u), nullptr);
    EXPECT_EQ(pTarget->LevelCount(), 1u);
    EXPECT_FALSE(QFile::exists(sMap));
    // The pattern also catches leftovers under a longer name, such as a partly written ao.tif.tmp.
    EXPECT_TRUE(QDir(TemporaryFolder()).entryList({QStringLiteral("ao*")}, QDir::Files).isEmpty());

    // The same operation runs again, smaller, to its end.
    pOperation->SetMapWidth(128);
    pOperation->SetMapHeight(128);
    pOcclusion->AttributeByID(QStringLiteral("quality"))->SetFromString(QStringLiteral("0"));
    EXPECT_TRUE(pOperation->Execute(true));
    EXPECT_TRUE(QFile::exists(sMap));
}

} // namespace
} // namespace kalvex::test
