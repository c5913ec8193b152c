// Drawing a curve into a framebuffer object of a compatibility-profile context and reading
// the pixels back. Needs an X server (the test command runs under xvfb-run); without one the
// cases skip.
#include "NURBSCurve.h"

#include "support/CurveServices.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr int s_iWidth = 240;
constexpr int s_iHeight = 160;

bool HaveGuiApplication()
{
    if (!qApp)
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        static int s_iArgc = 1;
        static char s_aName[] = "test_subdivision";
        static char *s_aArgv[] = {s_aName, nullptr};
        new QGuiApplication(s_iArgc, s_aArgv);
    }
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// A current compatibility-profile context drawing into a framebuffer object of the test size.
class Canvas
{
public:
    Canvas() = default;
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    bool Open()
    {
        if (!HaveGuiApplication())
            return false;
        QSurfaceFormat cFormat;
        cFormat.setVersion(4, 5);
        cFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
        // Without it Qt asks for a forward-compatible context, which is a core profile.
        cFormat.setOption(QSurfaceFormat::DeprecatedFunctions);
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pSurface->setFormat(cFormat);
        m_pSurface->create();
        m_pContext = std::make_unique<QOpenGLContext>();
        m_pContext->setFormat(cFormat);
        if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()) ||
            m_pContext->format().profile() != QSurfaceFormat::CompatibilityProfile)
            return false;
        m_pTarget = std::make_unique<QOpenGLFramebufferObject>(s_iWidth, s_iHeight);
        return m_pTarget->bind();
    }

    QImage Draw(NURBSCurve &cCurve)
    {
        QOpenGLFunctions *f = m_pContext->functions();
        f->glViewport(0, 0, s_iWidth, s_iHeight);
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        cCurve.Display(true);
        QImage cImage = m_pTarget->toImage(true); // rows from the top, as the y-down projection draws
        if (qEnvironmentVariableIsSet("KALVEX_SAVE_CURVE_IMAGES"))
            cImage.save(QStringLiteral("/tmp/curve_%1.png").arg(++m_iSaved));
        return cImage;
    }

    ~Canvas()
    {
        m_pTarget.reset();
        if (m_pContext)
            m_pContext->doneCurrent();
    }

private:
    // Made only once the application exists.
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pTarget;
    int m_iSaved = 0;
};

struct DisplayTest : testing::Test
{
    void SetUp() override
    {
        m_cServices.m_cScene.m_cActiveViewSize = QSize(s_iWidth, s_iHeight);
        m_cServices.m_cScene.m_cCameraViewportSize = QSize(s_iWidth, s_iHeight);
        if (!m_cCanvas.Open())
            GTEST_SKIP() << "no OpenGL context with a framebuffer object";
    }

    // Whether a pixel within the distance of (x, y) has the colour's channels (0 or 255 each,
    // compared as "on" and "off", so that smoothed edges count).
    static bool Near(const QImage &cImage, float x, float y, int iDistance, bool bRed, bool bGreen, bool bBlue)
    {
        for (int dy = -iDistance; dy <= iDistance; ++dy)
            for (int dx = -iDistance; dx <= iDistance; ++dx)
            {
                const QPoint cPixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
                if (!cImage.rect().contains(cPixel))
                    continue;
                const QColor c = cImage.pixelColor(cPixel);
                if ((c.red() > 0) == bRed && (c.green() > 0) == bGreen && (c.blue() > 0) == bBlue)
                    return true;
            }
        return false;
    }

    static bool Blank(const QImage &cImage)
    {
        for (int y = 0; y < cImage.height(); ++y)
            for (int x = 0; x < cImage.width(); ++x)
                if ((cImage.pixel(x, y) & 0x00FFFFFF) != 0)
                    return false;
        return true;
    }

    CurveServices m_cServices;
    Canvas m_cCanvas;
};

} // namespace

TEST_F(DisplayTest, CurvePointsAndPolygon)
{
    NURBSCurve cCurve(2, false);
    for (const Vector &cPoint : {Vector(20, 130, 0), Vector(70, 20, 0), Vector(150, 140, 0), Vector(220, 30, 0)})
        cCurve.AddCP(cPoint, -1);

    cCurve.m_bVisible = false;
    EXPECT_TRUE(Blank(m_cCanvas.Draw(cCurve)));

    // The curve alone: green next to the evaluated samples, y growing downwards.
    cCurve.m_bVisible = true;
    const QImage cCurveOnly = m_cCanvas.Draw(cCurve);
    for (int i = 0; i <= 20; ++i)
    {
        const Vector cSample = cCurve(cCurve.GetMaxParam() * float(i) / 20.0f);
        EXPECT_TRUE(Near(cCurveOnly, cSample.x, cSample.y, 2, false, true, false)) << "sample " << i;
    }
    EXPECT_FALSE(Near(cCurveOnly, 70, 20, 1, false, true, false)); // control points are off the curve

    // While editing: the selected point yellow, the others purple, the polygon magenta. The
    // polygon runs through each point's centre, so a point shows beside its lines: above
    // point 1, whose lines run down, and below point 2, whose lines run up.
    cCurve.m_bEditing = true;
    cCurve.m_iSelected = 1;
    const QImage cEditing = m_cCanvas.Draw(cCurve);
    EXPECT_EQ(cEditing.pixelColor(70, 18), QColor(255, 255, 0));
    const QColor cOther = cEditing.pixelColor(150, 142);
    EXPECT_NEAR(cOther.red(), 102, 1);
    EXPECT_EQ(cOther.green(), 0);
    EXPECT_NEAR(cOther.blue(), 102, 1);
    // Midway between points 0 and 1, away from the curve: the polygon.
    EXPECT_TRUE(Near(cEditing, 45, 75, 1, true, false, true));
}

TEST_F(DisplayTest, AShapelessCurveShowsOnlyItsPoints)
{
    NURBSCurve cCurve(3, false);
    cCurve.AddCP(Vector(40, 40, 0), -1);
    cCurve.AddCP(Vector(200, 120, 0), -1);
    cCurve.m_bEditing = true;
    const QImage cImage = m_cCanvas.Draw(cCurve);
    EXPECT_NE(cImage.pixelColor(40, 40), QColor(0, 0, 0));
    EXPECT_FALSE(Near(cImage, 120, 80, 3, false, true, false));

    cCurve.m_bEditing = false;
    EXPECT_TRUE(Blank(m_cCanvas.Draw(cCurve)));
}

TEST_F(DisplayTest, ThePlacementMovesTheDrawing)
{
    NURBSCurve cCurve(1, false);
    cCurve.AddCP(Vector(20, 20, 0), -1);
    cCurve.AddCP(Vector(60, 20, 0), -1);
    cCurve.m_aPosition[0] = 100.0f;
    cCurve.m_aPosition[1] = 100.0f;
    const QImage cImage = m_cCanvas.Draw(cCurve);
    EXPECT_TRUE(Near(cImage, 140, 120, 1, false, true, false));
    EXPECT_FALSE(Near(cImage, 40, 20, 2, false, true, false));
}
