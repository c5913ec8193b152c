// The marquee overlay in a real 3D view of 200 × 200 under the test command's X server.
#include "marquee/MarqueeBrush.h"
#include "marquee/MarqueeDisplayer.h"

#include "../../render/sceneview/SceneViewFixture.h"

#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "Kernel.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Listens to the overlay gate after the displayer and notes the OpenGL state it left.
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
        m_bStipple = pGL->glIsEnabled(GL_LINE_STIPPLE);
        m_bBlend = pGL->glIsEnabled(GL_BLEND);
        pGL->glGetFloatv(GL_PROJECTION_MATRIX, m_aProjection);
    }

    EventGate m_eGate{this, QString()};
    int m_iFrames = 0;
    bool m_bStipple = true;
    bool m_bBlend = true;
    float m_aProjection[16] = {};
};

/// A brush the view's tool could hold that is no marquee brush.
class OtherBrush : public BrushOperation
{
};

struct Overlay : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_VIEW();
        m_pView = std::make_unique<ViewFixture>(200, 200);
        m_pDisplayer = std::make_unique<MarqueeDisplayer>();
        m_pState = std::make_unique<StateAfterOverlay>();
    }
    void TearDown() override { Kernel()->m_pActiveBrush.SetValue(nullptr, 0); }

    /// The pixels of the row (or column) whose run of the colour along the span is longest:
    /// 1 for the outline's colour, 0 for anything else.
    std::string Line(const QImage &cImage, bool bRow, int iNear, int iFrom, int iTo, const Color &cColor) const
    {
        std::string sBest;
        size_t iBestCount = 0;
        for (int k = iNear - 2; k <= iNear + 2; ++k)
        {
            std::string s;
            for (int i = iFrom; i <= iTo; ++i)
                s += ColorDistance(bRow ? cImage.pixel(i, k) : cImage.pixel(k, i), cColor) <= 1 ? '1' : '0';
            const size_t iCount = size_t(std::count(s.begin(), s.end(), '1'));
            if (iCount > iBestCount)
            {
                iBestCount = iCount;
                sBest = s;
            }
        }
        return sBest;
    }

    static int Count(const QImage &cImage, const Color &cColor)
    {
        int n = 0;
        for (int y = 0; y < cImage.height(); ++y)
            for (int x = 0; x < cImage.width(); ++x)
                n += ColorDistance(cImage.pixel(x, y), cColor) <= 1;
        return n;
    }

    std::unique_ptr<ViewFixture> m_pView;
    std::unique_ptr<MarqueeDisplayer> m_pDisplayer;
    std::unique_ptr<StateAfterOverlay> m_pState;
};

const Color s_cOutline(0.8f, 0.8f, 0.8f, 1.0f);

/// True when the text is runs of exactly two '1' and two '0' from its first run on.
bool IsTwoOnTwoOff(const std::string &s)
{
    const size_t iStart = s.find("01");
    if (iStart == std::string::npos || s.size() - iStart < 12)
        return false;
    for (size_t i = iStart + 1; i < s.size(); ++i)
        if (s[i] != ((i - iStart - 1) % 4 < 2 ? '1' : '0'))
            return false;
    return true;
}

} // namespace

// The box from (0.25, 0.25) to (0.75, 0.5) runs through the device points (−0.5, 0.5),
// (0.5, 0.5), (0.5, 0) and (−0.5, 0): window columns 50 and 150, rows 50 and 100 from the top.
TEST_F(Overlay, MarqueeBrushPolygonIsDrawnDashed)
{
    MarqueeBrush cBrush;
    cBrush.AttributeByID(QStringLiteral("Mode"))->SetFromString(QStringLiteral("2"));
    ASSERT_EQ(cBrush.MarqueeMode(), MarqueeBrush::Box);
    Kernel()->m_pActiveBrush.SetValue(&cBrush, 0);
    EXPECT_EQ(m_pDisplayer->m_pMarqueeBrush.Value(), &cBrush);
    AxisAlignedBoundingBox cDirty;
    cBrush.MouseMove(0.25f, 0.25f, 0.0f, 0.0f, cDirty);
    cBrush.MouseMove(0.75f, 0.5f, 0.0f, 0.0f, cDirty);

    const QImage cImage = m_pView->Paint();
    ASSERT_GT(m_pState->m_iFrames, 0);
    ASSERT_FALSE(m_pState->m_bBlend) << "the overlay draws without blending here";
    EXPECT_FALSE(m_pState->m_bStipple) << "stippling is off again after the draw";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_pState->m_aProjection[i], i % 5 == 0 ? 1.0f : 0.0f) << "the identity stays loaded";

    // Along each edge, inside its corners: runs of two pixels on, two off.
    const std::string aEdges[] = {
        Line(cImage, true, 50, 55, 145, s_cOutline),   // top
        Line(cImage, true, 100, 55, 145, s_cOutline),  // bottom
        Line(cImage, false, 50, 55, 95, s_cOutline),   // left
        Line(cImage, false, 150, 55, 95, s_cOutline),  // right
    };
    for (const std::string &s : aEdges)
        EXPECT_TRUE(IsTwoOnTwoOff(s)) << s;
    // Nothing of the colour away from the outline.
    int iStray = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const bool bNearOutline = ((std::abs(y - 50) <= 2 || std::abs(y - 100) <= 2) && x >= 47 && x <= 153) ||
                                      ((std::abs(x - 50) <= 2 || std::abs(x - 150) <= 2) && y >= 47 && y <= 103);
            iStray += !bNearOutline && ColorDistance(cImage.pixel(x, y), s_cOutline) <= 1;
        }
    EXPECT_EQ(iStray, 0);
}

TEST_F(Overlay, NothingIsDrawnForAnotherBrushOrAOnePointPolygon)
{
    MarqueeBrush cMarquee;
    cMarquee.AttributeByID(QStringLiteral("Mode"))->SetFromString(QStringLiteral("1"));
    AxisAlignedBoundingBox cDirty;
    cMarquee.MouseMove(0.3f, 0.3f, 0.0f, 0.0f, cDirty);
    Kernel()->m_pActiveBrush.SetValue(&cMarquee, 0);
    const QImage cOnePoint = m_pView->Paint();
    EXPECT_EQ(Count(cOnePoint, s_cOutline), 0) << "two equal vertices draw nothing visible";

    cMarquee.MouseMove(0.7f, 0.3f, 0.0f, 0.0f, cDirty);
    cMarquee.MouseMove(0.7f, 0.7f, 0.0f, 0.0f, cDirty);
    EXPECT_GT(Count(m_pView->Paint(), s_cOutline), 0);

    OtherBrush cOther;
    Kernel()->m_pActiveBrush.SetValue(&cOther, 0);
    EXPECT_EQ(m_pDisplayer->m_pMarqueeBrush.Value(), nullptr);
    EXPECT_EQ(Count(m_pView->Paint(), s_cOutline), 0) << "the marquee brush elsewhere still holds points";
}
