// The record kinds of the "Connections" section and the connections the readers make of them.
#include "readers/KPqxConnectionRules.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxNameMap.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "scene/KPqxNode.h"
#include "system/KPqxCriteria.h"

#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pqxsdk_2012_0::KPqxConnectionRules {

// The comparison is exact and case-sensitive, so "oo" or "OO" followed by a space both give eNone.
// ReadNamedConnections still opens and closes a record of that kind but makes nothing of it.
EPqxConnectionKind KindOf(const char *pValue)
{
    if (!pValue)
        return EPqxConnectionKind::eNone;
    // Bounds the scan of the value. A longer string is cut to 31 characters, which can never equal
    // a two-letter name, so the cut cannot produce a false match.
    constexpr size_t cKindLimit = 31;
    const std::string_view lKind(pValue, strnlen(pValue, cKindLimit));
    if (lKind == "OO")
        return EPqxConnectionKind::eObjectObject;
    if (lKind == "OD")
        return EPqxConnectionKind::eObjectDocument;
    if (lKind == "PO")
        return EPqxConnectionKind::ePropertyObject;
    if (lKind == "OP")
        return EPqxConnectionKind::eObjectProperty;
    if (lKind == "PP")
        return EPqxConnectionKind::ePropertyProperty;
    if (lKind == "EP")
        return EPqxConnectionKind::eDocumentProperty;
    return EPqxConnectionKind::eNone;
}

// Parents are found through the destinations of a node's root property, because ConnectObject
// hangs a child below a parent by making it a source of the parent's root property. With A above B
// above C, connecting A below C walks C, B, A and returns true, while connecting C below A returns
// false. If either end is null or not a node, the answer is false.
bool WouldLoopNodeTree(const KPqxObject *pSource, const KPqxObject *pDestination)
{
    if (!pSource || !pDestination || !KPqxCast<KPqxNode>(pSource) || !KPqxCast<KPqxNode>(pDestination))
        return false;
    // Most nodes hang below one parent: the chain is followed without any containers while
    // each node has at most one, for a bounded number of steps (a loop made elsewhere must not
    // hold the walk); a node with several parents, or a long chain, takes the full walk.
    constexpr int cChainSteps = 64;
    const KPqxObject *lLink = pDestination;
    for (int lStep = 0; lStep < cChainSteps; ++lStep) {
        // Tested before climbing, so a node connected to itself is caught in the first step.
        if (lLink == pSource)
            return true;
        const KPqxPropertyHandle &lRoot = lLink->GetRootProperty().GetHandle();
        const int lCount = lRoot.GetDstCount(nullptr);
        const KPqxObject *lParent = nullptr;
        int lParents = 0;
        // Stops at the second distinct parent, since one more than a single parent is enough to
        // give up the simple chain.
        for (int i = 0; i < lCount && lParents < 2; ++i) {
            const KPqxPropertyHandle lDestination = lRoot.GetDst(nullptr, i);
            if (!KPqxIsRootOfClass(lDestination, KPqxNode::ClassId))
                continue;
            // A parent connected twice in a row counts once: destinations P, P leave lParents at
            // 1, while P, Q make it 2.
            if (const KPqxObject *lObject = lDestination.GetPqxObject(); lObject && lObject != lParent) {
                lParent = lObject;
                ++lParents;
            }
        }
        // The top of a single-parent chain was reached without meeting the source, so no other
        // ancestor is left to look at.
        if (lParents == 0)
            return false;
        // Leaves the chain for the full walk below, which starts again from the destination and
        // not from this node.
        if (lParents > 1)
            break;
        lLink = lParent;
    }
    // Walks up from the destination through every node it hangs below; the tree has no loop
    // yet, and the visited set keeps shared ancestors from being walked twice.
    std::vector<const KPqxObject *> lPending{pDestination};
    // Seeded with the destination itself. As each node enters the pending list at most once, the
    // walk also ends when the nodes already form a loop.
    std::unordered_set<const KPqxObject *> lVisited{pDestination};
    while (!lPending.empty()) {
        const KPqxObject *lNode = lPending.back();
        lPending.pop_back();
        if (lNode == pSource)
            return true;
        const KPqxPropertyHandle &lRoot = lNode->GetRootProperty().GetHandle();
        const int lCount = lRoot.GetDstCount(nullptr);
        for (int i = 0; i < lCount; ++i) {
            const KPqxPropertyHandle lDestination = lRoot.GetDst(nullptr, i);
            if (!KPqxIsRootOfClass(lDestination, KPqxNode::ClassId))
                continue;
            const KPqxObject *lParent = lDestination.GetPqxObject();
            // The second member of the insert result is true only for a node not seen before, so
            // testing it both records the parent and filters repeats.
            if (lParent && lVisited.insert(lParent).second)
                lPending.push_back(lParent);
        }
    }
    return false;
}

// Without pAllowRepeat, a record that occurs twice in the section leaves a single connection. The
// readers of named connections below rely on that default.
void ConnectObject(KPqxProperty &pDestination, KPqxObject *pSource, bool pAllowRepeat)
{
    if (pAllowRepeat || !pDestination.IsConnectedSrcObject(pSource))
        pDestination.ConnectSrcObject(pSource);
}

void ConnectProperty(KPqxProperty &pDestination, const KPqxProperty &pSource)
{
    if (!pDestination.IsConnectedSrcProperty(pSource))
        pDestination.ConnectSrcProperty(pSource);
}

namespace {

/// A texture property whose destination goes through the destination rule.
bool IsCameraTextureProperty(const char *pName)
{
    return std::strcmp(pName, "Background Texture") == 0 || std::strcmp(pName, "Foreground Texture") == 0;
}

} // namespace

// Each record passes through the same stages: its kind is decided, its values are read in order,
// its endpoints are looked up, and a connection is made only if lResolved is still true. A record
// that fails at any stage is closed like the others, so it does not stop the ones after it.
void ReadNamedConnections(KPqxFile &pFile, const KPqxNameMap &pNames, KPqxDocument *pDocument,
                          const NamedConnectionRules &pRules)
{
    if (!pFile.FieldReadBegin("Connections"))
        return;

    // The field was already opened, so it has to be closed here too before leaving, to keep begin
    // and end calls paired for the caller.
    if (!KPqxModelFields::EnterFieldBlock(pFile)) {
        pFile.FieldReadEnd();
        return;
    }
    const auto lPropertyOf = [&](const KPqxObject *pObject, const char *pName) {
        return pRules.mVersion6 ? pObject->FindPropertyHierarchical(pName) : pObject->FindProperty(pName);
    };
    const auto lRetarget = [&](KPqxObject *pSource, KPqxObject *pDestination) {
        // An empty mRetarget tests as false and leaves the destination as found; a set one may
        // return another object, or null to drop the record.
        return pRules.mRetarget ? pRules.mRetarget(pSource, pDestination) : pDestination;
    };
    using Kind = EPqxConnectionKind;
    while (pFile.FieldReadBegin("Connect")) {
        Kind lKind = KindOf(pFile.FieldReadString());
        // In version 5 the kinds "OD", "PP" and "EP" are turned into eNone, so such records are
        // skipped without reading their endpoints.
        if (!pRules.mVersion6 && lKind != Kind::eObjectObject && lKind != Kind::ePropertyObject &&
            lKind != Kind::eObjectProperty)
            lKind = Kind::eNone;
        KPqxObject *lSource = nullptr;
        KPqxObject *lDestination = nullptr;
        KPqxProperty lSourceProperty;
        KPqxProperty lDestinationProperty;
        bool lResolved = lKind != Kind::eNone;
        // Values are read in the record's order; a property follows its object only when the
        // object was found.
        const auto lObject = [&](KPqxObject *&pObject) {
            pObject = pNames.Find(pFile.FieldReadString());
            // Once false, lResolved stays false: a destination that is found later cannot revive a
            // record whose source was missing.
            lResolved = lResolved && pObject;
        };
        const auto lProperty = [&](const KPqxObject *pObject, KPqxProperty &pProperty) {
            if (!pObject)
                return;
            pProperty = lPropertyOf(pObject, pFile.FieldReadString());
            lResolved = lResolved && pProperty.IsValid();
        };
        switch (lKind) {
        case Kind::eObjectObject:
        case Kind::eObjectDocument:
            lObject(lSource);
            lObject(lDestination);
            if (lResolved) {
                // The rule runs before the loop test, because the node tree must be checked
                // against the object that will really become the parent. Both objects are known to
                // be non-null at this point.
                lDestination = lRetarget(lSource, lDestination);
                lResolved = lDestination && !WouldLoopNodeTree(lSource, lDestination);
            }
            if (lResolved)
                ConnectObject(lDestination->GetRootProperty(), lSource);
            break;
        case Kind::ePropertyObject:
            lObject(lSource);
            lProperty(lSource, lSourceProperty);
            lObject(lDestination);
            if (lResolved)
                ConnectProperty(lDestination->GetRootProperty(), lSourceProperty);
            break;
        case Kind::eObjectProperty: {
            lObject(lSource);
            lObject(lDestination);
            // Without a destination there is no object to look the property up on, so the record
            // ends before its property name is read.
            if (!lDestination) {
                lResolved = false;
                break;
            }
            const char *lName = pFile.FieldReadString();
            // In version 6 these two names take the destination rule before the lookup, so the
            // property is searched on the object the rule returns, not on the one named in the
            // record.
            if (pRules.mVersion6 && IsCameraTextureProperty(lName)) {
                // The rule's destination resolves the record also without that property: the
                // source then goes to the destination itself.
                lDestination = lRetarget(lSource, lDestination);
                lResolved = lResolved && lDestination;
                if (lResolved) {
                    lDestinationProperty = lPropertyOf(lDestination, lName);
                    ConnectObject(lDestinationProperty.IsValid() ? lDestinationProperty
                                                                 : lDestination->GetRootProperty(),
                                  lSource);
                }
                break;
            }
            lDestinationProperty = lPropertyOf(lDestination, lName);
            // Unlike the texture case above, a missing property drops the record; there is no
            // fallback to the root property.
            if (lResolved && lDestinationProperty.IsValid())
                ConnectObject(lDestinationProperty, lSource);
            break;
        }
        case Kind::ePropertyProperty:
            lObject(lSource);
            lProperty(lSource, lSourceProperty);
            lObject(lDestination);
            lProperty(lDestination, lDestinationProperty);
            if (lResolved && lDestinationProperty.IsValid())
                ConnectProperty(lDestinationProperty, lSourceProperty);
            break;
        case Kind::eDocumentProperty:
            // The source name is read only to move on to the destination's name. The source of
            // this kind is the document passed in, and a null document makes no connection.
            pFile.FieldReadString();
            lObject(lDestination);
            lProperty(lDestination, lDestinationProperty);
            if (lResolved && pDocument && lDestinationProperty.IsValid())
                ConnectObject(lDestinationProperty, pDocument);
            break;
        case Kind::eNone:
            break;
        }
        // Reached for every kind, since the cases leave the switch with break and never return;
        // the next "Connect" record can be opened only after this one is closed.
        pFile.FieldReadEnd();
    }
    // Closed in the reverse order of opening: first the block entered above, then the
    // "Connections" field.
    pFile.FieldReadBlockEnd();
    pFile.FieldReadEnd();
}

} // namespace pqxsdk_2012_0::KPqxConnectionRules
