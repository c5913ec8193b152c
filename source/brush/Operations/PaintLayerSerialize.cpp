// The stored form of paint layer records: references by material index and node names, held
// layers by the layer manager's identifiers.
#include "brush/Operations/LayerManager.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/PaintLayerTree.h"

#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Stream.h"
#include "TexturePool.h"
#include "objectmodel/SceneServices.h"

namespace Operations {

namespace {

// Compares the layer itself before its children, so a parent wins over a descendant of the same
// name, and the whole subtree of child 0 is searched before child 1 is looked at.
kalvex::Layer *FindBelow(kalvex::Layer &cLayer, const QString &sName)
{
    if (cLayer.Name() == sName)
        return &cLayer;
    // There is no child count to test against: the walk ends at the first index for which
    // ChildLayer gives null, which also means that no name matched in this subtree.
    for (unsigned i = 0;; ++i)
    {
        kalvex::Layer *pChild = paint::ChildLayer(cLayer, i);
        if (!pChild)
            return nullptr;
        if (kalvex::Layer *pFound = FindBelow(*pChild, sName))
            return pFound;
    }
}

// A null reference becomes an empty name, and the lookups turn an empty name back into null, so an
// unset reference survives storing and loading.
QString NameOf(const kalvex::Node *pNode)
{
    return pNode ? pNode->Name() : QString();
}

/// The material's texture whose pool name is the name, as a layer stack.
kalvex::LayerContainer *FindChannel(const kalvex::Material *pMaterial, const QString &sName)
{
    if (!pMaterial || sName.isEmpty())
        return nullptr;
    // The first pool with the name decides. If that pool is not a layer container the cast gives
    // null, and later textures are not tried.
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (kalvex::TexturePool *pPool = pMaterial->Texture(i); pPool && pPool->Name() == sName)
            return dynamic_cast<kalvex::LayerContainer *>(pPool);
    return nullptr;
}

} // namespace

kalvex::Layer *FindLayerByName(const kalvex::LayerContainer *pChannel, const QString &sName)
{
    if (!pChannel || sName.isEmpty())
        return nullptr;
    for (unsigned i = 0; i < pChannel->LayerCount(); ++i)
        if (kalvex::Layer *pLayer = pChannel->Layer(i))
            if (kalvex::Layer *pFound = FindBelow(*pLayer, sName))
                return pFound;
    return nullptr;
}

// Both branches must list the fields in the same order and with the same types, because the stream
// is read back purely by position. A field added to one branch needs its counterpart at the same
// place in the other.
void PaintLayerOperation::Serialize(kalvex::Stream &cStream)
{
    LayerOperation::Serialize(cStream);
    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    LayerManager &cManager = LayerManager::Instance();
    if (cStream.IsStoring())
    {
        cStream << m_sFileName << m_sReservedText1 << m_sReservedText2;
        cStream << m_iReservedWord << m_iReservedByte << m_iPosition << m_iBlendMode << m_iReservedInt << m_bWasActive;
        cStream << int32_t(m_pMaterial ? cScene.MaterialIndex(m_pMaterial) : -1);
        cStream << NameOf(m_pChannel) << NameOf(m_pLayer);
        // The moved layer is looked up in the second channel when loading, so its name is written
        // only together with that channel.
        cStream << NameOf(m_pSecondChannel) << (m_pSecondChannel ? NameOf(m_pMovedLayer) : QString());
        cStream << NameOf(m_pParent);
        cStream << cManager.Register(m_pHeldLayer, cStream) << cManager.Register(m_pSecondHeldLayer, cStream);
        m_cTileArea.Serialize(cStream);
        return;
    }
    cStream >> m_sFileName >> m_sReservedText1 >> m_sReservedText2;
    cStream >> m_iReservedWord >> m_iReservedByte >> m_iPosition >> m_iBlendMode >> m_iReservedInt >> m_bWasActive;
    int32_t iMaterial = -1;
    QString sChannel, sLayer, sSecondChannel, sMovedLayer, sParent;
    cStream >> iMaterial >> sChannel >> sLayer >> sSecondChannel >> sMovedLayer >> sParent;
    int32_t iHeld = 0;
    int32_t iSecondHeld = 0;
    cStream >> iHeld >> iSecondHeld;
    m_cTileArea.Serialize(cStream);

    // References are resolved from the outside in: the material by index, its channels by name,
    // then the layers within those channels. A null at one step makes the lookups that depend on
    // it null too, so a negative material index leaves the channels and the named layers unset.
    m_pMaterial = iMaterial >= 0 ? cScene.Material(iMaterial) : nullptr;
    m_pChannel = FindChannel(m_pMaterial, sChannel);
    m_pLayer = FindLayerByName(m_pChannel, sLayer);
    m_pSecondChannel = FindChannel(m_pMaterial, sSecondChannel);
    m_pMovedLayer = FindLayerByName(m_pSecondChannel, sMovedLayer);
    m_pParent = FindLayerByName(m_pChannel, sParent);
    // An identifier of 0 stands for no held layer, and the manager is then not asked for one.
    m_pHeldLayer = iHeld ? cManager.Take(iHeld, cStream) : nullptr;
    m_pSecondHeldLayer = iSecondHeld ? cManager.Take(iSecondHeld, cStream) : nullptr;
}

} // namespace Operations
