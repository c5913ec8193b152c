#pragma once
// A mask under a paint layer of the layer plug-in, as the layer panel makes one; for tests
// that link the plug-in.

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"

#include <QtCore/QString>

namespace kalvex::test {

/// A new mask of the channel, named, under the layer.
inline TextureSet *AddLayerMask(TextureChannel *pChannel, TextureSet *pLayer, const QString &sName)
{
    auto *pMask = new TextureSet(pChannel);
    pMask->Initialize();
    pMask->SetName(sName);
    pLayer->AddChild(pMask);
    pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
    return pMask;
}

} // namespace kalvex::test
