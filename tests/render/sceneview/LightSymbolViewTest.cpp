/*
 * Paints a scene with a directional and then a point light, each with its symbol hidden, shown and
 * hidden again, and compares the frames pixel by pixel. The light has to be added, turned and made
 * active before the first frame, so that the symbol's flag is all that changes between the frames.
 */
#include "SceneViewFixture.h"

#include "AttributePointer.h"
#include "foundation/XTransformation.h"
#include "render/DirectionalLight.h"
#include "render/PointLight.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Walks over the size of cA, so cB must be at least as large.
int DifferingPixels(const QImage &cA, const QImage &cB)
{
    int iCount = 0;
    for (int y = 0; y < cA.height(); ++y)
        for (int x = 0; x < cA.width(); ++x)
            iCount += cA.pixel(x, y) != cB.pixel(x, y);
    return iCount;
}

} // namespace

TEST(LightSymbolView, TheViewDrawsTheActiveLightsSymbolWhileItIsShown)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    for (XLight *pLight : {static_cast<XLight *>(new DirectionalLight()), static_cast<XLight *>(new PointLight())})
    {
        SCOPED_TRACE(pLight->RuntimeClass()->Name().toStdString());
        f.m_cScene.m_pScene->AddLight(pLight, nullptr);
        // Turned across the view, so that the arrows are seen from the side.
        pLight->TransformationImpl()->SetRotation(Vector(0.0f, 90.0f, 0.0f));
        // The scene's active light, as a loaded scene file sets it.
        auto *pActive = dynamic_cast<AttributePointer<XLight> *>(f.m_cScene.m_pScene->AttributeByID(QStringLiteral("Active Light")));
        ASSERT_NE(pActive, nullptr);
        pActive->SetValue(pLight, Attribute::tfSilent);
        const QImage cHidden = f.Paint();
        pLight->m_bShowLight.SetValue(true, Attribute::tfSilent);
        const QImage cShown = f.Paint();
        EXPECT_GT(DifferingPixels(cHidden, cShown), 20);
        pLight->m_bShowLight.SetValue(false, Attribute::tfSilent);
        // An exact match also relies on unchanged scenes painting identically.
        EXPECT_EQ(DifferingPixels(cHidden, f.Paint()), 0);
    }
}
