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
/// the kernel's stroke gates: at stroke start it takes its blend mode and effect parameters
/// from the paint brush and chooses the side of its tiles from the free graphics memory and
/// "Paint buffer memory usage"; during the stroke the paint tools draw into its tiles and the
/// layer stack shows them over the layer; at stroke end each painted tile is mixed into the
/// layer's tile inside that tile's undoable operation and every buffer tile is cleared. The
/// operations it does not supply raise "Pure virtual function %1 is not overriden in derived
/// class %2" as the base does.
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
    using TexturePool::Tile;
    /// The buffer tile shadowing the layer's tile of the area: square, of the layer tile's
    /// format, at the smaller of its width and the buffer size, made or re-made (transparent)
    /// as needed and brought to graphics memory. A painter (bCreate) first has the layer make
    /// its tile resident; where the layer tile still cannot be painted through a buffer, the
    /// painter gets the layer tile itself (or, without one, the fallback texture) and the
    /// stroke logs once that the buffer was bypassed. A reader (not bCreate) gets the fallback.
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bCreate) override;
    int BlendMode() const override { return m_iBlendMode; }
    void SetBlendMode(int iMode) override { m_iBlendMode = iMode; }
    /// 0 while "Enable paint buffer" is off; else the graphics memory of the buffer tiles.
    long long GPUMemoryUsageInBytes() const override;

    /// The UV area painted since the last `ClearDirtyArea`; empty when clean.
    virtual AxisAlignedBoundingBox DirtyArea() const { return m_cDirtyArea; }
    /// Makes the dirty area empty: minimum (0, 0, 0), maximum (-1, -1, -1).
    virtual void ClearDirtyArea();

    /// The stroke gates: stroke start and stroke end while active.
    void OnEvent(const EventGate &cGate) override;

    /// Starts listening to the kernel's stroke gates; does nothing while "Enable paint
    /// buffer" is off or not registered. The gates take the kernel's counts first, so that
    /// connecting in the middle of a session starts no stroke.
    void Activate();
    /// Stops listening and deletes the buffer tiles.
    void Deactivate();
    bool IsActive() const { return m_bActive; }

    TexturePool *TargetLayer() const { return m_cTargetLayer.Value(); }
    void SetTargetLayer(TexturePool *pLayer) { m_cTargetLayer = pLayer; }
    /// The texture handed out where no buffer tile can be used; made on first need (2 × 2,
    /// transparent black, in test mode).
    Texture *FallbackTexture();

    /// The side of the buffer tiles chosen at the last stroke start (2048 before any).
    unsigned BufferSize() const { return m_iBufferSize; }
    /// The effect parameters taken at the last stroke start of a paint brush.
    const float *EffectParameters() const { return m_aEffectParameters; }
    /// The buffer tile shadowing the layer's tile at the index; null when none is made.
    Texture *BufferTile(unsigned iIndex) const { return iIndex < m_aTiles.size() ? m_aTiles[iIndex] : nullptr; }

    /// Whether the preference "Enable paint buffer" exists and is on.
    static bool IsEnabled();

private:
    /// Gives every layer tile beyond the slots a slot, entered in the tile index under the
    /// lower-left corner of its area.
    void UpdateTileIndex();
    /// The slot of the layer tile holding the area's lower-left corner; -1 for none.
    int SlotOf(const AxisAlignedBoundingBox &cArea);
    /// Takes the blend mode and the effect parameters from the active paint brush and hands
    /// them to the layer's mixer, then prepares the tiles; nothing for another brush.
    void StartStroke();
    /// Chooses the buffer size and keeps (or drops) the buffer tiles for it.
    void PrepareForStroke();
    /// Mixes each painted buffer tile into its layer tile, then clears every buffer tile.
    void CommitStroke();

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
    /// Whether this stroke has logged that paint went past the buffer.
    bool m_bBypassLogged = false;
};

} // namespace kalvex
