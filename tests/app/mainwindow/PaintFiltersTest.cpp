// The paint tools that filter the paint already there, as the user drags them over a plane
// with the pointer: Blur keeps a uniform opaque colour as it is (and softens only where colours
// meet), Hue Shift turns the colour round the wheel by the degrees set.
#include "PaintOnScreenFixture.h"

#include "Attribute.h"
#include "AttributeFloatRange.h"
#include "BrushOperation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kalvex::test {
namespace {

class PaintFilters : public PaintOnScreen
{
protected:
    /// The largest difference in a channel between the texel and the colour.
    static int Distance(const std::array<int, 4> &cTexel, const std::array<int, 4> &cColour)
    {
        int d = 0;
        for (size_t k = 0; k < 4; ++k)
            d = std::max(d, std::abs(cTexel[k] - cColour[k]));
        return d;
    }
    /// Sets the current tool's attribute as its page does.
    void SetToolValue(const char *pID, const char *pValue)
    {
        BrushOperation *pTool = m_pWindow->Interface()->ActiveBrushOperation();
        ASSERT_NE(pTool, nullptr);
        Attribute *pAttribute = pTool->AttributeByID(QString::fromLatin1(pID));
        ASSERT_NE(pAttribute, nullptr) << pID;
        pAttribute->SetFromString(QString::fromLatin1(pValue), 1);
    }
};

constexpr std::array<int, 4> s_cRed{255, 0, 0, 255};
constexpr std::array<int, 4> s_cBlue{0, 0, 255, 255};

} // namespace

// The layer is red left of u = 0.5 and blue right of it; the blur drag runs from the plane's
// edge across the border. Far from the border every texel keeps its colour within 2 levels, by
// the plane's edge too; by the border the colours mix (the stroke ran).
TEST_F(PaintFilters, BlurKeepsAUniformOpaquePatchAndSoftensOnlyWhereColoursMeet)
{
    QImage cHalves(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            cHalves.setPixel(x, y, x < 128 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 255));
    const QString sFile = TemporaryFolder() + QStringLiteral("/halves.png");
    ASSERT_TRUE(cHalves.save(sFile));
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Blur"), sWhy, true, sFile))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.2f);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/blur-before.png"));
    const Texels cBefore = LayerTexels();
    ASSERT_EQ(cBefore.m_iWidth, 256) << "the layer has no tile over the plane";
    ASSERT_EQ(Distance(cBefore.At(10, 10), s_cRed), 0);
    // From the plane's left edge, where the view's picture shows nothing beside the plane,
    // across the border.
    std::vector<QPoint> aPath;
    for (int i = 0; i <= 16; ++i)
        aPath.push_back(ViewPoint(-0.98f + 0.1f * float(i), 0.0f));
    PointerDrag(aPath);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/blur-after.png"));
    const Texels cAfter = LayerTexels();
    ASSERT_EQ(cAfter.m_iWidth, 256);
    int iWorst = 0, iMixed = 0;
    QPoint cWorst;
    for (int y = 0; y < cAfter.m_iHeight; ++y)
        for (int x = 0; x < cAfter.m_iWidth; ++x)
        {
            const std::array<int, 4> &cColour = x < 128 ? s_cRed : s_cBlue;
            const int d = Distance(cAfter.At(x, y), cColour);
            // The border band: the brush's radius (0.1 in u, 26 texels) and the blur's reach.
            if (std::abs(x - 128) < 48)
                iMixed += d > 16 ? 1 : 0;
            else if (d > iWorst)
            {
                iWorst = d;
                cWorst = QPoint(x, y);
            }
        }
    EXPECT_LE(iWorst, 2) << "at texel " << cWorst.x() << ", " << cWorst.y() << ": " << cAfter.At(cWorst.x(), cWorst.y())[0]
                         << ' ' << cAfter.At(cWorst.x(), cWorst.y())[1] << ' ' << cAfter.At(cWorst.x(), cWorst.y())[2] << ' '
                         << cAfter.At(cWorst.x(), cWorst.y())[3];
    EXPECT_GT(iMixed, 0) << "the blur mixed nothing where red meets blue";
}

// Red shifted by +120 degrees is green, by −120 degrees blue, along the middle of each drag.
TEST_F(PaintFilters, HueShiftTurnsTheColourByTheDegreesSet)
{
    std::string sWhy;
    if (!StartPainting(QStringLiteral("Hue Shift"), sWhy, true, QStringLiteral("<256,red,opaque,8,png>")))
        GTEST_SKIP() << sWhy;
    m_pWindow->Interface()->SetBrushSize(0.2f);
    // The tool's page lets the shift be set anywhere round the wheel.
    const auto *pShift = dynamic_cast<const AttributeFloatRange *>(
        m_pWindow->Interface()->ActiveBrushOperation()->AttributeByID(QStringLiteral("hueShift")));
    ASSERT_NE(pShift, nullptr);
    EXPECT_EQ(pShift->Min(), -180.0f);
    EXPECT_EQ(pShift->Max(), 180.0f);
    struct Case
    {
        const char *m_pDegrees;
        float m_fY;
        std::array<int, 4> m_cExpected;
    };
    const Case aCases[] = {{"120", -0.4f, {0, 255, 0, 255}}, {"-120", 0.4f, s_cBlue}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pDegrees);
        ASSERT_NO_FATAL_FAILURE(SetToolValue("hueShift", c.m_pDegrees));
        std::vector<QPoint> aPath;
        for (int i = 0; i <= 8; ++i)
            aPath.push_back(ViewPoint(-0.4f + 0.1f * float(i), c.m_fY));
        PointerDrag(aPath);
        Screenshot(*m_pView, OutputFolder() + QStringLiteral("/hueshift-%1.png").arg(QLatin1String(c.m_pDegrees)));
        const Texels cAfter = LayerTexels();
        ASSERT_EQ(cAfter.m_iWidth, 256);
        // Along the middle of the drag, from u = 0.35 to 0.65, where the dabs' centres passed.
        const int y = int(std::lround((c.m_fY + 1.0f) * 0.5f * 255.0f));
        int iWorst = 0;
        for (int x = 90; x <= 166; ++x)
            iWorst = std::max(iWorst, Distance(cAfter.At(x, y), c.m_cExpected));
        EXPECT_LE(iWorst, 3) << "texel " << cAfter.At(128, y)[0] << ' ' << cAfter.At(128, y)[1] << ' '
                             << cAfter.At(128, y)[2];
    }
}

} // namespace kalvex::test
