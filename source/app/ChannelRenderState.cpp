#include "app/ChannelRenderState.h"

#include "Color.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Preferences.h"
#include "TexturePool.h"
#include "TreeNode.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XScene.h"

#include <vector>

namespace kalvex::detail {

namespace {

const QString s_sDiffuse = QStringLiteral("Diffuse");
// Texture pools read these file names as generated one-colour textures.
const QString s_sWhiteBase = QStringLiteral("<2,(1;1;1)>");
const QString s_sBlackBase = QStringLiteral("<2,(0;0;0)>");

template <class T> T *As(Node *pNode)
{
    return pNode ? dynamic_cast<T *>(pNode) : nullptr;
}

std::vector<Material *> SceneMaterials()
{
    std::vector<Material *> aMaterials;
    if (auto *pScene = As<XScene>(Kernel()->Scene()))
        for (unsigned i = 0; i < pScene->MaterialCount(); ++i)
            if (Material *pMaterial = pScene->Material(int(i)))
                aMaterials.push_back(pMaterial);
    return aMaterials;
}

// The last pool of the material with the node name; null when none has it.
TexturePool *PoolNamed(Material &cMaterial, const QString &sName)
{
    TexturePool *pFound = nullptr;
    for (unsigned i = 0; i < cMaterial.TextureCount(); ++i)
        if (TexturePool *pPool = cMaterial.Texture(i); pPool && pPool->Name() == sName)
            pFound = pPool;
    return pFound;
}

} // namespace

struct ChannelRenderState::Saved
{
    SceneFrameRenderer *m_pRenderer = nullptr;
    ViewSwitches m_cSwitches;
    Preferences *m_pPreferences = nullptr;
    bool m_bWireOnShaded = false;
    bool m_bFlatLighting = false;
    Color m_cViewportFlat;
    std::vector<std::pair<TreeNode *, bool>> m_aFilters;
    std::vector<std::pair<TexturePool *, unsigned>> m_aRenderModes;
    struct Base
    {
        TexturePool *m_pBase;
        QString m_sFileName;
        QString m_sName;
        TreeNode *m_pPool;
        bool m_bPoolVisible;
    };
    std::vector<Base> m_aBases;
    struct Move
    {
        LayerContainer *m_pDiffuse;
        LayerContainer *m_pChannel;
        unsigned m_iCount;
        std::vector<std::pair<TreeNode *, bool>> m_aDiffuseLayers;
        TexturePool *m_pDiffusePool;
        unsigned m_iDiffuseMode;
    };
    std::vector<Move> m_aMoves;
    Layer *m_pActivePaintLayer = nullptr;
};

ChannelRenderState::ChannelRenderState(SceneFrameRenderer &cRenderer, const QString &sChannel, Kernel::SceneRenderMode eMode)
    : m_pSaved(std::make_unique<Saved>())
{
    Saved &s = *m_pSaved;
    const bool bOpacity = sChannel == QStringLiteral("Opacity");
    const bool bChannelOnly = eMode == Kernel::ChannelOnBlack || eMode == Kernel::ChannelOnWhite;

    s.m_pRenderer = &cRenderer;
    s.m_cSwitches = cRenderer.Switches();
    ViewSwitches cOff = s.m_cSwitches;
    cOff.m_bGrid = false;
    cOff.m_bCurves = false;
    cRenderer.SetSwitches(cOff);
    s.m_pPreferences = Kernel()->Preferences();
    if (s.m_pPreferences)
    {
        s.m_bWireOnShaded = s.m_pPreferences->wireonshaded.Value();
        s.m_bFlatLighting = s.m_pPreferences->m_bFlatLighting;
        s.m_cViewportFlat = s.m_pPreferences->viewportflat.Value();
        s.m_pPreferences->wireonshaded.SetValue(false, Attribute::tfSilent);
    }
    if (ViewPort *pView = cRenderer.FilterHost())
        for (unsigned i = 0; i < pView->FilterCount(); ++i)
            if (auto *pFilter = As<TreeNode>(pView->Filter(i)))
            {
                s.m_aFilters.emplace_back(pFilter, pFilter->Visible());
                pFilter->SetVisible(false);
            }

    const std::vector<Material *> aMaterials = SceneMaterials();
    for (Material *pMaterial : aMaterials)
        for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        {
            TexturePool *pPool = pMaterial->Texture(i);
            if (!pPool)
                continue;
            if (!bChannelOnly)
            {
                s.m_aRenderModes.emplace_back(pPool, pPool->RenderMode());
                pPool->SetRenderMode(0);
                continue;
            }
            auto *pLayers = As<LayerContainer>(pPool);
            TexturePool *pBase = pLayers && pLayers->LayerCount() > 0 ? As<TexturePool>(pLayers->Layer(0)) : nullptr;
            if (!pBase)
                continue;
            auto *pPoolNode = As<TreeNode>(pPool);
            s.m_aBases.push_back({pBase, pBase->FileName(), pBase->Name(), pPoolNode, pPoolNode && pPoolNode->Visible()});
            if (pBase->Name() == QStringLiteral("Opacity Background"))
            {
                pBase->SetFileName(s_sWhiteBase);
                if (!bOpacity && pPoolNode)
                    pPoolNode->SetVisible(false);
            }
            else
                pBase->SetFileName(eMode == Kernel::ChannelOnWhite ? s_sWhiteBase : s_sBlackBase);
        }

    s.m_pActivePaintLayer = InterfaceServices::Current().ActivePaintLayer();
    if (sChannel != s_sDiffuse)
    {
        for (Material *pMaterial : aMaterials)
        {
            TexturePool *pDiffusePool = PoolNamed(*pMaterial, s_sDiffuse);
            TexturePool *pChannelPool = PoolNamed(*pMaterial, sChannel);
            auto *pDiffuse = As<LayerContainer>(pDiffusePool);
            auto *pChannel = As<LayerContainer>(pChannelPool);
            if (!pDiffuse || !pChannel || pDiffuse == pChannel)
                continue;
            Saved::Move cMove{pDiffuse, pChannel, 0, {}, pDiffusePool, pDiffusePool->RenderMode()};
            for (unsigned i = 1; i < pDiffuse->LayerCount(); ++i)
                if (auto *pLayer = As<TreeNode>(pDiffuse->Layer(i)))
                {
                    cMove.m_aDiffuseLayers.emplace_back(pLayer, pLayer->Visible());
                    pLayer->SetVisible(false);
                }
            const unsigned iCount = pChannel->LayerCount() > 0 ? pChannel->LayerCount() - 1 : 0;
            // Recorded before the move, so that an error part-way moves back what moved.
            s.m_aMoves.push_back(std::move(cMove));
            Saved::Move &cRecorded = s.m_aMoves.back();
            for (unsigned k = 0; k < iCount; ++k)
            {
                Layer *pLayer = pChannel->Layer(1);
                pChannel->UnlinkLayer(pLayer);
                pDiffuse->AddLayer(pLayer);
                ++cRecorded.m_iCount;
            }
            if (pDiffusePool->RenderMode() != 1)
                pDiffusePool->SetRenderMode(1);
        }
    }

    if (bChannelOnly || eMode == Kernel::FlatShading)
    {
        if (s.m_pPreferences)
            s.m_pPreferences->m_bFlatLighting = true;
    }
    if (bChannelOnly)
    {
        if (s.m_pPreferences)
            s.m_pPreferences->viewportflat.SetValue(Color(0.0f, 0.0f, 0.0f, 0.0f), Attribute::tfSilent);
        cOff.m_bGradient = false;
        cRenderer.SetSwitches(cOff);
    }
}

ChannelRenderState::~ChannelRenderState()
{
    // Undone in the reverse order of the changes: the layer moves saved the "Diffuse" pool's
    // render mode after the shading modes had set it, so they go back first.
    Saved &s = *m_pSaved;
    for (auto it = s.m_aMoves.rbegin(); it != s.m_aMoves.rend(); ++it)
    {
        const Saved::Move &cMove = *it;
        const unsigned iLayers = cMove.m_pDiffuse->LayerCount();
        for (unsigned k = 0; k < cMove.m_iCount && iLayers >= cMove.m_iCount; ++k)
        {
            Layer *pLayer = cMove.m_pDiffuse->Layer(iLayers - cMove.m_iCount);
            cMove.m_pDiffuse->UnlinkLayer(pLayer);
            cMove.m_pChannel->AddLayer(pLayer);
        }
        for (const auto &[pLayer, bVisible] : cMove.m_aDiffuseLayers)
            pLayer->SetVisible(bVisible);
        cMove.m_pDiffusePool->SetRenderMode(cMove.m_iDiffuseMode);
    }
    InterfaceServices &cInterface = InterfaceServices::Current();
    if (cInterface.ActivePaintLayer() != s.m_pActivePaintLayer)
        cInterface.SetActivePaintLayer(s.m_pActivePaintLayer);
    for (const Saved::Base &cBase : s.m_aBases)
    {
        cBase.m_pBase->SetFileName(cBase.m_sFileName);
        cBase.m_pBase->SetName(cBase.m_sName);
        if (cBase.m_pPool && cBase.m_pPool->Visible() != cBase.m_bPoolVisible)
            cBase.m_pPool->SetVisible(cBase.m_bPoolVisible);
    }
    for (const auto &[pPool, iMode] : s.m_aRenderModes)
        pPool->SetRenderMode(iMode);
    for (const auto &[pFilter, bVisible] : s.m_aFilters)
        pFilter->SetVisible(bVisible);
    if (s.m_pPreferences)
    {
        s.m_pPreferences->wireonshaded.SetValue(s.m_bWireOnShaded, Attribute::tfSilent);
        s.m_pPreferences->m_bFlatLighting = s.m_bFlatLighting;
        s.m_pPreferences->viewportflat.SetValue(s.m_cViewportFlat, Attribute::tfSilent);
    }
    s.m_pRenderer->SetSwitches(s.m_cSwitches);
}

} // namespace kalvex::detail
