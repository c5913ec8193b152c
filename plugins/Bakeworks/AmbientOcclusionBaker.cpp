/*
 * Reads either record of an extraction operation and carries old settings over into the present
 * components. `Serialize` picks the layout by stream version; for the older one it fills the ten
 * members, and `HandOverOldSettings` then writes them as text to the matching components, which
 * must be in `m_aComponents` by that time. `OnNodeEvent` separately replays recorded commands.
 */
#include "AmbientOcclusionBaker.h"
#include "AttributeText.h"

#include "Component.h"

#include "Stream.h"

namespace kalvex {

AmbientOcclusionBaker::AmbientOcclusionBaker() = default;

AmbientOcclusionBaker::~AmbientOcclusionBaker() = default;

void AmbientOcclusionBaker::Serialize(Stream &cStream)
{
    if (!cStream.IsOlderThan(378))
    {
        Mapper::Serialize(cStream);
        return;
    }
    if (cStream.IsNewerThan(371))
        TreeNode::Serialize(cStream);
    else
        SetName(QStringLiteral("Extract Ambient Occlusion #1"));
    // Versions 368 to 377 hold the ten values, and the order of these lines is the record's
    // layout. For older versions the members keep what they had, on a new object the header's
    // defaults, and those are handed over all the same.
    if (cStream.IsNewerThan(367))
    {
        cStream == m_iQuality;
        cStream == m_iMapResolution;
        cStream == m_iDepthResolution;
        cStream == m_bUseAsDiffuse;
        cStream == m_fDarkness;
        cStream == m_fContrast;
        cStream == m_fTolerance;
        cStream == m_sFileName;
        cStream == m_bSkipBackLights;
        cStream == m_bCustomDepth;
    }
    HandOverOldSettings();
}

void AmbientOcclusionBaker::HandOverOldSettings()
{
    const std::pair<const char *, QString> aValues[] = {
        {"quality", QString::number(m_iQuality, 10)},
        {"mapresolution", QString::number(m_iMapResolution, 10)},
        {"depthresolution", QString::number(m_iDepthResolution, 10)},
        {"useasdiffuse", BoolText(m_bUseAsDiffuse)},
        {"darkness", QString::number(double(m_fDarkness), 'g', 6)},
        {"contrast", QString::number(double(m_fContrast), 'g', 6)},
        {"tolerance", QString::number(double(m_fTolerance), 'g', 6)},
        {"filename", m_sFileName},
        {"skipbacklights", BoolText(m_bSkipBackLights)},
        {"customdepth", BoolText(m_bCustomDepth)},
    };
    for (Component *pComponent : m_aComponents)
    {
        if (pComponent->RuntimeClass()->Name() != QLatin1String("AOBakerComponent"))
            continue;
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        // An identifier that the component does not have is passed over, and the other values
        // still go in.
        for (const auto &[pID, sText] : aValues)
            if (Attribute *pAttribute = pComponent->AttributeByID(QString::fromLatin1(pID)))
                pAttribute->SetFromString(sText, Attribute::tfSilent);
    }
}

void AmbientOcclusionBaker::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_sNextCommand && eType == etValueChanged)
        ReplayCommand(QStringLiteral("aobaking"));
    Mapper::OnNodeEvent(cAttribute, eType);
}

} // namespace kalvex
