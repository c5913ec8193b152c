#pragma once
// The undo record of changes to the layer stack of a paint channel.

#include "AxisAlignedBoundingBox.h"
#include "brush/Operations/LayerOperation.h"

#include <QtCore/QString>

namespace kalvex {
class Layer;
class LayerContainer;
class Material;
class Stream;
class Texture;
class TexturePool;
} // namespace kalvex

namespace Operations {

/// The undoable change of a paint channel's layers: insert, delete, duplicate, merge with the
/// active layer, select, rename, show or hide, transparency, moves between channels, merging a
/// child into its parent, and saving or restoring one tile through a temporary image file.
/// A channel is a texture pool that is also a layer container; its layers are texture pools
/// that are also layers. Executing performs the kind and turns the record into its inverse,
/// so one record serves undo and redo. A layer taken out of its channel stays alive in the
/// record (its held layers) and, while the record sits in an undo buffer, in the layer
/// manager; the record itself never deletes a layer it holds.
/// Thread-safety: GUI thread only.
class PaintLayerOperation : public LayerOperation
{
public:
    static constexpr int s_iTypeCode = 28;

    /// The kinds of paint layers only, after the shared ones.
    enum PaintKind
    {
        kindMoveBetweenChannels = 14,
        kindSaveTile = 15,
        kindRestoreTile = 16,
        kindMergeIntoParent = 17,
        kindUnmergeFromParent = 18
    };

    /// Save tile (or another kind on one tile): transparency 1, visible.
    PaintLayerOperation(kalvex::Material *pMaterial, kalvex::LayerContainer *pChannel, kalvex::Layer *pLayer,
                        const QString &sName, int iKind, const kalvex::AxisAlignedBoundingBox &cTileArea);
    /// Insert a layer of the file name after the layer (under the parent); transparency 1,
    /// visible. With every argument empty this is the form the undo code recreates.
    PaintLayerOperation(kalvex::Material *pMaterial = nullptr, kalvex::LayerContainer *pChannel = nullptr,
                        kalvex::Layer *pLayer = nullptr, const QString &sName = QString(),
                        const QString &sFileName = QString(), kalvex::Layer *pParent = nullptr);
    /// The general form.
    PaintLayerOperation(kalvex::Material *pMaterial, kalvex::LayerContainer *pChannel, kalvex::Layer *pLayer, int iKind,
                        const QString &sName, bool bVisible, float fTransparency);
    /// Duplicate the layer; transparency and visibility are the layer's.
    PaintLayerOperation(kalvex::Material *pMaterial, kalvex::LayerContainer *pChannel, kalvex::Layer *pLayer,
                        kalvex::Layer *pSecondLayer, const QString &sName);
    /// Move the layer from the second channel into the channel, after the layer (or first
    /// under the parent).
    PaintLayerOperation(kalvex::Material *pMaterial, kalvex::LayerContainer *pSecondChannel, kalvex::Layer *pMovedLayer,
                        kalvex::LayerContainer *pChannel, kalvex::Layer *pLayer, kalvex::Layer *pParent);
    /// Never deletes a layer.
    ~PaintLayerOperation() override;

    /// False for kind 0 and for a move between channels without its channels and layer;
    /// true otherwise, also when a kind's needs are missing (it then changes nothing).
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// The layer prefix, texts, numbers, then the references by material index and names, the
    /// held layers by their layer manager IDs, and the tile rectangle.
    void Serialize(kalvex::Stream &cStream) override;

    QString m_sFileName;                  ///< Insert: the new layer's file; Save tile: the file written
    QString m_sReservedText1;
    QString m_sReservedText2;
    uint32_t m_iReservedWord = 0;
    uint8_t m_iReservedByte = 0;
    int32_t m_iPosition = 0;              ///< merges: the index at which the merged layer stood
    kalvex::Layer *m_pLayer = nullptr;    ///< the layer of the kind; after Delete the reference
    kalvex::Layer *m_pParent = nullptr;   ///< the parent of a child layer
    kalvex::Layer *m_pMovedLayer = nullptr;
    kalvex::Material *m_pMaterial = nullptr;
    kalvex::LayerContainer *m_pChannel = nullptr;
    kalvex::LayerContainer *m_pSecondChannel = nullptr;
    int32_t m_iBlendMode = 0;             ///< Insert: the new layer's blend mode
    int32_t m_iReservedInt = 0;
    kalvex::AxisAlignedBoundingBox m_cTileArea; ///< the UV rectangle of one tile
    bool m_bWasActive = false;            ///< merge into parent: the child was active
    kalvex::Layer *m_pHeldLayer = nullptr;
    kalvex::Layer *m_pSecondHeldLayer = nullptr;

private:
    /// Performs the kind; false when nothing may be recorded.
    bool Perform();
    void Delete();
    void Insert();
    void Merge();
    void Unmerge();
    void Duplicate();
    void Select();
    void MoveBetweenChannels();
    void SaveTile();
    void RestoreTile();
    void MergeIntoParent();
    void UnmergeFromParent();
    /// Makes the layer a child of the parent at the remembered position.
    void PutBackAmongChildren(kalvex::Layer &cLayer, kalvex::Layer &cParent);
    void SetPrefix(int iKind, const QString &sName, bool bVisible, float fTransparency);
    /// The channel dirty and drawn from its layers (render mode 1).
    void MarkChannel() const;
    kalvex::TexturePool *ChannelPool() const;
};

/// The first layer of the channel with the node name, searched in the channel's order and,
/// below each layer that does not match, depth first through its child layers; null for no
/// channel, an empty name or no match.
kalvex::Layer *FindLayerByName(const kalvex::LayerContainer *pChannel, const QString &sName);

} // namespace Operations
