/*
 * Specializes the displacement map for vector output. Enabling it selects the subdivision locator,
 * and setting up a paint layer records the vector space and encoding as node attributes. The
 * remaining work is left to DisplacementMap.
 */
#include "VectorDisplacementMap.h"

#include "Bakeworks.h"
#include "SubdivisionLocator.h"

#include "Layer.h"
#include "LayerContainer.h"
#include "TexturePool.h"

namespace kalvex {

namespace {

/// The integer attribute of the node, added when missing, set to the value.
void Mark(Node &cNode, const QString &sID, int iValue)
{
    // An attribute that is already there is reused, so marking a node twice updates the value and
    // adds no duplicate.
    Attribute *pAttribute = cNode.AttributeByID(sID);
    if (!pAttribute)
        pAttribute = cNode.AddAttribute(Attribute::atInteger, sID);
    if (pAttribute)
        pAttribute->SetFromString(QString::number(iValue), Attribute::tfSilent);
}

} // namespace

VectorDisplacementMap::VectorDisplacementMap() : DisplacementMap(Derived{})
{
    SetName(QStringLiteral("Vector Displacement Map"));
    SetHelpID(QStringLiteral("ExtractVDMHelp"));
    LoadAttributes(0);
}

VectorDisplacementMap::~VectorDisplacementMap() = default;

void VectorDisplacementMap::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // Needs an owning extraction. Disabling the map does not switch the locator back.
    if (&cAttribute == &m_bEnabled && eType == etValueChanged && m_bEnabled.Value() && m_pExtraction)
        m_pExtraction->SetLocatorType(SubdivisionLocator::StaticClass());
    DisplacementMap::OnNodeEvent(cAttribute, eType);
}

struct Component::DataInfo VectorDisplacementMap::DataInfo() const
{
    // The keyword struct is required, because the method of the same name hides the type.
    struct DataInfo cInfo = DisplacementMap::DataInfo();
    cInfo.m_sDisplayName = QStringLiteral("Vector Displacement Map");
    return cInfo;
}

void VectorDisplacementMap::SetupPaintLayer(TexturePool *pLayer) const
{
    if (!pLayer)
        return;
    Node *pMarked = pLayer;
    // A layer inside a container that is a texture pool passes the marks on to that container;
    // otherwise the pool given is marked itself.
    if (const auto *pAsLayer = dynamic_cast<const Layer *>(pLayer))
        if (auto *pChannel = dynamic_cast<TexturePool *>(pAsLayer->Container()))
            pMarked = pChannel;
    const int iSpace = m_iSpace.Value();
    // Space 2 is written as 1, space 3 as 0 and the others as 2, so the default space 0 gives 2.
    Mark(*pMarked, QStringLiteral("VectorSpace"), iSpace == 2 ? 1 : (iSpace == 3 ? 0 : 2));
    Mark(*pMarked, QStringLiteral("VectorEncoding"), 0);
    DisplacementMap::SetupPaintLayer(pLayer);
}

} // namespace kalvex
