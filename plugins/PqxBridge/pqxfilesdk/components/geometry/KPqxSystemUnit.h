#pragma once
/// \file KPqxSystemUnit.h
/// A length unit: its scale factor in centimetres per unit and a multiplier; the nine standard
/// units; conversion factors and names; and the conversion of a whole scene to this unit.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxScene;

/// What a scene's unit conversion touches besides the top-level nodes and their animation.
struct KPqxUnitConversionFlags
{
    /// The nodes below the top level whose "InheritType" is 2 ("Rrs") get their scaling too.
    bool ScaleRrsNodes = true;
    /// The translation and scaling limits of every node.
    bool ScaleLimits = true;
    /// The three matrices of every skin cluster.
    bool ScaleClusters = true;
    /// Light intensity, compensated for the light's decay.
    bool ScaleLightIntensity = true;
    /// The size parameters of area lights.
    bool ScaleLightShaderParameters = true;
    /// Camera near and far planes.
    bool ScaleCameraClipPlanes = true;
};

class KPqxSystemUnit
{
public:
    /// The flags with everything on, the default of the conversions.
    static const KPqxUnitConversionFlags DefaultConversionOptions;

    constexpr explicit KPqxSystemUnit(double pScaleFactor = 1.0, double pMultiplier = 1.0)
        : mScaleFactor(pScaleFactor)
        , mMultiplier(pMultiplier)
    {
    }

    double GetScaleFactor() const { return mScaleFactor; }
    double GetMultiplier() const { return mMultiplier; }

    /// The number a length in this unit is multiplied by to express it in the target.
    double GetConversionFactorTo(const KPqxSystemUnit &pTarget) const;
    /// The number a length in the source unit is multiplied by to express it in this one.
    double GetConversionFactorFrom(const KPqxSystemUnit &pSource) const;
    /// fromScale / toScale, with a numerator of magnitude at most 2.220446049250313e-16 taken
    /// as that value with sign + when it is positive and − otherwise (zero included); the
    /// denominator is used as it stands.
    static double ConversionFactor(double pToScale, double pFromScale);

    /// Both numbers within 1e-6.
    bool operator==(const KPqxSystemUnit &pOther) const;
    bool operator!=(const KPqxSystemUnit &pOther) const { return !(*this == pOther); }

    /// The standard unit's abbreviation ("cm") or singular name ("centimeter") when both
    /// numbers match one within 1e-6; "custom unit" otherwise.
    KString GetScaleFactorAsString(bool pAbbreviated = true) const;
    /// The plural name ("Centimeters"); "Custom unit" for any other unit.
    KString GetScaleFactorAsStringPlural() const;
    /// The unit's label, which is its plural name.
    static KString GetUnitLabel(const KPqxSystemUnit &pUnit) { return pUnit.GetScaleFactorAsStringPlural(); }

    // Scene conversion; this unit is the target. See KPqxSystemUnitConversion.cpp.
    /// Rescales the scene from the unit its global settings hold to this one and records both
    /// units in the settings. Nothing changes but the settings when the units are equal, and
    /// nothing at all unless both scale factors are positive and finite.
    void ConvertScene(KPqxScene *pScene, const KPqxUnitConversionFlags &pFlags = DefaultConversionOptions) const;
    /// The same by putting the whole factor into the scaling of one node whose name holds
    /// "Pqx_Root"; the nodes below it keep their transforms.
    void ConvertScene(KPqxScene *pScene, KPqxNode *pRoot,
                      const KPqxUnitConversionFlags &pFlags = DefaultConversionOptions) const;
    /// The conversion of everything below the start node from the source unit, top-level
    /// nodes included; the settings are not written.
    void ConvertChildren(KPqxNode *pStart, const KPqxSystemUnit &pSource,
                         const KPqxUnitConversionFlags &pFlags = DefaultConversionOptions) const;
    /// Multiplies the "Lcl Scaling" of the node's children (or of the node itself) by this
    /// unit's multiplier; nothing for a multiplier of exactly 1.
    void ApplyMultiplier(KPqxNode *pNode, bool pChildren) const;

    static const KPqxSystemUnit mm;
    static const KPqxSystemUnit cm;
    static const KPqxSystemUnit dm;
    static const KPqxSystemUnit m;
    static const KPqxSystemUnit km;
    static const KPqxSystemUnit Inch;
    static const KPqxSystemUnit Foot;
    static const KPqxSystemUnit Yard;
    static const KPqxSystemUnit Mile;
    /// The nine standard units in index order: mm, cm, dm, m, km, inch, foot, yard, mile.
    static const KPqxSystemUnit *const PredefinedUnits[9];

private:
    /// The conversion core below the start node with the factor from the source unit.
    void ConvertNodes(KPqxNode *pStart, const KPqxSystemUnit &pSource, bool pTopLevel,
                      const KPqxUnitConversionFlags &pFlags) const;

    double mScaleFactor;
    double mMultiplier;
};

} // namespace pqxsdk_2012_0
