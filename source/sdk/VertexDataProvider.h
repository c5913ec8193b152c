#pragma once
/// \file VertexDataProvider.h
/// Per-vertex data that a plug-in attaches to a mesh.

#include "TreeNode.h"

#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

/// Data of a plug-in's own per vertex (joint weights, for example), organised in numbered
/// components of elements. A mesh's provider is its child, found or created with
/// `TreeNode::ChildByClass` and the creation flag. Every operation raises "Pure virtual
/// function %1 is not overriden in derived class %2" in this base.
/// Thread-safety: GUI thread only.
class VertexDataProvider : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(VertexDataProvider)

public:
    /// Three numbers that a provider defines for each component; the framework passes them
    /// on without interpreting them.
    struct ComponentDescription
    {
        int32_t m_iFirst = 0;
        int32_t m_iSecond = 0;
        int32_t m_iThird = 0;
    };

    /// A vertex whose data changed, identified the way the provider records it.
    struct DirtyVertex
    {
        uint32_t m_iFirst = 0;
        uint32_t m_iSecond = 0;
    };

    VertexDataProvider();
    ~VertexDataProvider() override;

    virtual int ComponentCount() const;                                                   // slot 15
    virtual ComponentDescription Component(int iComponent) const;                               // slot 16
    /// The vertex's data of the component; owned by the provider.
    virtual const void *VertexData(unsigned iVertex, int iComponent) const;               // slot 17
    /// Stores one element of the vertex's data of the component.
    virtual void SetVertexData(unsigned iVertex, int iComponent, unsigned iElement, const void *pValue); // slot 18
    virtual QVector<DirtyVertex> &DirtyVertexList();                                      // slot 19
};

} // namespace kalvex
