// Nothing the user made goes without a question, in the main window as the program builds it:
// a mesh imported, a stroke dragged over it with the real pointer, Ctrl+Z and Ctrl+N pressed
// as real keys (xdotool), and the "Scene was modified" question shown as a real box whose
// Cancel button the pointer clicks; and a script that saves while its stroke is still open.
// The pictures of the question stay in the build folder for a person to look at.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Scene.h"
#include "app/Interactivity.h"
#include "interaction/GUIInterface.h"
#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kalvex::test {
namespace {

const char *const s_pModel = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";
const char *const s_pSecondModel = "/usr/share/assimp/models/OBJ/box.obj";

/// The positions of the first geometry's active level, or none.
std::vector<Vector> Positions()
{
    std::vector<Vector> aPositions;
    Scene *pScene = Kernel()->Scene();
    auto *pGeometry = pScene && pScene->GeometryCount() > 0 ? dynamic_cast<XGeometry *>(pScene->Geometry(0)) : nullptr;
    const XSubdivisionLevel *pLevel = pGeometry ? pGeometry->GetActiveLevel() : nullptr;
    for (unsigned v = 0; pLevel && v < pLevel->VertexCount(); ++v)
        aPositions.push_back(pLevel->VertexData(v).Position());
    return aPositions;
}

/// How many positions differ between the two lists (all of them when the counts differ).
size_t Moved(const std::vector<Vector> &aBefore, const std::vector<Vector> &aAfter)
{
    if (aBefore.size() != aAfter.size())
        return std::max(aBefore.size(), aAfter.size());
    size_t iMoved = 0;
    for (size_t i = 0; i < aBefore.size(); ++i)
        iMoved += std::memcmp(&aBefore[i], &aAfter[i], sizeof(Vector)) != 0 ? 1u : 0u;
    return iMoved;
}

/// Shows the kernel's boxes for real, as the program does, and answers each question as the
/// user would: once the box is on screen its picture is taken, then the pointer clicks the
/// box's Cancel button. A box still open after ten seconds is closed, and counts as unanswered.
class PointerAnsweredBoxes : public detail::MessageBoxPresenter
{
public:
    PointerAnsweredBoxes(QString sPointerTool, QString sPicture)
        : m_sPointerTool(std::move(sPointerTool)), m_sPicture(std::move(sPicture))
    {
        m_pPrevious = detail::InstallMessageBoxPresenter(this);
    }
    ~PointerAnsweredBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    PointerAnsweredBoxes(const PointerAnsweredBoxes &) = delete;
    PointerAnsweredBoxes &operator=(const PointerAnsweredBoxes &) = delete;

    int Present(QMessageBox &cBox) override
    {
        m_aTitles << cBox.windowTitle();
        m_aTexts << cBox.text();
        QTimer::singleShot(600, &cBox, [this, &cBox] {
            const QString sScreen = QStandardPaths::findExecutable(QStringLiteral("import"));
            if (!sScreen.isEmpty())
                QProcess::execute(sScreen, {QStringLiteral("-window"), QStringLiteral("root"), m_sPicture});
            QAbstractButton *pCancel = cBox.button(QMessageBox::Cancel);
            if (!pCancel)
                return;
            const QPoint cAt = pCancel->mapToGlobal(pCancel->rect().center());
            QProcess::execute(m_sPointerTool, {QStringLiteral("mousemove"), QString::number(cAt.x()), QString::number(cAt.y()),
                                               QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"),
                                               QStringLiteral("1")});
        });
        QTimer::singleShot(10000, &cBox, [this, &cBox] {
            m_bUnanswered = true;
            cBox.done(QMessageBox::Cancel);
        });
        return cBox.exec();
    }

    QStringList m_aTitles;
    QStringList m_aTexts;
    bool m_bUnanswered = false;

private:
    QString m_sPointerTool;
    QString m_sPicture;
    detail::MessageBoxPresenter *m_pPrevious = nullptr;
};

class SceneNothingLost : public MainWindowFixture
{
protected:
    /// The window shown at its full size, focused, with the model imported and framed;
    /// false and the reason without a display, the pointer tool or the model.
    bool StartWithModel(std::string &outWhy)
    {
        m_sPointerTool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_sPointerTool.isEmpty() || !QFile::exists(QString::fromLatin1(s_pModel)))
        {
            outWhy = "needs xdotool and the model " + std::string(s_pModel);
            return false;
        }
        if (!Start() || QGuiApplication::platformName() != QLatin1String("xcb"))
        {
            outWhy = "needs an X display";
            return false;
        }
        m_pWindow->resize(1200, 900);
        m_pWindow->show();
        Focus();
        if (!m_pWindow->Interface()->OpenFile(QString::fromLatin1(s_pModel), true))
        {
            outWhy = "the model did not import";
            return false;
        }
        QApplication::processEvents();
        return true;
    }

    /// Raises the window and gives the 3D view the keyboard, as a click on the window would.
    void Focus()
    {
        m_pWindow->raise();
        m_pWindow->activateWindow();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        m_pWindow->View3D()->setFocus();
        QApplication::processEvents();
    }

    QPoint ViewPoint(double fX, double fY) const
    {
        SceneView *pView = m_pWindow->View3D();
        return pView->mapToGlobal(QPoint(int(pView->width() * fX), int(pView->height() * fY)));
    }

    /// A left-button drag across the middle of the view with the real pointer.
    void Stroke()
    {
        const QPoint cFrom = ViewPoint(0.42, 0.45), cTo = ViewPoint(0.58, 0.45);
        const auto Text = [](int i) { return QString::number(i); };
        QStringList aSteps{QStringLiteral("mousemove"), Text(cFrom.x()), Text(cFrom.y()), QStringLiteral("sleep"),
                           QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int i = 1; i <= 16; ++i)
        {
            const QPoint cAt = cFrom + (cTo - cFrom) * i / 16;
            aSteps << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove") << Text(cAt.x())
                   << Text(cAt.y());
        }
        aSteps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
        RunPointer(m_sPointerTool, aSteps);
    }

    /// Presses the keys (xdotool's names, such as "ctrl+z") with the pointer resting over the
    /// view.
    void Press(const char *pKeys)
    {
        Focus();
        const QPoint cRest = ViewPoint(0.9, 0.9);
        RunPointer(m_sPointerTool, {QStringLiteral("mousemove"), QString::number(cRest.x()), QString::number(cRest.y()),
                                    QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("key"),
                                    QString::fromLatin1(pKeys), QStringLiteral("sleep"), QStringLiteral("0.3")});
    }

    /// Ctrl+N with the boxes shown for real and answered Cancel by the pointer; the picture of
    /// the question goes to the output folder under the name.
    PointerAnsweredBoxes &PressNewAndCancel(const QString &sPicture)
    {
        detail::SetNonInteractive(false);
        m_pBoxes = std::make_unique<PointerAnsweredBoxes>(m_sPointerTool, OutputFolder() + QLatin1Char('/') + sPicture);
        Press("ctrl+n");
        detail::SetNonInteractive(true);
        return *m_pBoxes;
    }

    void TearDown() override
    {
        m_pBoxes.reset();
        detail::SetNonInteractive(true);
        MainWindowFixture::TearDown();
    }

    QString m_sPointerTool;
    std::unique_ptr<PointerAnsweredBoxes> m_pBoxes;
};

// Import, stroke, a second mesh imported into the scene (which empties the undo history),
// then Ctrl+Z with nothing to undo: Ctrl+N still asks, and Cancel keeps the stroke.
TEST_F(SceneNothingLost, UndoWithNothingToUndoAfterAMergeImportStillAsksOnNew)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    const std::vector<Vector> aImported = Positions();
    Stroke();
    const std::vector<Vector> aStroked = Positions();
    ASSERT_GT(Moved(aImported, aStroked), 0u) << "the drag sculpted nothing";
    ASSERT_TRUE(m_pWindow->Interface()->OpenFile(QString::fromLatin1(s_pSecondModel), true));
    ASSERT_EQ(Kernel()->Scene()->GeometryCount(), 2u);
    Press("ctrl+z");
    EXPECT_EQ(Moved(aStroked, Positions()), 0u) << "the import left nothing to undo";

    const Scene *pScene = Kernel()->Scene();
    const PointerAnsweredBoxes &cBoxes = PressNewAndCancel(QStringLiteral("nothing-lost-merge-question.png"));
    ASSERT_EQ(cBoxes.m_aTexts, QStringList{QStringLiteral("Scene was modified. Do you wish to save?")});
    EXPECT_EQ(cBoxes.m_aTitles, QStringList{QStringLiteral("New scene")});
    EXPECT_FALSE(cBoxes.m_bUnanswered) << "the pointer did not reach the Cancel button";
    EXPECT_EQ(Kernel()->Scene(), pScene);
    EXPECT_EQ(Kernel()->Scene()->GeometryCount(), 2u);
    EXPECT_EQ(Moved(aStroked, Positions()), 0u) << "Cancel keeps the stroke";
}

// Import, stroke, Ctrl+Z undoes the stroke: the imported scene was never saved, so Ctrl+N
// asks, and Cancel keeps the mesh.
TEST_F(SceneNothingLost, UndoOfTheOnlyStrokeLeavesAnImportedSceneAskingOnNew)
{
    std::string sWhy;
    if (!StartWithModel(sWhy))
        GTEST_SKIP() << sWhy;
    const std::vector<Vector> aImported = Positions();
    Stroke();
    ASSERT_GT(Moved(aImported, Positions()), 0u) << "the drag sculpted nothing";
    Press("ctrl+z");
    ASSERT_EQ(Moved(aImported, Positions()), 0u) << "Ctrl+Z did not undo the stroke";

    const Scene *pScene = Kernel()->Scene();
    const PointerAnsweredBoxes &cBoxes = PressNewAndCancel(QStringLiteral("nothing-lost-import-question.png"));
    ASSERT_EQ(cBoxes.m_aTexts, QStringList{QStringLiteral("Scene was modified. Do you wish to save?")});
    EXPECT_FALSE(cBoxes.m_bUnanswered) << "the pointer did not reach the Cancel button";
    EXPECT_EQ(Kernel()->Scene(), pScene);
    EXPECT_EQ(Kernel()->Scene()->GeometryCount(), 1u);
    EXPECT_EQ(Moved(aImported, Positions()), 0u);
}

// A script that saves while its stroke is open (the release line is missing): the stroke ends
// before the save, so the file holds it, and the scene counts as saved.
TEST_F(SceneNothingLost, SaveWithAStrokeOpenInAScriptHoldsTheStroke)
{
    if (!QFile::exists(QString::fromLatin1(s_pModel)))
        GTEST_SKIP() << "needs the model " << s_pModel;
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->resize(1200, 900);
    m_pWindow->show();
    QApplication::processEvents();
    const auto Play = [this](const QString &sName, const QString &sLines) {
        const QString sFile = TemporaryFolder() + QLatin1Char('/') + sName;
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Text));
        cFile.write(sLines.toUtf8());
        cFile.close();
        GUI::ScriptPlayer(GUI::ScriptHost::Current()).Play(sFile);
        QApplication::processEvents();
    };
    Play(QStringLiteral("import.kalvexscript"), QStringLiteral("importobj \"%1\" 0 0\n").arg(QString::fromLatin1(s_pModel)));
    const std::vector<Vector> aImported = Positions();
    ASSERT_FALSE(aImported.empty());

    QString sStroke = QStringLiteral("brush \"Sculpt\"\ninputbutton 1 0 0 1 0.42 0.45 0 1\n");
    for (int i = 1; i <= 40; ++i)
        sStroke += QStringLiteral("inputmove 1 0 0 1 %1 0.45 0\n").arg(0.42 + 0.16 * i / 40, 0, 'f', 4);
    sStroke += QStringLiteral("savekvx \"stroke.kvx\"\n");
    Play(QStringLiteral("stroke.kalvexscript"), sStroke);
    const std::vector<Vector> aStroked = Positions();
    ASSERT_GT(Moved(aImported, aStroked), 0u) << "the script's drag sculpted nothing";
    EXPECT_FALSE(m_pWindow->Interface()->IsStrokeInProgress()) << "the save ends the stroke";
    EXPECT_FALSE(Kernel()->Scene()->Dirty()) << "what was saved is what the scene holds";

    // The stroke is one undo step; undoing it leads away from what was saved. (The script's
    // button is still down, and the held tool takes the named functions: the step is undone
    // directly.)
    m_pWindow->Interface()->Undo();
    ASSERT_EQ(Moved(aImported, Positions()), 0u);
    EXPECT_TRUE(Kernel()->Scene()->Dirty());

    const QString sSaved = TemporaryFolder() + QStringLiteral("/stroke.kvx");
    ASSERT_TRUE(QFile::exists(sSaved));
    ASSERT_TRUE(m_pWindow->Interface()->OpenFile(sSaved, false));
    EXPECT_EQ(Moved(aStroked, Positions()), 0u) << "the file holds the stroke";
    // The opened file is the saved state: undo can lead back to it.
    EXPECT_FALSE(Kernel()->Scene()->Dirty());
    EXPECT_FALSE(m_pWindow->Interface()->IsSceneChanged());
}

} // namespace
} // namespace kalvex::test
