#include "brush/Operations/LayerManager.h"

#include "Kernel.h"
#include "Layer.h"
#include "Stream.h"
#include "TexturePool.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "render/ViewContextScope.h"

#include <utility>

using namespace kalvex;

LayerManager::LayerManager() = default;

namespace {

// The process's manager; cleared when it goes, so that a later use makes a new one.
constinit LayerManager *s_pLayerManager = nullptr;

} // namespace

LayerManager::~LayerManager()
{
    if (s_pLayerManager == this)
        s_pLayerManager = nullptr;
    Purge(m_mUndo);
    Purge(m_mRedo);
}

LayerManager &LayerManager::Instance()
{
    if (!s_pLayerManager)
    {
        s_pLayerManager = dynamic_cast<LayerManager *>(Kernel()->CreateClassInstance(StaticClass()));
        if (!s_pLayerManager)
            s_pLayerManager = dynamic_cast<LayerManager *>(CreateInstances(1));
    }
    detail::InterfaceServices &cServices = detail::InterfaceServices::Current();
    s_pLayerManager->Follow(s_pLayerManager->m_eUndoClear, cServices.UndoBuffer());
    s_pLayerManager->Follow(s_pLayerManager->m_eRedoClear, cServices.RedoBuffer());
    return *s_pLayerManager;
}

void LayerManager::Follow(EventGate &cGate, OperationBuffer *pBuffer)
{
    if (!pBuffer || cGate.Source() == &pBuffer->m_eClear)
        return;
    // Connecting pushes the buffer's counter into the gate, which would sound like a clear.
    struct Hush
    {
        bool &m_bFlag;
        explicit Hush(bool &bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
        ~Hush() { m_bFlag = false; }
    } cHush(m_bConnecting);
    cGate.Connect(pBuffer->m_eClear);
}

LayerManager::LayerMap &LayerManager::MapOf(const Stream &cStream)
{
    const OperationBuffer *pUndo = detail::InterfaceServices::Current().UndoBuffer();
    return pUndo && pUndo->ID() == cStream.ID() ? m_mUndo : m_mRedo;
}

const LayerManager::LayerMap &LayerManager::MapOf(const Stream &cStream) const
{
    return const_cast<LayerManager *>(this)->MapOf(cStream);
}

int32_t LayerManager::Register(Layer *pLayer, const Stream &cStream)
{
    if (!pLayer)
        return 0;
    const auto iID = uint32_t(pLayer->ID());
    MapOf(cStream).insert(iID, pLayer);
    if (auto *pPool = dynamic_cast<TexturePool *>(pLayer))
    {
        // Its tiles leave the graphics card: they are read back on the view's context, as
        // the record may be stored while another context is current, or none.
        const kalvex::detail::ViewContextScope cContext;
        pPool->SetLocation(2);
    }
    return int32_t(iID);
}

Layer *LayerManager::Take(int32_t iID, const Stream &cStream)
{
    return MapOf(cStream).take(uint32_t(iID));
}

int LayerManager::Count(const Stream &cStream) const
{
    return int(MapOf(cStream).size());
}

void LayerManager::Purge(LayerMap &mLayers)
{
    // The map is emptied first: a layer's destructor may reach the manager again.
    const LayerMap mDoomed = std::exchange(mLayers, LayerMap());
    for (Layer *pLayer : mDoomed)
        delete pLayer;
}

void LayerManager::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged || m_bConnecting)
        return;
    if (&cAttribute == &m_eUndoClear)
        Purge(m_mUndo);
    else if (&cAttribute == &m_eRedoClear)
        Purge(m_mRedo);
}
