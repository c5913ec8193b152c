/*
 * Gives map components their neutral defaults: a run that adds no extra progress, no settings
 * beyond one configuration, and an opaque black background. Copying and storing carry the enabled
 * switch and the links to mapper, extraction and utilizer, while the target file name stays
 * behind. The links are plain pointers that destruction leaves alone, so a copy shares the very
 * same objects as its source.
 */
#include "Component.h"

#include "Bakeworks.h"
#include "Mapper.h"
#include "MissingOverride.h"
#include "Stream.h"
#include "Utilizer.h"

namespace kalvex {

Component::Component()
{
    m_sTargetFileName.SetVisible(false);
    LoadTemplate(QString(), false);
}

Component::Component(const Component &cOther)
    : Component()
{
    m_bEnabled.SetValue(cOther.m_bEnabled.Value(), Attribute::tfSilent);
    m_pMapper = cOther.m_pMapper;
    m_pExtraction = cOther.m_pExtraction;
    m_pUtilizer = cOther.m_pUtilizer;
}

Component &Component::operator=(const Component &cOther)
{
    if (this != &cOther)
    {
        m_bEnabled.SetValue(cOther.m_bEnabled.Value(), Attribute::tfSilent);
        m_pMapper = cOther.m_pMapper;
        m_pExtraction = cOther.m_pExtraction;
        m_pUtilizer = cOther.m_pUtilizer;
    }
    return *this;
}

Component::~Component() = default;

void Component::Serialize(Stream &cStream)
{
    cStream == m_bEnabled;
    // A version 0 stream ends after the switch, so the links keep their present values. Reading
    // and writing share this sequence, which makes its order part of the format.
    if (cStream.ClassVersion(Component::StaticClass()) > 0)
    {
        cStream == m_pUtilizer;
        cStream == m_pMapper;
        cStream == m_pExtraction;
    }
}

struct Component::DataInfo Component::DataInfo() const
{
    return {};
}

int Component::Prepare()
{
    return 0;
}

int Component::ProgressWeight() const
{
    return 1;
}

void Component::Cleanup()
{
}

Data Component::ProcessSurfacePoint(const TargetLocation &, const SurfacePoint &)
{
    return Data{};
}

ComponentUI *Component::UserInterface()
{
    RaisePureVirtualCalled("Component::UserInterface", "plugins/Bakeworks/Component", __LINE__);
}

unsigned Component::ConfigurationCount() const
{
    return 1;
}

void Component::SetConfiguration(unsigned)
{
}

// The null tests stand first because the later terms dereference both links.
bool Component::IsValid() const
{
    // A component without a utilizer has nowhere to put its map, so it cannot run.
    return m_pExtraction && m_pUtilizer && m_pExtraction->TargetContainerCount() != 0 &&
           m_pExtraction->SourceCount() != 0 && !m_pUtilizer->m_sFileMask.Value().isEmpty();
}

void Component::SetupPaintLayer(TexturePool *) const
{
}

void Component::OnPhaseEvent(PhaseEventType)
{
}

Data Component::DefaultData() const
{
    return Data{0.0f, 0.0f, 0.0f, 1.0f};
}

} // namespace kalvex
