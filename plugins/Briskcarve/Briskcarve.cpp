// The sculpt brush's life: construction, copying, its stored form, the command check and
// its answers to the framework's questions.
#include "Briskcarve.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "Mesh.h"
#include "PatchScratch.h"
#include "SculptingPreferences.h"
#include "Stream.h"
#include "SubdivisionLevel.h"

#include <cstdint>

namespace kalvex {

// Members are initialised in the order the class declares them, whatever this list says, and the
// attributes are made in that order; moving a declaration in the header changes it.
Briskcarve::Briskcarve()
    : m_bBilinearSample(this, QStringLiteral("bilinearsample")), m_bGlobalPlane(this, QStringLiteral("globalplane")),
      m_bUpdatePlane(this, QStringLiteral("updateplane")), m_bAffectAllLayers(this, QStringLiteral("affectalllayers")),
      m_sCommand(this, QString()), m_bDrawFromCenter(this, QStringLiteral("drawfromcenter")),
      m_fBuildUpRate(this, QStringLiteral("builduprate"), 0.0f, 1.0f, 1.0f, 2)
{
    m_sCommand.SetCategory(tr("Falloff"), false);
    m_sCommand.SetVisible(false);

    SetBrushStrengthScale(1.0f);
    m_bGlobalPlane = false;
    m_bUpdatePlane = true;

    // The dab's vectors at the block's first 16-byte boundary: 15 × 16 = 240 bytes fit
    // behind any start, since at most 15 bytes are skipped.
    m_pDabRaw = new char[s_iDabBlockSize];
    // Rounds up to a multiple of 16: a start ending in 0x9 moves on 7 bytes to the next address
    // ending in 0x0, and 7 + 240 = 247 still fits in 255.
    const uintptr_t iAligned = (reinterpret_cast<uintptr_t>(m_pDabRaw) + 15) & ~uintptr_t(15);
    m_pDab = reinterpret_cast<HWVector *>(m_pDabRaw + (iAligned - reinterpret_cast<uintptr_t>(m_pDabRaw)));

    SculptingPreferences::Register();
    SculptingPreferences::UpdateVisibility();

    m_sCommand.Connect(Kernel()->m_sNextCommand);
    LoadTemplate(QString(), false);

    // Set after LoadTemplate, so this value wins over any the template brings.
    m_fBuildUpRate = 0.5f;
    m_cFalloffBasedOnFacingAngle.SetVisible(true);
}

Briskcarve::~Briskcarve()
{
    // m_pDab points inside this block and must not be freed itself.
    delete[] m_pDabRaw;
    delete[] m_pStampData;
    // GridRelease frees and nulls both grid blocks as each dab ends, so these are normally null,
    // which delete[] ignores.
    delete[] m_pGridPositionsRaw;
    delete[] m_pGridDeltasRaw;
}

void Briskcarve::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType == etValueChanged && &cAttribute == &m_sCommand &&
        m_sCommand.Value() == QLatin1String(s_pNoRenderCommand))
        SculptingPreferences::DisableRendering();
    BrushOperation::OnNodeEvent(cAttribute, eType);
}

// Here == transfers a field and compares nothing. The order of the lines is the stored format, so
// a new field belongs at the end behind its own version check.
void Briskcarve::Serialize(Stream &cStream)
{
    BrushOperation::Serialize(cStream);
    cStream == m_fBuildUpRate;
    cStream == m_bBilinearSample;
    // Class version 0 (and a stream that does not list the class) ends here; the last three
    // keep their values.
    if (cStream.ClassVersion(StaticClass()) < 1)
        return;
    cStream == m_bAffectAllLayers;
    cStream == m_bGlobalPlane;
    cStream == m_bUpdatePlane;
}

// The method hides the enum of the same name, hence the enum keyword in the return type and the
// cast.
enum BrushOperation::StampSizingMode Briskcarve::StampSizingMode()
{
    const BrushConfiguration *pConfiguration = ActiveConfiguration();
    if (!pConfiguration || pConfiguration->ID() != toolImprint)
        return ssDefault;
    return static_cast<enum StampSizingMode>(m_bDrawFromCenter.Value() ? 1 : 2);
}

float Briskcarve::BuildUpRate() const
{
    return m_fBuildUpRate.Value();
}

bool Briskcarve::PatchesAtRelease() const
{
    const BrushConfiguration *pConfiguration = ActiveConfiguration();
    return pConfiguration && pConfiguration->ID() == toolImprint;
}

// Also true while no configuration is active, since PatchesAtRelease is then false.
bool Briskcarve::PressureControlsBrushSize() const
{
    return !PatchesAtRelease();
}

BrushOperation &Briskcarve::operator=(const BrushOperation &cOther)
{
    // The cast result has the derived type, so this picks the overload below and does not recurse.
    if (const auto *pOther = dynamic_cast<const Briskcarve *>(&cOther))
        return *this = *pOther;
    return BrushOperation::operator=(cOther);
}

Briskcarve &Briskcarve::operator=(const Briskcarve &cOther)
{
    if (&cOther == this)
        return *this;
    BrushOperation::operator=(cOther);
    // Assigns the whole attribute, range included, where the lines below pass values only.
    m_fBuildUpRate = cOther.m_fBuildUpRate;
    m_bBilinearSample = cOther.m_bBilinearSample.Value();
    m_bAffectAllLayers = cOther.m_bAffectAllLayers.Value();
    m_bGlobalPlane = cOther.m_bGlobalPlane.Value();
    m_bUpdatePlane = cOther.m_bUpdatePlane.Value();
    return *this;
}

// AddPatch clears m_bBusy around SetMesh when a stroke moves to another mesh, so the old one can
// be let go.
bool Briskcarve::Unlock(Mesh *)
{
    return !m_bBusy;
}

void Briskcarve::ReleaseMesh()
{
    if (!m_pLevel)
        return;
    SubdivisionLevel *pLevel = m_pLevel;
    pLevel->Unlock();
    pLevel->ContentChanged();
    m_pLevel = nullptr;
}

// For r = 4 this stores 4, 16 and 0.25. AddPatch turns away radii not above 0 except in a flood,
// where r = 0 makes the inverse infinite.
float Briskcarve::SetRadius(float r)
{
    m_fRadius = r;
    m_fRadiusSquared = r * r;
    m_fInverseRadius = 1.0f / r;
    return m_fRadiusSquared;
}

} // namespace kalvex
