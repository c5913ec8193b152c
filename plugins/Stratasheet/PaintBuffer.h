#pragma once
/// \file PaintBuffer.h
/// The scratch tiles a paint layer is painted through during a stroke.

#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "TexturePool.h"

namespace kalvex {

class Texture;

/// A texture pool that shadows the tiles of one paint layer (its target layer). While the
/// layer is the active paint target and "Enable paint buffer" is on, the buffer listens to
/// the kernel's stroke gates; the layer stack applies its dirty area over the layer. This
/// class holds the buffer's state (target layer, dirty area, blend mode, tiles, activity);
/// the operations it does not supply raise "Pure virtual function %1 is not overriden in
/// derived class %2" as the base does.
/// Thread-safety: GUI thread only.
class PaintBuffer : public TexturePool
{
    KALVEX_DECLARE_CLASS(PaintBuffer)

public:
    PaintBuffer();
    PaintBuffer(const PaintBuffer &) = delete;
    PaintBuffer &operator=(const PaintBuffer &) = delete;
    /// Deactivates the buffer and deletes its tiles and the fallback texture.
    ~PaintBuffer() override;

    bool IsDirty() const override { return m_cDirtyArea.low.x <= m_cDirtyArea.high.x; }
    void AddToDirtyArea(const Vector &cPoint) override { m_cDirtyArea.Extend(cPoint); }
    /// Deletes every buffer tile and forgets where the target's tiles lie.
    void Reload() override;
    int BlendMode() const override { return m_iBlendMode; }
    void SetBlendMode(int iMode) override { m_iBlendMode = iMode; }
    /// 0 while "Enable paint buffer" is off; else the graphics memory of the buffer tiles.
    long long GPUMemoryUsageInBytes() const override;

    /// The UV area painted since the last `ClearDirtyArea`; empty when clean.
    virtual AxisAlignedBoundingBox DirtyArea() const { return m_cDirtyArea; }
    /// Makes the dirty area empty: minimum (0, 0, 0), maximum (-1, -1, -1).
    virtual void ClearDirtyArea();

    /// Starts listening to the kernel's stroke gates; does nothing while "Enable paint
    /// buffer" is off or not registered.
    void Activate();
    /// Stops listening and deletes the buffer tiles.
    void Deactivate();
    bool IsActive() const { return m_bActive; }

    TexturePool *TargetLayer() const { return m_cTargetLayer.Value(); }
    void SetTargetLayer(TexturePool *pLayer) { m_cTargetLayer = pLayer; }
    /// The texture handed out where no buffer tile can be used; made on first need (2 × 2,
    /// transparent black, in test mode).
    Texture *FallbackTexture();

    /// Whether the preference "Enable paint buffer" exists and is on.
    static bool IsEnabled();

private:
    AttributePointer<TexturePool> m_cTargetLayer{this, QString()};
    EventGate m_cStrokeStart{this, QString()};
    EventGate m_cStrokeEnd{this, QString()};
    AxisAlignedBoundingBox m_cDirtyArea;
    int m_iBlendMode = 0;
    float m_aEffectParameters[16] = {};
    TextureTileArray m_cTileIndex;
    std::vector<Texture *> m_aTiles;
    unsigned m_iBufferSize = 2048;
    Texture *m_pFallback = nullptr;
    bool m_bActive = false;
};

} // namespace kalvex
