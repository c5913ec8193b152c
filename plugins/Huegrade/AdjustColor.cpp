#include "AdjustColor.h"

#include "HuegradeDialog.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Scene.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace kalvex {

QList<int32_t> AdjustColor::s_aOpenLayers;

AdjustColor::AdjustColor(TexturePool *pLayer) : m_pLayer(pLayer), m_iLayerID(pLayer ? pLayer->ID() : -1)
{
}

AdjustColor::~AdjustColor()
{
    // Cancelling puts the layer's pixels back and gives the main window its paint widgets.
    if (m_pDialog)
        m_pDialog->reject();
}

HuegradeDialog *AdjustColor::ShowDialog()
{
    if (!m_pDialog)
    {
        m_pDialog = new HuegradeDialog(Kernel()->MainWindow(), this);
        s_aOpenLayers.append(m_iLayerID);
    }
    m_pDialog->show();
    return m_pDialog;
}

void AdjustColor::DialogClosed()
{
    m_pDialog = nullptr;
    s_aOpenLayers.removeAll(m_iLayerID);
    // Not at once: the dialog's own accept or reject is still running on this node.
    const int iID = ID();
    QTimer::singleShot(0, QCoreApplication::instance(), [iID] { delete dynamic_cast<AdjustColor *>(Node::ByID(iID)); });
}

TexturePool *AdjustColorLayer()
{
    Scene *pScene = Kernel()->Scene();
    TexturePool *pActive = pScene ? pScene->ActiveTexture() : nullptr;
    auto *pLayer = dynamic_cast<kalvex::Layer *>(pActive);
    if (!pLayer)
        return pActive;
    // A mask is never corrected; the layer it masks is.
    if (auto *pMasked = dynamic_cast<kalvex::Layer *>(pLayer->Parent()))
        if (auto *pPool = dynamic_cast<TexturePool *>(pMasked))
            return pPool;
    return pActive;
}

bool IsCorrectable(const TexturePool *pLayer)
{
    auto *pAsLayer = dynamic_cast<const kalvex::Layer *>(pLayer);
    LayerContainer *pStack = pAsLayer ? pAsLayer->Container() : nullptr;
    kalvex::Layer *pBottom = pStack ? pStack->Layer(0) : nullptr;
    return pLayer && !(pBottom && pBottom->ID() == pLayer->ID());
}

void OpenAdjustColor()
{
    TexturePool *pLayer = AdjustColorLayer();
    if (!pLayer || AdjustColor::s_aOpenLayers.contains(pLayer->ID()))
        return;
    auto *pNode = new AdjustColor(pLayer);
    pNode->ShowDialog();
    if (Material *pMaterial = pLayer->GetMaterial())
        pMaterial->AddChild(pNode, false);
}

} // namespace kalvex
