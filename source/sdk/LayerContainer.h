#pragma once
/// \file LayerContainer.h
/// An ordered stack of layers that belongs to one owner node.

#include "TreeNode.h"

namespace kalvex {

class Layer;

/// An ordered set of layers, some of which may hold child layers, with one active layer.
/// Layers are addressed by their position in the stack's enumeration order, which each
/// implementation defines. This base holds no data: `LayerIndex` (a search through `Layer`)
/// and `BaseLayer` (none) work here, every other operation raises "Pure virtual function %1
/// is not overriden in derived class %2". The tree node is a virtual base, so an owner that
/// is also a geometry or a viewport keeps one node identity.
/// Thread-safety: GUI thread only.
class LayerContainer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(LayerContainer)

public:
    LayerContainer();
    ~LayerContainer() override;

    virtual unsigned LayerCount() const;                                                 // slot 15
    /// The layer at the position in the enumeration order, or null.
    virtual kalvex::Layer *Layer(unsigned iIndex) const;                                 // slot 16
    /// The position of the layer in the enumeration order; all bits set when it is not there.
    virtual unsigned LayerIndex(kalvex::Layer *pLayer) const;                            // slot 17
    /// Takes the layer out of the stack without deleting it; it keeps its children.
    virtual void UnlinkLayer(kalvex::Layer *pLayer);                                     // slot 18
    virtual void AddLayer(kalvex::Layer *pLayer);                                        // slot 19
    virtual kalvex::Layer *CreateLayer();                                                // slot 20
    /// The layer the user works on, or null.
    virtual kalvex::Layer *ActiveLayer() const;                                          // slot 21
    virtual void SetActiveLayer(kalvex::Layer *pLayer);                                  // slot 22
    /// Moves the layer within a sibling list, before or after the target.
    virtual void MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore); // slot 23
    /// Makes the layer the first child of the new parent.
    virtual void ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pNewParent);        // slot 24
    /// The layer that everything else is laid over; null in this base.
    virtual kalvex::Layer *BaseLayer() const;                                            // slot 25

    /// Streams older than version 347 hold the plain node part, newer ones the tree-node part.
    void Serialize(Stream &cStream) override;
};

} // namespace kalvex
