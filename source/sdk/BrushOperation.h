#pragma once
/// \file BrushOperation.h
/// The base of every brush: its settings, its stroke interface and its tool presets.

#include "AttributeCheckableFloat.h"
#include "AttributeCurvePointer.h"
#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeVoid.h"
#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "FalloffValue.h"
#include "Matrix.h"
#include "MirrorConfiguration.h"
#include "Operation.h"
#include "StampConfiguration.h"
#include "Store.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QPoint>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace Operations {
class BrushOperation;
}

namespace kalvex {

class BrushConfiguration;
class Image;
class Mesh;
class NURBSCurve;
class Stream;
class SurfacePoint;

/// The base of every sculpt, paint, pose and selection brush that plug-ins register. Every
/// setting is an attribute with a fixed key ("normalbrushsize", "stampcfg", "falloff" ...),
/// so property panels, templates, scripts and the brushes file handle brushes without
/// brush-specific code. A stroke reaches a brush as `BeginStroke`, one `MouseMove` per
/// sample (the stroke's operation publishes the sample in `CurrentSample` first) and
/// `EndStroke`; the base carries each sample to `AddPatch`, where a derived brush works.
///
/// A brush class usually serves several tools, its `BrushConfiguration`s. The process keeps
/// one registry of configurations and, for every configuration the user has left, a brush
/// holding the settings it had then, so that each tool keeps its own settings.
///
/// Brushes whose own stroke operations are not overridden throw "Pure virtual function %1
/// is not overriden in derived class %2" (code 4) from `AddPatch` and `BuildUpRate`.
/// Thread-safety: GUI thread only. The current sample, the previous patch positions, the
/// facing-angle switch and the configuration registry are process-wide and unguarded: one
/// stroke at a time.
class BrushOperation : public Operation
{
    Q_DECLARE_TR_FUNCTIONS(kalvex::BrushOperation)
    KALVEX_DECLARE_CLASS(BrushOperation)

public:
    /// The stroke modifier the interaction code passes; the base only stores it.
    enum Modifier : int
    {
        mNone = 0
    };
    /// How the stroke was started (0, 1 or 2); the base only stores it.
    enum TriggerType : int
    {
        ttDefault = 0
    };
    /// The stamp sizing mode; the base brush has the one mode 0.
    enum StampSizingMode : int
    {
        ssDefault = 0
    };
    /// The mask a query is about: the interface's stamp, the camera's stencil, or (any other
    /// value; callers pass −1) the active one: the stencil while visible, else the stamp.
    enum MaskType : int
    {
        mtActive = -1,
        mtStamp = 0,
        mtStencil = 1
    };
    /// The value of "direction": what `DirectionVector` answers.
    enum Direction : int
    {
        dCenterNormal = 0,
        dAveragedNormal = 1,
        dVertexNormal = 2,
        dForward = 3,
        dRight = 4,
        dX = 5,
        dY = 6,
        dZ = 7,
        dCamera = 8
    };

    /// The sample of the stroke being applied, one record for all brushes; the stroke's
    /// operation fills it before each `MouseMove`.
    struct StrokeSample
    {
        const SurfacePoint *m_pSurfacePoint = nullptr; ///< set only while the operation's step runs
        Vector m_cPosition;                            ///< world position of the patch (picked + offset)
        float m_fSize = 0.0f;                          ///< brush size, scaled by pen pressure
        float m_fRawStrength = 0.0f;                   ///< the pen-pressure factor (1 without)
        float m_fStrengthFactor = 0.0f;                ///< `BrushStrength` × stamp strength variation
        Operations::BrushOperation *m_pOperation = nullptr; ///< the stroke's operation
        unsigned m_iSide = 0;                          ///< 0 as drawn, 1 mirror image (−1 is stored as 1)
        bool m_bMirrored = false;                      ///< the picked point belongs to the mirror image
    };

    BrushOperation();
    ~BrushOperation() override;

    /// \name Node
    /// @{
    /// "flood" with type 0 runs the interface's flood command; then, for type 0, a visible
    /// attribute is recorded as a "setattribute" script line while a script is recorded.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The active configuration's, empty without one.
    QString StringID(const ClassDesc *pClass = nullptr) const override;
    QString DisplayName() const override;
    /// Node part, sizes and strengths, inversion, biases, direction, remember size, orient to
    /// surface, smoothing, steady stroke, stamp, falloff curve, falloff index. The screen-space
    /// flag, screen sizes, maxima, mirror and facing angles are not part of the record.
    void Serialize(Stream &cStream) override;
    /// @}

    /// \name Settings (slots 16 to 43)
    /// @{
    bool ExecuteAndInvert() override;                                      // slot 16: true
    virtual enum StampSizingMode StampSizingMode();                        // slot 17: 0
    virtual bool IsScreenSpace() const;                                    // slot 18
    /// The screen size while "screenspace" is on, else the normal size.
    virtual float BrushSize() const;                                       // slot 19
    virtual float BrushStrength() const;                                   // slot 20
    /// Writes the screen or the normal attribute by the same test, with a change event.
    virtual void SetBrushSize(float fSize);                                // slot 21
    virtual void SetBrushStrength(float fStrength);                        // slot 22
    /// `BrushSize`() × the size scale (a derived brush's own `BrushSize` is scaled too).
    virtual float EffectiveBrushSize() const;                              // slot 23
    virtual float EffectiveBrushStrength() const;                          // slot 24
    /// The share in percent of size and strength kept at zero pen pressure.
    virtual float BrushSizeBias() const;                                   // slot 25
    virtual float BrushStrengthBias() const;                               // slot 26
    virtual float MaxBrushSize() const;                                    // slot 27
    virtual float MaxBrushStrength() const;                                // slot 28
    virtual bool UsesStrokeSmoothing() const;                              // slot 29
    virtual float StrokeSmoothingDistance() const;                         // slot 30
    virtual void SetStrokeSmoothing(bool bOn, float fDistance);            // slot 31
    virtual bool HasCustomCursor();                                        // slot 32: false
    virtual bool UsesSteadyStroke() const;                                 // slot 33
    virtual float SteadyStrokeDistance() const;                            // slot 34
    virtual void SetSteadyStroke(bool bOn, float fDistance);               // slot 35
    virtual void SetStampSizingMode(enum StampSizingMode eMode);           // slot 36: nothing
    /// The brush's own curve, else the interface's current falloff preset (may be null).
    virtual NURBSCurve *Falloff() const;                                   // slot 37
    /// Gives "falloff" a new curve of its own, a copy of the given one (an empty curve for
    /// null), deleting the one held before, with a change event; "falloffcurve" follows
    /// silently. From then on the brush no longer follows the interface's preset.
    virtual void SetFalloff(const NURBSCurve *pCurve);                     // slot 38
    /// The sampled values of `Falloff`(); empty without a curve.
    virtual const Store<float> &FalloffData() const;                       // slot 39
    /// The process-wide facing-angle switch, shared by all brushes.
    virtual bool UsesFalloffBasedOnFacingAngle() const;                    // slot 40
    virtual void SetFalloffBasedOnFacingAngle(bool bOn);                   // slot 41
    virtual bool UsesStampRandomize() const;                               // slot 42
    /// Stores a copy of the stamp configuration with the randomize flag, with an event.
    virtual void SetStampRandomize(bool bOn);                              // slot 43
    /// @}

    /// \name Masks (slots 44 to 53): the stamp, the stencil or the active one
    /// @{
    virtual bool IsMaskEnabled(MaskType eType) const;                      // slot 44
    virtual Image *MaskImage(MaskType eType) const;                        // slot 45
    /// The stencil's matrix is its mirrored matrix for a mirrored sample while the interface
    /// has mirror planes and the stencil's mirror switch is on.
    virtual Matrix MaskMatrix(MaskType eType) const;                       // slot 46
    virtual bool IsMaskInverted(MaskType eType) const;                     // slot 47
    virtual float MaskFactor(MaskType eType) const;                        // slot 48
    virtual bool IsMaskTiled(MaskType eType) const;                        // slot 49
    virtual QString MaskName(MaskType eType) const;                        // slot 50
    virtual bool MaskBuildUp(MaskType eType) const;                        // slot 51
    virtual Image *MaskOpacityImage(MaskType eType) const;                 // slot 52
    virtual void OnMaskChanged(MaskType eType);                            // slot 53: nothing
    /// @}

    /// \name Stroke (slots 54 to 65)
    /// @{
    /// How fast repeated dabs build up; a brush must supply it (the base throws).
    virtual float BuildUpRate() const;                                     // slot 54
    virtual bool PatchesAtRelease() const;                                 // slot 55: false
    virtual bool PressureControlsBrushSize() const;                        // slot 56: true
    virtual bool PressureControlsBrushStrength() const;                    // slot 57: true
    virtual bool IsInverted() const;                                       // slot 58
    virtual bool IsOrientedToSurface() const;                              // slot 59
    /// Turns the interface's stamp so that its normal is v: the in-plane direction becomes
    /// the part of the stamp's direction perpendicular to v; the rest of its frame stays.
    virtual void SetDirectionVector(const Vector &v) const;                // slot 60
    /// Stores modifier and trigger, zeroes both previous patch positions and fires the
    /// kernel's stroke-begin gate. Derived brushes override it and call it.
    virtual void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger); // slot 61
    /// Fires the kernel's stroke-end gate.
    virtual void EndStroke();                                              // slot 62
    /// Calls `AddPatch` with the current sample when it has a surface point on a mesh; then,
    /// in every case, remembers the sample's position for its side. The four pointer values
    /// are not read by the base.
    virtual void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty); // slot 63
    /// Changes the surface under one sample and extends the dirty box; a brush must supply it.
    virtual void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                          float fStrengthFactor, AxisAlignedBoundingBox &cDirty);  // slot 64
    /// Applies the brush to a whole mesh; the base does nothing.
    virtual void Flood(Mesh *pMesh, float fStrength, bool bFacing);        // slot 65
    /// @}

    /// \name Configurations (slots 66 to 80)
    /// @{
    /// Activates, in registry order, every registered configuration with the name (the last
    /// match stays active); an unknown name changes nothing.
    virtual void SetActiveConfiguration(const QString &sName);             // slot 66
    /// Reports the switch for usage data, stores this brush's settings as the state of the
    /// configuration being left, restores the state of the new one (if it has one), makes it
    /// active and hides the heads-up message. Derived brushes call it, then apply their tool.
    virtual void SetActiveConfiguration(BrushConfiguration *pConfiguration); // slot 67
    virtual BrushConfiguration *ActiveConfiguration() const;               // slot 68
    /// Stores a copy in "mirrorcfg" with a change event.
    virtual void SetMirrorConfig(const MirrorConfiguration &cConfiguration); // slot 69
    /// Whether a state is stored for the configuration.
    virtual bool IsConfigurationInited(BrushConfiguration *pConfiguration) const; // slot 70
    /// Copies this brush into the configuration's state, creating it (a brush of this
    /// brush's runtime class) when there is none.
    virtual void StoreConfiguration(BrushConfiguration *pConfiguration);   // slot 71
    /// Copies the configuration's state into this brush; nothing without one.
    virtual void RestoreConfiguration(BrushConfiguration *pConfiguration); // slot 72
    virtual QString OverlayIcon();                                         // slot 73: ""
    virtual QPoint OverlayOffset();                                        // slot 74: (0, 0)
    /// Copies sizes, strengths, smoothing, steady stroke, inversion, biases and direction, the
    /// stamp configuration, the falloff curve (only when the source holds one), remember size,
    /// orient to surface and falloff index. Direction, stamp and curve are set with events,
    /// the rest silently. Brushes override it for their own attributes and call it.
    virtual BrushOperation &operator=(const BrushOperation &cOther);      // slot 75
    virtual bool CanLockLayer() const;                                     // slot 76: false
    virtual bool CustomPicker();                                           // slot 77: false
    /// The node whose attributes the properties panel shows: the brush itself.
    virtual Node *AttributeHolderNode();                                   // slot 78
    /// Sets "falloffindex" silently: the falloff preset a tool starts with.
    virtual void SetFalloffIndex(int iIndex);                              // slot 79
    virtual int FalloffIndex() const;                                      // slot 80
    /// @}

    /// \name Plain accessors
    /// @{
    void SetBrushSizeScale(float fScale) { m_fBrushSizeScale = fScale; }
    void SetBrushStrengthScale(float fScale) { m_fBrushStrengthScale = fScale; }
    float BrushStrengthScale() const { return m_fBrushStrengthScale; }
    /// The share of a size or strength that a stroke keeps at the pen pressure (0 to 1):
    /// (1 − b) × pressure + b, b the bias in percent over 100; the whole at full pressure.
    static float PressureFactor(float fBiasPercent, float fPressure)
    {
        const float b = fBiasPercent * 0.01f;
        return (1.0f - b) * fPressure + b;
    }
    /// True while "remembersize" is off: the interface then gives the brush its global size.
    bool UsesGlobalBrushSize() const;
    enum Direction Direction() const;
    const StampConfiguration &StampConfig() const;
    /// Stores a copy in "stampcfg" with a change event.
    void SetStampConfig(const StampConfiguration &cConfiguration);
    /// Stores a copy of the stamp configuration with the use flag, and the image file when
    /// the text is not empty.
    void SetStamp(bool bUse, const QString &sFileName);
    const MirrorConfiguration &MirrorConfig() const;
    /// The falloff table entry at x in [0, 1].
    float FalloffValue(float fX) const { return kalvex::FalloffValue(FalloffData(), fX); }
    Modifier CurrentModifier() const { return m_eModifier; }
    TriggerType CurrentTriggerType() const { return m_eTriggerType; }
    /// The previous patch position of the current sample's side: (0, 0, 0) until that side's
    /// first sample of the stroke.
    static Vector PreviousPatchPosition();
    /// The direction of the current sample for the brush's tool entry's direction mode,
    /// interpolated between the current and the previous dab of the stroke record; iVertex
    /// (−1 for none) selects the vertex normal of mode 2. (0, 0, 0) without a stroke record
    /// for the modes that need one, and for unknown modes.
    Vector DirectionVector(unsigned iVertex) const;
    /// @}

    /// The sample of the stroke being applied (shared by all brushes).
    static StrokeSample &CurrentSample();

    /// \name The configuration registry
    /// @{
    /// Appends the configuration (duplicates allowed); when the registry cannot grow it is
    /// silently not added. The registry does not own configurations.
    static void AddConfiguration(BrushConfiguration *pConfiguration);
    static unsigned ConfigurationCount();
    /// The configuration at the index, which the caller keeps below the count.
    static BrushConfiguration *Configuration(unsigned iIndex);
    /// Writes or reads every stored state: an int32 count, then per state the configuration
    /// and the brush. Reading attaches each state to the registered configuration of the same
    /// name and class name, registering the read configuration when there is none; a state
    /// whose brush class is not registered ends the reading (those read before stay).
    static void SerializeConfigurationStates(Stream &cStream);

    static Store<BrushConfiguration *> s_aConfigurations;
    /// The stored state of every configuration that has one; owns the stored brushes. Never
    /// destroyed: a brush must not go while the services its destruction calls are gone.
    static QHash<BrushConfiguration *, QSharedPointer<BrushOperation>> &s_aConfigurationStates;
    /// @}

    /// \name Settings, in the order they are made
    /// @{
    AttributeInstance<bool> m_bScreenSpace;            ///< "screenspace"
    AttributeInstance<bool> m_bInverted;               ///< "inverted"
    AttributeInstance<bool> m_bOrientToSurface;        ///< "orienttosurface"
    AttributeFloatRange m_fNormalBrushSize;            ///< "normalbrushsize"
    AttributeFloatRange m_fNormalBrushStrength;        ///< "normalbrushstrength"
    AttributeFloatRange m_fScreenBrushSize;            ///< "screenbrushsize"
    AttributeFloatRange m_fScreenBrushStrength;        ///< "screenbrushstrength"
    AttributeFloatRange m_fMaxBrushSize;               ///< "maxbrushsize"
    AttributeFloatRange m_fMaxBrushStrength;           ///< "maxbrushstrength"
    AttributeFloatRange m_fBrushSizeBias;              ///< "brushsizebias"
    AttributeFloatRange m_fBrushStrengthBias;          ///< "brushstrengthbias"
    AttributeCheckableFloat m_cStrokeSmoothing;        ///< "strokesmoothing"
    AttributeCheckableFloat m_cSteadyStroke;           ///< "steadystroke"
    AttributeInstance<bool> m_bRememberSize;           ///< "remembersize"
    AttributeEnumeration m_iDirection;                 ///< "direction"
    AttributeInstance<StampConfiguration> m_cStampConfig;   ///< "stampcfg"
    AttributeInstance<MirrorConfiguration> m_cMirrorConfig; ///< "mirrorcfg"
    EventGate m_eFlood;                                ///< "flood"
    AttributeVoid m_cPressure;                         ///< "pressure"
    AttributeCurvePointer m_pFalloff;                  ///< "falloff": the brush's own curve, owned
    AttributeInstance<int> m_iFalloffIndex;            ///< "falloffindex"
    AttributePointer<NURBSCurve> m_pFalloffCurve;      ///< "falloffcurve": the curve of "falloff"
    AttributeCheckableFloatArray m_cFalloffBasedOnFacingAngle; ///< "falloffbasedonfacingangle": the angles
    /// @}

private:
    /// Gives "falloff" a new curve (a copy of the given one, or empty) with an event and
    /// points "falloffcurve" at it silently.
    void TakeFalloffCopy(const NURBSCurve *pCurve);

    BrushConfiguration *m_pActiveConfiguration = nullptr;
    Modifier m_eModifier = mNone;
    TriggerType m_eTriggerType = ttDefault;
    float m_fBrushSizeScale = 1.0f;
    float m_fBrushStrengthScale = 1.0f;
};

} // namespace kalvex
