// The indexes the COLLADA reader builds before it reads the scene: library items by id,
// sources by id and animations by the targets of their channels.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"

namespace pqxsdk_2012_0 {

namespace {

// The elements of the name anywhere below the node, in document order.
void CollectColladaElements(const xmlNode *pNode, const char *pName, KPqxArray<void *> &outElements)
{
    // Appends to outElements without clearing it, which lets IndexSourcesAndChannels gather the
    // sources of three libraries in one array.
    KPqxArray<void *> lNodes;
    DaeCollectDescendants(pNode, pName, lNodes);
    for (int i = 0; i < lNodes.GetCount(); ++i)
        if (static_cast<xmlNode *>(lNodes[i])->type == XML_ELEMENT_NODE)
            outElements.InsertAt(outElements.GetCount(), lNodes[i]);
}

} // namespace

// Starts from mRoot, which must already be set. A library the document lacks is passed over.
void KPqxReaderCollada::BuildLibraryIndex()
{
    for (const LibraryPair &lLibrary : cLibraries)
        if (xmlNode *lElement = DaeFindChild(mRoot, lLibrary.mLibrary))
            IndexElementsById(lElement, lLibrary.mItem);
}

// Goes down into items nested in items of the same name, such as a node within a node. When an id
// occurs twice, the later element takes the entry, with no object made yet.
void KPqxReaderCollada::IndexElementsById(xmlNode *pParent, const char *pItem)
{
    for (xmlNode *lItem = DaeFindChild(pParent, pItem); lItem; lItem = DaeFindChild(pParent, pItem, lItem)) {
        mIdIndex[DaeGetAttribute(lItem, "id")] = IndexedElement{lItem, nullptr};
        IndexElementsById(lItem, pItem);
    }
}

// Sources are entered library by library, so for an id used twice the controller source wins over
// the geometry source, and that over the animation source. Sources without an id are left out.
void KPqxReaderCollada::IndexSourcesAndChannels(xmlNode *pRoot)
{
    xmlNode *lAnimations = DaeFindChild(pRoot, "library_animations");
    KPqxArray<void *> lSources;
    for (const char *lLibrary : {"library_animations", "library_geometries", "library_controllers"})
        CollectColladaElements(DaeFindChild(pRoot, lLibrary), "source", lSources);
    for (int i = 0; i < lSources.GetCount(); ++i) {
        xmlNode *lSource = static_cast<xmlNode *>(lSources[i]);
        const KString lId = DaeGetAttribute(lSource, "id");
        if (!lId.IsEmpty())
            mSourceIndex[lId] = lSource;
    }
    // Nested animations are collected as well, while the inner loop takes only an animation's own
    // channels, so no channel is entered for its parent too. An animation with two channels on the
    // same target is listed twice under it.
    KPqxArray<void *> lAnimationElements;
    CollectColladaElements(lAnimations, "animation", lAnimationElements);
    for (int i = 0; i < lAnimationElements.GetCount(); ++i) {
        xmlNode *lAnimation = static_cast<xmlNode *>(lAnimationElements[i]);
        for (xmlNode *lChannel = DaeFindChild(lAnimation, "channel"); lChannel;
             lChannel = DaeFindChild(lAnimation, "channel", lChannel))
            mAnimationIndex[DaeGetTargetId(lChannel)].push_back(lAnimation);
    }
}

} // namespace pqxsdk_2012_0
