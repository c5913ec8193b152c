/*
 * Walks libxml2 trees by their child, sibling and parent links, without recursion or changes to
 * the tree. Single finds return the first match or null; collectors append to the caller's array
 * and keep what it already holds. The nodes handed out still belong to the document, so they are
 * valid only as long as it is.
 */
#include "collada/DaeNavigation.h"

#include "collada/DaeAttributes.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

bool HasDaeName(const xmlNode *pNode, const char *pName)
{
    return pNode->name && std::strcmp(reinterpret_cast<const char *>(pNode->name), pName) == 0;
}


// The next node of a pre-order walk of the nodes below the root, or null after the last. A
// node is entered only when its first child names it as parent: an entity reference's
// children belong to the entity's declaration, elsewhere in the document.
const xmlNode *NextDaeNodeBelow(const xmlNode *pNode, const xmlNode *pRoot)
{
    if (pNode->children && pNode->children->parent == pNode)
        return pNode->children;
    // Climbs to the nearest ancestor with a next sibling, stopping at the root so that the root's
    // own siblings stay out. For a root holding a (with child b) and c, the order is a, b, c,
    // null.
    for (; pNode != pRoot; pNode = pNode->parent) {
        if (pNode->next)
            return pNode->next;
        if (!pNode->parent)
            break;
    }
    return nullptr;
}

} // namespace

bool DaeIsElement(const xmlNode *pNode, const char *pName)
{
    return pNode && pNode->type == XML_ELEMENT_NODE && HasDaeName(pNode, pName);
}

xmlNode *DaeFindChild(const xmlNode *pElement, const char *pName, const xmlNode *pAfter)
{
    if (!pElement || !pName)
        return nullptr;
    // With pAfter given, pElement is only tested for null, so pAfter has to be one of its
    // children.
    for (xmlNode *lChild = pAfter ? pAfter->next : pElement->children; lChild; lChild = lChild->next)
        if (DaeIsElement(lChild, pName))
            return lChild;
    return nullptr;
}

xmlNode *DaeFindChildByAttribute(const xmlNode *pElement, const char *pAttribute, const char *pValue,
                                 const char *pDefault)
{
    if (!pElement)
        return nullptr;
    const char *lValue = pValue ? pValue : "";
    // The same for every child, so worked out once: value "" with default "" accepts children
    // lacking the attribute, value "A" does not.
    const bool lDefaultMatches = std::strcmp(pDefault ? pDefault : "", lValue) == 0;
    for (xmlNode *lChild = pElement->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE)
            continue;
        KString lText;
        const bool lMatches = DaeFindAttribute(lChild, pAttribute, lText) ? lText == lValue : lDefaultMatches;
        if (lMatches)
            return lChild;
    }
    return nullptr;
}

void DaeCollectChildren(const xmlNode *pElement, const char *pName, KPqxArray<void *> &outNodes)
{
    if (!pElement || !pName)
        return;
    for (xmlNode *lChild = pElement->children; lChild; lChild = lChild->next)
        if (DaeIsElement(lChild, pName))
            outNodes.InsertAt(outNodes.GetCount(), lChild);
}

void DaeCollectDescendants(const xmlNode *pNode, const char *pName, KPqxArray<void *> &outNodes)
{
    if (!pNode || !pName)
        return;
    // Starting from pNode itself leaves it out of the result. Only names are compared, so "text"
    // would also collect libxml2's text nodes.
    for (const xmlNode *lNode = NextDaeNodeBelow(pNode, pNode); lNode; lNode = NextDaeNodeBelow(lNode, pNode))
        if (HasDaeName(lNode, pName))
            outNodes.InsertAt(outNodes.GetCount(), const_cast<xmlNode *>(lNode));
}

void DaeCollectChildrenNamedIn(const xmlNode *pElement, const std::set<KString> &pNames,
                               KPqxArray<void *> &outNodes)
{
    if (!pElement)
        return;
    for (xmlNode *lChild = pElement->children; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && lChild->name &&
            pNames.count(KString(reinterpret_cast<const char *>(lChild->name))))
            outNodes.InsertAt(outNodes.GetCount(), lChild);
}

xmlNode *DaeFindCommonAccessor(const xmlNode *pSource)
{
    // A missing "technique_common" gives null, which the outer search accepts as an empty element.
    return DaeFindChild(DaeFindChild(pSource, "technique_common"), "accessor");
}

xmlNode *DaeFindTechnique(const xmlNode *pElement, const char *pProfile)
{
    const char *lProfile = pProfile ? pProfile : "";
    // Each search resumes after the technique just rejected, so the loop ends once the siblings
    // run out.
    for (xmlNode *lTechnique = DaeFindChild(pElement, "technique"); lTechnique;
         lTechnique = DaeFindChild(pElement, "technique", lTechnique))
        if (DaeGetAttribute(lTechnique, "profile") == lProfile)
            return lTechnique;
    return nullptr;
}

} // namespace pqxsdk_2012_0
