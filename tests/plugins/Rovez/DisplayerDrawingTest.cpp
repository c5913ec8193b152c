// The joint display drawn in a real 3D view under the test command's X server: icons on their
// pixel squares, the wedge of a joint band and its repeating picture, highlighted faces, the
// joint being created, the tools' cursors and hover hints, and a posed cylinder with its
// joints kept as a picture.
#include "RovezMeshes.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/Icon.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"
#include "support/LogCapture.h"
#include "support/RayCastPicker.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Listens to the overlay gate after the display: runs the test's drawing, then notes whether
/// blending and texturing are off and the blend function is one, zero.
class OverlayProbe : public Node
{
public:
    OverlayProbe() { m_eGate.Connect(Kernel()->m_eDrawOverlays); }
    void OnEvent(const EventGate &cGate) override
    {
        QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
        if (!(cGate == m_eGate) || !pGL)
            return;
        if (m_fDraw)
            m_fDraw();
        GLint iSource = 0, iTarget = 0;
        pGL->glGetIntegerv(GL_BLEND_SRC_RGB, &iSource);
        pGL->glGetIntegerv(GL_BLEND_DST_RGB, &iTarget);
        m_bRestored = !pGL->glIsEnabled(GL_BLEND) && !pGL->glIsEnabled(GL_TEXTURE_2D) && iSource == GL_ONE &&
                      iTarget == GL_ZERO;
    }

    EventGate m_eGate{this, QString()};
    std::function<void()> m_fDraw;
    bool m_bRestored = false;
};

/// The icon files, each one plain opaque colour, so that a pixel tells which icon was drawn.
struct IconFile
{
    const char *m_pName;
    QRgb m_iColor;
};
const IconFile s_aIcons[] = {
    {"joint_selected", qRgb(255, 255, 0)},          {"joint_normal", qRgb(0, 255, 255)},
    {"joint_line", qRgb(90, 90, 255)},              {"joint_hover", qRgb(0, 0, 255)},
    {"joint_dottedline", qRgb(255, 0, 255)},        {"joint_gline", qRgb(255, 128, 0)},
    {"joint_delete", qRgb(255, 0, 0)},              {"joint_empty", qRgb(128, 128, 128)},
    {"joint_handOpen_rotateZ", qRgb(0, 128, 0)},    {"joint_handOpen_rotateXY", qRgb(0, 255, 0)},
    {"joint_handClosed_rotateZ", qRgb(128, 0, 128)}, {"joint_handClosed_rotateXY", qRgb(128, 128, 0)},
    {"joint_handClosed_scale", qRgb(0, 128, 128)},  {"joint_handClosed_translate", qRgb(128, 0, 0)},
};

QRgb IconColor(const char *pName)
{
    for (const IconFile &c : s_aIcons)
        if (qstrcmp(c.m_pName, pName) == 0)
            return c.m_iColor;
    ADD_FAILURE() << pName;
    return 0;
}

/// A folder holding the program's icon files, made the current folder (where the display
/// reads them) for its lifetime; without files it leaves the folder empty.
struct IconFolder
{
    explicit IconFolder(bool bFiles = true) : m_sPrevious(QDir::currentPath())
    {
        QDir(m_cFolder.path()).mkpath(QStringLiteral("Icons"));
        for (const IconFile &c : s_aIcons)
            if (bFiles)
            {
                QImage cImage(8, 8, QImage::Format_ARGB32);
                cImage.fill(c.m_iColor);
                cImage.save(Path(c.m_pName));
            }
        QDir::setCurrent(m_cFolder.path());
    }
    ~IconFolder() { QDir::setCurrent(m_sPrevious); }
    IconFolder(const IconFolder &) = delete;
    IconFolder &operator=(const IconFolder &) = delete;
    QString Path(const char *pName) const
    {
        return m_cFolder.path() + QStringLiteral("/Icons/") + QLatin1String(pName) + QStringLiteral(".png");
    }

    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

/// The pixels that differ between two pictures: their count and bounding box.
struct Difference
{
    Difference(const QImage &a, const QImage &b)
    {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                {
                    ++m_iCount;
                    m_cBox = m_cBox.united(QRect(x, y, 1, 1));
                }
    }
    int m_iCount = 0;
    QRect m_cBox;
};

/// The interface's cursor and mirror configuration as the test sets them; hints are recorded.
class CursorServices : public RecordingInterface
{
public:
    QPoint CursorPosition() const override { return m_cCursor; }
    int MirrorPlanes() const override { return m_aMirrorPlaneNormals.isEmpty() ? 0 : 1; }

    QPoint m_cCursor;
};

struct DisplayerDrawing : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_VIEW();
        m_pView = std::make_unique<ViewFixture>(256, 256);
        m_pView->m_pView->m_bShowGrid = false;
        // After the view, whose preferences set a data folder of their own: the skinning programs.
        m_pData = std::make_unique<DataFolderScope>();
        m_pDisplay = std::make_unique<Displayer>();
        m_pProbe = std::make_unique<OverlayProbe>();
        m_pPreviousServices = detail::InterfaceServices::Install(&m_cServices);
        m_pPreviousPicker = detail::ScreenSpacePickerClass();
        detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());
        Skeleton::s_pActiveSkeleton = nullptr;
        // The camera places points in the window once the view has painted.
        Paint();
    }
    void TearDown() override
    {
        if (!m_pView)
            return;
        Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
        Skeleton::s_pActiveSkeleton = nullptr;
        detail::SetScreenSpacePickerClass(m_pPreviousPicker);
        detail::InterfaceServices::Install(m_pPreviousServices);
        m_pProbe.reset();
        m_pDisplay.reset();
        m_pData.reset();
        m_pView.reset();
    }

    QImage Paint()
    {
        m_pView->Camera()->RequestRedraw();
        return m_pView->Paint();
    }
    /// The window pixel where the world point shows.
    QPoint Window(const Vector &cWorld) const
    {
        float x = -1.0f, y = -1.0f;
        m_pView->Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return QPoint(int(x), int(y));
    }
    /// Puts the cursor at the pixel and picks the surface under it, as a mouse move does.
    void MoveCursor(const QPoint &cPixel)
    {
        m_cServices.m_cCursor = cPixel;
        m_pView->m_pView->Pick(&m_cHits, double(cPixel.x()), double(cPixel.y()));
    }

    std::unique_ptr<ViewFixture> m_pView;
    std::unique_ptr<DataFolderScope> m_pData;
    std::unique_ptr<Displayer> m_pDisplay;
    std::unique_ptr<OverlayProbe> m_pProbe;
    CursorServices m_cServices;
    PickerLS m_cHits;
    detail::InterfaceServices *m_pPreviousServices = nullptr;
    const ClassDesc *m_pPreviousPicker = nullptr;
};

} // namespace

// An icon at its own size covers exactly the pixel square the half-pixel offset gives, texel
// for texel; a sized icon is a square of pixels in a wide view too; every draw leaves blending
// and texturing off and the blend function one, zero.
TEST_F(DisplayerDrawing, IconsCoverTheirPixelSquare)
{
    IconFolder cFolder;
    QImage cPattern(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            cPattern.setPixel(x, y, qRgb(8 + 15 * x, 8 + 15 * y, (x + y) % 2 ? 40 : 220));
    ASSERT_TRUE(cPattern.save(cFolder.Path("pattern")));
    std::unique_ptr<Icon> pIcon;
    float fSize = 0.0f;
    m_pProbe->m_fDraw = [&] {
        if (!pIcon)
            pIcon = std::make_unique<Icon>(cFolder.Path("pattern"), Color());
        m_pDisplay->DrawIcon(pIcon.get(), 0.5f, 0.5f, fSize, 1.0f);
    };
    const QImage cBefore = [&] {
        const std::function<void()> fDraw = std::exchange(m_pProbe->m_fDraw, nullptr);
        const QImage cImage = Paint();
        m_pProbe->m_fDraw = fDraw;
        return cImage;
    }();
    const QImage cIcon = Paint();
    ASSERT_NE(pIcon->m_pTexture, nullptr);
    EXPECT_TRUE(m_pProbe->m_bRestored);
    const Difference cChanged(cBefore, cIcon);
    EXPECT_EQ(cChanged.m_cBox, QRect(120, 120, 16, 16));
    int iWrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            iWrong += cIcon.pixel(120 + x, 120 + y) != cPattern.pixel(x, y);
    EXPECT_EQ(iWrong, 0) << "each pixel shows its own texel";

    // A wide view: the sized icon keeps a square of 0.1 × the view's width.
    m_pView->m_pView->resize(256, 128);
    m_pProbe->m_fDraw = nullptr;
    const QImage cWideBefore = Paint();
    fSize = 0.1f;
    m_pProbe->m_fDraw = [&] { m_pDisplay->DrawIcon(pIcon.get(), 0.5f, 0.5f, fSize, 1.0f); };
    const QImage cWide = Paint();
    ASSERT_EQ(cWide.size(), QSize(256, 128));
    const Difference cSized(cWideBefore, cWide);
    EXPECT_NEAR(cSized.m_cBox.width(), 26, 1);
    EXPECT_NEAR(cSized.m_cBox.height(), 26, 1);
    EXPECT_TRUE(m_pProbe->m_bRestored);
}

// Two bands with shifts 1 and -1 between the same points make a wedge twice as wide at the
// from end as at the to end, and the picture repeats once per picture height in pixels.
TEST_F(DisplayerDrawing, BandsMakeAWedgeAndRepeatTheirPicture)
{
    IconFolder cFolder;
    QImage cStripes(4, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x)
            cStripes.setPixel(x, y, y < 8 ? qRgb(250, 0, 0) : qRgb(0, 0, 250));
    ASSERT_TRUE(cStripes.save(cFolder.Path("stripes")));
    const Vector cFrom(-110.0f, 0.0f, 0.0f), cTo(110.0f, 0.0f, 0.0f);
    const int iFromColumn = Window(cFrom).x(), iToColumn = Window(cTo).x(), iRow = Window(cFrom).y();
    ASSERT_GT(iToColumn - iFromColumn, 160);
    std::unique_ptr<Icon> pIcon;
    m_pProbe->m_fDraw = [&] {
        if (!pIcon)
            pIcon = std::make_unique<Icon>(cFolder.Path("stripes"), Color());
        m_pDisplay->DrawLine(pIcon.get(), cFrom, cTo, 0.05f, 1.0f, 1.0f, 1.0f);
        m_pDisplay->DrawLine(pIcon.get(), cFrom, cTo, 0.05f, -1.0f, 1.0f, 1.0f);
    };
    const QImage cBand = Paint();
    EXPECT_TRUE(m_pProbe->m_bRestored);
    const auto fRed = [](QRgb i) { return qRed(i) > 200 && qGreen(i) < 60 && qBlue(i) < 60; };
    const auto fStriped = [&](QRgb i) { return fRed(i) || (qBlue(i) > 200 && qRed(i) < 60 && qGreen(i) < 60); };
    const auto fHeight = [&](int x) {
        int n = 0;
        for (int y = 0; y < 256; ++y)
            n += fStriped(cBand.pixel(x, y));
        return n;
    };
    // The half width 0.05 is 6.4 pixels: 4 of them at the from end, 2 at the to end.
    const int iFrom = fHeight(iFromColumn + 1), iTo = fHeight(iToColumn - 1);
    EXPECT_NEAR(iFrom, 25, 2);
    EXPECT_NEAR(iTo, 13, 2);
    // Along the middle row: runs of 8 red and 8 blue pixels.
    std::vector<int> aRuns;
    bool bRed = fRed(cBand.pixel(iFromColumn + 4, iRow));
    int iRun = 0;
    for (int x = iFromColumn + 4; x < iToColumn - 4; ++x)
    {
        const bool b = fRed(cBand.pixel(x, iRow));
        if (b == bRed)
            ++iRun;
        else
        {
            aRuns.push_back(iRun);
            iRun = 1;
            bRed = b;
        }
    }
    ASSERT_GE(aRuns.size(), size_t((iToColumn - iFromColumn) / 8 - 3));
    for (size_t i = 1; i < aRuns.size(); ++i)
        EXPECT_NEAR(aRuns[i], 8, 1) << "run " << i;
}

// Listed faces of the cursor side's mesh blend in the highlight colour; a mesh facing away is
// culled; a list whose mesh is not set draws nothing.
TEST_F(DisplayerDrawing, HighlightedFacesBlendWithBackFacesCulled)
{
    IconFolder cFolder;
    const struct
    {
        const char *pCase;
        bool m_bFacing;
        bool m_bMesh;
        bool m_bDrawn;
    } aCases[] = {
        {"facing the camera", true, true, true},
        {"facing away", false, true, false},
        {"no mesh", true, false, false},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        XGeometry *pGeometry = m_pView->AddSquare(2, 100.0f, c.m_bFacing);
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        pGeometry->SetVisible(false);
        const QImage cBefore = Paint();
        m_pDisplay->SetActive(true);
        m_pDisplay->m_aLoopFaces[0] = {0, 1, 2, 3};
        m_pDisplay->m_pLoopMesh[0].SetValue(c.m_bMesh ? pLevel : nullptr, Attribute::tfSilent);
        const QImage cAfter = Paint();
        const QPoint cCentre = Window(Vector(0, 0, 0));
        const QRgb iBefore = cBefore.pixel(cCentre), iAfter = cAfter.pixel(cCentre);
        if (c.m_bDrawn)
        {
            const Color &h = Displayer::HighlightColor;
            EXPECT_NEAR(qRed(iAfter), h.a * h.r * 255 + (1 - h.a) * qRed(iBefore), 2);
            EXPECT_NEAR(qGreen(iAfter), h.a * h.g * 255 + (1 - h.a) * qGreen(iBefore), 2);
            EXPECT_NEAR(qBlue(iAfter), h.a * h.b * 255 + (1 - h.a) * qBlue(iBefore), 2);
            EXPECT_EQ(cAfter.pixel(2, 2), cBefore.pixel(2, 2)) << "outside the faces";
        }
        else
            EXPECT_EQ(Difference(cBefore, cAfter).m_iCount, 0);
        if (c.m_bMesh)
        {
            EXPECT_TRUE(m_pProbe->m_bRestored);
        }
        m_pDisplay->m_pLoopMesh[0].SetValue(nullptr, Attribute::tfSilent);
        m_pDisplay->m_aLoopFaces[0].clear();
        m_pDisplay->SetActive(false);
        m_pView->m_cScene.m_pScene->RemoveGeometry(pGeometry);
    }
}

// The corners of the highlighted faces follow the list and the mesh: a face changed or added in
// the list in place is drawn at the next frame, and faces whose vertices moved away are drawn
// there.
TEST_F(DisplayerDrawing, HighlightedFacesFollowTheListAndTheMesh)
{
    IconFolder cFolder;
    XGeometry *pGeometry = m_pView->AddSquare(2, 100.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pGeometry->SetVisible(false);
    const QImage cBefore = Paint();
    m_pDisplay->SetActive(true);
    m_pDisplay->m_pLoopMesh[0].SetValue(pLevel, Attribute::tfSilent);
    m_pDisplay->m_aLoopFaces[0] = {0};
    const QImage cFirst = Paint();
    const int iOne = Difference(cBefore, cFirst).m_iCount;
    ASSERT_GT(iOne, 500);
    m_pDisplay->m_aLoopFaces[0][0] = 3;
    const QImage cLast = Paint();
    EXPECT_GT(Difference(cFirst, cLast).m_iCount, 2 * iOne - 10) << "a face changed in place";
    m_pDisplay->m_aLoopFaces[0].push_back(0);
    EXPECT_GT(Difference(cBefore, Paint()).m_iCount, iOne * 3 / 2) << "a face added in place";
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(1000.0f, 0.0f, 0.0f));
    pLevel->ContentChanged();
    EXPECT_EQ(Difference(cBefore, Paint()).m_iCount, 0) << "the faces moved out of the view";
    m_pDisplay->m_pLoopMesh[0].SetValue(nullptr, Attribute::tfSilent);
    m_pDisplay->m_aLoopFaces[0].clear();
    m_pDisplay->SetActive(false);
}

// A skeleton's icons and bands go to the card together, gathered by picture where they lie
// apart: the frame shows exactly the pixels of each joint drawn on its own, here with joints
// crowded enough that faded icons and bands cover each other, and two such crowds apart.
TEST_F(DisplayerDrawing, SkeletonDrawnTogetherMatchesEachJointDrawnAlone)
{
    IconFolder cFolder;
    XGeometry *pGeometry = m_pView->AddSquare(4, 120.0f);
    pGeometry->SetVisible(false);
    auto *pData = dynamic_cast<MeshBoneData *>(pGeometry->GetLowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_TRUE(pData && pData->m_pSkeleton);
    Skeleton *pSkeleton = pData->m_pSkeleton;
    std::vector<Bone *> aJoints;
    for (const float fSide : {-50.0f, 30.0f})
    {
        Bone *pParent = pSkeleton;
        for (int i = 0; i < 8; ++i)
        {
            auto *pJoint = new Bone(pSkeleton, -1);
            pJoint->m_vPivot = Vector(fSide + 2.5f * float(i), 2.0f * float(i % 2), -6.0f * float(i));
            pParent->AddChild(pJoint);
            aJoints.push_back(pJoint);
            pParent = pJoint;
        }
    }
    const Transformation *pPlacement = pSkeleton->TransformationNode();
    const auto fPixel = [&](const Bone *pJoint) { return Window(pPlacement->TransformToWorld(pJoint->Pivot(), 1.0f)); };
    ASSERT_LT((fPixel(aJoints[1]) - fPixel(aJoints[0])).manhattanLength(), 8) << "icons overlap";
    Skeleton::s_pActiveSkeleton = pSkeleton;
    pSkeleton->SelectBone(aJoints[3], false);
    MoveCursor(QPoint(2, 2));
    const QImage cPlain = Paint();
    m_pDisplay->SetActive(true);
    Paint(); // the icons are loaded at the first frame
    const QImage cTogether = Paint();
    EXPECT_GT(Difference(cPlain, cTogether).m_iCount, 400);
    m_pDisplay->m_bActive = false;
    m_pProbe->m_fDraw = [&] {
        const Camera *pCamera = m_pView->Camera();
        m_pDisplay->ComputeBoneAlphas(pSkeleton, pCamera->Transformation()->TransformToWorld(Vector(), 1.0f));
        m_pDisplay->DrawBone(pSkeleton, aJoints[3], nullptr);
    };
    const QImage cAlone = Paint();
    EXPECT_EQ(Difference(cTogether, cAlone).m_iCount, 0);
    EXPECT_TRUE(m_pProbe->m_bRestored);
    m_pProbe->m_fDraw = nullptr;
}

// A joint being created draws its guide band, the dotted band behind the pivot and the
// selected icon at the pivot; with its end on the pivot nothing. Drawing goes on with discs
// for icon files that cannot be read, each named once in the log.
TEST_F(DisplayerDrawing, JointUnderCreationDrawsItsGuidesUnlessItHasNoLength)
{
    IconFolder cFolder;
    m_pDisplay->SetActive(true);
    const QImage cBefore = Paint();
    const Vector cPivot(0.0f, 0.0f, 0.0f), cEnd(80.0f, 0.0f, 0.0f);
    const QPoint p = Window(cPivot), e = Window(cEnd);
    ASSERT_GT(e.x() - p.x(), 40);
    m_pDisplay->m_vNewJointPivot[1] = cPivot;
    m_pDisplay->m_vNewJointEnd[1] = cPivot;
    EXPECT_EQ(Difference(cBefore, Paint()).m_iCount, 0) << "end on the pivot";
    m_pDisplay->m_vNewJointEnd[1] = cEnd;
    const QImage cDrawn = Paint();
    const int iQuarter = (e.x() - p.x()) / 2;
    EXPECT_EQ(cDrawn.pixel(p), IconColor("joint_selected")) << "the pivot";
    EXPECT_EQ(cDrawn.pixel(p.x() + iQuarter, p.y()), IconColor("joint_gline")) << "towards the end";
    EXPECT_EQ(cDrawn.pixel(p.x() - iQuarter, p.y()), IconColor("joint_dottedline")) << "behind the pivot";
    EXPECT_EQ(cDrawn.pixel(e.x() + 10, p.y()), cBefore.pixel(e.x() + 10, p.y())) << "past the end";
    EXPECT_EQ(cDrawn.pixel(p.x(), p.y() - 20), cBefore.pixel(p.x(), p.y() - 20));
    EXPECT_TRUE(m_pProbe->m_bRestored);

    // No icon files: discs, one log line per file, and the same places drawn.
    IconFolder cEmpty(false);
    Displayer cOther;
    m_pDisplay.reset();
    cOther.SetActive(true);
    cOther.m_vNewJointPivot[0] = cPivot;
    cOther.m_vNewJointEnd[0] = cEnd;
    LogCapture cLog;
    const QImage cDiscs = Paint();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Icons/joint_delete.png")), 1) << cLog.Text().toStdString();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Icons/joint_selected.png")), 2) << "two icons read the file";
    EXPECT_NE(cDiscs.pixel(p), cBefore.pixel(p));
    Paint();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Icons/joint_delete.png")), 1) << "loaded once";
    cOther.SetActive(false);
}

// The tools' cursors at the cursor: joint creation on the surface shows the creation icon in
// mode 0 (also at the mirror cursor), the delete icon in mode 5 and nothing in other modes;
// off the surface the empty icon. The pose tool shows the closed hand of modes 4, 3, 1 and 2,
// and otherwise the open free-rotation hand over a joint and the open view-axis hand elsewhere.
TEST_F(DisplayerDrawing, ToolCursorsFollowTheToolAndItsMode)
{
    IconFolder cFolder;
    XGeometry *pGeometry = m_pView->AddSquare(4, 120.0f);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_TRUE(pData && pData->m_pSkeleton);
    Skeleton *pSkeleton = pData->m_pSkeleton;
    auto *pJoint = new Bone(pSkeleton, -1);
    pJoint->m_vPivot = Vector(-30.0f, 30.0f, 0.0f);
    pSkeleton->AddChild(pJoint);
    Skeleton::s_pActiveSkeleton = pSkeleton;
    const QPoint cOnJoint = Window(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f));
    const QPoint cOnSurface = Window(Vector(30.0f, -30.0f, 0.0f)), cMirrored = Window(Vector(-30.0f, -30.0f, 0.0f));
    const QPoint cOff(4, 4);
    BoneCreator cCreator;
    BoneManipulator cPose;
    const struct
    {
        const char *pCase;
        BrushOperation *m_pTool;
        int m_iMode;
        QPoint m_cCursor;
        bool m_bMirror;
        const char *m_pIcon; ///< null: the view unchanged at the cursor
    } aCases[] = {
        {"creation on the surface", &cCreator, 0, cOnSurface, true, "joint_selected"},
        {"delete mode", &cCreator, 5, cOnSurface, false, "joint_delete"},
        {"creation in another mode", &cCreator, 3, cOnSurface, false, nullptr},
        {"creation off the surface", &cCreator, 0, cOff, false, "joint_empty"},
        {"pose translating", &cPose, 4, cOnSurface, false, "joint_handClosed_translate"},
        {"pose scaling", &cPose, 3, cOnSurface, false, "joint_handClosed_scale"},
        {"pose turning about the view", &cPose, 1, cOnSurface, false, "joint_handClosed_rotateZ"},
        {"pose turning freely", &cPose, 2, cOnSurface, false, "joint_handClosed_rotateXY"},
        {"pose idle over a joint", &cPose, 0, cOnJoint, false, "joint_handOpen_rotateXY"},
        {"pose idle elsewhere", &cPose, 0, cOnSurface, false, "joint_handOpen_rotateZ"},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pCase);
        m_cServices.m_aMirrorPlaneNormals = c.m_bMirror ? QList<Vector>{Vector(1, 0, 0)} : QList<Vector>{};
        Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
        MoveCursor(c.m_cCursor);
        const QImage cBefore = Paint();
        Kernel()->m_pActiveBrush.SetValue(c.m_pTool, 0);
        m_pDisplay->m_iCursorMode = c.m_iMode;
        MoveCursor(c.m_cCursor);
        Paint(); // the joint under the cursor is found in the frame before
        const QImage cAfter = Paint();
        if (c.m_pIcon)
            EXPECT_EQ(cAfter.pixel(c.m_cCursor), IconColor(c.m_pIcon));
        else
            EXPECT_EQ(cAfter.pixel(c.m_cCursor), cBefore.pixel(c.m_cCursor));
        EXPECT_EQ(cAfter.pixel(cMirrored) == IconColor("joint_selected"), c.m_bMirror) << "the mirror cursor";
        EXPECT_TRUE(m_pProbe->m_bRestored);
    }
}

// With the pose tool, moving onto the selected joint shows the hint for the joint once, moving
// off the other hint once, staying shows nothing more; a selected joint that moves nothing
// shows the weights hint both ways.
TEST_F(DisplayerDrawing, PoseHintsComeOnceWhenTheCursorEntersOrLeavesTheSelectedJoint)
{
    IconFolder cFolder;
    XGeometry *pGeometry = m_pView->AddSquare(4, 120.0f);
    auto *pData = dynamic_cast<MeshBoneData *>(pGeometry->GetLowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_TRUE(pData && pData->m_pSkeleton);
    Skeleton *pSkeleton = pData->m_pSkeleton;
    auto *pJoint = new Bone(pSkeleton, -1);
    pJoint->m_vPivot = Vector(-30.0f, 30.0f, 0.0f);
    pSkeleton->AddChild(pJoint);
    Skeleton::s_pActiveSkeleton = pSkeleton;
    pSkeleton->SelectBone(pJoint, false);
    const QPoint cOnJoint = Window(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f));
    BoneManipulator cPose;
    Kernel()->m_pActiveBrush.SetValue(&cPose, 0);
    const QString sOn = QStringLiteral("<b>%%Draw%%</b> to rotate<br>vertically and horizontally<p><b>%%Draw "
                                       "secondary%%</b> to scale");
    const QString sOff = QStringLiteral("<b>%%Draw%%</b> to rotate<p><b>%%Draw secondary%%</b> to translate<p>Hover "
                                        "over joint for more options");
    const QString sEmpty = QStringLiteral("The selected joint does not affect any part of the model. Use the "
                                          "<b>Weights</b> tool to indicate what parts of the surface should be "
                                          "affected by this joint.");
    const auto fHints = [&](const QPoint &cCursor) {
        m_cServices.m_aHUDMessages.clear();
        MoveCursor(cCursor);
        Paint();
        Paint();
        QStringList aTexts;
        for (const auto &h : m_cServices.m_aHUDMessages)
            aTexts << QStringLiteral("%1 %2").arg(h.m_iKind).arg(h.m_aTexts[0]);
        return aTexts;
    };
    const QString sKind = QStringLiteral("15 ");
    fHints(QPoint(4, 4));
    pJoint->m_bEmpty = false;
    EXPECT_EQ(fHints(cOnJoint), QStringList{sKind + sOn});
    EXPECT_EQ(fHints(cOnJoint), QStringList{}) << "staying";
    EXPECT_EQ(fHints(QPoint(4, 4)), QStringList{sKind + sOff});
    EXPECT_EQ(fHints(QPoint(6, 6)), QStringList{});
    pJoint->m_bEmpty = true;
    EXPECT_EQ(fHints(cOnJoint), QStringList{sKind + sEmpty});
    EXPECT_EQ(fHints(QPoint(4, 4)), QStringList{sKind + sEmpty});
    m_pDisplay->m_iCursorMode = 2;
    EXPECT_EQ(fHints(cOnJoint), QStringList{}) << "no hints while dragging";
}

// A posed cylinder with its joints: the bands and icons show over the bent shape, and the
// picture is kept as test output.
TEST_F(DisplayerDrawing, PosedCylinderShowsItsJoints)
{
    IconFolder cFolder;
    QDir cOwnIcons(QStringLiteral(KALVEX_OUTPUT_DIR "/Icons"));
    for (const IconFile &c : s_aIcons)
    {
        QFile::remove(cFolder.Path(c.m_pName));
        QFile::copy(cOwnIcons.filePath(QLatin1String(c.m_pName) + QStringLiteral(".png")), cFolder.Path(c.m_pName));
    }
    PlainMesh cMesh = Cylinder(32, 16);
    for (Vector &p : cMesh.m_aPositions)
        p.y *= 0.25f;
    XGeometry *pGeometry = m_pView->m_cScene.AddGeometry(cMesh);
    auto *pPlacement = dynamic_cast<XTransformation *>(pGeometry->Transformation());
    pPlacement->SetScale(Vector(40.0f, 40.0f, 40.0f));
    pPlacement->SetPosition(Vector(0.0f, -80.0f, 0.0f));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    pLevel->RecalculateNormals(false);
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_TRUE(pData && pData->m_pSkeleton);
    Skeleton *pSkeleton = pData->m_pSkeleton;
    pSkeleton->TransformationNode()->SetLocalToWorldMatrix(pPlacement->LocalToWorldMatrix());
    auto *pLower = new Bone(pSkeleton, -1);
    pLower->m_vPivot = Vector(0, 0.5f, 0);
    pSkeleton->AddChild(pLower);
    auto *pUpper = new Bone(pSkeleton, -1);
    pUpper->m_vPivot = Vector(0, 2, 0);
    pLower->AddChild(pUpper);
    auto *pTip = new Bone(pSkeleton, -1);
    pTip->m_vPivot = Vector(0, 3.5f, 0);
    pUpper->AddChild(pTip);
    for (unsigned v = 0; v < pData->VertexCount(); ++v)
    {
        const float fUpper = std::clamp(pLevel->VertexPosition(v).y - 1.5f, 0.0f, 1.0f);
        pData->m_aVertexData[v] = fUpper <= 0.0f   ? Record({{1, 1.0f}})
                                  : fUpper >= 1.0f ? Record({{2, 1.0f}})
                                                   : Record({{1, 1.0f - fUpper}, {2, fUpper}});
    }
    Skeleton::s_pActiveSkeleton = pSkeleton;
    pSkeleton->SelectBone(pUpper, false);
    BoneManipulator cPose;
    Kernel()->m_pActiveBrush.SetValue(&cPose, 0);
    pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 0.9f);
    pLevel->ContentChanged();
    ASSERT_TRUE(m_pDisplay->m_bActive && pSkeleton->m_bPosingActive);
    // The frame without the display's drawing (switching off would bake the pose).
    m_pDisplay->m_bActive = false;
    const QImage cPlain = Paint();
    m_pDisplay->m_bActive = true;
    const QImage cPosed = Paint();
    const QString sFolder = QStringLiteral(KALVEX_OUTPUT_DIR "/Testing");
    QDir().mkpath(sFolder);
    EXPECT_TRUE(cPosed.save(sFolder + QStringLiteral("/PosedCylinderJoints.png")));
    // The selected joint's icon at its live pivot, the tip's joint drawn too.
    const Vector cUpper = pSkeleton->TransformationNode()->TransformToWorld(pUpper->Pivot(), 1.0f);
    const Vector cTip = pSkeleton->TransformationNode()->TransformToWorld(pTip->Pivot(), 1.0f);
    // The program's icons: the selected one is a disc, the others are rings.
    const auto fChangedAround = [&](const QPoint &c) {
        int n = 0;
        for (int y = c.y() - 5; y <= c.y() + 5; ++y)
            for (int x = c.x() - 5; x <= c.x() + 5; ++x)
                n += cPosed.pixel(x, y) != cPlain.pixel(x, y);
        return n;
    };
    EXPECT_GT(fChangedAround(Window(cUpper)), 40) << "the selected joint's icon at its posed pivot";
    EXPECT_GT(fChangedAround(Window(cTip)), 10) << "the tip below the posed joint";
    EXPECT_GT(Difference(cPlain, cPosed).m_iCount, 300);
    EXPECT_TRUE(m_pProbe->m_bRestored);
    Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
}
