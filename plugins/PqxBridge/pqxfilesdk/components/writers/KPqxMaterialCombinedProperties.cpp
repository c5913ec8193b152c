/*
 * Puts combined values on a material when constructed and takes them off when destroyed, so the
 * write has to happen within the object's lifetime and the material has to outlive it. A table of
 * rows names each combined property, its sources and its formula. For each row the constructor
 * either saves the existing property in a HeldProperty or creates a new one, then sets the
 * computed value. The destructor destroys the created ones and restores the held ones.
 */
#include "writers/KPqxMaterialCombinedProperties.h"

#include "core/values/KPqxDataType.h"
#include "core/values/KPqxTypedValue.h"
#include "geometry/KPqxMaterials.h"

namespace pqxsdk_2012_0 {

namespace {

enum class CombinedKind
{
    eProduct,      // colour × factor, per component
    eValue,        // the source value itself
    eOpacity,      // 1 − mean colour × factor
    eReflectivity, // mean colour × factor × factor
};

struct CombinedRow
{
    const char *mName;
    CombinedKind mKind;
    /// Null for a value without a colour.
    const char *mColor;
    const char *mFactor;
    bool mPhongOnly;
};

// The constructor takes its rows in this order, so it is also the order in which missing
// properties are created.
constexpr CombinedRow cCombinedRows[] = {
    {"Emissive", CombinedKind::eProduct, "EmissiveColor", "EmissiveFactor", false},
    {"Ambient", CombinedKind::eProduct, "AmbientColor", "AmbientFactor", false},
    {"Diffuse", CombinedKind::eProduct, "DiffuseColor", "DiffuseFactor", false},
    {"Specular", CombinedKind::eProduct, "SpecularColor", "SpecularFactor", true},
    {"Shininess", CombinedKind::eValue, nullptr, "ShininessExponent", true},
    {"Opacity", CombinedKind::eOpacity, "TransparentColor", "TransparencyFactor", false},
    {"Reflectivity", CombinedKind::eReflectivity, "ReflectionColor", "ReflectionFactor", true},
};

pqxDouble3 CombinedColorOf(const KPqxObject &pMaterial, const char *pName)
{
    // A row without a colour reads as zeros, for the material and the reference alike, so
    // "Shininess" is compared by its factor alone.
    return pName ? pMaterial.FindProperty(pName).Get<pqxDouble3>(ePqxDouble3) : pqxDouble3{};
}

double CombinedFactorOf(const KPqxObject &pMaterial, const char *pName)
{
    // Unlike the colour, the factor is named in every row, so there is no null test here.
    return pMaterial.FindProperty(pName).Get<double>(ePqxDouble);
}

/// The reference has the row's sources with exactly the material's values.
bool CombinedSameSources(const KPqxObject &pMaterial, const KPqxObject *pReference, const CombinedRow &pRow)
{
    return pReference && pReference->GetRuntimeClassId() == pMaterial.GetRuntimeClassId() &&
           CombinedColorOf(pMaterial, pRow.mColor) == CombinedColorOf(*pReference, pRow.mColor) &&
           CombinedFactorOf(pMaterial, pRow.mFactor) == CombinedFactorOf(*pReference, pRow.mFactor);
}

} // namespace

/// A property of a combined name the material had before the write: what it needs to get back.
struct KPqxMaterialCombinedProperties::HeldProperty
{
    // Members are initialised in the order declared here: mType has to stay ahead of mValue, whose
    // buffer is made for that type.
    KPqxProperty mProperty;
    EPqxType mType = ePqxUndefined;
    void *mValue = nullptr;
    int mInherited = 0;
    uint32_t mFlags = 0;
    bool mHasMin = false;
    bool mHasMax = false;
    double mMin = 0.0;
    double mMax = 0.0;

    explicit HeldProperty(const KPqxProperty &pProperty)
        : mProperty(pProperty)
        , mType(pProperty.GetPropertyDataType().GetType())
        , mValue(NewTypedValue(mType))
        , mInherited(pProperty.IsValueInherited())
        , mHasMin(pProperty.HasMinLimit())
        , mHasMax(pProperty.HasMaxLimit())
        , mMin(pProperty.GetMinLimit())
        , mMax(pProperty.GetMaxLimit())
    {
        // A type that gives no buffer has no value saved, and Restore then leaves the value alone
        // while still putting back flags and limits.
        if (mValue)
            pProperty.Get(mValue, mType);
        for (int lBit = 0; lBit < 32; ++lBit)
            if (pProperty.GetFlag(1u << lBit))
                mFlags |= 1u << lBit;
    }
    // The value buffer has a single owner; a copy would delete it a second time.
    HeldProperty(const HeldProperty &) = delete;
    HeldProperty &operator=(const HeldProperty &) = delete;
    ~HeldProperty() { DeleteTypedValue(mType, mValue); }

    void Restore()
    {
        if (mValue)
            mProperty.Set(mValue, mType, false);
        // Applied after Set, so a held inheritance mode has the last word over the value just
        // written.
        if (mInherited)
            mProperty.SetValueInheritance(mInherited);
        for (int lBit = 0; lBit < 32; ++lBit) {
            const uint32_t lFlag = 1u << lBit;
            // Only flags that differ now from the saved bits are touched.
            if (mProperty.GetFlag(lFlag) != ((mFlags & lFlag) != 0))
                mProperty.ModifyFlag(lFlag, (mFlags & lFlag) != 0);
        }
        if (mHasMin)
            mProperty.SetMinLimit(mMin);
        if (mHasMax)
            mProperty.SetMaxLimit(mMax);
    }
};

KPqxMaterialCombinedProperties::KPqxMaterialCombinedProperties(KPqxSurfaceMaterial &pMaterial,
                                                               const KPqxObject *pReference)
{
    // Both lists stay empty for other materials, so the destructor has nothing to undo. A Phong
    // material gets its rows only because it passes this test as well.
    if (!pMaterial.Is(KPqxSurfaceLambert::ClassId))
        return;
    const bool lPhong = pMaterial.Is(KPqxSurfacePhong::ClassId);
    for (const CombinedRow &lRow : cCombinedRows) {
        // An equal reference gives the reader the same value; a property of that name the
        // material has of its own is then written as it is.
        if ((lRow.mPhongOnly && !lPhong) || CombinedSameSources(pMaterial, pReference, lRow))
            continue;
        const bool lVector = lRow.mKind == CombinedKind::eProduct;
        KPqxProperty lProperty = pMaterial.FindProperty(lRow.mName);
        if (lProperty.IsValid()) {
            // The old value has to be saved before the Set calls below overwrite it.
            mHeld.push_back(std::make_unique<HeldProperty>(lProperty));
        } else {
            lProperty = KPqxProperty::CreateOnObject(&pMaterial, lVector ? DTVector : DTNumber, lRow.mName);
            if (!lProperty.IsValid())
                continue;
            // Only properties made here are listed for destruction; one the material already had
            // goes to mHeld instead, so no property is in both lists.
            mCreated.push_back(lProperty);
        }
        const pqxDouble3 lColor = CombinedColorOf(pMaterial, lRow.mColor);
        const double lFactor = CombinedFactorOf(pMaterial, lRow.mFactor);
        const double lMean = (lColor.mData[0] + lColor.mData[1] + lColor.mData[2]) / 3.0;
        double lNumber = lFactor;
        switch (lRow.mKind) {
        case CombinedKind::eProduct: {
            // Colour (0.8, 0.4, 0.2) with factor 0.5 gives (0.4, 0.2, 0.1).
            const pqxDouble3 lProduct{{lColor.mData[0] * lFactor, lColor.mData[1] * lFactor, lColor.mData[2] * lFactor}};
            lProperty.Set(&lProduct, ePqxDouble3, false);
            // Goes on to the next row, past the Set of a single number after the switch.
            continue;
        }
        // lNumber already holds the factor, here the exponent, which goes out unchanged.
        case CombinedKind::eValue:
            break;
        case CombinedKind::eOpacity:
            // Colour (0.9, 0.6, 0.3) has the mean 0.6; with factor 0.5 the opacity is 1 - 0.3 =
            // 0.7.
            lNumber = 1.0 - lMean * lFactor;
            break;
        // A mean of 0.5 with factor 0.5 gives 0.125; dividing by the factor once gives 0.25, the
        // plain product.
        case CombinedKind::eReflectivity:
            // The factor counts twice; readers of the format divide it out again.
            lNumber = lMean * lFactor * lFactor;
            break;
        }
        lProperty.Set(&lNumber, ePqxDouble, false);
    }
}

KPqxMaterialCombinedProperties::~KPqxMaterialCombinedProperties()
{
    for (KPqxProperty &lCreated : mCreated)
        lCreated.Destroy();
    for (const std::unique_ptr<HeldProperty> &lHeld : mHeld)
        lHeld->Restore();
}

} // namespace pqxsdk_2012_0
