#pragma once
// A material with paint channels for the paint layer tests: channels handed in or created by
// the class name "TextureChannel", tiles listed by area and live unless the test names them.

#include "ClassDesc.h"
#include "Material.h"
#include "TexturePool.h"

#include <QtCore/QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace kalvex::test {

class PaintTestMaterial : public Material
{
public:
    /// Deletes the channels it created; handed-in ones stay the test's.
    ~PaintTestMaterial() override
    {
        for (TexturePool *pChannel : m_aCreated)
            delete pChannel;
    }

    unsigned TextureCount() const override { return unsigned(m_aChannels.size()); }
    TexturePool *Texture(unsigned i) const override { return i < m_aChannels.size() ? m_aChannels[i] : nullptr; }
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cArea) override
    {
        return std::find(m_aNotLive.begin(), m_aNotLive.end(), std::make_pair(int(cArea.low.x), int(cArea.low.y))) ==
               m_aNotLive.end();
    }
    unsigned TextureTileCount() const override { return unsigned(m_aTileAreas.size()); }
    AxisAlignedBoundingBox TextureTileArea(unsigned i) override
    {
        return i < m_aTileAreas.size() ? m_aTileAreas[i] : AxisAlignedBoundingBox();
    }

    /// A new channel of the registered class "TextureChannel", named, with this material, listed
    /// last; null when the class is not registered.
    TexturePool *AddChannel(const QString &sName)
    {
        const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TextureChannel"));
        auto *pChannel = pClass ? dynamic_cast<TexturePool *>(pClass->CreateInstances(1)) : nullptr;
        if (!pChannel)
            return nullptr;
        pChannel->SetName(sName);
        pChannel->SetMaterial(this);
        m_aChannels.push_back(pChannel);
        m_aCreated.push_back(pChannel);
        return pChannel;
    }

    std::vector<TexturePool *> m_aChannels;
    std::vector<std::pair<int, int>> m_aNotLive;
    std::vector<AxisAlignedBoundingBox> m_aTileAreas;

private:
    std::vector<TexturePool *> m_aCreated;
};

} // namespace kalvex::test
