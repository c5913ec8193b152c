#pragma once
// The framework's concrete layer: a node of doubly linked sibling lists, each layer holding
// the head of its own child list.

#include "Layer.h"

/// A layer of an `XLayerContainer`. It keeps its place in the stack as four plain links
/// (next and previous sibling, first child, parent; null where there is none) and its
/// transparency (1.0 when built). It neither owns nor deletes what the links point to: the
/// derived class decides (a sculpt layer owns its followers and children). It does not supply
/// `Layer::SetTransparency` or `Layer::Container`; the application changes the transparency
/// through `ChangeTransparency`.
/// Thread-safety: GUI thread only.
class XLayer : public kalvex::Layer
{
    KALVEX_DECLARE_CLASS(XLayer)

public:
    XLayer();
    ~XLayer() override;

    float Transparency() const override;
    XLayer *Children() const override;
    XLayer *Next() const override;
    XLayer *Prev() const override;

    /// Stores the value; this class ignores both flags (a sculpt layer moves the mesh).
    virtual void ChangeTransparency(float fValue, bool bUpdateMesh, bool bForce);   // slot 21
    /// Adds the content of another layer of the same kind, weighted by the factor; this
    /// class has no content, changes nothing and answers true.
    virtual bool MergeFrom(XLayer *pSource, float fFactor);                         // slot 22

    /// The tree-node part, then (from stream version 503) next, previous, first child and
    /// parent as node references. The transparency is the derived classes' to store.
    void Serialize(kalvex::Stream &cStream) override;
    /// After the tree-node check: each sibling links back, the layer is once in its parent's
    /// child list, and each child names this layer as its parent.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    XLayer *m_pNext = nullptr;        ///< following sibling
    XLayer *m_pPrevious = nullptr;    ///< preceding sibling
    XLayer *m_pFirstChild = nullptr;  ///< head of the child list
    XLayer *m_pParent = nullptr;      ///< the layer whose child list holds this one; null at the top
    float m_fTransparency = 1.0f;
};
