#pragma once
// The walk over a material's paint layers that the transfer functions share.

#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"

#include <vector>

namespace kalvex::tintcarry {

/// The layer stacks among the material's channels, in channel order.
inline std::vector<LayerContainer *> LayerStacks(const Material *pMaterial)
{
    std::vector<LayerContainer *> aStacks;
    for (unsigned i = 0; pMaterial && i < pMaterial->TextureCount(); ++i)
        if (auto *pStack = dynamic_cast<LayerContainer *>(pMaterial->Texture(i)))
            aStacks.push_back(pStack);
    return aStacks;
}

/// The layer's child layers (its masks), in index order.
inline std::vector<Layer *> ChildLayers(const Layer *pLayer)
{
    std::vector<Layer *> aChildren;
    for (unsigned i = 0;; ++i)
    {
        auto *pChild = dynamic_cast<Layer *>(pLayer->ChildByClass(Layer::StaticClass(), i));
        if (!pChild)
            break;
        aChildren.push_back(pChild);
    }
    return aChildren;
}

/// The pools of the stack's layers at index 1 and above, each followed by its masks'.
inline std::vector<TexturePool *> PaintPools(const LayerContainer &cStack)
{
    std::vector<TexturePool *> aPools;
    for (unsigned i = 1; i < cStack.LayerCount(); ++i)
    {
        auto *pPool = dynamic_cast<TexturePool *>(cStack.Layer(i));
        if (!pPool)
            continue;
        aPools.push_back(pPool);
        for (Layer *pChild : ChildLayers(cStack.Layer(i)))
            if (auto *pMask = dynamic_cast<TexturePool *>(pChild))
                aPools.push_back(pMask);
    }
    return aPools;
}

} // namespace kalvex::tintcarry
