#pragma once
/// \file Layer.h
/// One layer of a layer stack.

#include "TreeNode.h"

namespace kalvex {

class LayerContainer;

/// One layer of a `LayerContainer`: a transparency and links to its first child and its
/// siblings. This base holds no data; each kind of stack (sculpt layers, the viewport's
/// two-dimensional layers and filters, paint layers and channels) supplies the operations, and
/// every operation of this base raises "Pure virtual function %1 is not overriden in derived
/// class %2". The tree node is a virtual base, so a class that is a layer and something else
/// keeps one node identity.
/// Thread-safety: GUI thread only.
class Layer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(Layer)

public:
    Layer();
    ~Layer() override;

    /// The opacity factor with which the layer's content counts.
    virtual float Transparency() const;                  // slot 15
    virtual void SetTransparency(float fTransparency);   // slot 16
    /// The first child layer, null when the layer has none.
    virtual Layer *Children() const;                     // slot 17
    /// The following sibling, null at the end of a list.
    virtual Layer *Next() const;                         // slot 18
    /// The preceding sibling, null at the start of a list.
    virtual Layer *Prev() const;                         // slot 19
    /// The stack that holds the layer.
    virtual LayerContainer *Container() const;           // slot 20
};

} // namespace kalvex
