/*
 * Base of the brushes: it keeps the settings as attributes, gives strokes the values in effect and
 * supplies default answers for derived classes to override. Size and strength exist once for world
 * space and once for screen space, and the screen-space attribute decides which pair is read and
 * written. The falloff curve is owned by the brush, while a second attribute points to the same
 * curve. Serialize and the assignment operator cover the same settings, which is how each
 * configuration keeps its own values in memory and in files.
 */
#include "BrushOperation.h"

#include "ScriptWriter.h"
#include "BrushConfiguration.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "Stream.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"

namespace kalvex {

BrushOperation::BrushOperation()
    : m_bScreenSpace(this, QStringLiteral("screenspace")), m_bInverted(this, QStringLiteral("inverted")),
      m_bOrientToSurface(this, QStringLiteral("orienttosurface")),
      m_fNormalBrushSize(this, QStringLiteral("normalbrushsize"), 0.0f, 1.0f, 1.0f, 2),
      m_fNormalBrushStrength(this, QStringLiteral("normalbrushstrength"), 0.0f, 1.0f, 1.0f, 2),
      m_fScreenBrushSize(this, QStringLiteral("screenbrushsize"), 0.0f, 1.0f, 1.0f, 2),
      m_fScreenBrushStrength(this, QStringLiteral("screenbrushstrength"), 0.0f, 1.0f, 1.0f, 2),
      m_fMaxBrushSize(this, QStringLiteral("maxbrushsize"), 0.0f, 1.0f, 1.0f, 2),
      m_fMaxBrushStrength(this, QStringLiteral("maxbrushstrength"), 0.0f, 1.0f, 1.0f, 2),
      m_fBrushSizeBias(this, QStringLiteral("brushsizebias"), 0.0f, 1.0f, 1.0f, 2),
      m_fBrushStrengthBias(this, QStringLiteral("brushstrengthbias"), 0.0f, 1.0f, 1.0f, 2),
      m_cStrokeSmoothing(this, QStringLiteral("strokesmoothing"), tr("Distance")),
      m_cSteadyStroke(this, QStringLiteral("steadystroke"), tr("Distance")),
      m_bRememberSize(this, QStringLiteral("remembersize")), m_iDirection(this, QStringLiteral("direction")),
      m_cStampConfig(this, QStringLiteral("stampcfg"), StampConfiguration()),
      m_cMirrorConfig(this, QStringLiteral("mirrorcfg"), MirrorConfiguration()), m_eFlood(this, QStringLiteral("flood")),
      m_cPressure(this, QStringLiteral("pressure")), m_pFalloff(this, QStringLiteral("falloff")),
      m_iFalloffIndex(this, QStringLiteral("falloffindex")), m_pFalloffCurve(this, QStringLiteral("falloffcurve")),
      m_cFalloffBasedOnFacingAngle(this, QStringLiteral("falloffbasedonfacingangle"))
{
    m_pFalloff.SetName(tr("Falloff"));
    m_pFalloff.SetCategory(tr("Falloff"), false);
    m_pFalloff.SetIndex(8);
    m_cStampConfig.SetName(tr("Use Stamp"));
    m_cStampConfig.SetIndex(4);
    m_cMirrorConfig.SetName(tr("Mirror"));
    m_cMirrorConfig.SetIndex(2);
    // The same preset number as Brush::s_iDefaultFalloffPreset.
    m_iFalloffIndex = 2;
    // Being hidden also keeps changes of the index out of recorded scripts, since OnNodeEvent
    // records visible attributes only.
    m_iFalloffIndex.SetVisible(false);
    LoadTemplate(QString(), false);
    m_eTriggerType = ttDefault;
    m_pFalloffCurve.SetVisible(false);
    // A second pointer to the same curve, not a copy; TakeFalloffCopy must keep the two in step.
    m_pFalloffCurve = m_pFalloff.Value();

    m_cFalloffBasedOnFacingAngle.SetCategory(tr("Falloff"), false);
    m_cFalloffBasedOnFacingAngle.SetIndex(10);
    m_cFalloffBasedOnFacingAngle.SetName(tr("Falloff based on Facing Angle"));
    // The angles are built in a local copy and reach the attribute only with the assignment below.
    CheckableFloatArray cAngles = m_cFalloffBasedOnFacingAngle.Value();
    cAngles.AddElement(0, tr("Falloff Start Angle:"), 0.0f, 90.0f, 60.0f);
    cAngles.AddElement(1, tr("Falloff Range:"), 0.0f, 90.0f, 20.0f);
    cAngles.SetComplementary(true);
    m_cFalloffBasedOnFacingAngle = cAngles;
    m_cFalloffBasedOnFacingAngle.SetVisible(false);
}

BrushOperation::~BrushOperation()
{
    // The brush owns the curve of "falloff"; its destruction clears both pointer attributes.
    m_pFalloff.DeleteTarget();
}

void BrushOperation::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    // Recognised by address, and handled before the tests below, so a flood runs whether or not
    // commands are being recorded.
    if (&cAttribute == &m_eFlood)
        detail::InterfaceServices::Current().RunFloodCommand();
    if (!cAttribute.Visible() || !detail::IsCommandRecording())
        return;
    // An attribute without an owner is recorded under this brush.
    const Node *pOwner = cAttribute.Owner() ? cAttribute.Owner() : this;
    ScriptWriter::SetAttribute(pOwner->RuntimeClass()->Name(), pOwner->Name(), cAttribute.Name(), cAttribute.AsString(0));
}

QString BrushOperation::StringID(const ClassDesc *) const
{
    // The identity comes from the active configuration, so a brush has an empty id and display
    // name until one is set.
    return m_pActiveConfiguration ? m_pActiveConfiguration->StringID() : QString();
}

QString BrushOperation::DisplayName() const
{
    return m_pActiveConfiguration ? m_pActiveConfiguration->DisplayName() : QString();
}

// The record has no length or field tags, so the order here is the format, and reading must
// consume exactly what storing wrote. A setting added here belongs in operator= as well, or it
// would be lost when configurations are switched.
void BrushOperation::Serialize(Stream &cStream)
{
    Node::Serialize(cStream);
    for (Attribute *pAttribute : std::initializer_list<Attribute *>{
             &m_fNormalBrushSize, &m_fNormalBrushStrength, &m_bInverted, &m_fBrushSizeBias, &m_fBrushStrengthBias,
             &m_iDirection, &m_bRememberSize, &m_bOrientToSurface})
        pAttribute->Serialize(cStream);
    for (AttributeCheckableFloat *pAttribute : {&m_cStrokeSmoothing, &m_cSteadyStroke})
    {
        // State and distance are stored as two plain values without the label. Loading puts them
        // together into a new CheckableFloat.
        bool bState = pAttribute->Value().State();
        float fValue = pAttribute->Value().Value();
        cStream == bState;
        cStream == fValue;
        if (!cStream.IsStoring())
            *pAttribute = CheckableFloat(bState, fValue);
    }

    StampConfiguration cStamp = StampConfig();
    cStamp.Serialize(cStream);
    if (!cStream.IsStoring())
        SetStampConfig(cStamp);

    // Serves as a buffer in both directions. Falloff can return the current preset when the brush
    // has no curve, so the preset's shape is what gets stored; with neither, this fresh curve is
    // written and the record keeps its layout.
    NURBSCurve cCurve(2, false);
    if (cStream.IsStoring())
    {
        if (const NURBSCurve *pFalloff = Falloff())
            cCurve = *pFalloff;
        cCurve.Serialize(cStream);
    }
    else
    {
        cCurve.Serialize(cStream);
        // SetFalloff copies the curve, so handing it a local one is fine.
        SetFalloff(&cCurve);
    }

    cStream == m_iFalloffIndex;
}

bool BrushOperation::ExecuteAndInvert()
{
    return true;
}

// The word enum is required because the method has the same name as the type and hides it.
enum BrushOperation::StampSizingMode BrushOperation::StampSizingMode()
{
    return ssDefault;
}

bool BrushOperation::IsScreenSpace() const
{
    return m_bScreenSpace.Value();
}

float BrushOperation::BrushSize() const
{
    // With a screen size of 0.3 and a normal size of 0.8, the result is 0.3 in screen space and
    // 0.8 otherwise.
    return m_bScreenSpace.Value() ? m_fScreenBrushSize.Value() : m_fNormalBrushSize.Value();
}

float BrushOperation::BrushStrength() const
{
    return m_bScreenSpace.Value() ? m_fScreenBrushStrength.Value() : m_fNormalBrushStrength.Value();
}

// Writes the attribute that BrushSize reads in the current space; the size for the other space
// stays as it was. Switch the space first if the value is meant for the other one.
void BrushOperation::SetBrushSize(float fSize)
{
    (m_bScreenSpace.Value() ? m_fScreenBrushSize : m_fNormalBrushSize).SetValue(fSize, 0);
}

void BrushOperation::SetBrushStrength(float fStrength)
{
    (m_bScreenSpace.Value() ? m_fScreenBrushStrength : m_fNormalBrushStrength).SetValue(fStrength, 0);
}

float BrushOperation::EffectiveBrushSize() const
{
    // The scale is applied to the result only and the stored size stays unchanged: size 0.5 with
    // scale 1.5 gives 0.75. The product is not limited here.
    return BrushSize() * m_fBrushSizeScale;
}

float BrushOperation::EffectiveBrushStrength() const
{
    return BrushStrength() * m_fBrushStrengthScale;
}

float BrushOperation::BrushSizeBias() const
{
    return m_fBrushSizeBias.Value();
}

float BrushOperation::BrushStrengthBias() const
{
    return m_fBrushStrengthBias.Value();
}

float BrushOperation::MaxBrushSize() const
{
    return m_fMaxBrushSize.Value();
}

float BrushOperation::MaxBrushStrength() const
{
    return m_fMaxBrushStrength.Value();
}

bool BrushOperation::UsesStrokeSmoothing() const
{
    return m_cStrokeSmoothing.Value().State();
}

float BrushOperation::StrokeSmoothingDistance() const
{
    return m_cStrokeSmoothing.Value().Value();
}

void BrushOperation::SetStrokeSmoothing(bool bOn, float fDistance)
{
    // State and distance go in as one value, so no reader sees the new state with the old
    // distance.
    m_cStrokeSmoothing.SetValue(CheckableFloat(bOn, fDistance), 0);
}

bool BrushOperation::HasCustomCursor()
{
    return false;
}

bool BrushOperation::UsesSteadyStroke() const
{
    return m_cSteadyStroke.Value().State();
}

float BrushOperation::SteadyStrokeDistance() const
{
    return m_cSteadyStroke.Value().Value();
}

void BrushOperation::SetSteadyStroke(bool bOn, float fDistance)
{
    m_cSteadyStroke.SetValue(CheckableFloat(bOn, fDistance), 0);
}

void BrushOperation::SetStampSizingMode(enum StampSizingMode)
{
}

// The brush's own curve wins; without one, the interface's current preset is used. The caller must
// not delete the result, as it belongs to the brush or is a shared preset.
NURBSCurve *BrushOperation::Falloff() const
{
    if (NURBSCurve *pOwn = m_pFalloff.Value())
        return pOwn;
    return detail::InterfaceServices::Current().CurrentFalloffPreset();
}

void BrushOperation::SetFalloff(const NURBSCurve *pCurve)
{
    TakeFalloffCopy(pCurve);
}

// A null source gives the brush a newly constructed curve, so after this call it has a curve of
// its own in any case.
void BrushOperation::TakeFalloffCopy(const NURBSCurve *pCurve)
{
    // Copy before the old curve goes: the source may be the brush's own curve.
    auto *pNew = new NURBSCurve(3, false);
    if (pCurve)
        *pNew = *pCurve;
    NURBSCurve *pOld = m_pFalloff.Value();
    m_pFalloff.SetValue(pNew, 0);
    m_pFalloffCurve.SetValue(pNew, Attribute::tfSilent);
    // Deleted last, when both attributes already point to the new curve, so neither is left
    // pointing to freed memory. Deleting null does nothing.
    delete pOld;
}

// The reference points into the curve itself, so it must not be kept across SetFalloff, which
// deletes the old curve.
const Store<float> &BrushOperation::FalloffData() const
{
    // Static, so that the returned reference stays valid when there is no curve at all.
    static const Store<float> s_aNoTable("unknown");
    const NURBSCurve *pCurve = Falloff();
    return pCurve ? pCurve->m_aPrecalc : s_aNoTable;
}

bool BrushOperation::UsesFalloffBasedOnFacingAngle() const
{
    return CheckableFloatArray::State();
}

void BrushOperation::SetFalloffBasedOnFacingAngle(bool bOn)
{
    CheckableFloatArray::SetState(bOn);
}

bool BrushOperation::UsesStampRandomize() const
{
    return StampConfig().m_bRandomize;
}

void BrushOperation::SetStampRandomize(bool bOn)
{
    // The configuration can be read only as a whole and const, so one flag is changed by copying
    // it, editing the copy and setting that.
    StampConfiguration cCopy = StampConfig();
    cCopy.m_bRandomize = bOn;
    SetStampConfig(cCopy);
}

float BrushOperation::BuildUpRate() const
{
    // The base has no rate to offer: a derived brush must override this before anything asks for
    // it.
    ThrowNotOverridden("kalvex::BrushOperation::BuildUpRate");
}

bool BrushOperation::PatchesAtRelease() const
{
    return false;
}

bool BrushOperation::PressureControlsBrushSize() const
{
    return true;
}

bool BrushOperation::PressureControlsBrushStrength() const
{
    return true;
}

bool BrushOperation::IsInverted() const
{
    return m_bInverted.Value();
}

bool BrushOperation::IsOrientedToSurface() const
{
    return m_bOrientToSurface.Value();
}

BrushConfiguration *BrushOperation::ActiveConfiguration() const
{
    return m_pActiveConfiguration;
}

void BrushOperation::SetMirrorConfig(const MirrorConfiguration &cConfiguration)
{
    m_cMirrorConfig.SetValue(cConfiguration, 0);
}

QString BrushOperation::OverlayIcon()
{
    return QString();
}

QPoint BrushOperation::OverlayOffset()
{
    return QPoint(0, 0);
}

// Copies the settings that StoreConfiguration and RestoreConfiguration keep per tool. Screen-space
// size and strength, the maxima, the mirror settings and the active configuration are left alone;
// SetActiveConfiguration sets the last of these itself after restoring.
BrushOperation &BrushOperation::operator=(const BrushOperation &cOther)
{
    if (&cOther == this)
        return *this;
    m_fNormalBrushSize = cOther.m_fNormalBrushSize;
    m_fNormalBrushStrength = cOther.m_fNormalBrushStrength;
    // Both labels are "Distance" on every brush; the value carries the state.
    m_cStrokeSmoothing = cOther.m_cStrokeSmoothing;
    m_cSteadyStroke = cOther.m_cSteadyStroke;
    m_bInverted = cOther.m_bInverted;
    m_fBrushSizeBias = cOther.m_fBrushSizeBias;
    m_fBrushStrengthBias = cOther.m_fBrushStrengthBias;
    m_iDirection.SetValue(cOther.m_iDirection.Value(), 0);
    SetStampConfig(cOther.StampConfig());
    // Asks for the other brush's own curve rather than Falloff(), so that a shared preset is not
    // turned into a private copy. If the other has none, this brush keeps its present curve.
    if (const NURBSCurve *pCurve = cOther.m_pFalloff.Value())
        TakeFalloffCopy(pCurve);
    m_bRememberSize = cOther.m_bRememberSize;
    m_bOrientToSurface = cOther.m_bOrientToSurface;
    m_iFalloffIndex = cOther.m_iFalloffIndex;
    return *this;
}

bool BrushOperation::CanLockLayer() const
{
    return false;
}

bool BrushOperation::CustomPicker()
{
    return false;
}

Node *BrushOperation::AttributeHolderNode()
{
    return this;
}

void BrushOperation::SetFalloffIndex(int iIndex)
{
    // Only notes the number of the preset. The curve does not follow, so a caller choosing another
    // preset must also call SetFalloff.
    m_iFalloffIndex.SetValue(iIndex, Attribute::tfSilent);
}

int BrushOperation::FalloffIndex() const
{
    return m_iFalloffIndex.Value();
}

bool BrushOperation::UsesGlobalBrushSize() const
{
    // A brush that remembers its size uses its own; the others share the global one.
    return !m_bRememberSize.Value();
}

enum BrushOperation::Direction BrushOperation::Direction() const
{
    return static_cast<enum Direction>(m_iDirection.Value());
}

const StampConfiguration &BrushOperation::StampConfig() const
{
    return m_cStampConfig.Value();
}

void BrushOperation::SetStampConfig(const StampConfiguration &cConfiguration)
{
    m_cStampConfig.SetValue(cConfiguration, 0);
}

void BrushOperation::SetStamp(bool bUse, const QString &sFileName)
{
    StampConfiguration cCopy = StampConfig();
    cCopy.m_bEnabled = bUse;
    // An empty name keeps the earlier file, so a stamp can be switched off and on again with empty
    // names and still show the same image.
    if (!sFileName.isEmpty())
        cCopy.m_sFileName = sFileName;
    SetStampConfig(cCopy);
}

const MirrorConfiguration &BrushOperation::MirrorConfig() const
{
    return m_cMirrorConfig.Value();
}

} // namespace kalvex
