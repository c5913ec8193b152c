// The move, rotate and scale tools as the controller drives them: their registration, the
// manipulator they keep, strokes, the undo record and its replay, the properties page, and
// the handles drawn into the 3D view.
#include "GizmokitFixture.h"

#include "ClassDesc.h"
#include "Plugin.h"
#include "Stream.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/OperationBuffer.h"
#include "AttributeWidget.h"
#include "CollapsableContainer.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "support/LogCapture.h"
#include "support/TestMeshes.h"

#include <QtGui/QImage>

#include <cstring>

namespace kalvex::test {
namespace {

using TM = TransformationManipulator;

// Adds value snapshots of a placement and short names for undo and redo to the shared fixture. The
// tests take a snapshot before a step and compare it with the live transformation afterwards.
class GizmokitTest : public GizmokitFixture
{
protected:
    // A copy by value of the four vectors that one undo step must restore together. A pointer to
    // the transformation would follow every change and could not serve as a "before" state.
    struct Placement
    {
        Vector m_cPosition, m_cRotation, m_cScale, m_cPivot;
        // Exact comparison, for the places where nothing may have changed at all. Where values
        // have gone through undo or redo after a real drag, the tests use Near instead.
        bool operator==(const Placement &o) const
        {
            return m_cPosition == o.m_cPosition && m_cRotation == o.m_cRotation && m_cScale == o.m_cScale &&
                   m_cPivot == o.m_cPivot;
        }
    };
    static Placement PlacementOf(const Transformation &T) { return {T.Position(), T.Rotation(), T.Scale(), T.Pivot()}; }
    // Adds up the lengths of the four differences, so small errors count together: a position off
    // by 0.0006 and a pivot off by 0.0006 give 0.0012 and fail the limit of 0.001.
    static testing::AssertionResult Near(const Placement &a, const Placement &b)
    {
        const float f = (a.m_cPosition - b.m_cPosition).Length() + (a.m_cRotation - b.m_cRotation).Length() +
                        (a.m_cScale - b.m_cScale).Length() + (a.m_cPivot - b.m_cPivot).Length();
        if (f < 1e-3f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "placements differ by " << f;
    }
    // Undo and redo are the same call on different buffers, because replaying a step swaps the
    // stored placement with the current one.
    void Undo() { I().UndoFrom(I().UndoBuffer()); }
    void Redo() { I().UndoFrom(I().RedoBuffer()); }
    bool NothingToUndo() { return I().UndoBuffer()->IsEmpty(); }
};

TEST_F(GizmokitTest, RegistersTheClassesTheRecordAndThreeTools)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Gizmokit"));
    ASSERT_EQ(pClass, Gizmokit::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Gizmo Kit"));
    EXPECT_TRUE(pClass->IsDerivedFrom(BrushOperation::StaticClass()));
    const ClassDesc *pManipulator = ClassDesc::ByName(QStringLiteral("TransformationManipulator"));
    ASSERT_EQ(pManipulator, TM::StaticClass());
    EXPECT_EQ(pManipulator->DisplayName(), QStringLiteral("Transformation Manipulator"));
    std::unique_ptr<Node> pMade(pManipulator->CreateInstances(1));
    EXPECT_EQ(dynamic_cast<TM *>(pMade.get())->ActiveHandle(), TM::hNone);

    // Turns true only if the record with this name also has the expected description and
    // registration function. The name alone is not enough.
    bool bRecord = false;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Gizmo Kit"))
            bRecord = cPlugin.m_sDescription == QLatin1String("Gizmo Kit") && cPlugin.m_pInitialize == &Gizmokit::RegisterTools;
    EXPECT_TRUE(bRecord);

    const char *const aNames[3] = {"Translate", "Rotate", "Scale"};
    const char *const aTitles[3] = {"Translate (Move) Objects", "Rotate Objects", "Scale (resize) Objects"};
    const char *const aTextStarts[3] = {"The Translate Tool displays translate handles", "The Rotate Tool displays rotation rings",
                                        "The Scale Tool displays scale handles"};
    unsigned iFound = 0;
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
    {
        const BrushConfiguration *p = BrushOperation::Configuration(i);
        if (p->OperationClass() != pClass)
            continue;
        // The ID indexes the three arrays above, so the test has to stop here before a larger ID
        // reads past their end.
        ASSERT_LT(p->ID(), 3u);
        ++iFound;
        EXPECT_EQ(p->Name(), QLatin1String(aNames[p->ID()]));
        EXPECT_EQ(p->DisplayName(), QLatin1String(aNames[p->ID()]));
        EXPECT_EQ(p->Category(), QStringLiteral("Select/Move Tools"));
        // Compares only the title and the start of the text. The two-argument arg() fills %1 and
        // %2 in one pass, so a percent sign within a title would not be taken for a placeholder.
        EXPECT_TRUE(p->ToolTip().startsWith(QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2")
                                                .arg(QLatin1String(aTitles[p->ID()]), QLatin1String(aTextStarts[p->ID()]))))
            << p->ToolTip().toStdString();
        if (p->ID() == 2)
        {
            EXPECT_TRUE(p->ToolTip().endsWith(QStringLiteral(
                "in different directions. <p>To make the object larger or smaller in all dimensions at the same time, "
                "click and drag on the middle (white) handle.")));
        }
    }
    // Without this count the loop would also pass when no configuration belongs to the class, as
    // its checks would never run.
    EXPECT_EQ(iFound, 3u);
}

// Follows one brush through Translate, Rotate and Scale. The brush object stays the same while its
// manipulator changes with the mode, so the test asks for Manipulator() again after each choice
// instead of keeping the first pointer.
TEST_F(GizmokitTest, ToolsKeepOneManipulatorOnTheActiveGeometry)
{
    Gizmokit *pTool = Choose("Translate");
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(I().CurrentManipulator(), nullptr) << "the framework's own gizmo is not shown beside";
    TM *pTranslate = pTool->Manipulator();
    ASSERT_NE(pTranslate, nullptr);
    EXPECT_EQ(pTranslate->GetMode(), TM::mTranslate);
    EXPECT_EQ(pTranslate->GetTransformation(), static_cast<Transformation *>(m_pPlacement));
    EXPECT_EQ(pTool->AttributeHolderNode(), static_cast<Node *>(m_pPlacement));

    EXPECT_EQ(Choose("Rotate"), pTool) << "one brush serves the three tools";
    EXPECT_EQ(pTool->Mode(), 1u);
    ASSERT_NE(pTool->Manipulator(), nullptr);
    EXPECT_EQ(pTool->Manipulator()->GetMode(), TM::mRotate) << "a new manipulator in the new mode";

    // A click away from the handles: Translate and Scale let the framework make the clicked
    // object active, and the handles move to it at the next frame; Rotate turns freely.
    XGeometry *pOther = m_pView->AddSquare(1, 0.02f);
    // Moves the second square away from the first, so that the centre checked below can only come
    // from the new target.
    pOther->TransformationImpl()->SetPosition(Vector(2.0f, 0.0f, 0.0f));
    I().SetNormalizedCursor(0.9f, 0.9f);
    // True means that the tool takes the click itself; false leaves it to the framework, which
    // then picks an object.
    EXPECT_TRUE(pTool->CustomPicker()) << "Rotate: free rotation";
    EXPECT_EQ(pTool->Manipulator()->ActiveHandle(), TM::hCentre);
    Choose("Scale");
    I().SetNormalizedCursor(0.9f, 0.9f);
    EXPECT_FALSE(pTool->CustomPicker());
    Kernel()->Scene()->SetActiveGeometry(pOther); // as the framework does on false
    // Triggered by hand in place of a real frame. The manipulator takes up the new active geometry
    // here, so the two checks below depend on this call.
    Kernel()->m_eDrawOverlays.Trigger();
    EXPECT_EQ(pTool->Manipulator()->GetTransformation(), static_cast<Transformation *>(pOther->TransformationImpl()));
    EXPECT_NEAR((pTool->Manipulator()->Centre() - Vector(2.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-5f);

    // Mirror settings have no effect.
    const MirrorConfiguration cBefore = pTool->MirrorConfig();
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(1);
    pTool->SetMirrorConfig(cMirror);
    EXPECT_EQ(pTool->MirrorConfig().MirrorMode(), cBefore.MirrorMode());
}

// Makes two strokes, one that moves the object and one that does not, then walks back and forth
// through the history. The order matters: each check relies on the number of steps the lines
// before it left in the undo buffer.
TEST_F(GizmokitTest, EachStrokeIsOneUndoStepThatSwapsThePlacement)
{
    Gizmokit *pTool = Choose("Translate");
    ASSERT_NE(pTool, nullptr);
    // A pivot and a rotation other than zero make the start distinct in more than its position, so
    // an undo that brought back the position but disturbed the others would show.
    m_pPlacement->SetPivot(Vector(0.01f, 0.0f, 0.0f));
    m_pPlacement->SetRotation(Vector(0.0f, 0.0f, 10.0f));
    const Placement cStart = PlacementOf(*m_pPlacement);
    // Leaves only the strokes made below in the history; otherwise the later check that nothing
    // remains to undo would count older steps.
    I().ClearUndoHistory();
    int iTransformed = 0;
    // A node that counts the events reaching its gate. It holds the counter by reference, so the
    // counter must be declared before it and outlive it.
    struct GateCount : Node
    {
        explicit GateCount(int &i) : m_cGate(this, QString()), m_i(i) { m_cGate.Connect(Kernel()->m_eObjectTransformed); }
        void OnEvent(const EventGate &) override { ++m_i; }
        EventGate m_cGate;
        int &m_i;
    } cGate(iTransformed);

    TM &cHandles = *pTool->Manipulator();
    // Both screen points are worked out before the stroke, since the handles move along with the
    // object.
    const QPointF cCentre = At(cHandles.Centre()), cEnd = At(cHandles.HandleEnd(0));
    // Ends twice as far from the centre as it began, which moves the object by (2 − 1) handle
    // length. With the camera 10 away a handle is about 0.5 long, so x passes the 0.4 asked for
    // below.
    Stroke(*pTool, cEnd, cCentre + 2.0 * (cEnd - cCentre));
    const Placement cMoved = PlacementOf(*m_pPlacement);
    EXPECT_GT(cMoved.m_cPosition.x, 0.4f);
    EXPECT_EQ(iTransformed, 1) << "the transform gate fires after the stroke";

    // A click that moves nothing is a step too, and undoing it changes nothing.
    Stroke(*pTool, QPointF(0.9, 0.9), QPointF(0.9, 0.9), 1);
    EXPECT_EQ(iTransformed, 2);
    Undo();
    // Takes back the second stroke only. Its stored and current placements are equal, so the
    // result must match exactly, and the first stroke must still be there to undo.
    EXPECT_EQ(PlacementOf(*m_pPlacement), cMoved);
    ASSERT_FALSE(NothingToUndo());

    // Undo restores position, rotation, scale and pivot together, in one step; redo
    // reapplies them.
    Undo();
    EXPECT_TRUE(Near(PlacementOf(*m_pPlacement), cStart));
    EXPECT_TRUE(NothingToUndo());
    Redo();
    EXPECT_TRUE(Near(PlacementOf(*m_pPlacement), cMoved));
    Undo();
    EXPECT_TRUE(Near(PlacementOf(*m_pPlacement), cStart));

    // A record read back acts on the node it names, also once another object is active.
    Redo();
    XGeometry *pOther = m_pView->AddSquare(1, 0.02f);
    Kernel()->Scene()->SetActiveGeometry(pOther);
    // The second object's placement is kept as well, because the undo must change the first object
    // and leave the active one alone.
    const Placement cOther = PlacementOf(*pOther->TransformationImpl());
    Undo();
    EXPECT_TRUE(Near(PlacementOf(*m_pPlacement), cStart));
    EXPECT_EQ(PlacementOf(*pOther->TransformationImpl()), cOther);
}

// Checks the byte layout of the record, then reads it into two new brushes: once as written, and
// once with its node ID replaced by one that finds no node.
TEST_F(GizmokitTest, TheRecordNamesTheTargetAndFourVectors)
{
    Gizmokit *pTool = Choose("Scale");
    ASSERT_NE(pTool, nullptr);
    // The values 1 to 12 all differ, so vectors or components written in the wrong order show up
    // in the byte comparison.
    m_pPlacement->SetPosition(Vector(1.0f, 2.0f, 3.0f));
    m_pPlacement->SetScale(Vector(4.0f, 5.0f, 6.0f));
    m_pPlacement->SetRotation(Vector(7.0f, 8.0f, 9.0f));
    m_pPlacement->SetPivot(Vector(10.0f, 11.0f, 12.0f));
    // Beginning the stroke is what takes the placement into the record, so all four vectors have
    // to be set before this call.
    pTool->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);

    detail::MemoryStream cOut;
    pTool->Serialize(cOut);
    const QByteArray aBytes = cOut.Bytes();
    // 52 bytes are 4 for the ID and 12 floats of 4 bytes each. They are the last part of the
    // output; whatever comes before them is not compared.
    ASSERT_GE(aBytes.size(), 52);
    const Vector cRotation = m_pPlacement->Rotation(); // as the transformation keeps it
    const int32_t iID = m_pPlacement->ID();
    const float aVectors[12] = {1, 2, 3, 4, 5, 6, cRotation.x, cRotation.y, cRotation.z, 10, 11, 12};
    QByteArray aExpected(reinterpret_cast<const char *>(&iID), 4);
    aExpected.append(reinterpret_cast<const char *>(aVectors), sizeof(aVectors));
    EXPECT_EQ(aBytes.right(52), aExpected) << "ID, position, scale, rotation, pivot";

    // Read into a fresh brush (no manipulator), the record acts on that node.
    std::unique_ptr<Gizmokit> pRead(dynamic_cast<Gizmokit *>(Gizmokit::CreateInstances(1)));
    // Reopened with false ahead of reading and with true ahead of writing.
    cOut.Reopen(false);
    pRead->Serialize(cOut);
    EXPECT_EQ(pRead->Target(), static_cast<Transformation *>(m_pPlacement));
    EXPECT_EQ(pRead->SavedScale(), Vector(4.0f, 5.0f, 6.0f));

    // A record whose node is gone answers true, touches nothing and says so once.
    const int32_t iNoNode = 0x7ffffff0;
    cOut.Reopen(true);
    // Goes to the start of the 52-byte record, where the ID lies. Overwriting 4 bytes there leaves
    // the twelve floats as they were.
    cOut.SetCurrentPosition(uint64_t(aBytes.size() - 52));
    cOut.Write(&iNoNode, 4);
    cOut.Reopen(false);
    std::unique_ptr<Gizmokit> pOrphan(dynamic_cast<Gizmokit *>(Gizmokit::CreateInstances(1)));
    pOrphan->Serialize(cOut);
    EXPECT_EQ(pOrphan->Target(), nullptr);
    const Placement cNow = PlacementOf(*m_pPlacement);
    // Capturing starts after the record has been read, so the single line counted below comes from
    // ExecuteAndInvert alone.
    LogCapture cLog;
    EXPECT_TRUE(pOrphan->ExecuteAndInvert());
    EXPECT_EQ(PlacementOf(*m_pPlacement), cNow);
    EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 1) << cLog.Text().toStdString();
}

// The first stroke matters: it leaves saved values in the brush. If the later stroke without a
// target still added a step, undoing it would put those old values back.
TEST_F(GizmokitTest, AStrokeWithoutATransformationRecordsNothing)
{
    Gizmokit *pTool = Choose("Translate");
    ASSERT_NE(pTool, nullptr);
    // Starts at the end of the X handle, 0.5 from the centre at a camera distance of 10.
    Stroke(*pTool, At(Vector(0.5f, 0.0f, 0.0f)), QPointF(0.8, 0.5));
    I().ClearUndoHistory();
    // No active geometry when the tool is chosen: the manipulator holds nothing.
    I().SetActiveGeometry(nullptr);
    // Chosen again after the active geometry is cleared, so that the new manipulator starts
    // without a transformation.
    Choose("Rotate");
    const Placement cBefore = PlacementOf(*m_pPlacement);
    Stroke(*pTool, QPointF(0.5, 0.5), QPointF(0.7, 0.5));
    EXPECT_TRUE(NothingToUndo()) << "no step that would restore an earlier stroke's values";
    EXPECT_EQ(PlacementOf(*m_pPlacement), cBefore);
}

// Scaling along one axis changes the directions of normals, which are stored per vertex and level.
// Undo and redo therefore have to adjust the mesh as well as the scale.
TEST_F(GizmokitTest, UndoOfAOneAxisScaleTurnsTheNormalsBack)
{
    XGeometry *pCube = m_pView->m_cScene.AddGeometry(Cube(), 2);
    Kernel()->Scene()->SetActiveGeometry(pCube);
    Gizmokit *pTool = Choose("Scale");
    ASSERT_NE(pTool, nullptr);
    // Indexed by level and then by vertex, as every level keeps normals of its own.
    std::vector<std::vector<Vector>> aBefore(pCube->LevelCount());
    for (unsigned l = 0; l < pCube->LevelCount(); ++l)
    {
        Mesh *pLevel = pCube->Level(l);
        // Gives each level normals that fit its shape before they are recorded as the reference.
        pLevel->RecalculateNormals(true);
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            aBefore[l].push_back(pLevel->VertexNormal(v));
    }
    I().ClearUndoHistory();
    TM &cHandles = *pTool->Manipulator();
    const QPointF cCentre = At(cHandles.Centre()), cEnd = At(cHandles.HandleEnd(0));
    // Three times the distance from the centre gives a scale of 3 on x. A normal of (0.577, 0.577,
    // 0.577) then takes 1/9 on x and becomes about (0.078, 0.705, 0.705) once normalised, a change
    // of about 0.53.
    Stroke(*pTool, cEnd, cCentre + 3.0 * (cEnd - cCentre));
    const Vector cScale = pCube->TransformationImpl()->Scale();
    ASSERT_GT(cScale.x, 2.0f);
    // The other axes must stay at exactly 1, since a uniform scale would leave the normals alone
    // and the test would show nothing.
    ASSERT_EQ(cScale.y, 1.0f);
    const Vector cChanged = pCube->Level(1)->VertexNormal(0);
    EXPECT_GT((cChanged - aBefore[1][0]).Length(), 0.05f) << "the drag turned the normals";

    Undo();
    EXPECT_EQ(pCube->TransformationImpl()->Scale(), Vector(1.0f, 1.0f, 1.0f));
    for (unsigned l = 0; l < pCube->LevelCount(); ++l)
        for (unsigned v = 0; v < pCube->Level(l)->VertexCount(); ++v)
            ASSERT_NEAR((pCube->Level(l)->VertexNormal(v) - aBefore[l][v]).Length(), 0.0f, 1e-3f) << l << " " << v;
    Redo();
    EXPECT_NEAR((pCube->Level(1)->VertexNormal(0) - cChanged).Length(), 0.0f, 1e-3f);
}

// The dialog's target and the owner of its rows are different nodes: the target is the brush,
// while the rows edit the active object's transformation.
TEST_F(GizmokitTest, ThePropertiesPageShowsTheTransformation)
{
    GUI::PropertiesDialog cDialog;
    Gizmokit *pTool = Choose("Translate");
    ASSERT_NE(pTool, nullptr);
    // The tool is the target; its rows are those of the transformation it holds its settings in.
    const auto RowsOfPlacement = [&] {
        // Stays false when the dialog has no editor. One row that belongs to the placement is
        // enough; rows of other nodes are allowed.
        bool bFound = false;
        if (cDialog.Editor())
            for (const kalvex::AttributeWidget *pRow : cDialog.Editor()->findChildren<kalvex::AttributeWidget *>())
                bFound = bFound || pRow->GetNode() == static_cast<Node *>(m_pPlacement);
        return bFound;
    };
    cDialog.ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_EQ(cDialog.Target(), static_cast<Node *>(pTool));
    EXPECT_TRUE(RowsOfPlacement());
    I().SelectBrush(&Entry("Translate"), false); // choosing it again shows the page
    EXPECT_EQ(cDialog.Target(), static_cast<Node *>(pTool));
    EXPECT_TRUE(RowsOfPlacement());
}

// Renders each tool and samples pixels at the projected handle positions, then checks the OpenGL
// state and a target without geometry. The frame taken before any tool is chosen here serves as
// the reference for the later comparisons.
TEST_F(GizmokitTest, DrawsTheHandlesOfEachTool)
{
    // 256 × 256, a cube in front of a narrow camera from the side, so the handles are large
    // and apart.
    m_pView->m_pView->resize(256, 256);
    m_pView->Paint();
    Camera().SetPosition(Vector(6.0f, 5.0f, 8.0f));
    Camera().SetTarget(Vector(), Vector(0.0f, 1.0f, 0.0f));
    Camera().SetFOV(Camera().FOV() * 0.25f);
    XGeometry *pCube = m_pView->m_cScene.AddGeometry(Cube(), 1);
    // The pivot at 0.5 and the position at −0.5 cancel out on each axis, so the pivot lies at the
    // world origin, which the camera looks at.
    pCube->TransformationImpl()->SetPivot(Vector(0.5f, 0.5f, 0.5f));
    pCube->TransformationImpl()->SetPosition(Vector(-0.5f, -0.5f, -0.5f));
    Kernel()->Scene()->SetActiveGeometry(pCube);
    const QImage cEmpty = Repaint();
    auto Pixel = [&](const QImage &cImage, const Vector &cWorld) {
        const QPointF p = At(cWorld);
        // At() gives fractions of the view, so 0.5 of a width of 256 is pixel 128.
        return cImage.pixel(int(p.x() * cImage.width()), int(p.y() * cImage.height()));
    };
    // Channels 0, 1 and 2 are red, green and blue, in the order of the X, Y and Z handles. For
    // channel 0, (200, 40, 30) passes, while white fails because its other channels are not below
    // 60.
    auto Dominant = [](QRgb c, int iChannel) {
        const int a[3] = {qRed(c), qGreen(c), qBlue(c)};
        return a[iChannel] > 120 && a[(iChannel + 1) % 3] < 60 && a[(iChannel + 2) % 3] < 60;
    };

    Gizmokit *pTool = Choose("Translate");
    ASSERT_NE(pTool, nullptr);
    const QImage cTranslate = Repaint();
    TM *p = pTool->Manipulator();
    const QRgb cCentre = Pixel(cTranslate, p->Centre());
    // The weakest channel decides, so a bright but coloured pixel such as (255, 255, 100) is not
    // taken for white.
    EXPECT_GT(std::min({qRed(cCentre), qGreen(cCentre), qBlue(cCentre)}), 150) << "a white sphere at the pivot";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Dominant(Pixel(cTranslate, p->HandleEnd(i)), i)) << "cone " << i;

    Choose("Scale");
    const QImage cScale = Repaint();
    // Fetched again because choosing another tool replaces the manipulator, and the earlier
    // pointer no longer stands for the current one.
    p = pTool->Manipulator();
    const QRgb cBox = Pixel(cScale, p->Centre());
    EXPECT_GT(std::min({qRed(cBox), qGreen(cBox), qBlue(cBox)}), 150) << "a white box at the pivot";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Dominant(Pixel(cScale, p->HandleEnd(i)), i)) << "box " << i;

    // Rotate: coloured rings, the black view ring, the letters at the projected ends. Lines
    // are one pixel wide: look at the pixels around each point.
    Choose("Rotate");
    const QImage cRotate = Repaint();
    p = pTool->Manipulator();
    auto Around = [&](const QImage &cImage, const Vector &cWorld, auto fTest) {
        const QPointF q = At(cWorld);
        // Searches the 5 × 5 pixels around the projected point. Clamping repeats the border pixels
        // there, so no read falls outside the image.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (fTest(cImage.pixel(std::clamp(int(q.x() * cImage.width()) + dx, 0, cImage.width() - 1),
                                       std::clamp(int(q.y() * cImage.height()) + dy, 0, cImage.height() - 1))))
                    return true;
        return false;
    };
    // The distance from the centre to a handle end is also the radius of the three coloured rings.
    const float r = (p->HandleEnd(0) - p->Centre()).Length();
    // Two unit vectors at right angles add up to a length of √2, so dividing r by √2 puts the
    // sample on the ring. For i = 0 that is about 0.707 r along each of the Y and Z axes.
    for (int i = 0; i < 3; ++i)
    {
        // A point on ring i, halfway between the other two axes (away from their letters).
        const Vector cOnRing = p->Centre() + ((p->HandleEnd((i + 1) % 3) - p->Centre()).Normalized() +
                                              (p->HandleEnd((i + 2) % 3) - p->Centre()).Normalized()) *
                                                 (r / std::sqrt(2.0f));
        // Asks for less than Dominant, as a thin line may be dimmer: (100, 45, 40) passes here for
        // red, although it is not above 120.
        EXPECT_TRUE(Around(cRotate, cOnRing, [&](QRgb c) {
            const int a[3] = {qRed(c), qGreen(c), qBlue(c)};
            return a[i] > 80 && a[i] > 2 * a[(i + 1) % 3] && a[i] > 2 * a[(i + 2) % 3];
        })) << "ring " << i;
        EXPECT_TRUE(Around(cRotate, p->HandleEnd(i), [&](QRgb c) { return Dominant(c, i); })) << "letter " << i;
    }
    // The view ring, where the background is light: it is black there.
    const Vector cUp = Camera().Up(), cRight = Camera().Right();
    auto Dark = [](QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 40; };
    int iChecked = 0;
    // Steps of 22.5° go once round the ring and end early when three usable places have been
    // checked.
    for (int k = 0; k < 16 && iChecked < 3; ++k)
    {
        const float t = float(k) * s_fGizmoPi / 8.0f;
        const Vector cOnViewRing = p->Centre() + (cRight * std::cos(t) + cUp * std::sin(t)) * (1.2f * r);
        // A place that is already dark without the handles would pass whether or not the ring was
        // drawn, so it is skipped.
        if (Around(cEmpty, cOnViewRing, Dark))
            continue;
        ++iChecked;
        EXPECT_TRUE(Around(cRotate, cOnViewRing, Dark)) << "the black view ring at " << k;
    }
    // Fails the test if too few light places were found, instead of letting it pass with hardly
    // anything checked.
    EXPECT_EQ(iChecked, 3);

    // The drawing leaves the OpenGL state as it found it.
    m_pView->m_pView->makeCurrent();
    LogCapture cLog;
    // This first check records what is reported before any handle is drawn. The later reports are
    // compared with that text, so only a difference caused by Draw fails.
    Kernel()->GLCheckStates("gizmo test", "draw", 1);
    const QString sClean = cLog.Text();
    for (int iMode : {TM::mTranslate, TM::mScale, TM::mRotate})
    {
        TM cDrawn(pCube->TransformationImpl(), iMode, 0.0f, TM::hNone);
        cLog.Clear();
        cDrawn.Draw(true);
        Kernel()->GLCheckStates("gizmo test", "draw", 1);
        EXPECT_EQ(cLog.Text(), sClean) << "mode " << iMode;
    }
    m_pView->m_pView->doneCurrent();

    // Nothing is drawn for a transformation whose first child is no geometry; and the scene
    // is shaded as before the handles were drawn.
    Choose("Translate");
    XTransformation cBare;
    // With the cube no longer active, the repaint below does not move the handles back to it from
    // the transformation set by hand.
    I().SetActiveGeometry(nullptr);
    p = pTool->Manipulator();
    p->SetTransformation(&cBare);
    // Puts the bare transformation where the cube's pivot lies, so that any handles drawn would
    // cover the pixels compared below.
    cBare.SetPosition(pCube->TransformationImpl()->TransformToWorld(Vector(0.5f, 0.5f, 0.5f), 1.0f));
    // Brings the handle ends in line with the new position; the sample points below are taken from
    // them.
    p->UpdateHandles();
    const QImage cBareFrame = Repaint();
    for (const Vector &cAt : {p->Centre(), p->HandleEnd(0), p->HandleEnd(1), p->HandleEnd(2)})
        EXPECT_EQ(Pixel(cBareFrame, cAt), Pixel(cEmpty, cAt));
}

} // namespace
} // namespace kalvex::test
