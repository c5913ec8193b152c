// The subdivision options and the bad-geometry report over a real scene with geometries, its
// 3D view and the program's preferences.
#include "FunctionBlockFixture.h"

#include "Preferences.h"
#include "gui/dialogs/BadGeometry.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/SubdivOptions.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/KernelState.h"
#include "support/ScriptCapture.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

/// The preference changes the script recorder heard, one line each.
QStringList Lines(test::ScriptCapture &cScript)
{
    // Text ending in a line break splits into one empty piece too many: three recorded lines give
    // four pieces. Dropping the empty ones makes the list size equal the number of changes.
    QStringList aLines = cScript.Text().split(QLatin1Char('\n'));
    aLines.removeAll(QString());
    return aLines;
}

// Shares its name with the dialog class, hence the GUI:: in front of the latter. Boxes(), Values()
// and SetValues() all use one order (smooth positions, subdivide UVs, smooth UVs), which lets
// tests compare them by index.
class SubdivOptions : public test::FunctionBlockFixture
{
protected:
    /// Runs the option box of "Subdivide faces" with the answer in place of a user.
    void RunOptions(const std::function<int(GUI::SubdivOptions &)> &fAnswer)
    {
        int iRuns = 0;
        // Takes the place of the modal loop: the dialog is shown, answered by fAnswer and its
        // result returned at once. The lambda refers to locals of this function, so the previous
        // runner has to be back before the function returns.
        const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
            ++iRuns;
            auto *pOptions = qobject_cast<GUI::SubdivOptions *>(&cDialog);
            EXPECT_NE(pOptions, nullptr);
            if (!pOptions)
                return int(QDialog::Rejected);
            pOptions->show();
            return fAnswer(*pOptions);
        });
        Run(FunctionEvent::Options, "Subdivide faces");
        GUI::SetModalDialogRunner(fPrevious);
        // Without this count, a dialog that never opened would pass unnoticed, because the checks
        // inside fAnswer would simply not run.
        EXPECT_EQ(iRuns, 1);
    }
    static std::vector<QCheckBox *> Boxes(GUI::SubdivOptions &cOptions)
    {
        // A box that is not found gives a null entry at its place, so the other two keep their
        // index.
        return {cOptions.findChild<QCheckBox *>("SmoothPositions"), cOptions.findChild<QCheckBox *>("SubdivideUVs"),
                cOptions.findChild<QCheckBox *>("SmoothUVs")};
    }
    std::vector<bool> Values() const
    {
        const Preferences &p = *Kernel()->Preferences();
        return {p.smoothpos.Value(), p.createuvs.Value(), p.smoothuv.Value()};
    }
    void SetValues(bool a, bool b, bool c)
    {
        Preferences &p = *Kernel()->Preferences();
        p.smoothpos.SetValue(a, Attribute::tfSilent);
        p.createuvs.SetValue(b, Attribute::tfSilent);
        p.smoothuv.SetValue(c, Attribute::tfSilent);
    }
};

TEST_F(SubdivOptions, BoxesShowThePreferencesAndOnlyOkWritesThemEachWithItsEvent)
{
    // The two starts are exact opposites, so each box is tried both ticked and unticked.
    const struct
    {
        bool a, b, c;
    } aStarts[] = {{true, true, false}, {false, false, true}};
    for (const auto &s : aStarts)
    {
        SCOPED_TRACE(testing::Message() << s.a << s.b << s.c);
        // Cancel after toggling every box writes nothing.
        SetValues(s.a, s.b, s.c);
        {
            test::ScriptCapture cSpy;
            RunOptions([&](GUI::SubdivOptions &cOptions) {
                EXPECT_EQ(cOptions.windowTitle(), "Subdivision Options");
                EXPECT_EQ(cOptions.size(), cOptions.sizeHint());
                // Equal minimum and maximum sizes mean the user can't resize the box.
                EXPECT_EQ(cOptions.minimumSize(), cOptions.maximumSize());
                const std::vector<QCheckBox *> aBoxes = Boxes(cOptions);
                EXPECT_TRUE(aBoxes[0] && aBoxes[1] && aBoxes[2]);
                // GoogleTest's ASSERT macros return void and can't be used in a lambda that
                // returns int, so a missing box is reported above and the dialog rejected here.
                if (!aBoxes[0] || !aBoxes[1] || !aBoxes[2])
                    return int(QDialog::Rejected);
                EXPECT_EQ(aBoxes[0]->text(), "Smooth Positions");
                EXPECT_EQ(aBoxes[1]->text(), "Subdivide UVs");
                EXPECT_EQ(aBoxes[2]->text(), "Smooth UVs");
                // The extra parentheses keep the commas of the braced lists from being taken as
                // separate macro arguments.
                EXPECT_EQ((std::vector<bool>{aBoxes[0]->isChecked(), aBoxes[1]->isChecked(), aBoxes[2]->isChecked()}),
                          (std::vector<bool>{s.a, s.b, s.c}));
                for (QCheckBox *pBox : aBoxes)
                    QTest::mouseClick(pBox, Qt::LeftButton);
                QTest::mouseClick(cOptions.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return cOptions.result();
            });
            EXPECT_EQ(Values(), (std::vector<bool>{s.a, s.b, s.c}));
            EXPECT_TRUE(Lines(cSpy).isEmpty());
        }
        // OK without a change still writes all three, each with its change event.
        {
            test::ScriptCapture cSpy;
            RunOptions([&](GUI::SubdivOptions &cOptions) {
                QTest::mouseClick(cOptions.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return cOptions.result();
            });
            EXPECT_EQ(Values(), (std::vector<bool>{s.a, s.b, s.c}));
            const QStringList aLines = Lines(cSpy);
            // Has to be an ASSERT, as the next check indexes three lines. That check also fixes
            // the order in which the preferences are written.
            ASSERT_EQ(aLines.size(), 3);
            EXPECT_TRUE(aLines[0].contains("\"smoothpos\"") && aLines[1].contains("\"createuvs\"") && aLines[2].contains("\"smoothuv\""))
                << aLines.join('\n').toStdString();
        }
        // OK after toggling writes the boxes.
        RunOptions([&](GUI::SubdivOptions &cOptions) {
            for (QCheckBox *pBox : Boxes(cOptions))
                QTest::mouseClick(pBox, Qt::LeftButton);
            QTest::mouseClick(cOptions.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return cOptions.result();
        });
        EXPECT_EQ(Values(), (std::vector<bool>{!s.a, !s.b, !s.c}));
    }
}

// Works on the one shared report window, which stays alive between tests of the same process, and
// on two geometries whose highlight flags the window's box switches.
class BadGeometry : public test::FunctionBlockFixture
{
protected:
    void SetUp() override
    {
        FunctionBlockFixture::SetUp();
        // A skip in the base SetUp() returns from that function alone. Without this check the code
        // below would go on to use the view.
        if (IsSkipped())
            return;
        m_aGeometries = {m_pView->m_cScene.AddGeometry(test::Grid(2, 2)), m_pView->m_cScene.AddGeometry(test::Cube())};
        // Drops redraws requested by the setup, so that one found pending later was caused by the
        // test.
        ClearRedraw();
    }
    void TearDown() override
    {
        // Keeps a window left open by one test from being visible in the next.
        if (GUI::BadGeometry *pWindow = GUI::BadGeometry::Instance())
            pWindow->hide();
    }
    void ClearRedraw()
    {
        // Ending a frame may leave another redraw pending, hence the loop. The limit of three
        // turns an endless chain of redraws into a failed assertion instead of a hang.
        for (int i = 0; i < 3 && Camera().IsRedrawPending(); ++i)
            Camera().EndRedrawFrame();
        ASSERT_FALSE(Camera().IsRedrawPending());
    }
    // One flag per entry of m_aGeometries, in that order: first the grid, then the cube.
    std::vector<bool> Highlights() const
    {
        std::vector<bool> aFlags;
        for (const XGeometry *pGeometry : m_aGeometries)
            aFlags.push_back(pGeometry->m_bProblemHighlight);
        return aFlags;
    }
    // Searches by type alone, which works as long as the window has a single check box.
    static QCheckBox *Box(GUI::BadGeometry &cWindow) { return cWindow.findChild<QCheckBox *>(); }

    std::vector<XGeometry *> m_aGeometries;
};

TEST_F(BadGeometry, OneWindowWhoseBoxHighlightsEveryGeometryUntilItIsClosedOrShownAgain)
{
    GUI::BadGeometry *pWindow = GUI::BadGeometry::Instance();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(GUI::BadGeometry::Instance(), pWindow);
    EXPECT_EQ(pWindow->parentWidget(), Kernel()->MainWindow());
    const QString sText = QStringLiteral("<h4>Two or more faces share more than one edge.</h4> \n<h4>Number of occurrences: 3");
    pWindow->SetText("Subdivision error", sText);
    pWindow->show();
    EXPECT_EQ(pWindow->windowTitle(), "Subdivision error");
    QLabel *pText = nullptr;
    // The label is found by its text, since the window has other labels, such as the one for the
    // picture.
    for (QLabel *pLabel : pWindow->findChildren<QLabel *>())
        if (pLabel->text() == sText)
            pText = pLabel;
    ASSERT_NE(pText, nullptr);
    EXPECT_NE(pText->textFormat(), Qt::PlainText);
    QCheckBox *pBox = Box(*pWindow);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text(), "Highlight affected edges");
    EXPECT_FALSE(pBox->isChecked());

    QTest::mouseClick(pBox, Qt::LeftButton);
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(Camera().IsRedrawPending());
    // Needed so that the redraw checked after closing is known to come from the closing, not from
    // the tick.
    ClearRedraw();

    // Closing clears every highlight at once, unticks the box and only hides the window.
    EXPECT_TRUE(pWindow->close());
    EXPECT_FALSE(pWindow->isVisible());
    EXPECT_EQ(GUI::BadGeometry::Instance(), pWindow);
    EXPECT_FALSE(pBox->isChecked());
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(Camera().IsRedrawPending());

    // Escape hides it as well, and clears the highlight too.
    pWindow->show();
    QTest::mouseClick(pBox, Qt::LeftButton);
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, true}));
    // The keyboard way out is checked apart from close(), as both have to untick the box and clear
    // the flags.
    QTest::keyClick(pWindow, Qt::Key_Escape);
    EXPECT_FALSE(pWindow->isVisible());
    EXPECT_FALSE(pBox->isChecked());
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false}));

    // Shown again, the window starts unticked and clears what the box had set.
    pWindow->show();
    QTest::mouseClick(pBox, Qt::LeftButton);
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, true}));
    // Instance() does more than return the pointer: nothing else happens between the ticked state
    // above and the cleared one below, so this call resets the box and the highlights.
    EXPECT_EQ(GUI::BadGeometry::Instance(), pWindow);
    EXPECT_FALSE(pBox->isChecked());
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false}));
}

TEST_F(BadGeometry, ThePictureBesideTheBoxIsReadFromTheWorkingFolder)
{
    // The working folder belongs to the whole process, so it is put back after the loop.
    const QString sBefore = QDir::currentPath();
    for (const bool bBesideTheProgram : {true, false})
    {
        SCOPED_TRACE(bBesideTheProgram);
        // The build folder holds the program's pictures; the test's own folder holds none.
        ASSERT_TRUE(QDir::setCurrent(bBesideTheProgram ? QStringLiteral(KALVEX_PLUGIN_DIR "/..") : sBefore));
        // A separate window for each folder, made after the folder is set, because the picture is
        // looked up relative to it. The shared instance is not used here.
        GUI::BadGeometry cWindow(nullptr, "Subdivision error", "<h4>text</h4>");
        QStringList aPictures;
        for (const QLabel *pLabel : cWindow.findChildren<QLabel *>())
            if (!pLabel->pixmap().isNull())
                aPictures << QStringLiteral("%1 x %2").arg(pLabel->pixmap().width()).arg(pLabel->pixmap().height());
        EXPECT_EQ(aPictures, bBesideTheProgram ? QStringList{"64 x 64"} : QStringList());
    }
    QDir::setCurrent(sBefore);
}

TEST_F(BadGeometry, WithoutSceneGeometryOrCameraTheBoxChangesNothingMissing)
{
    GUI::BadGeometry *pWindow = GUI::BadGeometry::Instance();
    pWindow->show();
    QCheckBox *pBox = Box(*pWindow);
    // No active camera: the flags change, nothing is redrawn.
    XScene &cScene = *m_pView->m_cScene.m_pScene;
    // Needs the namespace, because inside the fixture the plain name Camera means its member
    // function.
    kalvex::Camera *pActive = cScene.ActiveCamera();
    cScene.SetActiveCamera(nullptr);
    pBox->setChecked(true);
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, true}));
    pWindow->close();
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false}));
    cScene.SetActiveCamera(pActive);
    // No scene at all.
    XScene *pScene = m_pView->m_cScene.m_pScene;
    // The scene object itself stays alive; it is just no longer the current one. The tick then
    // finds no geometry, so the flags, already false, stay false. The scene must be current again
    // before the fixture is taken down.
    detail::SetCurrentScene(nullptr);
    pWindow->show();
    pBox->setChecked(true);
    pWindow->close();
    EXPECT_FALSE(pBox->isChecked());
    detail::SetCurrentScene(pScene);
    EXPECT_EQ(Highlights(), (std::vector<bool>{false, false}));
}

TEST_F(BadGeometry, ASubdivisionOfFacesSharingTwoEdgesShowsTheReport)
{
    test::PlainMesh cFolded;
    cFolded.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(2, 2, 0)};
    // The second face runs 1-4-3-2 and meets the first along 1-2 and 2-3, in opposite directions.
    // Two shared edges between one pair of faces make one occurrence, the number looked for in the
    // report.
    cFolded.m_aFaces = {{0, 1, 2, 3}, {1, 4, 3, 2}};
    XGeometry *pGeometry = m_pView->m_cScene.AddGeometry(cFolded);
    m_aGeometries.push_back(pGeometry);
    // The program's own dialog services in place of the recording ones.
    detail::DialogServices cBuiltIn;
    // Install() returns the services it replaces. They go back right after the subdivision, since
    // cBuiltIn is a local and must not stay installed beyond this test.
    detail::DialogServices *pPrevious = detail::DialogServices::Install(&cBuiltIn);
    EXPECT_FALSE(pGeometry->SubdivideActiveLevel());
    detail::DialogServices::Install(pPrevious);

    // Fetching the instance resets its box but leaves the window visible, so the next check still
    // tells whether the failed subdivision opened it.
    GUI::BadGeometry *pWindow = GUI::BadGeometry::Instance();
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(pWindow->windowTitle(), "Subdivision error");
    bool bFound = false;
    for (QLabel *pLabel : pWindow->findChildren<QLabel *>())
        bFound = bFound || pLabel->text().endsWith("<h4>Number of occurrences: 1");
    EXPECT_TRUE(bFound);
    QTest::mouseClick(Box(*pWindow), Qt::LeftButton);
    EXPECT_TRUE(pGeometry->m_bProblemHighlight);
    pWindow->close();
    EXPECT_FALSE(pGeometry->m_bProblemHighlight);
}

} // namespace
