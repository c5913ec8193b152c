#pragma once
// Stand-ins for the paint side of a material in the tile tests: a material with a list of
// tile areas and channels that records what is made live, channels holding one texture per
// tile, and textures of one size; and a probe that reaches the node's helpers.

#include "Patchstat/Patchstat.h"

#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace kalvex::test {

/// Reaches the node's helpers and state.
struct PatchstatProbe : Patchstat
{
    using Patchstat::FaceTCBoundingBox;
    using Patchstat::LoadAllTiles;
    using Patchstat::LODLevel;
    using Patchstat::m_bNavigating;
    using Patchstat::m_bRefreshPending;
    using Patchstat::m_iCameraChangeCount;
    using Patchstat::m_mMirrorTable;
    using Patchstat::PaintLayerMemoryUsage;
};

/// The unit UV cell (u, v).
inline AxisAlignedBoundingBox UnitCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

class SizedTexture : public kalvex::Texture
{
public:
    explicit SizedTexture(unsigned iWidth, unsigned iHeight) : m_iWidth(iWidth), m_iHeight(iHeight) {}
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    unsigned m_iWidth, m_iHeight;
};

/// A channel with a texture on some tiles, reporting a fixed use of video memory.
class TileChannel : public TexturePool
{
public:
    TileChannel(long long iBytes, unsigned iTiles) : m_iBytes(iBytes), m_iTiles(iTiles) {}
    using TexturePool::Tile;
    unsigned TileCount() const override { return m_iTiles; }
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override
    {
        for (size_t i = 0; i < m_aAreas.size(); ++i)
            if (m_aAreas[i].low.x == cArea.low.x && m_aAreas[i].low.y == cArea.low.y)
                return m_aTextures[i].get();
        return nullptr;
    }
    long long GPUMemoryUsageInBytes() const override { return m_iBytes; }

    void Give(const AxisAlignedBoundingBox &cArea, unsigned iWidth, unsigned iHeight)
    {
        m_aAreas.push_back(cArea);
        m_aTextures.push_back(std::make_unique<SizedTexture>(iWidth, iHeight));
    }

    long long m_iBytes;
    unsigned m_iTiles;
    std::vector<AxisAlignedBoundingBox> m_aAreas;
    std::vector<std::unique_ptr<SizedTexture>> m_aTextures;
};

/// A material with the listed tile areas (an empty box is an empty tile) and channels.
class TiledMaterial : public Material
{
public:
    explicit TiledMaterial(std::vector<AxisAlignedBoundingBox> aAreas) : m_aAreas(std::move(aAreas)) {}
    unsigned TextureTileCount() const override { return unsigned(m_aAreas.size()); }
    AxisAlignedBoundingBox TextureTileArea(unsigned i) override { return m_aAreas.at(i); }
    unsigned TextureCount() const override { return unsigned(m_aChannels.size()); }
    TexturePool *Texture(unsigned i) const override { return m_aChannels.value(int(i)); }
    bool IsTCNeeded() const override { return true; }
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cArea) override { return m_aLive.contains(Key(cArea)); }
    /// Records "on u,v proxy" or "off u,v" by the area's lower corner.
    void SetTextureTileLive(const AxisAlignedBoundingBox &cArea, bool bLive, int iProxyLevel) override
    {
        if (bLive)
        {
            m_aLive.insert(Key(cArea));
            m_aCalls << QStringLiteral("on %1 %2").arg(Key(cArea)).arg(iProxyLevel);
        }
        else
        {
            m_aLive.remove(Key(cArea));
            m_aCalls << QStringLiteral("off %1").arg(Key(cArea));
        }
    }
    static QString Key(const AxisAlignedBoundingBox &c) { return QStringLiteral("%1,%2").arg(c.low.x).arg(c.low.y); }
    // Drawn as the renderer's lit grey when the view paints.
    bool Activate(const Mesh *, const AxisAlignedBoundingBox &, const Color &) override { return false; }
    void Deactivate() override {}

    std::vector<AxisAlignedBoundingBox> m_aAreas;
    QList<TexturePool *> m_aChannels;
    QSet<QString> m_aLive;
    QStringList m_aCalls;
};

} // namespace kalvex::test
