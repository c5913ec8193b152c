// The object selection brush: its tool in test mode, its construction and strokes on
// generated grids, and its curvature display in a real 3D view of 256 × 256.
#include "PickstrokeMeshes.h"

#include "Pickstroke/Pickstroke.h"

#include "../../render/sceneview/SceneViewFixture.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "Plugin.h"
#include "SurfacePoint.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/SelectedFaces.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace kalvex;
using namespace kalvex::test;

namespace {

void Patch(Pickstroke &cBrush, Mesh *pMesh, unsigned iFace)
{
    SurfacePoint cPoint;
    cPoint.Fill(pMesh, iFace, 0.5f, 0.5f);
    AxisAlignedBoundingBox cBox;
    cBrush.AddPatch(&cPoint, Vector(0, 0, 0), 1.0f, 1.0f, 1.0f, cBox);
}

} // namespace

TEST(Pickstroke, TheToolExistsOnlyInTestMode)
{
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    Pickstroke::RegisterTools();
    EXPECT_EQ(BrushOperation::ConfigurationCount(), iBefore) << "outside test mode";
    detail::SetTestMode(true);
    Pickstroke::RegisterTools();
    detail::SetTestMode(false);
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 1);
    const BrushConfiguration *c = BrushOperation::Configuration(iBefore);
    EXPECT_EQ(c->OperationClass(), Pickstroke::StaticClass());
    EXPECT_EQ(c->ID(), 0u);
    EXPECT_EQ(c->Name(), QStringLiteral("Pickstroke"));
    EXPECT_EQ(c->Category(), QStringLiteral("Sculpt Tools"));
    EXPECT_EQ(c->ToolTip(),
              QStringLiteral("<div style=\"background-color:Black; color:White;\">Object Selection</div><p>The Object "
                             "Selection Tool selects the surface as you stroke over it.\n<p>To deselect the surface "
                             "instead, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you stroke."));
    EXPECT_EQ(Pickstroke::StaticClass()->Name(), QStringLiteral("Pickstroke"));
    EXPECT_EQ(Pickstroke::StaticClass()->Parent(0), BrushOperation::StaticClass());
    EXPECT_EQ(Pickstroke::StaticClass()->Version(), 0);
    EXPECT_EQ(Pickstroke::StaticClass()->FileVersion(), 0);
    unsigned iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Pickstroke"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Pickstroke"));
            EXPECT_EQ(cPlugin.m_pInitialize, &Pickstroke::RegisterTools);
        }
    EXPECT_EQ(iRecords, 1u);
}

TEST(Pickstroke, ConstructionHidesTheStrokeSettingsAndDrawsEverything)
{
    Pickstroke b;
    for (const char *pHidden : {"stampcfg", "flood", "inverted", "steadystroke"})
        EXPECT_FALSE(b.AttributeByID(QString::fromLatin1(pHidden))->Visible()) << pHidden;
    for (const char *pShown : {"DrawKmin", "DrawKmax", "DrawNormal"})
        EXPECT_EQ(b.AttributeByID(QString::fromLatin1(pShown))->AsString(0), QStringLiteral("true")) << pShown;
    EXPECT_TRUE(b.CanLockLayer());
    EXPECT_EQ(b.UndoState(), 0);
}

// A 6 × 6 grid whose column 3 is selected and whose face (1, 1) is hidden: a patch left of the
// column selects the rest of the left part; earlier selections stay; patches on a selected or a
// hidden face select nothing; the inverse modifier still selects.
TEST(Pickstroke, PatchSelectsTheRegionUpToSelectedAndHiddenFaces)
{
    SceneFixture cScene;
    XSubdivisionLevel *pLevel = cScene.AddGeometry(Grid(6, 6))->GetActiveLevel();
    XSubdivisionLevel *pOther = cScene.AddGeometry(Grid(2, 2))->GetActiveLevel();
    std::set<unsigned> aExpected;
    for (unsigned j = 0; j < 6; ++j)
    {
        pLevel->SetFaceSelected(j * 6 + 3, true, true, false);
        for (unsigned i = 0; i < 3; ++i)
            if (j * 6 + i != 7)
                aExpected.insert(j * 6 + i);
    }
    pLevel->SetFaceVisible(7, false);
    const std::set<unsigned> aBefore = SelectedFaces(*pLevel);

    Pickstroke b;
    b.BeginStroke(pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    Patch(b, pLevel, 3);  // selected: nothing
    Patch(b, pLevel, 7);  // hidden: nothing
    ASSERT_EQ(b.RecordCount(), 1u);
    EXPECT_EQ(b.Record(0).m_aFaces.ItemCount(), 0u);
    Patch(b, pLevel, 0);
    Patch(b, pLevel, 5);  // right of the column: its own region
    Patch(b, pOther, 0);
    b.EndStroke();

    std::set<unsigned> aAll = aBefore;
    aAll.insert(aExpected.begin(), aExpected.end());
    for (unsigned j = 0; j < 6; ++j)
        for (unsigned i = 4; i < 6; ++i)
            aAll.insert(j * 6 + i);
    EXPECT_EQ(SelectedFaces(*pLevel), aAll);
    ASSERT_EQ(b.RecordCount(), 2u) << "one record per mesh, in the order of first touch";
    EXPECT_EQ(b.Record(0).m_pMesh.Value(), pLevel);
    EXPECT_EQ(b.Record(0).m_aFaces.ItemCount(), aExpected.size() + 12);
    EXPECT_EQ(b.Record(1).m_pMesh.Value(), pOther);
    EXPECT_EQ(SelectedFaces(*pOther), (std::set<unsigned>{0, 1, 2, 3}));

    // The step is not recorded: its undo could not take the selection back.
    EXPECT_FALSE(b.ExecuteAndInvert());

    // A stroke begun over empty space keeps the records; one begun on a mesh starts afresh.
    b.BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(b.RecordCount(), 2u);
    b.BeginStroke(pOther, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(b.RecordCount(), 0u);

    // A deleted mesh clears its record's pointer.
    Patch(b, pOther, 0);
    ASSERT_EQ(b.RecordCount(), 1u);
    Geometry *pOtherGeometry = pOther->Geometry();
    cScene.m_pScene->RemoveGeometry(pOtherGeometry, true);
    delete pOtherGeometry;
    EXPECT_EQ(b.Record(0).m_pMesh.Value(), nullptr);
}

namespace {

/// Listens to the overlay gate after the brush and notes the OpenGL state it left.
class StateAfterOverlay : public Node
{
public:
    StateAfterOverlay() { m_eGate.Connect(Kernel()->m_eDrawOverlays); }
    void OnEvent(const EventGate &cGate) override
    {
        if (!(cGate == m_eGate) || !QOpenGLContext::currentContext())
            return;
        auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
        if (!pGL || !pGL->initializeOpenGLFunctions())
            return;
        ++m_iFrames;
        m_bBlend = pGL->glIsEnabled(GL_BLEND);
        m_bCull = pGL->glIsEnabled(GL_CULL_FACE);
        m_bLighting = pGL->glIsEnabled(GL_LIGHTING);
        pGL->glGetIntegerv(GL_BLEND_SRC_RGB, &m_iSource);
        pGL->glGetIntegerv(GL_BLEND_DST_RGB, &m_iDestination);
    }
    void Expect() const
    {
        EXPECT_GT(m_iFrames, 0);
        EXPECT_FALSE(m_bBlend);
        EXPECT_FALSE(m_bCull);
        EXPECT_FALSE(m_bLighting);
        EXPECT_EQ(m_iSource, GL_ONE);
        EXPECT_EQ(m_iDestination, GL_ZERO);
    }

    EventGate m_eGate{this, QString()};
    int m_iFrames = 0;
    bool m_bBlend = true, m_bCull = true, m_bLighting = true;
    int m_iSource = 0, m_iDestination = 0;
};

/// Pixels of the picture that are clearly red, green or blue.
struct ColourCounts
{
    int m_iRed = 0, m_iGreen = 0, m_iBlue = 0;
};

ColourCounts Count(const QImage &cImage)
{
    ColourCounts c;
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
        {
            const QRgb p = cImage.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            c.m_iRed += r > 150 && g < 90 && b < 90;
            c.m_iGreen += g > 150 && r < 90 && b < 90;
            c.m_iBlue += b > 150 && r < 90 && g < 90;
        }
    return c;
}

struct CurvatureDisplay : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_VIEW();
        m_pView = std::make_unique<ViewFixture>(256, 256);
        // The lines are counted by their colours: the tint of the faces selected around the
        // recorded ones would count as red.
        m_pView->m_pView->m_bSelectionHighlight = false;
        m_pView->Camera()->SetPosition(Vector(5.0f, 4.0f, 7.0f));
        m_pView->Camera()->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        m_pBrush = std::make_unique<Pickstroke>();
        m_pState = std::make_unique<StateAfterOverlay>();
    }
    QImage Paint()
    {
        m_pView->Camera()->RequestRedraw();
        return m_pView->Paint();
    }

    std::unique_ptr<ViewFixture> m_pView;
    std::unique_ptr<Pickstroke> m_pBrush;
    std::unique_ptr<StateAfterOverlay> m_pState;
};

} // namespace

TEST_F(CurvatureDisplay, WithoutRecordsOnlyTheStateIsSetAndRestored)
{
    const ColourCounts c = Count(Paint());
    EXPECT_EQ(c.m_iRed + c.m_iGreen + c.m_iBlue, 0);
    m_pState->Expect();
}

// One recorded face of a flat quad patch: its estimate is the flat case's axes, so the lines
// run from corner 0 along x (green, the normal), y (blue, greatest curvature) and z (red,
// least curvature); each attribute switches its line.
TEST_F(CurvatureDisplay, QuadFacesShowTheLinesTheirAttributesAllow)
{
    XGeometry *pGeometry = m_pView->AddSquare(2, 0.5f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pLevel->SetFaceSelected(1, true, true, false);
    pLevel->SetFaceSelected(2, true, true, false);
    pLevel->SetFaceSelected(3, true, true, false);
    m_pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    Patch(*m_pBrush, pLevel, 0);
    ASSERT_EQ(m_pBrush->Record(0).m_aFaces.ItemCount(), 1u);

    const ColourCounts cAll = Count(Paint());
    EXPECT_GT(cAll.m_iRed, 10);
    EXPECT_GT(cAll.m_iGreen, 10);
    EXPECT_GT(cAll.m_iBlue, 10);
    m_pState->Expect();

    struct
    {
        AttributeInstance<bool> *m_pSwitch;
        int ColourCounts::*m_pCount;
    } aSwitches[] = {{&m_pBrush->m_bDrawKmin, &ColourCounts::m_iRed},
                     {&m_pBrush->m_bDrawKmax, &ColourCounts::m_iBlue},
                     {&m_pBrush->m_bDrawNormal, &ColourCounts::m_iGreen}};
    for (const auto &s : aSwitches)
    {
        s.m_pSwitch->SetValue(false, 0);
        const ColourCounts c = Count(Paint());
        EXPECT_EQ(c.*s.m_pCount, 0);
        s.m_pSwitch->SetValue(true, 0);
    }
}

// A triangle cylinder: its faces draw their lines whatever the attributes say.
TEST_F(CurvatureDisplay, TriangleFacesIgnoreTheAttributes)
{
    XGeometry *pGeometry = m_pView->m_cScene.AddGeometry(Cylinder(0.08f, 24, 6, 0.02f, true));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    m_pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    Patch(*m_pBrush, pLevel, 0);
    ASSERT_GT(m_pBrush->Record(0).m_aFaces.ItemCount(), 0u);
    for (AttributeInstance<bool> *p : {&m_pBrush->m_bDrawKmin, &m_pBrush->m_bDrawKmax, &m_pBrush->m_bDrawNormal})
        p->SetValue(false, 0);
    const ColourCounts c = Count(Paint());
    EXPECT_GT(c.m_iGreen, 10);
    m_pState->Expect();
}
