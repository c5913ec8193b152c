#pragma once
// The UV view's tests: a current scene with the recording services, and a shown 256 × 256
// UV view whose frames are grabbed; geometries are given texture coordinates in the unit
// square so that the view's camera sees them whole.

#include "SceneViewFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/UVView.h"
#include "render/HUD.h"
#include "render/XCamera.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kalvex::test {

/// The view with its drawing steps open to the tests.
class OpenUVView : public GUI::UVView
{
public:
    using GUI::UVView::paintGL;
    using GUI::UVView::resizeGL;
    using GUI::UVView::UVView;
};

struct UVViewFixture
{
    explicit UVViewFixture(int iSize = 256)
    {
        InitializeViewPlugins();
        m_pView = std::make_unique<OpenUVView>(nullptr, QStringLiteral("UV View"));
        m_pView->resize(iSize, iSize);
        m_pView->show();
        (void)QTest::qWaitForWindowExposed(m_pView.get());
    }

    /// One frame of the view as it shows it (rows from the top), kept in the test output as
    /// "<test><suffix>.png".
    QImage Paint(const char *pSuffix = "")
    {
        QImage cImage = m_pView->grabFramebuffer();
        const testing::TestInfo *pTest = testing::UnitTest::GetInstance()->current_test_info();
        QDir().mkpath(QStringLiteral(KALVEX_TEST_OUTPUT));
        cImage.save(QStringLiteral(KALVEX_TEST_OUTPUT "/%1%2.png")
                        .arg(QString::fromLatin1(pTest ? pTest->name() : "frame"), QString::fromLatin1(pSuffix)));
        return cImage;
    }
    /// The pixel where the texture-space point lies in the last frame.
    QPoint Pixel(float fU, float fV) const
    {
        float x = 0.0f, y = 0.0f;
        m_pView->Camera()->ProjectToWindow(Vector(fU, fV, 0.5f), x, y, nullptr);
        return QPoint(int(std::floor(x)), int(std::floor(y)));
    }
    /// The colour nearest to the wanted one within a square of the radius around the point.
    static int NearestDistance(const QImage &cImage, QPoint cPixel, const Color &cColour, int iRadius = 1)
    {
        int iBest = 256;
        for (int dy = -iRadius; dy <= iRadius; ++dy)
            for (int dx = -iRadius; dx <= iRadius; ++dx)
            {
                const QPoint p = cPixel + QPoint(dx, dy);
                if (cImage.rect().contains(p))
                    iBest = std::min(iBest, ColorDistance(cImage.pixel(p), cColour));
            }
        return iBest;
    }
    /// How much greener than red the greenest pixel around the point is: cyan lines stand out
    /// from the grey background (about 7) also where a smoothed line falls between pixels.
    static int CyanExcess(const QImage &cImage, QPoint cPixel, int iRadius = 1)
    {
        int iBest = -256;
        for (int dy = -iRadius; dy <= iRadius; ++dy)
            for (int dx = -iRadius; dx <= iRadius; ++dx)
                if (const QPoint p = cPixel + QPoint(dx, dy); cImage.rect().contains(p))
                    iBest = std::max(iBest, qGreen(cImage.pixel(p)) - qRed(cImage.pixel(p)));
        return iBest;
    }
    void SetActiveGeometry(Geometry *pGeometry) { m_cScene.m_cServices.m_cInterface.SetActiveGeometry(pGeometry); }

    SceneFixture m_cScene;
    std::unique_ptr<OpenUVView> m_pView;
};

/// The colour of the lowest level's wireframe.
inline const Color s_cCyan(0.5f, 1.0f, 1.0f, 1.0f);

/// A level of one polygon with texture coordinates at its corners' positions (x, y), which
/// lie in the unit square.
inline XGeometry *AddFlatPolygon(SceneFixture &cScene, const std::vector<Vector> &aCorners)
{
    PlainMesh cMesh;
    cMesh.m_aPositions = aCorners;
    std::vector<uint32_t> aFace;
    for (uint32_t i = 0; i < aCorners.size(); ++i)
        aFace.push_back(i);
    cMesh.m_aFaces = {aFace};
    XGeometry *pGeometry = cScene.AddGeometry(cMesh);
    MapTCsFromPositions(*pGeometry->GetLowestLevel(), 1.0f);
    return pGeometry;
}

} // namespace kalvex::test
