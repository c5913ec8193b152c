#pragma once
/// \file TextureChannel.h
/// The paint layer stack of one material channel.

#include "LayerContainer.h"
#include "Store.h"
#include "TexturePool.h"

#include <QtCore/QSet>
#include <QtCore/QVector>

namespace kalvex {

class TextureSet;
class TextureSetMixer;

/// The stack of paint layers of one channel of a material. To the material and the renderer
/// it is a `TexturePool` that answers with mixed tiles, kept in its composite pool (of the
/// class "KalvexTexturePool"); to the layer panels and the paint tools it is a
/// `LayerContainer` whose layer 0 is the base layer (the background) and whose last layer is
/// the top. Masks hang under their layers in the node tree. The active child (a layer or a
/// mask) receives the paint; the active layer is the top-level layer that holds it, and the
/// active index its position. Every change of structure sets the needs-remix flag.
/// Operations this class does not supply raise "Pure virtual function %1 is not overriden in
/// derived class %2".
/// Thread-safety: GUI thread only.
class TextureChannel : public LayerContainer, public TexturePool
{
    KALVEX_DECLARE_CLASS(TextureChannel)

public:
    /// A channel with one base layer, active at index 0.
    TextureChannel();
    TextureChannel(const TextureChannel &) = delete;
    TextureChannel &operator=(const TextureChannel &) = delete;
    ~TextureChannel() override;

    // LayerContainer
    unsigned LayerCount() const override { return m_aLayers.ItemCount(); }
    kalvex::Layer *Layer(unsigned iIndex) const override;
    /// Takes a layer or mask out of the stack; the base layer stays. Unlinking the active
    /// layer or child makes the base layer active.
    void UnlinkLayer(kalvex::Layer *pLayer) override;
    /// Appends the layer (a `TextureSet`) at the top with usage 0 and this channel as owner.
    void AddLayer(kalvex::Layer *pLayer) override;
    kalvex::Layer *CreateLayer() override;
    /// The active child.
    kalvex::Layer *ActiveLayer() const override;
    /// Ignores null and the active child itself.
    void SetActiveLayer(kalvex::Layer *pLayer) override;
    /// Moves the layer to the target's level, above the target (or below it with bBefore).
    /// Nothing happens unless both belong to this channel.
    void MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore) override;
    /// Makes the layer a mask of the new parent, or with none a top-level layer at the top.
    /// A mask cannot carry masks.
    void ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pNewParent) override;
    kalvex::Layer *BaseLayer() const override;

    // TexturePool
    unsigned RenderMode() const override { return m_iRenderMode; }
    void SetRenderMode(unsigned iMode) override { m_iRenderMode = iMode; }
    // The node's name by class stays reachable beside the pool's own name.
    using kalvex::Node::Name;
    QString Name() override;
    /// The base layer gets the file and the name "<channel> Background"; the composite
    /// tiles are dropped.
    void SetFileName(const QString &sFileName) override;
    /// Saves the base layer only.
    void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag) override;
    /// True sets the needs-remix flag; false leaves it.
    void SetDirty(bool bDirty) override { m_bNeedsRemix = m_bNeedsRemix || bDirty; }
    void Reload() override;
    unsigned TileCount() const override;
    using TexturePool::Tile;
    /// The mixed tile for the area (created if missing); while no layer but the base layer
    /// is visible, the base layer's own tile. Null for an empty area.
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bCreate) override;
    /// With one layer the base layer's tile at the index, else the mixed tile.
    Texture *Tile(unsigned iIndex) override;
    /// With one layer, that layer's tile area; else the composite pool's.
    AxisAlignedBoundingBox TileArea(unsigned iIndex) override;
    /// The one mixer of the process, made on first call.
    TextureMixer *Mixer() const override;
    void SetMaterial(Material *pMaterial) override { m_pMaterial = pMaterial; }
    Material *GetMaterial() const override { return m_pMaterial; }
    /// 0 unless the render mode is 1; then the composite pool's and the mix list's usage.
    long long GPUMemoryUsageInBytes() const override;

    // Node and TreeNode
    /// Names the base layer "<name> Background", the composite pool and the channel.
    void SetName(const QString &sName) override;
    /// Every layer but the base layer gets the visibility too.
    void SetVisible(bool bVisible) override;
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// The top-level layer that holds the active child.
    TextureSet *ActiveTopLayer() const { return m_pActiveLayer; }
    unsigned ActiveIndex() const { return m_iActiveIndex; }
    bool NeedsRemix() const { return m_bNeedsRemix; }
    void SetNeedsRemix(bool bNeedsRemix) { m_bNeedsRemix = bNeedsRemix; }
    TexturePool *CompositePool() const { return m_pCompositePool; }
    /// Deletes the cached composites and empties the mix list.
    void ClearComposites();
    /// Brings the composite pool up to date: rebuilds the mix list after a structure change
    /// (a composite of the layers below the active one, the active layer, composites of runs
    /// of Normal layers above it) and re-mixes what the active layer and its paint buffer
    /// changed.
    void UpdateComposite();
    /// The entries of the interactive mix, bottom first.
    const Store<TextureSet *> &MixList() const { return m_aMixList; }

    /// The process-wide mixer when a channel has made it, else null.
    static TextureSetMixer *ExistingMixer();

    /// For the links a file load read: the index of the first channel among the nodes whose
    /// stack lists a paint layer that another stack, or an earlier place of its own, lists
    /// too (both would free it), or -1.
    static qsizetype FindLoadedLayerFault(const QVector<Node *> &aNodes);
    /// Takes the layers that are among the nodes out of the stacks of the channels among
    /// them, so that each layer is freed once, on its own; layers the channel made itself
    /// stay its own.
    static void CutLoadedLayerLinks(const QVector<Node *> &aNodes);

private:
    /// Makes the layer or mask the active child (see the class comment).
    void MakeActive(TextureSet *pLayer);
    /// After a structure change: the active child again, remix, content changed, dirty.
    void StructureChanged();
    /// Whether the layer is a top-level layer of this channel or a mask of one.
    bool Holds(const TextureSet *pLayer) const;
    void DeleteLayers();
    void InsertLayer(uint32_t iPosition, TextureSet *pLayer);
    /// Reads a layer or node reference; a missing node is logged and gives null.
    TextureSet *ReadLayerReference(Stream &cStream, const char *pWhat);
    void RebuildMixList();
    /// A new cached composite of layers iFirst to iLast, mixed.
    TextureSet *MixedComposite(unsigned iFirst, unsigned iLast);

    Material *m_pMaterial = nullptr;
    TexturePool *m_pCompositePool = nullptr;
    Store<TextureSet *> m_aLayers{"texturechannel sets"};
    QSet<TextureSet *> m_aComposites;
    Store<TextureSet *> m_aMixList{"unknown"};

protected:
    TextureSet *m_pActiveLayer = nullptr;
    TextureSet *m_pActiveChild = nullptr;
    unsigned m_iActiveIndex = 0;

private:
    unsigned m_iRenderMode = 0;
    bool m_bNeedsRemix = false;
    bool m_bPassThrough = false;
};

} // namespace kalvex
