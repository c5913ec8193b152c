#pragma once
/// \file TextureSet.h
/// One paint layer of a texture channel, with its masks.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "Layer.h"
#include "Store.h"
#include "TexturePool.h"

#include <QtCore/QString>

namespace kalvex {

class PaintBuffer;
class TextureChannel;

/// A paint layer: a `Layer` of its channel's stack and a `TexturePool` whose tiles live in an
/// own pool of the class "KalvexTexturePool", to which most tile operations go. A layer has a
/// blend mode (an index into the mixer's table), a transparency, a usage (0 at the top level
/// of a channel, 1 for a mask), a UV dirty area (the box of half-size 9999999 means
/// everything) and a paint buffer. Masks are `TextureSet` children in the node tree; the
/// masks list mirrors them in stacking order and the active mask index (all bits set for
/// none) names the mask that receives paint. A layer without owner channel serves its
/// channel as a composite. Operations this class does not supply raise "Pure virtual
/// function %1 is not overriden in derived class %2".
/// Thread-safety: GUI thread only.
class TextureSet : public Layer, public TexturePool
{
    KALVEX_DECLARE_CLASS(TextureSet)

public:
    static constexpr unsigned s_iNoMask = 0xFFFFFFFFu;

    TextureSet();
    /// A layer of the channel; the channel's material is taken for the mask stack.
    explicit TextureSet(TextureChannel *pOwnerChannel);
    TextureSet(const TextureSet &) = delete;
    TextureSet &operator=(const TextureSet &) = delete;
    /// Leaves its tree parent, then deletes the own pool, the mask stack's layers and the
    /// paint buffer. Masks are deleted by the tree.
    ~TextureSet() override;

    // Layer
    float Transparency() const override { return m_fTransparency; }
    /// Stores the value, marks the layer dirty and redraws.
    void SetTransparency(float fTransparency) override;
    /// Always null: masks are reached through the tree.
    kalvex::Layer *Children() const override { return nullptr; }
    LayerContainer *Container() const override;

    // TexturePool
    enum Usage Usage() override { return static_cast<enum Usage>(m_iUsage); }
    void SetUsage(enum Usage eUsage) override { m_iUsage = static_cast<int>(eUsage); }
    // The node's name by class stays reachable beside the pool's own name.
    using kalvex::Node::Name;
    QString Name() override;
    /// Forwarded to the own pool; in main memory (2) the paint buffer's tiles and the mask
    /// stack are dropped too.
    void SetLocation(unsigned iLocation) override;
    TexturePool &operator=(TexturePool &cSource) override;
    /// The own pool gets the path; the layer is named after the file without tile suffix,
    /// gamma suffix or extension.
    void SetFileName(const QString &sFileName) override;
    const QString &FileName() const override;
    /// Saves the own pool and clears the content-changed flag.
    void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag) override;
    void Export(const QString &sFileName, const QString &sFormat, Material *pMaterial) override;
    /// With true the whole UV plane becomes dirty and a mask tells its layer that the masks
    /// changed; false does nothing.
    void SetDirty(bool bDirty) override;
    bool IsDirty() const override { return !m_cDirtyArea.IsEmpty(); }
    void AddToDirtyArea(const Vector &cPoint) override { m_cDirtyArea.Extend(cPoint); }
    void SetTilesDirty() override;
    /// Marks the layer dirty, clears content-changed and drops the own pool's and the paint
    /// buffer's tiles.
    void Reload() override;
    void SetContentChanged() override { m_bContentChanged = true; }
    bool IsContentChanged() override { return m_bContentChanged; }
    unsigned TileCount() const override;
    using TexturePool::Tile;
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bLive) override;
    /// The own pool's tile; null for an index at or beyond the tile count.
    Texture *Tile(unsigned iIndex) override;
    AxisAlignedBoundingBox TileArea(unsigned iIndex) override;
    /// The process-wide mixer once a channel made it; null before.
    TextureMixer *Mixer() const override;
    int BlendMode() const override { return m_iBlendMode; }
    /// Stores the mode and marks the layer dirty.
    void SetBlendMode(int iMode) override;
    /// The owner channel's material; null without owner channel.
    Material *GetMaterial() const override;
    TexturePool *Buffer() const override;
    /// 0 while hidden; else the own pool's, plus its one mask's or its mask mix list's.
    long long GPUMemoryUsageInBytes() const override;

    // Node and TreeNode
    void SetName(const QString &sName) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    void Serialize(Stream &cStream) override;
    /// A `TextureSet` child becomes a mask: appended to the masks list (at its front with
    /// bAsFirst); the tree always appends.
    void AddChild(TreeNode *pChild, bool bAsFirst = false) const override;
    /// A `TextureSet` child leaves the masks list (every occurrence).
    void RemoveChild(TreeNode *pChild) const override;
    /// Shown layers keep their tiles on the graphics card, hidden ones in main memory.
    void SetVisible(bool bVisible) override;

    // The mask stack
    unsigned ActiveMaskIndex() const { return m_iActiveMask; }
    /// Null clears the active mask; a mask of this layer becomes it; another node changes nothing.
    void SetActiveMask(TextureSet *pMask);
    /// The tree child of class `TextureSet` at the active mask index; null for none.
    TextureSet *ActiveMask() const;
    /// Clears the active mask index and flags the combined mask for rebuilding.
    void ResetActiveMask();
    const Store<TextureSet *> &Masks() const { return m_aMasks; }
    bool MasksChanged() const { return m_bMasksChanged; }
    void SetMasksChanged() { m_bMasksChanged = true; }
    /// The mask the compositing applies to this layer: null without masks, the mask itself
    /// when there is one, else the combined-mask layer into which the masks are mixed (after
    /// a change of the masks in full, while a mask is painted over its dirty area).
    TextureSet *CombinedMask();
    /// The entries the combined mask is mixed from while a mask is active.
    const Store<TextureSet *> &MaskMixList() const;
    /// Deletes the mask composites, empties the mask mix list and drops the combined mask's tiles.
    void ClearMaskStack();

    TextureChannel *OwnerChannel() const { return m_cOwnerChannel.Value(); }
    void SetOwnerChannel(TextureChannel *pChannel);
    TexturePool *OwnPool() const { return m_pOwnPool; }
    const AxisAlignedBoundingBox &DirtyArea() const { return m_cDirtyArea; }
    void ClearDirtyArea() { m_cDirtyArea.Reset(); }
    AttributeInstance<QString> &AltChannelName() { return m_cAltChannelName; }

    /// The layer name a tile file gives: the file name before its "_u<U>_v<V>" suffix, its
    /// gamma suffix "_g<n>.<m>." or its extension.
    static QString LayerNameFromFile(const QString &sPath);
    /// The blend mode an old layer record's code stands for.
    static int BlendModeFromOldCode(int iCode);

private:
    void Construct();
    /// A layer without owner channel, made by the class registry, for the mask stack.
    static TextureSet *NewComposite();

    int m_iBlendMode = 0;
    TexturePool *m_pOwnPool = nullptr;
    float m_fTransparency = 1.0f;
    bool m_bContentChanged = false;
    AttributeInstance<QString> m_cAltChannelName{this, QStringLiteral("altchannelname"), QString()};
    AttributePointer<TextureChannel> m_cOwnerChannel{this, QString()};
    AxisAlignedBoundingBox m_cDirtyArea;
    int m_iUsage = 0;
    unsigned m_iActiveMask = s_iNoMask;
    mutable Store<TextureSet *> m_aMasks;
    mutable bool m_bMasksChanged = false;
    PaintBuffer *m_pPaintBuffer = nullptr;
    Material *m_pMaskMaterial = nullptr;
    TextureSet *m_pCombinedMask = nullptr;
    Store<TextureSet *> m_aMaskMixList;
    Store<TextureSet *> m_aMaskComposites;
};

} // namespace kalvex
