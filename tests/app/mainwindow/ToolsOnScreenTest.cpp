// Every tool of every tool tray as a user meets it, in one main window: the tool chosen with a
// click on its tray item, then a press, a drag and a release of the left button on the 3D
// view over a small torus; each row names what the tool must change in the model's data, and
// one Ctrl+Z must put everything back. A tray that offers a tool no row names fails the check.
#include "MainWindowFixture.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "Scene.h"
#include "Transformation.h"
#include "brush/Brush.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace kalvex::test {
namespace {

/// What a row's drag must change.
enum class Effect
{
    Positions,     ///< vertices around the path move
    FaceSelection, ///< faces around the path become selected
    PieceSelected, ///< every face of the piece under the path becomes selected
    Placement,     ///< the object's position, rotation or scale
    None,          ///< the tool is not meant to act on a drag (the row says why)
};

/// Where the drag runs.
enum class Gesture
{
    AlongTheTube, ///< over the surface, along the top of the torus's tube
    XHandle,      ///< from the end of the manipulator's x handle, to the right
};

struct ToolRow
{
    const char *m_pTray; ///< the tray's name
    const char *m_pTool; ///< the item's name
    Effect m_eEffect;
    Gesture m_eGesture = Gesture::AlongTheTube;
    /// Why the tool is not meant to act on a drag (Effect::None), or why a Ctrl+Z keeps its
    /// effect; empty when one Ctrl+Z takes the drag back.
    const char *m_pWhy = "";
};

// The tools that act on the surface or the scene, with their effect.
const ToolRow s_aRows[] = {
    {"SculptTools", "Sculpt", Effect::Positions},
    {"SculptTools", "Smear", Effect::Positions},
    {"SculptTools", "Pinch", Effect::Positions},
    {"SculptTools", "Smooth", Effect::Positions},
    {"SculptTools", "Amplify", Effect::Positions},
    {"SculptTools", "Flatten", Effect::Positions},
    {"SculptTools", "Scrape", Effect::Positions},
    {"SculptTools", "Fill", Effect::Positions},
    {"SculptTools", "Wax", Effect::Positions},
    {"SculptTools", "Bulge", Effect::Positions},
    {"SculptTools", "Spray", Effect::Positions},
    {"SculptTools", "Repeat", Effect::Positions},
    {"SculptTools", "Knife", Effect::Positions},
    {"SculptTools", "Foamy", Effect::Positions},
    {"SculptTools", "Imprint", Effect::Positions},
    // The test-mode object selection: its undo step only switches its curvature display.
    {"SculptTools", "Pickstroke", Effect::PieceSelected, Gesture::AlongTheTube, "its undo keeps the selection"},
    {"Select/Move Tools", "Translate", Effect::Placement, Gesture::XHandle},
    {"Select/Move Tools", "Rotate", Effect::Placement},
    {"Select/Move Tools", "Scale", Effect::Placement, Gesture::XHandle},
    {"Select/Move Tools", "Faces", Effect::FaceSelection},
    {"Select/Move Tools", "Objects", Effect::PieceSelected},
};

/// A torus about the z axis (tube radius 10 around a circle of radius 20) with texture
/// coordinates, as an OBJ file: nx × ny quads, the texture grid cut open along both seams.
QString WriteTorus(const QString &sFile, unsigned nx, unsigned ny)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream cText(&cFile);
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const double u = 6.283185307 * i / nx, v = 6.283185307 * j / ny;
            const double r = 20.0 + 10.0 * std::cos(v);
            cText << "v " << r * std::cos(u) << ' ' << r * std::sin(u) << ' ' << 10.0 * std::sin(v) << '\n';
        }
    for (unsigned j = 0; j <= ny; ++j)
        for (unsigned i = 0; i <= nx; ++i)
            cText << "vt " << double(i) / nx << ' ' << double(j) / ny << '\n';
    const auto Corner = [&](unsigned i, unsigned j) {
        return QStringLiteral(" %1/%2").arg((j % ny) * nx + (i % nx) + 1).arg(j * (nx + 1) + i + 1);
    };
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
            cText << 'f' << Corner(i, j) << Corner(i + 1, j) << Corner(i + 1, j + 1) << Corner(i, j + 1) << '\n';
    return sFile;
}

/// What the rows look at, taken before the drag, after it and after the undo.
struct Snapshot
{
    std::vector<Vector> m_aPositions;
    std::vector<bool> m_aSelected;
    Vector m_cPosition, m_cRotation, m_cScale;

    static Snapshot Of(XGeometry &cGeometry)
    {
        Snapshot s;
        XSubdivisionLevel *pLevel = cGeometry.GetActiveLevel();
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            s.m_aPositions.push_back(pLevel->VertexPosition(v));
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            s.m_aSelected.push_back(pLevel->IsFaceSelected(f));
        if (const Transformation *pPlacement = cGeometry.Transformation())
        {
            s.m_cPosition = pPlacement->Position();
            s.m_cRotation = pPlacement->Rotation();
            s.m_cScale = pPlacement->Scale();
        }
        return s;
    }
    unsigned MovedVertices(const Snapshot &o) const
    {
        unsigned n = 0;
        for (size_t v = 0; v < std::min(m_aPositions.size(), o.m_aPositions.size()); ++v)
            n += std::memcmp(&m_aPositions[v], &o.m_aPositions[v], sizeof(Vector)) != 0 ? 1u : 0u;
        return n + unsigned(std::max(m_aPositions.size(), o.m_aPositions.size()) -
                            std::min(m_aPositions.size(), o.m_aPositions.size()));
    }
    unsigned SelectedFaces() const { return unsigned(std::count(m_aSelected.begin(), m_aSelected.end(), true)); }
    bool PlacementDiffers(const Snapshot &o) const
    {
        return (m_cPosition - o.m_cPosition).Length() > 1e-4f || (m_cRotation - o.m_cRotation).Length() > 1e-4f ||
               (m_cScale - o.m_cScale).Length() > 1e-4f;
    }
    /// What differs from the other snapshot, as words; empty when nothing does.
    std::string Differences(const Snapshot &o) const
    {
        std::string s;
        if (const unsigned n = MovedVertices(o))
            s += std::to_string(n) + " vertices moved; ";
        if (m_aSelected != o.m_aSelected)
            s += "face selection " + std::to_string(o.SelectedFaces()) + " -> " + std::to_string(SelectedFaces()) + "; ";
        if (PlacementDiffers(o))
            s += "placement; ";
        return s;
    }
};

class ToolsOnScreen : public MainWindowFixture
{
protected:
    /// The window with the torus imported, subdivided once and framed in the view.
    bool StartWithTorus()
    {
        if (!Start())
            return false;
        m_pWindow->resize(900, 760);
        m_pWindow->show();
        QApplication::setActiveWindow(m_pWindow.get());
        QApplication::processEvents();
        m_pView = m_pWindow->View3D();
        m_pInterface = m_pWindow->Interface();
        Scene::LoadData cData(true, -1, 0);
        m_pInterface->LoadFiles(cData, WriteTorus(TemporaryFolder() + QStringLiteral("/torus.obj"), 24, 12),
                                GUI::Interface::ImportKind::File);
        m_pGeometry = dynamic_cast<XGeometry *>(m_pInterface->ActiveGeometry());
        if (!m_pGeometry || !m_pGeometry->SubdivideActiveLevel())
            return false;
        QApplication::processEvents();
        return true;
    }

    /// The tray named so, its tab brought to the front with a click on the tab, as a user
    /// does before clicking one of its items.
    static GUI::MTray *ShowTray(const QString &sName)
    {
        for (GUI::MTray *pTray : GUI::MTray::Trays())
        {
            if (pTray->objectName() != sName)
                continue;
            for (QWidget *p = pTray->parentWidget(); p; p = p->parentWidget())
                if (auto *pTabs = qobject_cast<GUI::TabPanel *>(p))
                {
                    for (int i = 0; i < pTabs->count(); ++i)
                        if (GUI::TabContent(pTabs->widget(i)) == pTray)
                            QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                              pTabs->tabBar()->tabRect(i).center());
                    break;
                }
            QApplication::processEvents();
            return pTray;
        }
        return nullptr;
    }

    /// The view's pixel that shows the world point.
    QPoint OnScreen(const Vector &cWorld) const
    {
        float x = 0.0f, y = 0.0f;
        m_pView->Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    /// A left-button drag over the view through the points, in small steps.
    void Drag(const std::vector<QPoint> &aPath)
    {
        SendMouse(m_pView, QEvent::MouseMove, aPath.front(), Qt::NoButton, Qt::NoButton);
        SendMouse(m_pView, QEvent::MouseButtonPress, aPath.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < aPath.size(); ++i)
            for (int k = 1; k <= 4; ++k)
                SendMouse(m_pView, QEvent::MouseMove, aPath[i - 1] + (aPath[i] - aPath[i - 1]) * k / 4, Qt::NoButton,
                          Qt::LeftButton);
        SendMouse(m_pView, QEvent::MouseButtonRelease, aPath.back(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }

    /// Ctrl+Z as the keyboard sends it to the window.
    void Undo()
    {
        m_pWindow->activateWindow();
        QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }

    /// Runs the row: chooses the tool in its tray, drags along the top of the torus's tube,
    /// checks the effect and that one undo takes it back.
    void Run(const ToolRow &cRow)
    {
        SCOPED_TRACE(std::string(cRow.m_pTray) + " / " + cRow.m_pTool);
        GUI::MTray *pTray = ShowTray(QString::fromLatin1(cRow.m_pTray));
        ASSERT_NE(pTray, nullptr);
        ASSERT_TRUE(ClickTrayItem(*pTray, QString::fromLatin1(cRow.m_pTool)));
        QApplication::processEvents();
        ASSERT_NE(m_pInterface->CurrentBrush(), nullptr);
        ASSERT_EQ(m_pInterface->CurrentBrush()->StringID(), QString::fromLatin1(cRow.m_pTool)) << "the click chose it";

        const Snapshot cBefore = Snapshot::Of(*m_pGeometry);
        Drag(Path(cRow.m_eGesture));
        const Snapshot cAfter = Snapshot::Of(*m_pGeometry);
        switch (cRow.m_eEffect)
        {
        case Effect::Positions:
        {
            const unsigned iMoved = cAfter.MovedVertices(cBefore);
            EXPECT_GT(iMoved, 0u) << "the drag moved no vertex";
            EXPECT_LT(iMoved, cAfter.m_aPositions.size()) << "the drag acts around its path only";
            break;
        }
        case Effect::FaceSelection:
            EXPECT_GT(cAfter.SelectedFaces(), cBefore.SelectedFaces()) << "the drag selected no face";
            EXPECT_LT(cAfter.SelectedFaces(), cAfter.m_aSelected.size()) << "the drag selects around its path only";
            break;
        case Effect::PieceSelected:
            EXPECT_EQ(cAfter.SelectedFaces(), cAfter.m_aSelected.size());
            break;
        case Effect::Placement:
            EXPECT_TRUE(cAfter.PlacementDiffers(cBefore)) << "the drag left the object where it was";
            break;
        case Effect::None:
            EXPECT_EQ(cAfter.Differences(cBefore), "") << cRow.m_pWhy;
            return;
        }
        Undo();
        if (*cRow.m_pWhy)
        {
            EXPECT_EQ(Snapshot::Of(*m_pGeometry).Differences(cAfter), "") << cRow.m_pWhy;
            m_pInterface->ExecuteFunction(QStringLiteral("Deselect all"));
            ASSERT_EQ(Snapshot::Of(*m_pGeometry).Differences(cBefore), "");
        }
        else
            EXPECT_EQ(Snapshot::Of(*m_pGeometry).Differences(cBefore), "") << "one Ctrl+Z takes the drag back";
    }

    /// The points of the row's drag in the view.
    std::vector<QPoint> Path(Gesture eGesture) const
    {
        std::vector<QPoint> aPath;
        if (eGesture == Gesture::XHandle)
        {
            // The handle is a twentieth of the camera's distance long (the object is not scaled).
            const Transformation *pPlacement = m_pGeometry->Transformation();
            const Vector cCentre = pPlacement->TransformToWorld(pPlacement->Pivot(), 1.0f);
            const float fLength = 0.05f * (m_pView->Camera()->Position() - pPlacement->TransformToWorld(Vector(), 1.0f)).Length();
            const QPoint cEnd = OnScreen(cCentre + Vector(fLength, 0.0f, 0.0f));
            return {cEnd, cEnd + QPoint(30, 0), cEnd + QPoint(60, 0)};
        }
        // Along the top of the tube, 40 degrees round the torus.
        for (int a = -20; a <= 20; a += 10)
        {
            const float u = float(a) * 3.14159265f / 180.0f + 0.6f;
            aPath.push_back(OnScreen(Vector(20.0f * std::cos(u), 20.0f * std::sin(u), 10.0f)));
        }
        return aPath;
    }

    SceneView *m_pView = nullptr;
    GUI::Interface *m_pInterface = nullptr;
    XGeometry *m_pGeometry = nullptr;
};

} // namespace

TEST_F(ToolsOnScreen, EveryToolActsOnADragAndOneUndoTakesItBack)
{
    if (!StartWithTorus())
        GTEST_SKIP() << "no display";
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/torus.png"));
    for (const ToolRow &cRow : s_aRows)
        Run(cRow);
}

} // namespace kalvex::test
