#pragma once
// The framework's concrete layer stack: sibling lists of XLayer with child lists.

#include "LayerContainer.h"
#include "mesh/XLayer.h"

/// A layer stack kept as the head of a top-level list of `XLayer`s, each of which may head a
/// child list. The enumeration order, which positions and counts follow, is: a layer, then
/// its following siblings with everything below them, then its own children; so top-level A,
/// B, C with A's children A1, A2 and B's child B1 enumerate as A, B, C, B1, A1, A2.
///
/// New layers enter through `InsertLayer`, which names them "Layer %1" from a counter that
/// never goes down, so numbers are not reused after deletions. The stack deletes no layer
/// when it goes away: the owner decides (a geometry deletes its first sculpt layer, which
/// takes the others with it). Moves never make a layer its own ancestor, and keep the
/// first-layer, first-child and parent links in step with the sibling lists.
/// Thread-safety: GUI thread only.
class XLayerContainer : public kalvex::LayerContainer
{
    KALVEX_DECLARE_CLASS(XLayerContainer)

public:
    XLayerContainer();
    ~XLayerContainer() override;

    unsigned LayerCount() const override;
    XLayer *Layer(unsigned iIndex) const override;
    unsigned LayerIndex(kalvex::Layer *pLayer) const override;
    /// Takes the layer out of its sibling list (moving the first-layer and the parent's
    /// first-child links past it) and clears its parent and sibling links. It keeps its
    /// children and is not deleted.
    void UnlinkLayer(kalvex::Layer *pLayer) override;
    /// Reads and writes the field, without check or notification.
    XLayer *ActiveLayer() const override;
    void SetActiveLayer(kalvex::Layer *pLayer) override;
    /// Moves the layer right before or after the target (the first layer when the target is
    /// null), into the target's list. A move relative to the layer itself or to one of its
    /// descendants changes nothing.
    void MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore) override;
    /// Makes the layer the first child of the new parent; with a null parent the layer is
    /// only taken out of its list. Reparenting under the layer itself or one of its
    /// descendants changes nothing.
    void ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pNewParent) override;

    /// Links the layer right after the other (the new first layer when that is null), names
    /// it "Layer %1" with the next number and answers it.
    virtual XLayer *InsertLayer(XLayer *pLayer, XLayer *pAfter);       // slot 26
    /// Hides, unlinks and deletes the layer; no layer stays active that went with it.
    virtual void DeleteLayer(XLayer *pLayer);                           // slot 27
    /// Adds the source into the target with the source's transparency; when the target
    /// accepts, the source is unlinked and deleted. Null or equal layers: true, no change.
    virtual bool MergeLayers(XLayer *pSource, XLayer *pTarget);         // slot 28
    /// Unlinks and deletes the layer without hiding it first.
    virtual void DiscardLayer(XLayer *pLayer);                          // slot 29

    /// The container part, then (from stream version 503) the active and the first layer as
    /// node references and, when the stream records this class at version 1 or later, the
    /// name counter.
    void Serialize(kalvex::Stream &cStream) override;

    XLayer *m_pFirstLayer = nullptr;   ///< head of the top-level list
    XLayer *m_pActiveLayer = nullptr;  ///< the layer the user works on
    int32_t m_iNameCounter = 0;        ///< number of the last default name given
    /// Set by a read whose active or first layer reference named a node that is not a layer.
    bool m_bReadLinkNotALayer = false;

private:
    /// Takes the layer out of its list, leaving its own links as they were.
    void DetachFromList(XLayer *pLayer);
    /// Clears the active layer when it is the layer or one of its descendants, which go away.
    void ForgetActiveWithin(const XLayer *pLayer);
};
