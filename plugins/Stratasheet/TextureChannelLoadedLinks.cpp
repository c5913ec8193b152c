// The links between paint layers and their channels that a file load checks and, when the load
// fails, cuts: a channel frees the layers of its stack, and a layer read from the file is
// freed by the file's own clean-up too, so during a load the file is its one owner.
#include "TextureChannel.h"

#include "TextureSet.h"
#include "objectmodel/LoadedLinkRules.h"

namespace kalvex {

qsizetype TextureChannel::FindLoadedLayerFault(const QVector<Node *> &aNodes)
{
    QSet<const TextureSet *> aListed;
    for (qsizetype i = 0; i < aNodes.size(); ++i)
        if (const auto *pChannel = dynamic_cast<const TextureChannel *>(aNodes[i]))
            for (const TextureSet *pLayer : pChannel->m_aLayers)
            {
                if (aListed.contains(pLayer))
                    return i;
                aListed.insert(pLayer);
            }
    return -1;
}

void TextureChannel::CutLoadedLayerLinks(const QVector<Node *> &aNodes)
{
    const QSet<const Node *> aLoaded = detail::LoadedNodeSet(aNodes);
    const auto Loaded = [&](const TextureSet *pLayer) { return pLayer && aLoaded.contains(pLayer); };
    for (Node *pNode : aNodes)
        if (auto *pChannel = dynamic_cast<TextureChannel *>(pNode))
        {
            // The mixed composites are the channel's own; the mix list names loaded layers.
            pChannel->ClearComposites();
            Store<TextureSet *> aOwn;
            for (TextureSet *pLayer : pChannel->m_aLayers)
                if (!Loaded(pLayer))
                    aOwn.Add(pLayer);
            pChannel->m_aLayers.Clear();
            for (TextureSet *pLayer : aOwn)
                pChannel->m_aLayers.Add(pLayer);
            if (Loaded(pChannel->m_pActiveLayer))
                pChannel->m_pActiveLayer = nullptr;
            if (Loaded(pChannel->m_pActiveChild))
                pChannel->m_pActiveChild = nullptr;
        }
}

namespace {
[[maybe_unused]] const bool s_bTextureChannelLinkRule =
    detail::AddLoadedLinkRule({&TextureChannel::FindLoadedLayerFault, &TextureChannel::CutLoadedLayerLinks});
} // namespace

} // namespace kalvex
