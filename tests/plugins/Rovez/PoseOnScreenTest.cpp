// Posing with the real pointer and keyboard of the X server (xdotool), as a person does in the
// program's main window: on a cylinder of 2880 quads, two joints made by drags up its axis with
// "Create Joint", then "Pose" chosen and the upper half turned by a drag around the upper
// joint, then Ctrl+Z twice. The joints lie where the presses were, the turned part follows the
// cursor's angle, the part below stays, and each undo takes one gesture back. Pictures of
// each step stay in the output folder.
#include "RovezMeshes.h"

#include "../../app/mainwindow/MainWindowFixture.h"

#include "Camera.h"
#include "Kernel.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Scene.h"
#include "Transformation.h"
#include "gui/widgets/MTray.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fRadius = 10.0f, s_fHeight = 40.0f;
constexpr unsigned s_iSegments = 48, s_iRings = 60; // 48 × 60 = 2880 quads

class PoseOnScreen : public MainWindowFixture
{
protected:
    /// The window on the X server with the cylinder imported; false and the reason when the
    /// pointer cannot be driven.
    bool Open(QString &outReason)
    {
        // The joint display's icons where the program reads them: its working folder.
        QDir().mkpath(QStringLiteral("Icons"));
        for (const QString &sIcon :
             QDir(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons")).entryList({QStringLiteral("joint_*.png")}))
            QFile::copy(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons/") + sIcon, QStringLiteral("Icons/") + sIcon);
        if (!StartOnScreen(QSize(1100, 900), m_sTool, outReason))
            return false;
        m_pView = m_pWindow->View3D();
        m_pInterface = m_pWindow->Interface();
        if (!m_pView || !m_pInterface)
            return outReason = QStringLiteral("the window has no 3D view"), false;

        const PlainMesh cMesh = Cylinder(s_iSegments, s_iRings);
        const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), cMesh, [](const Vector &v) {
            return Vector(s_fRadius * v.x, s_fHeight * v.y / float(s_iRings) - 0.5f * s_fHeight, s_fRadius * v.z);
        });
        Scene::LoadData cData(true, -1, 0);
        if (!Kernel()->Scene()->Import(cData, sFile))
            return outReason = QStringLiteral("the cylinder was not imported"), false;
        auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
        m_pLevel = pGeometry ? pGeometry->LowestLevel() : nullptr;
        if (!m_pLevel)
            return outReason = QStringLiteral("the cylinder has no level"), false;
        Settle(300);
        return true;
    }

    /// Lets the window handle its events for the time.
    static void Settle(int iMilliseconds)
    {
        QElapsedTimer cWaited;
        cWaited.start();
        while (cWaited.elapsed() < iMilliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    /// Runs xdotool with the steps while this program keeps handling its events, then lets
    /// the window finish what they started.
    void Pointer(const QStringList &aSteps) const
    {
        RunPointer(m_sTool, aSteps);
        Settle(200);
    }

    /// The screen point where the world point shows in the view.
    QPoint OnScreen(const Vector &cWorld) const
    {
        float x = 0.0f, y = 0.0f;
        m_pView->Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return m_pView->mapToGlobal(QPoint(qRound(x), qRound(y)));
    }
    /// The view fractions of the screen point.
    QPointF Fraction(const QPoint &cScreen) const
    {
        const QPoint c = m_pView->mapFromGlobal(cScreen);
        return QPointF(double(c.x()) / m_pView->width(), double(c.y()) / m_pView->height());
    }
    bool Ours(const QPoint &cAt) const { return UnderPointerIsOurs(m_sTool, cAt, m_pWindow->winId()); }

    /// The steps of a left-button drag through the points, the release left out.
    static QStringList Drag(const std::vector<QPoint> &aPath)
    {
        QStringList aSteps;
        const auto Move = [&](const QPoint &c) {
            aSteps << QStringLiteral("mousemove") << QString::number(c.x()) << QString::number(c.y());
        };
        Move(aPath.front());
        aSteps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousedown") << QStringLiteral("1");
        for (size_t i = 1; i < aPath.size(); ++i)
        {
            aSteps << QStringLiteral("sleep") << QStringLiteral("0.05");
            Move(aPath[i]);
        }
        aSteps << QStringLiteral("sleep") << QStringLiteral("0.2");
        return aSteps;
    }
    /// A straight path of the steps from one point to the other.
    static std::vector<QPoint> Straight(const QPoint &cFrom, const QPoint &cTo, int iSteps)
    {
        std::vector<QPoint> aPath;
        for (int i = 0; i <= iSteps; ++i)
            aPath.push_back(cFrom + (cTo - cFrom) * i / iSteps);
        return aPath;
    }
    static QStringList Release() { return {QStringLiteral("mouseup"), QStringLiteral("1")}; }

    QImage Keep(const QString &sName) const { return KeptPicture(*m_pView, OutputFolder() + QStringLiteral("/") + sName); }

    /// Where the vertex is seen: its rest place moved by the live pose of its joints.
    Vector Live(const Skeleton &cSkeleton, const MeshBoneData &cData, unsigned v) const
    {
        const Transformation *pPlacement = cSkeleton.TransformationNode();
        const Vector cRest = World(v);
        return cRest * pPlacement->WorldToLocalMatrix() * cSkeleton.VertexTransformation(cData.m_aVertexData[int(v)]) *
               pPlacement->LocalToWorldMatrix();
    }
    Vector World(unsigned v) const
    {
        const Transformation *pPlacement = m_pLevel->Geometry()->Transformation();
        const Vector p = m_pLevel->VertexPosition(v);
        return pPlacement ? pPlacement->TransformToWorld(p, 1.0f) : p;
    }
    Vector JointInWorld(const Skeleton &cSkeleton, const Bone &cJoint) const
    {
        return cSkeleton.TransformationNode()->TransformToWorld(cJoint.Pivot(), 1.0f);
    }

    QString m_sTool;
    SceneView *m_pView = nullptr;
    GUI::Interface *m_pInterface = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
};

/// The angle of the turn about the unit axis that takes u to w, both taken across the axis.
float TurnAbout(const Vector &a, const Vector &u, const Vector &w)
{
    const Vector uAcross = u - a * (u | a), wAcross = w - a * (w | a);
    return std::atan2(((uAcross & wAcross) | a), (uAcross | wAcross));
}

} // namespace

TEST_F(PoseOnScreen, TwoJointsMadeByDragsAndAPoseDragThatUndoes)
{
    QString sReason;
    if (!Open(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    const DataFolderScope cDataFolder(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    ASSERT_GE(m_pLevel->FaceCount(), 2000u);
    std::vector<Vector> aRest;
    for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
        aRest.push_back(m_pLevel->VertexPosition(v));
    const QPoint cBottom = OnScreen(Vector(0.0f, -0.5f * s_fHeight, 0.0f)), cTop = OnScreen(Vector(0.0f, 0.5f * s_fHeight, 0.0f));
    if (!Ours(cBottom) || !Ours(cTop))
        GTEST_SKIP() << "another window covers the view";

    GUI::MTray *pTray = TrayHolding(QStringLiteral("Create Joint"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Create Joint")));
    ASSERT_NE(dynamic_cast<BoneCreator *>(m_pInterface->ActiveBrushOperation()), nullptr);
    Keep(QStringLiteral("pose-onscreen-start.png"));

    // Two drags up the axis, each a fifth of the height long: the lower from 10 below the
    // middle, the upper from 6 above it.
    struct Made
    {
        float m_fFrom, m_fTo;   // heights of the press and the release on the axis
        QPoint m_cPress, m_cRelease;
        Bone *m_pJoint = nullptr;
    };
    Made aMade[2] = {{-10.0f, -2.0f, {}, {}}, {6.0f, 14.0f, {}, {}}};
    Skeleton *pSkeleton = nullptr;
    for (int j = 0; j < 2; ++j)
    {
        Made &m = aMade[j];
        m.m_cPress = OnScreen(Vector(0.0f, m.m_fFrom, 0.0f));
        m.m_cRelease = OnScreen(Vector(0.0f, m.m_fTo, 0.0f));
        Pointer(Drag(Straight(m.m_cPress, m.m_cRelease, 8)));
        // While the button is held the new joint's guide ends at the cursor.
        const Displayer *pDisplay = Skeleton::s_pDisplayer;
        ASSERT_NE(pDisplay, nullptr);
        const QPoint cEnd = OnScreen(pDisplay->m_vNewJointEnd[0]);
        EXPECT_LE((cEnd - m.m_cRelease).manhattanLength(), 2) << "joint " << j << ": the drag's end follows the pointer";
        Keep(QStringLiteral("pose-onscreen-joint%1-dragging.png").arg(j + 1));
        Pointer(Release());
        Keep(QStringLiteral("pose-onscreen-joint%1-made.png").arg(j + 1));

        pSkeleton = Skeleton::ByMesh(m_pLevel, false);
        ASSERT_NE(pSkeleton, nullptr) << "joint " << j;
        m.m_pJoint = pSkeleton->m_pSelectedBone;
        ASSERT_NE(m.m_pJoint, nullptr) << "joint " << j << ": the new joint is selected";
        ASSERT_TRUE(j == 0 || m.m_pJoint != aMade[0].m_pJoint) << "a second joint";
        // The joint lies on the view ray through the press, inside the limb at the depth of
        // the ring of faces around it, which lies on the axis here.
        const Vector cPivot = JointInWorld(*pSkeleton, *m.m_pJoint);
        EXPECT_LE((OnScreen(cPivot) - m.m_cPress).manhattanLength(), 2) << "joint " << j << " shows where the press was";
        EXPECT_LT(std::hypot(cPivot.x, cPivot.z), 0.1f * s_fRadius) << "joint " << j << " lies on the axis";
        EXPECT_NEAR(cPivot.y, m.m_fFrom, 0.05f * s_fRadius) << "joint " << j << " at the press's height";
    }
    ASSERT_EQ(aMade[1].m_pJoint->Parent(), static_cast<TreeNode *>(aMade[0].m_pJoint)) << "the upper joint hangs under the lower";

    // The upper joint's weights ramp from 0 a drag's length behind its press to 1 a drag's
    // length ahead, along the drag in the view plane; the camera looks down on the cylinder,
    // so that ramp slants across it. The joint weighs all some way above the release fully
    // and all as far below the ramp nothing.
    auto *pData = dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
    ASSERT_NE(pData, nullptr);
    Bone &cUpper = *aMade[1].m_pJoint;
    const auto Weight = [&](unsigned v) { return pData->VertexWeight(v, uint8_t(cUpper.m_iIndex), true, true); };
    std::vector<unsigned> aTurned, aStill;
    for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
    {
        const float y = World(v).y;
        if (y >= aMade[1].m_fTo + 4.0f)
            aTurned.push_back(v);
        else if (y <= 2.0f * aMade[1].m_fFrom - aMade[1].m_fTo - 4.0f)
            aStill.push_back(v);
    }
    ASSERT_FALSE(aTurned.empty());
    ASSERT_FALSE(aStill.empty());
    for (unsigned v : aTurned)
        ASSERT_NEAR(Weight(v), 1.0f, 1e-4f) << "vertex " << v << " above the upper release";
    for (unsigned v : aStill)
        ASSERT_NEAR(Weight(v), 0.0f, 1e-4f) << "vertex " << v << " below the upper ramp";

    // The pose tool keeps the selection the joint creation left.
    GUI::MTray *pPoseTray = TrayHolding(QStringLiteral("Pose"));
    ASSERT_NE(pPoseTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pPoseTray, QStringLiteral("Pose")));
    ASSERT_NE(dynamic_cast<BoneManipulator *>(m_pInterface->ActiveBrushOperation()), nullptr);
    ASSERT_EQ(pSkeleton->m_pSelectedBone, &cUpper) << "choosing the pose tool keeps the selected joint";
    Settle(200);
    const QImage cChosen = Keep(QStringLiteral("pose-onscreen-pose-chosen.png"));

    // A drag on the upper half away from every joint, a third of a turn around the upper
    // joint's place on the screen, anticlockwise.
    const Vector cPivot = JointInWorld(*pSkeleton, cUpper);
    const QPoint cCentre = OnScreen(cPivot);
    const double fArm = 0.8 * double((cTop - cBottom).manhattanLength()) * 0.5;
    std::vector<QPoint> aArc;
    for (int i = 0; i <= 12; ++i)
    {
        const double a = 0.35 + 2.1 * i / 12.0; // from 20° to 140° anticlockwise from the right
        aArc.push_back(cCentre + QPoint(int(std::lround(fArm * std::cos(a))), -int(std::lround(fArm * std::sin(a)))));
    }
    ASSERT_TRUE(Ours(aArc.front()) && Ours(aArc.back()));
    Pointer(Drag(aArc));
    Keep(QStringLiteral("pose-onscreen-posing.png"));
    Pointer(Release());
    const QImage cPosed = Keep(QStringLiteral("pose-onscreen-posed.png"));
    EXPECT_GT(ChangedPixels(cChosen, cPosed, 8).height(), m_pView->height() / 10) << "the view shows the bend";

    // The dragged angle as the tool measures it: the cursor's turn about the joint's
    // projection in device units, x across and y up the view.
    const auto Device = [&](const QPoint &c) {
        const QPointF f = Fraction(c);
        return QPointF(2.0 * f.x() - 1.0, 1.0 - 2.0 * f.y());
    };
    const QPointF p = Device(cCentre), a0 = Device(aArc.front()) - p, a1 = Device(aArc.back()) - p;
    const float fDragged = float(std::atan2(a0.x(), a0.y()) - std::atan2(a1.x(), a1.y()));
    ASSERT_GT(fDragged, 1.0f) << "an anticlockwise drag";

    // The part above turns by that angle about the line from the joint to the eye; the part
    // below stays.
    const Camera *pCamera = Kernel()->Scene()->ActiveCamera();
    const Transformation *pEye = pCamera->Transformation();
    Vector cAxis = (pEye ? pEye->TransformToWorld(Vector(), 1.0f) : pCamera->Position()) - cPivot;
    cAxis.Normalize();
    const auto Turned = [&](unsigned v) { return TurnAbout(cAxis, World(v) - cPivot, Live(*pSkeleton, *pData, v) - cPivot); };
    for (unsigned v : aTurned)
    {
        ASSERT_NEAR(Turned(v), fDragged, 0.03f) << "vertex " << v << " turns with the cursor";
        ASSERT_NEAR((Live(*pSkeleton, *pData, v) - cPivot).Length(), (World(v) - cPivot).Length(), 1e-3f) << "vertex " << v;
    }
    for (unsigned v : aStill)
        ASSERT_LT((Live(*pSkeleton, *pData, v) - World(v)).Length(), 1e-4f) << "vertex " << v << " stays";

    // Ctrl+Z with the keyboard takes the drag back in one step: the stored surface was never
    // touched, every vertex shows where it was (within the rounding of the inverse matrix that
    // the undo applies), the joints and the selection stay.
    Pointer({QStringLiteral("mousemove"), QString::number(cCentre.x() + 200), QString::number(cCentre.y()),
             QStringLiteral("key"), QStringLiteral("ctrl+z")});
    Keep(QStringLiteral("pose-onscreen-undone.png"));
    for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
    {
        ASSERT_EQ(m_pLevel->VertexPosition(v), aRest[v]) << "vertex " << v << ": posing never moves the stored surface";
        ASSERT_LT((Live(*pSkeleton, *pData, v) - World(v)).Length(), 2e-5f) << "vertex " << v << " is back";
    }
    EXPECT_EQ(pSkeleton->m_pSelectedBone, &cUpper);
    EXPECT_EQ(pSkeleton->Bone(uint8_t(aMade[0].m_pJoint->m_iIndex)), aMade[0].m_pJoint);

    // A second Ctrl+Z takes the upper joint's creation back in one step: the lower joint
    // stays, selected as it was before.
    const int iUpper = cUpper.m_iIndex;
    Pointer({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    EXPECT_EQ(pSkeleton->Bone(uint8_t(iUpper)), nullptr);
    EXPECT_EQ(pSkeleton->Bone(uint8_t(aMade[0].m_pJoint->m_iIndex)), aMade[0].m_pJoint);
    EXPECT_EQ(pSkeleton->m_pSelectedBone, aMade[0].m_pJoint);
    Keep(QStringLiteral("pose-onscreen-undone-twice.png"));
}
