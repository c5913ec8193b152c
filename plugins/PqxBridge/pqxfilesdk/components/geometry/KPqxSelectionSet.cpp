/*
 * Records which vertices, edges and polygons of an object are selected, and groups such records in
 * sets. A selection node names its object by holding it as a source connection, so the index lists
 * are found from the object by following its destination connections. The set sorts its members
 * into such nodes and directly held objects. When the named object is disconnected, the node takes
 * itself out of its set.
 */
#include "geometry/KPqxSelectionSet.h"

#include "core/objects/KPqxClassId.h"
#include "core/string/KString.h"
#include "core/values/KPqxDataType.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The selection node itself, else the first one naming the object; null when there is none.
const KPqxSelectionNode *SelectionNodeFor(const KPqxObject *pObject)
{
    if (!pObject)
        return nullptr;
    // A caller may pass the selection node in place of the object; the cast is tried first so that
    // its own lists are used.
    if (const auto *lNode = KPqxCast<KPqxSelectionNode>(pObject))
        return lNode;
    return pObject->RootProperty.GetDstObject<KPqxSelectionNode>(0);
}

void CopySelectionList(const KPqxObject *pObject, KPqxArray<int> KPqxSelectionNode::*pList, KPqxArray<int> &pOut)
{
    // Without a selection node `pOut` keeps its old content, so a caller has to pass an empty
    // array to tell that case apart.
    if (const KPqxSelectionNode *lNode = SelectionNodeFor(pObject))
        pOut = lNode->*pList;
}

} // namespace

// ----- selection set -----

bool KPqxSelectionSet::ConstructProperties(bool pForceSet)
{
    SelectionSetAnnotation.DefineWithDefault(this, DTKString, "SelectionSetAnnotation", pForceSet, KString());
    return KPqxCollection::ConstructProperties(pForceSet);
}

void KPqxSelectionSet::GetSelectionNodesAndDirectObjects(KPqxArray<KPqxSelectionNode *> &pNodes,
                                                         KPqxArray<KPqxObject *> &pDirectObjects) const
{
    // Both arrays are appended to, not cleared, so entries from an earlier call remain in them.
    for (int i = 0; i < GetMemberCount(); ++i) {
        KPqxObject *lMember = GetMember(i);
        // The run-time class decides, so that a class derived from the node counts as direct.
        if (std::strcmp(lMember->GetRuntimeClassId().GetName().BufferConst(), "KPqxSelectionNode") == 0)
            pNodes.Add(static_cast<KPqxSelectionNode *>(lMember));
        else
            pDirectObjects.Add(lMember);
    }
}

void KPqxSelectionSet::GetVertexSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const
{
    CopySelectionList(pObject, &KPqxSelectionNode::mVertexIndexArray, pIndices);
}

void KPqxSelectionSet::GetEdgeSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const
{
    CopySelectionList(pObject, &KPqxSelectionNode::mEdgeIndexArray, pIndices);
}

void KPqxSelectionSet::GetFaceSelection(const KPqxObject *pObject, KPqxArray<int> &pIndices) const
{
    CopySelectionList(pObject, &KPqxSelectionNode::mPolygonIndexArray, pIndices);
}

// ----- selection node -----

bool KPqxSelectionNode::SetSelectionObject(KPqxObject *pObject)
{
    // Dropping the former sources first keeps the new object at index 0, where
    // `GetSelectionObject` looks.
    RootProperty.DisconnectAllSrcObject();
    return RootProperty.ConnectSrcObject(pObject);
}

KPqxObject *KPqxSelectionNode::GetSelectionObject() const
{
    return RootProperty.GetSrcObject(0);
}

KPqxArray<int> *KPqxSelectionNode::GetComponentIndices(int pComponent)
{
    // Hands out the node's own array, not a copy: changes made through the pointer change the
    // selection, and the node keeps ownership.
    switch (pComponent) {
    case eVertex: return &mVertexIndexArray;
    case eEdge: return &mEdgeIndexArray;
    case eFace: return &mPolygonIndexArray;
    default: return nullptr;
    }
}

// Reacts only when a whole object, not one of its properties, leaves this node's root property.
// Taking the node out of the set is a disconnection with the set's root as destination, so it does
// not pass the test again. The node is only disconnected, not destroyed, and the base class still
// gets every event.
bool KPqxSelectionNode::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    // The selected object left: a node naming nothing has no place in its set.
    if (pEvent.GetType() == KPqxConnectEvent::eDisconnected && pEvent.GetDirection() == 0 &&
        pEvent.GetDst() == RootProperty && pEvent.GetSrc().IsRoot() && pEvent.GetSrc().GetPqxObject())
        if (KPqxSelectionSet *lSet = RootProperty.GetDstObject<KPqxSelectionSet>(0))
            lSet->RootProperty.DisconnectSrcObject(this);
    KPqxObject::ConnectNotify(pEvent);
    return true;
}

} // namespace pqxsdk_2012_0
