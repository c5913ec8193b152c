// The marquee brush's settings, recording, copies and stored form.
#include "MarqueeFixture.h"

#include "AxisAlignedBoundingBox.h"
#include "SurfacePoint.h"
#include "marquee/MarqueeRaster.h"
#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Points = std::vector<std::pair<float, float>>;

// Drops z after checking that it is zero, so that polygons can be compared with plain lists of
// pairs. The comparison is exact, without tolerance, and includes the order of the points.
std::vector<std::pair<float, float>> XY(const QVector<Vector> &aPolygon)
{
    std::vector<std::pair<float, float>> a;
    for (const Vector &p : aPolygon)
    {
        EXPECT_EQ(p.z, 0.0f);
        a.emplace_back(p.x, p.y);
    }
    return a;
}

/// A brush that counts the base's stroke calls it sees.
class CountingMarquee : public RecordingMarquee
{
public:
    // The base is not called, so a patch is counted but nothing is painted.
    void AddPatch(const SurfacePoint *, const Vector &, float, float, float, AxisAlignedBoundingBox &) override
    {
        ++m_iPatches;
    }
    int m_iPatches = 0;
};

/// Another kind of brush.
class PlainBrush : public BrushOperation
{
};

} // namespace

TEST(MarqueeBrush, NewBrushStartsInBrushModeWithIconItems)
{
    SceneFixture f;
    // The caller owns what CreateInstances returns; the unique_ptr frees it at the end of the
    // test.
    std::unique_ptr<Node> pNode(MarqueeBrush::CreateInstances(1));
    auto *pBrush = dynamic_cast<MarqueeBrush *>(pNode.get());
    ASSERT_NE(pBrush, nullptr);
    auto *pMode = dynamic_cast<AttributeEnumeration *>(pBrush->AttributeByID(QStringLiteral("Mode")));
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->Name(), QStringLiteral("Mode"));
    EXPECT_TRUE(pMode->Visible());
    EXPECT_EQ(pMode->Index(), 0);
    EXPECT_TRUE(pMode->IconMode());
    // The items follow the order of the mode enumeration: index 0 is the brush, 1 the lasso and 2
    // the box.
    ASSERT_EQ(pMode->ItemCount(), 3u);
    EXPECT_EQ(pMode->Item(0), QStringLiteral("Icons/marquee_brush.png"));
    EXPECT_EQ(pMode->Item(1), QStringLiteral("Icons/marquee_lasso.png"));
    EXPECT_EQ(pMode->Item(2), QStringLiteral("Icons/marquee_box.png"));
    EXPECT_EQ(pBrush->MarqueeMode(), MarqueeBrush::Brush);
    EXPECT_TRUE(pBrush->PolygonPoints().isEmpty());
    EXPECT_EQ(pBrush->MarqueeDistance(Vector(), nullptr), detail::s_fUnreachedDistance) << "no marquee yet";
    EXPECT_EQ(pBrush->RuntimeClass(), MarqueeBrush::StaticClass());
}

TEST(MarqueeBrush, ModeSetsTheOverlayIconAndDisablingReturnsToBrushMode)
{
    SceneFixture f;
    RecordingMarquee cBrush;
    BrushOperation &cBase = cBrush;
    // The qualified call bypasses the override and fetches the base's own icon, which brush mode
    // is expected to show. The loop below calls through the base reference without qualification
    // and so reaches the override.
    const QString sBaseIcon = cBase.BrushOperation::OverlayIcon();
    const std::pair<enum MarqueeBrush::MarqueeMode, QString> aIcons[] = {
        {MarqueeBrush::Brush, sBaseIcon},
        {MarqueeBrush::Lasso, QStringLiteral("Icons/sourcepicker.png")},
        {MarqueeBrush::Box, QStringLiteral("Icons/sourcepicker.png")},
    };
    for (const auto &c : aIcons)
    {
        cBrush.SetMode(c.first);
        EXPECT_EQ(cBase.OverlayIcon(), c.second) << c.first;
    }

    // The loop above ended in box mode, so the return to brush mode is a real change. Enabling the
    // brush again shows the attribute but does not bring the box back.
    cBrush.SetEnable(false);
    EXPECT_EQ(cBrush.MarqueeMode(), MarqueeBrush::Brush);
    EXPECT_FALSE(cBrush.ModeAttribute().Visible());
    cBrush.SetEnable(true);
    EXPECT_TRUE(cBrush.ModeAttribute().Visible());
    EXPECT_EQ(cBrush.MarqueeMode(), MarqueeBrush::Brush);
}

// What each mode records while the mouse moves; x and y are clamped to the view.
TEST(MarqueeBrush, MovesRecordTheMarqueeOfTheMode)
{
    struct Case
    {
        const char *m_pName;
        enum MarqueeBrush::MarqueeMode m_eMode;
        Points m_aMoves;
        Points m_aPolygon;
    };
    // A lasso keeps every move, whereas a box keeps only its first point and the latest one. Its
    // corners are start, (last x, start y), last, (start x, last y): from (0.6, 0.5) to (0.2, 0.9)
    // the second corner is (0.2, 0.5), and the move to (0.4, 0.3) in between leaves no trace.
    // Clamping applies to the start point too, so a box begun at (-0.5, 2) starts at (0, 1).
    const Case aCases[] = {
        {"lasso", MarqueeBrush::Lasso, {{0.1f, 0.2f}, {0.5f, -0.3f}, {1.5f, 0.7f}}, {{0.1f, 0.2f}, {0.5f, 0.0f}, {1.0f, 0.7f}}},
        {"box", MarqueeBrush::Box, {{0.6f, 0.5f}, {0.4f, 0.3f}, {0.2f, 0.9f}},
         {{0.6f, 0.5f}, {0.2f, 0.5f}, {0.2f, 0.9f}, {0.6f, 0.9f}}},
        {"box dragged past the right and bottom edges", MarqueeBrush::Box, {{0.5f, 0.5f}, {1.3f, 1.2f}},
         {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}}},
        {"box from outside the view", MarqueeBrush::Box, {{-0.5f, 2.0f}, {0.25f, 0.75f}},
         {{0.0f, 1.0f}, {0.25f, 1.0f}, {0.25f, 0.75f}, {0.0f, 0.75f}}},
        {"box of one move", MarqueeBrush::Box, {{0.3f, 0.4f}}, {{0.3f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.4f}}},
        {"brush", MarqueeBrush::Brush, {{0.1f, 0.2f}, {0.3f, 0.4f}}, {}},
    };
    for (const Case &c : aCases)
    {
        SceneFixture f;
        CountingMarquee cBrush;
        cBrush.SetMode(c.m_eMode);
        cBrush.BeginStroke(nullptr, BrushOperation::Modifier(0), BrushOperation::TriggerType(0));
        AxisAlignedBoundingBox cDirty;
        for (const auto &p : c.m_aMoves)
            cBrush.MouseMove(p.first, p.second, 0.0f, 0.0f, cDirty);
        EXPECT_EQ(XY(cBrush.PolygonPoints()), c.m_aPolygon) << c.m_pName;
        // This holds for the brush row as well: its moves do go to the base, but without a surface
        // point in the sample no patch is added.
        EXPECT_EQ(cBrush.m_iPatches, 0) << c.m_pName << ": no sample carries a surface point";
    }
}

// Brush mode hands every move to the base, which paints where the sample hit a surface.
TEST(MarqueeBrush, BrushModeForwardsMovesAndEndOnlyClearsThePolygon)
{
    MarqueeFixture f;
    // One vertex without faces is enough, since the geometry only supplies a mesh for the surface
    // point to refer to.
    XGeometry *pGeometry = f.Add({f.PixelCentre(30, 30)}, {});
    SurfacePoint cPoint;
    cPoint.m_pMesh = MarqueeFixture::Level(pGeometry);
    CountingMarquee cBrush;
    // One lasso move leaves a point in the polygon. Changing the mode does not clear it, so the
    // later checks can tell a brush move that records nothing from one that wipes the polygon.
    cBrush.SetMode(MarqueeBrush::Lasso);
    AxisAlignedBoundingBox cDirty;
    cBrush.MouseMove(0.3f, 0.3f, 0.0f, 0.0f, cDirty);
    cBrush.SetMode(MarqueeBrush::Brush);
    BrushOperation::CurrentSample().m_pSurfacePoint = &cPoint;
    cBrush.MouseMove(0.5f, 0.5f, 1.0f, 0.0f, cDirty);
    // The current sample is shared state that outlives this test, while cPoint is a local
    // variable. Resetting the sample keeps later strokes from following a pointer to a dead
    // object.
    BrushOperation::CurrentSample() = BrushOperation::StrokeSample();
    EXPECT_EQ(cBrush.m_iPatches, 1);
    EXPECT_EQ(XY(cBrush.PolygonPoints()), Points({{0.3f, 0.3f}})) << "brush moves record nothing";

    // The end of a brush-mode stroke processes nothing, even with a polygon left over, and
    // does not reach the base's end of stroke.
    int iStrokeEnds = Kernel()->m_eStrokeEnd.Value();
    // Emptying the record first makes the count below cover the end of the stroke alone; a
    // processed marquee would have added begin, vertex and end calls.
    cBrush.m_aCalls.clear();
    cBrush.EndStroke();
    EXPECT_TRUE(cBrush.PolygonPoints().isEmpty());
    EXPECT_EQ(cBrush.m_aCalls.size(), 1u) << "only the end itself";
    EXPECT_EQ(Kernel()->m_eStrokeEnd.Value(), iStrokeEnds);

    // The box's start is taken again after every end.
    cBrush.SetMode(MarqueeBrush::Box);
    cBrush.MouseMove(0.1f, 0.1f, 0.0f, 0.0f, cDirty);
    cBrush.MouseMove(0.2f, 0.2f, 0.0f, 0.0f, cDirty);
    cBrush.SetMode(MarqueeBrush::Brush);
    cBrush.EndStroke();
    cBrush.SetMode(MarqueeBrush::Box);
    cBrush.MouseMove(0.7f, 0.8f, 0.0f, 0.0f, cDirty);
    EXPECT_EQ(XY(cBrush.PolygonPoints()), Points({{0.7f, 0.8f}, {0.7f, 0.8f}, {0.7f, 0.8f}, {0.7f, 0.8f}}));
}

TEST(MarqueeBrush, CopiesShareTheMarqueeAndAssignmentTakesTheModeOnlyFromMarqueeBrushes)
{
    MarqueeFixture f;
    // The quad repeats its corners, so two vertices are enough to make a face that uses them both.
    f.Add({f.PixelCentre(30, 30), f.PixelCentre(45, 30)}, {{0, 1, 1, 0}});
    RecordingMarquee cSource;
    cSource.m_fNormalBrushSize = 0.375f;
    // The finished drag leaves distances for the box from 0.2 to 0.4 and an empty polygon. The two
    // moves after it open a second box from (0.6, 0.6) to (0.9, 0.7) that is never ended, so the
    // source carries both finished distances and an unfinished polygon when it is copied.
    cSource.Drag(MarqueeBrush::Box, {{0.2f, 0.2f}, {0.4f, 0.4f}});
    AxisAlignedBoundingBox cDirty;
    cSource.MouseMove(0.6f, 0.6f, 0.0f, 0.0f, cDirty);
    cSource.MouseMove(0.9f, 0.7f, 0.0f, 0.0f, cDirty);

    const MarqueeBrush cCopy(cSource);
    EXPECT_EQ(cCopy.MarqueeMode(), MarqueeBrush::Box);
    EXPECT_FLOAT_EQ(cCopy.m_fNormalBrushSize.Value(), 0.375f);
    // Equal data pointers show that the vector's buffer is shared and not duplicated. Reading
    // through constData matters here, since data() on a non-const vector would detach it.
    EXPECT_EQ(cCopy.PolygonPoints().constData(), cSource.PolygonPoints().constData()) << "one shared polygon";
    for (const Vector &p : {f.PixelCentre(30, 30), f.PixelCentre(45, 30), f.PixelCentre(80, 90)})
        EXPECT_EQ(cCopy.MarqueeDistance(p, nullptr), cSource.MarqueeDistance(p, nullptr));
    EXPECT_EQ(cCopy.MarqueeDistance(f.PixelCentre(30, 30), nullptr), 0.0f);
    // The box covers columns 20 to 39, so a point in the centre of column 45 is 45 - 39 = 6 pixels
    // away from it.
    EXPECT_NEAR(cCopy.MarqueeDistance(f.PixelCentre(45, 30), nullptr), 6.0f * f.PixelSize(), 1e-4f);

    // The copy's box goes on from the same start point.
    MarqueeBrush cMoved(cSource);
    // The start (0.6, 0.6) came over with the copy, so this single move gives a full box from
    // there to (0.3, 0.3). Writing it detaches the copy's polygon from the shared one.
    cMoved.MouseMove(0.3f, 0.3f, 0.0f, 0.0f, cDirty);
    EXPECT_EQ(XY(cMoved.PolygonPoints()), Points({{0.6f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.3f}, {0.6f, 0.3f}}));
    EXPECT_EQ(cSource.PolygonPoints().size(), 4) << "the source keeps its own";

    MarqueeBrush cAssigned;
    cAssigned = static_cast<const MarqueeBrush &>(cSource);
    EXPECT_EQ(cAssigned.MarqueeMode(), MarqueeBrush::Box);
    EXPECT_EQ(XY(cAssigned.PolygonPoints()), XY(cSource.PolygonPoints()));
    EXPECT_NEAR(cAssigned.MarqueeDistance(f.PixelCentre(45, 30), nullptr), 6.0f * f.PixelSize(), 1e-4f);

    // Through the base's assignment: the settings, and the mode only from a marquee brush.
    RecordingMarquee cTarget;
    BrushOperation &cBase = cTarget;
    // Both sides are seen as BrushOperation here, so the mode can only arrive through virtual
    // dispatch to the target's real class. The polygon does not come along, unlike in the
    // assignment between marquee brushes above.
    cBase = static_cast<const BrushOperation &>(cSource);
    EXPECT_EQ(cTarget.MarqueeMode(), MarqueeBrush::Box);
    EXPECT_FLOAT_EQ(cTarget.m_fNormalBrushSize.Value(), 0.375f);
    EXPECT_TRUE(cTarget.PolygonPoints().isEmpty()) << "no marquee state through the base";
    PlainBrush cOther;
    cOther.m_fNormalBrushSize = 0.125f;
    // A plain brush has no mode to give. The target stays in box mode while its size changes from
    // 0.375 to 0.125, which shows that the settings were still taken.
    cBase = cOther;
    EXPECT_EQ(cTarget.MarqueeMode(), MarqueeBrush::Box);
    EXPECT_FLOAT_EQ(cTarget.m_fNormalBrushSize.Value(), 0.125f);
}

TEST(MarqueeBrush, StoredFormHoldsTheModeBeforeTheBaseSettings)
{
    SceneFixture f;
    RecordingMarquee cBrush;
    cBrush.SetMode(MarqueeBrush::Lasso);
    cBrush.m_fNormalBrushSize = 0.625f;
    detail::MemoryStream cStream;
    cBrush.Serialize(cStream);

    // The base's part is written separately through a qualified call, so the expected bytes follow
    // the base's format and only the four bytes of the mode are spelled out here.
    detail::MemoryStream cBasePart;
    cBrush.BrushOperation::Serialize(cBasePart);
    const int32_t iLasso = 1;
    // The bytes are copied from memory in the machine's own order, which the stream has to match.
    const QByteArray aMode(reinterpret_cast<const char *>(&iLasso), 4);
    EXPECT_EQ(cStream.Bytes().toHex(), (aMode + cBasePart.Bytes()).toHex());

    RecordingMarquee cRead;
    // Reopening turns the written stream round for reading, and the same Serialize call then loads
    // instead of storing. The receiving brush is new and therefore in brush mode, so the lasso can
    // only have come from the stream.
    cStream.Reopen(false);
    cRead.Serialize(cStream);
    EXPECT_EQ(cRead.MarqueeMode(), MarqueeBrush::Lasso);
    EXPECT_FLOAT_EQ(cRead.m_fNormalBrushSize.Value(), 0.625f);
}
