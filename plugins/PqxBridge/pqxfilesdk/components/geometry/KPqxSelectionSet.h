#pragma once
/// \file KPqxSelectionSet.h
/// Named selections made in another program: a selection set's members are whole objects or
/// selection nodes, each naming one object and the vertices, edges and polygons chosen on it.

#include "core/documents/KPqxCollection.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"

namespace pqxsdk_2012_0 {

class KPqxSelectionNode;

class KPqxSelectionSet : public KPqxObjectOf<KPqxSelectionSet, KPqxCollection>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// "SelectionSetAnnotation" (free text, empty by default), then the collection's step.
    bool ConstructProperties(bool pForceSet) override;
    KPqxTypedProperty<KString, ePqxString> SelectionSetAnnotation;

    /// Appends each member in order: a selection node to the nodes, anything else to the
    /// direct objects. Neither list is emptied first.
    void GetSelectionNodesAndDirectObjects(KPqxArray<KPqxSelectionNode *> &pNodes,
                                           KPqxArray<KPqxObject *> &pDirectObjects) const;
    /// The chosen vertices, edges or polygons of a selection node, or of the first selection
    /// node naming the object; the list is replaced, and left as it was when there is none.
    void GetVertexSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const;
    void GetEdgeSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const;
    void GetFaceSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const;

protected:
    ~KPqxSelectionSet() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

/// The selected object is the node's only source; the node is a member of its set. When that
/// object is disconnected, the node leaves its set.
class KPqxSelectionNode : public KPqxObjectOf<KPqxSelectionNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The component kinds of `GetComponentIndices`.
    enum EComponent
    {
        eVertex = 0,
        eEdge = 1,
        eFace = 2
    };

    /// Drops every source, then connects the object as the only one; the connection's result.
    bool SetSelectionObject(KPqxObject *pObject);
    /// The first source, or null.
    KPqxObject *GetSelectionObject() const;
    /// True while an object is selected.
    bool IsValid() const { return GetSelectionObject() != nullptr; }
    /// The list of a component kind, or null for another kind.
    KPqxArray<int> *GetComponentIndices(int pComponent);

    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;

    /// Whether the object itself is in the set, beside its components.
    bool mIsTheNodeInSet = false;
    KPqxArray<int> mVertexIndexArray;
    KPqxArray<int> mEdgeIndexArray;
    KPqxArray<int> mPolygonIndexArray;

protected:
    ~KPqxSelectionNode() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
