// The names of new target layers and the clearing of a target's layers for the replace mode.
#include "Tintcarry/MultiLayersTransfer.h"

#include "Tintcarry/LayerWalk.h"

#include <QtCore/QCoreApplication>

#include <vector>

namespace kalvex {

QString FreePaintLayerName(const LayerContainer &cChannel)
{
    const QString sPattern = QCoreApplication::translate("MultiLayersTransfer", "Paint Layer %1");
    const unsigned iCount = cChannel.LayerCount();
    auto InUse = [&](const QString &sName) {
        // Compares with every layer of the channel, the bottom one included, and passes over empty
        // slots.
        for (unsigned l = 0; l < iCount; ++l)
            if (const Layer *pLayer = cChannel.Layer(l); pLayer && pLayer->Name() == sName)
                return true;
        return false;
    };
    // Starts at the number of layers above the bottom one: with three layers "Paint Layer 2" is
    // tried first, then 3 if that is taken. The test for 0 keeps the unsigned subtraction from
    // wrapping.
    unsigned n = iCount > 0 ? iCount - 1 : 0;
    while (InUse(sPattern.arg(n)))
        ++n;
    return sPattern.arg(n);
}

QString NextMaskName(const Layer &cLayer)
{
    // The number follows from the count of child layers alone: a layer with two masks gives "Mask
    // 3".
    return QCoreApplication::translate("MultiLayersTransfer", "Mask %1").arg(tintcarry::ChildLayers(&cLayer).size() + 1);
}

void RemovePaintLayers(Material *pMaterial)
{
    for (LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
    {
        if (pStack->LayerCount() < 2)
            continue;
        std::vector<Layer *> aLayers;
        // Starts at 1, so the bottom layer stays.
        for (unsigned l = 1; l < pStack->LayerCount(); ++l)
        {
            Layer *pLayer = pStack->Layer(l);
            if (!pLayer)
                continue;
            for (Layer *pMask : tintcarry::ChildLayers(pLayer))
            {
                // Unlinked before it is deleted, so the stack keeps no pointer to a dead mask.
                // Masks go before the layer they belong to.
                pStack->UnlinkLayer(pMask);
                delete pMask;
            }
            // Layers are only collected here, because unlinking them now would shift the indices
            // this loop runs over.
            aLayers.push_back(pLayer);
        }
        for (Layer *pLayer : aLayers)
        {
            pStack->UnlinkLayer(pLayer);
            delete pLayer;
        }
        // Only a stack that is itself a texture pool can be marked dirty.
        if (auto *pPool = dynamic_cast<TexturePool *>(pStack))
            pPool->SetDirty(true);
    }
}

} // namespace kalvex
