// The links from an extraction operation to the parts it owns (its components, each with its
// utilizer, its layout and its locator) that a file load checks and, when the load fails,
// cuts: the operation frees its parts, and a part read from the file is freed by the file's
// own clean-up too, so during a load the file is its one owner.
#include "Mapper.h"

#include "Component.h"
#include "Layout.h"
#include "Locator.h"
#include "Utilizer.h"
#include "objectmodel/LoadedLinkRules.h"

#include <QtCore/QSet>

#include <algorithm>

namespace kalvex {

qsizetype Mapper::FindLoadedPartFault(const QVector<Node *> &aNodes)
{
    QSet<const Node *> aOwned;
    // False when the part already has an owner; null is no part.
    const auto Claim = [&](const Node *pPart) {
        if (!pPart)
            return true;
        if (aOwned.contains(pPart))
            return false;
        aOwned.insert(pPart);
        return true;
    };
    for (qsizetype i = 0; i < aNodes.size(); ++i)
        if (const auto *pMapper = dynamic_cast<const Mapper *>(aNodes[i]))
        {
            bool bSound = Claim(pMapper->m_pLayout.Value()) && Claim(pMapper->m_pLocator.Value());
            for (const Component *pComponent : pMapper->m_aComponents)
                bSound = bSound && Claim(pComponent) && Claim(pComponent ? pComponent->m_pUtilizer : nullptr);
            if (!bSound)
                return i;
        }
    // A component that no operation lists frees nothing; two that name one utilizer are
    // harmless unless an operation lists both, which the walk above finds.
    return -1;
}

void Mapper::CutLoadedPartLinks(const QVector<Node *> &aNodes)
{
    const QSet<const Node *> aLoaded = detail::LoadedNodeSet(aNodes);
    const auto Loaded = [&](const Node *pNode) { return pNode && aLoaded.contains(pNode); };
    for (Node *pNode : aNodes)
        if (auto *pMapper = dynamic_cast<Mapper *>(pNode))
        {
            for (Component *pComponent : pMapper->m_aComponents)
                if (pComponent && Loaded(pComponent->m_pUtilizer))
                    pComponent->m_pUtilizer = nullptr;
            std::erase_if(pMapper->m_aComponents, [&](const Component *pComponent) { return Loaded(pComponent); });
            if (Loaded(pMapper->m_pLayout.Value()))
                pMapper->m_pLayout.SetValue(nullptr, Attribute::tfSilent);
            if (Loaded(pMapper->m_pLocator.Value()))
                pMapper->m_pLocator.SetValue(nullptr, Attribute::tfSilent);
        }
}

namespace {
[[maybe_unused]] const bool s_bMapperLinkRule =
    detail::AddLoadedLinkRule({&Mapper::FindLoadedPartFault, &Mapper::CutLoadedPartLinks});
} // namespace

} // namespace kalvex
