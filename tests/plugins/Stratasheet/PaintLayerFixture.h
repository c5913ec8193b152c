#pragma once
// Paint layers and channels over pools whose tiles are never made live: a material with one
// channel, helpers to build masks and to name what a channel holds, and the preference
// "Enable paint buffer" for the tests that switch it.

#include "Stratasheet/PaintBuffer.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "texture/KalvexTexturePool.h"

#include "Preferences.h"
#include "foundation/DataDirectory.h"
#include "objectmodel/KernelState.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QStringList>

#include <memory>

#include <gtest/gtest.h>

namespace kalvex::test {

/// A channel whose active layer, child and index a test can set, to break the stack.
class BreakableChannel : public TextureChannel
{
public:
    void SetBrokenActive(TextureSet *pChild, TextureSet *pLayer, unsigned iIndex)
    {
        m_pActiveChild = pChild;
        m_pActiveLayer = pLayer;
        m_iActiveIndex = iIndex;
    }
};

/// The unit UV cell (u, v).
inline AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

/// A material with one channel "Color" whose base layer is named "Base": made by the class
/// name "TextureChannel", or a breakable one.
struct PaintChannelFixture
{
    explicit PaintChannelFixture(bool bBreakable = false)
    {
        if (bBreakable)
        {
            m_pBreakable = std::make_unique<BreakableChannel>();
            m_pBreakable->Initialize();
            m_pBreakable->SetName(QStringLiteral("Color"));
            m_pBreakable->SetMaterial(&m_cMaterial);
            m_cMaterial.m_aChannels.push_back(m_pBreakable.get());
            m_pChannel = m_pBreakable.get();
        }
        else
            m_pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(QStringLiteral("Color")));
        if (m_pChannel)
            Base()->SetName(QStringLiteral("Base"));
    }
    TextureSet *Base() const { return dynamic_cast<TextureSet *>(m_pChannel->BaseLayer()); }
    TextureSet *Add(const QString &sName)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(m_pChannel->CreateLayer());
        pLayer->SetName(sName);
        return pLayer;
    }
    TextureSet *AddMask(TextureSet *pLayer, const QString &sName)
    {
        auto *pMask = new TextureSet(m_pChannel);
        pMask->Initialize();
        pMask->SetName(sName);
        pLayer->AddChild(pMask);
        pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
        return pMask;
    }
    /// The top-level layers bottom first, each with its masks list in [].
    QString Order() const
    {
        QStringList aNames;
        for (unsigned i = 0; i < m_pChannel->LayerCount(); ++i)
        {
            auto *pLayer = dynamic_cast<TextureSet *>(m_pChannel->Layer(i));
            QString sText = pLayer->Node::Name();
            QStringList aMasks;
            for (TextureSet *pMask : pLayer->Masks())
                aMasks << pMask->Node::Name();
            if (!aMasks.isEmpty())
                sText += QStringLiteral("[%1]").arg(aMasks.join(QLatin1Char(' ')));
            aNames << sText;
        }
        return aNames.join(QLatin1Char(' '));
    }

    PaintTestMaterial m_cMaterial;
    std::unique_ptr<BreakableChannel> m_pBreakable;
    TextureChannel *m_pChannel = nullptr;
};

/// Installs preferences with "Enable paint buffer" at the value, and removes them again. The
/// data folder stays where the test put it (making preferences moves it to their folders).
struct PaintBufferPreference
{
    explicit PaintBufferPreference(bool bOn)
    {
        detail::SetDataDirectory(m_sDataFolder);
        m_cPreferences.RegisterBoolVariable(QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"),
                                            QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"), bOn);
        detail::SetPreferences(&m_cPreferences, nullptr);
    }
    ~PaintBufferPreference() { detail::SetPreferences(nullptr, nullptr); }
    QString m_sDataFolder = detail::DataDirectory();
    Preferences m_cPreferences;
};

} // namespace kalvex::test
