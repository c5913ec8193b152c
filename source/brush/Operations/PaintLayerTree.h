#pragma once
// Small walks over paint layers that the paint layer record's files share.

#include "Layer.h"
#include "TexturePool.h"

namespace Operations::paint {

/// The layer as a texture pool, or null.
inline kalvex::TexturePool *PoolOf(kalvex::Layer *pLayer)
{
    return dynamic_cast<kalvex::TexturePool *>(pLayer);
}

/// The child layer of the parent at the index among its layer children, or null.
inline kalvex::Layer *ChildLayer(const kalvex::TreeNode &cParent, unsigned iIndex)
{
    return dynamic_cast<kalvex::Layer *>(cParent.ChildByClass(kalvex::Layer::StaticClass(), iIndex));
}

/// The number of siblings before the node in its parent's list.
inline int32_t PreviousSiblingCount(const kalvex::TreeNode &cNode)
{
    int32_t iCount = 0;
    for (const kalvex::TreeNode *p = cNode.PrevSibling(); p; p = p->PrevSibling())
        ++iCount;
    return iCount;
}

} // namespace Operations::paint
