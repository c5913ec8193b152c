#pragma once
/// \file DaeAnimationElement.h
/// The sampled data of one COLLADA "animation": the key times, values, interpolation names and
/// tangents of its sampler, and their filling into SDK curves. The arrays come from an outside
/// file: each counts what it really holds, and the key count is what every per-key array holds.

#include "collada/DaeSource.h"
#include "collada/DaeWrappers.h"
#include "core/string/KString.h"

#include <libxml/tree.h>

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimLayer;
class KPqxNode;
class KPqxSdkManager;

/// One array of sampled animation values, how many values make one key and how many values
/// the array holds.
template <typename T>
struct DaeAnimationValues
{
    T *mArray = nullptr;
    int mValuesPerKey = 0;
    int mCount = 0;
};

/// "STEP", "LINEAR" and "BEZIER" for the SDK's constant, linear and cubic interpolations; ""
/// for any other.
const char *DaeInterpolationName(uint32_t pInterpolation);

class DaeAnimationElement : public DaeElement
{
public:
    DaeAnimationElement() = default;
    /// Frees the sampler arrays.
    ~DaeAnimationElement() override;

    /// The number of output values per key.
    int GetOutputValuesPerKey() const { return mOutputs.mValuesPerKey; }

    /// Reads the sampler of the animation's first channel, found among the animation's
    /// children by id, and its INPUT, OUTPUT, INTERPOLATION, IN_TANGENT and OUT_TANGENT sources
    /// from the map. Without INPUT or OUTPUT there are no keys. An earlier read is dropped.
    void ReadSampler(xmlNode *pAnimation, const DaeSourceMap &pSources);
    /// Fills the curve with one key per sampled key from the output component, values (and
    /// the slopes formed from them) times the factor. An interpolation name other than LINEAR,
    /// STEP, BEZIER and HERMITE is warned of through the manager and read as BEZIER. Nothing
    /// happens without a curve or keys, or for a component beyond the output's.
    void FillCurve(KPqxAnimCurve *pCurve, int pComponent, double pFactor, KPqxSdkManager *pManager) const;
    /// Splits each key's matrix of 16 values into the translation (times the factor), rotation
    /// and scaling curves X, Y and Z of the node in the layer, linear keys. False, nothing
    /// filled, unless the output holds 16 values per key.
    bool FillTransformCurves(KPqxNode *pNode, KPqxAnimLayer *pLayer, double pFactor) const;

    /// Takes the curve's keys: times in seconds, values over the factor, one value a key, the
    /// interpolation names ("STEP", "LINEAR", "BEZIER", else empty) and, when some key is
    /// cubic, the (time, value) of each key's left and right control points. An earlier
    /// content is dropped; a null curve leaves none.
    void SetFromCurve(const KPqxAnimCurve *pCurve, double pFactor);
    /// An "animation" under the parent with the sources of the keys, their sampler and the
    /// channel to the element id + "/" + target; ids start with node + "-" + target.
    void Write(xmlNode *pParent, const KString &pNode, const KString &pTarget, const KString &pElementId) const;

    int mKeyCount = 0;
    double *mKeyTimes = nullptr;
    DaeAnimationValues<double> mOutputs;
    DaeAnimationValues<KString> mInterpolations;
    DaeAnimationValues<double> mInTangents;
    DaeAnimationValues<double> mOutTangents;

private:
    void FreeArrays();
};

} // namespace pqxsdk_2012_0
