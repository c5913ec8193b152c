#pragma once
// The colour corrector tests' scene: the recording services, a current scene whose active
// geometry has a material of paint channels (the layer plug-in's), and helpers that add
// layers and masks to a channel.

#include "Huegrade/ColorCorrector.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"

#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/ServiceFixture.h"
#include "support/paint/LayerMask.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QString>

#include <deque>
#include <memory>

#include <gtest/gtest.h>

namespace kalvex::test {

/// A corrector made by its class, as the undo buffer and the dialog make it.
inline std::unique_ptr<ColorCorrector> NewCorrector()
{
    return std::unique_ptr<ColorCorrector>(dynamic_cast<ColorCorrector *>(ColorCorrector::StaticClass()->CreateInstances(1)));
}

/// The unit UV cell (u, v).
inline AxisAlignedBoundingBox UnitCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

/// One channel of the scene's material.
struct PaintChannel
{
    /// A new top layer, named.
    TextureSet *AddLayer(const QString &sName)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(m_pChannel->CreateLayer());
        pLayer->SetName(sName);
        return pLayer;
    }
    /// A new mask under the layer.
    TextureSet *AddMask(TextureSet *pLayer) { return AddLayerMask(m_pChannel, pLayer, QStringLiteral("Mask")); }

    TextureChannel *m_pChannel = nullptr;
};

/// The services and a current scene whose active geometry uses the material.
struct CorrectorScene
{
    CorrectorScene() : m_pScene(new XScene())
    {
        detail::MakeSceneCurrent(m_pScene);
        auto *pGeometry = new XGeometry();
        pGeometry->SetMaterial(&m_cMaterial);
        m_pScene->AddGeometry(pGeometry, nullptr);
        m_pScene->SetActiveGeometry(pGeometry);
    }
    ~CorrectorScene()
    {
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }
    CorrectorScene(const CorrectorScene &) = delete;
    CorrectorScene &operator=(const CorrectorScene &) = delete;

    /// A channel of the class "TextureChannel" listed last in the material.
    PaintChannel &AddChannel(const QString &sName)
    {
        m_aChannels.push_back({dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(sName))});
        EXPECT_NE(m_aChannels.back().m_pChannel, nullptr);
        return m_aChannels.back();
    }

    ServiceFixture m_cServices;
    PaintTestMaterial m_cMaterial;
    std::deque<PaintChannel> m_aChannels;
    XScene *m_pScene;
};

} // namespace kalvex::test
