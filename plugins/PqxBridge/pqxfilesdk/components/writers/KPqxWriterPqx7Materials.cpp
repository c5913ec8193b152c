// The version-7 writer's material block. Lambert and Phong materials carry, for the time of
// their write, combined properties ("Diffuse" = diffuse colour × factor, ...) that readers of
// the file use in place of the colour and factor pairs. The writer removes the combined
// properties it made and gives a property of such a name that the material had before its own
// value back, so writing leaves the material as it was.
#include "writers/KPqxWriterPqx7.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxTypedValue.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxMaterials.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cctype>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

enum class Pqx7Combination
{
    eProduct,      // colour × factor, per component
    eValue,        // the source value itself
    eOpacity,      // 1 − mean colour × factor
    eReflectivity, // mean colour × factor × factor
};

struct Pqx7CombinedRow
{
    const char *mName;
    Pqx7Combination mCombination;
    /// Null for a value without a colour.
    const char *mColor;
    const char *mFactor;
    bool mPhongOnly;
};

constexpr Pqx7CombinedRow cPqx7CombinedRows[] = {
    {"Emissive", Pqx7Combination::eProduct, "EmissiveColor", "EmissiveFactor", false},
    {"Ambient", Pqx7Combination::eProduct, "AmbientColor", "AmbientFactor", false},
    {"Diffuse", Pqx7Combination::eProduct, "DiffuseColor", "DiffuseFactor", false},
    {"Specular", Pqx7Combination::eProduct, "SpecularColor", "SpecularFactor", true},
    {"Shininess", Pqx7Combination::eValue, nullptr, "ShininessExponent", true},
    {"Opacity", Pqx7Combination::eOpacity, "TransparentColor", "TransparencyFactor", false},
    {"Reflectivity", Pqx7Combination::eReflectivity, "ReflectionColor", "ReflectionFactor", true},
};

pqxDouble3 Pqx7ColorOf(const KPqxObject &pMaterial, const char *pName)
{
    return pName ? pMaterial.FindProperty(pName).Get<pqxDouble3>(ePqxDouble3) : pqxDouble3{};
}

double Pqx7FactorOf(const KPqxObject &pMaterial, const char *pName)
{
    return pMaterial.FindProperty(pName).Get<double>(ePqxDouble);
}

/// The reference has the row's sources with exactly the material's values.
bool Pqx7SameSources(const KPqxObject &pMaterial, const KPqxObject *pReference, const Pqx7CombinedRow &pRow)
{
    return pReference && pReference->GetRuntimeClassId() == pMaterial.GetRuntimeClassId() &&
           Pqx7ColorOf(pMaterial, pRow.mColor) == Pqx7ColorOf(*pReference, pRow.mColor) &&
           Pqx7FactorOf(pMaterial, pRow.mFactor) == Pqx7FactorOf(*pReference, pRow.mFactor);
}

/// A property of a combined name the material had before the write: what it needs to get back.
struct Pqx7HeldProperty
{
    KPqxProperty mProperty;
    EPqxType mType = ePqxUndefined;
    void *mValue = nullptr;
    int mInherited = 0;
    uint32_t mFlags = 0;
    bool mHasMin = false;
    bool mHasMax = false;
    double mMin = 0.0;
    double mMax = 0.0;

    explicit Pqx7HeldProperty(const KPqxProperty &pProperty)
        : mProperty(pProperty)
        , mType(pProperty.GetPropertyDataType().GetType())
        , mValue(NewTypedValue(mType))
        , mInherited(pProperty.IsValueInherited())
        , mHasMin(pProperty.HasMinLimit())
        , mHasMax(pProperty.HasMaxLimit())
        , mMin(pProperty.GetMinLimit())
        , mMax(pProperty.GetMaxLimit())
    {
        if (mValue)
            pProperty.Get(mValue, mType);
        for (int lBit = 0; lBit < 32; ++lBit)
            if (pProperty.GetFlag(1u << lBit))
                mFlags |= 1u << lBit;
    }
    Pqx7HeldProperty(const Pqx7HeldProperty &) = delete;
    Pqx7HeldProperty &operator=(const Pqx7HeldProperty &) = delete;
    ~Pqx7HeldProperty() { DeleteTypedValue(mType, mValue); }

    void Restore()
    {
        if (mValue)
            mProperty.Set(mValue, mType, false);
        if (mInherited)
            mProperty.SetValueInheritance(mInherited);
        for (int lBit = 0; lBit < 32; ++lBit) {
            const uint32_t lFlag = 1u << lBit;
            if (mProperty.GetFlag(lFlag) != ((mFlags & lFlag) != 0))
                mProperty.ModifyFlag(lFlag, (mFlags & lFlag) != 0);
        }
        if (mHasMin)
            mProperty.SetMinLimit(mMin);
        if (mHasMax)
            mProperty.SetMaxLimit(mMax);
    }
};

/// The combined properties of one material's write: made or borrowed, and taken back at the end.
class Pqx7CombinedProperties
{
public:
    explicit Pqx7CombinedProperties(KPqxSurfaceMaterial &pMaterial)
        : mMaterial(pMaterial)
    {
    }
    Pqx7CombinedProperties(const Pqx7CombinedProperties &) = delete;
    Pqx7CombinedProperties &operator=(const Pqx7CombinedProperties &) = delete;
    ~Pqx7CombinedProperties()
    {
        for (KPqxProperty &lCreated : mCreated)
            lCreated.Destroy();
        for (Pqx7HeldProperty *lHeld : mHeld) {
            lHeld->Restore();
            delete lHeld;
        }
    }

    void Add(const Pqx7CombinedRow &pRow, const KPqxObject *pReference)
    {
        // An equal reference gives the reader the same value; a property of that name the
        // material has of its own is then written as it is.
        if (Pqx7SameSources(mMaterial, pReference, pRow))
            return;
        const bool lVector = pRow.mCombination == Pqx7Combination::eProduct;
        KPqxProperty lProperty = mMaterial.FindProperty(pRow.mName);
        if (lProperty.IsValid()) {
            mHeld.push_back(new Pqx7HeldProperty(lProperty));
        } else {
            lProperty = KPqxProperty::CreateOnObject(&mMaterial, lVector ? DTVector : DTNumber, pRow.mName);
            if (!lProperty.IsValid())
                return;
            mCreated.push_back(lProperty);
        }
        const pqxDouble3 lColor = Pqx7ColorOf(mMaterial, pRow.mColor);
        const double lFactor = Pqx7FactorOf(mMaterial, pRow.mFactor);
        const double lMean = (lColor.mData[0] + lColor.mData[1] + lColor.mData[2]) / 3.0;
        double lNumber = lFactor;
        switch (pRow.mCombination) {
        case Pqx7Combination::eProduct: {
            const pqxDouble3 lProduct{{lColor.mData[0] * lFactor, lColor.mData[1] * lFactor,
                                       lColor.mData[2] * lFactor}};
            lProperty.Set(&lProduct, ePqxDouble3, false);
            return;
        }
        case Pqx7Combination::eValue:
            break;
        case Pqx7Combination::eOpacity:
            lNumber = 1.0 - lMean * lFactor;
            break;
        case Pqx7Combination::eReflectivity:
            // The factor counts twice; readers of the format divide it out again.
            lNumber = lMean * lFactor * lFactor;
            break;
        }
        lProperty.Set(&lNumber, ePqxDouble, false);
    }

private:
    KPqxSurfaceMaterial &mMaterial;
    std::vector<KPqxProperty> mCreated;
    std::vector<Pqx7HeldProperty *> mHeld;
};

std::string Pqx7LowerCase(const KString &pText)
{
    std::string lText = pText.BufferConst();
    for (char &c : lText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lText;
}

} // namespace

bool KPqxWriterPqx7::WriteMaterialBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lMaterial = KPqxCast<KPqxSurfaceMaterial>(pObject);
    if (!lMaterial || !OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("Version", 102);
    const auto *lReference = KPqxCast<KPqxSurfaceMaterial>(pObject->GetReferencedObject());
    if (!lReference || !(lMaterial->ShadingModel.Get() == lReference->ShadingModel.Get()))
        lFile.FieldWriteStringField("ShadingModel", Pqx7LowerCase(lMaterial->ShadingModel.Get()).c_str());
    if (!lReference || lMaterial->MultiLayer.Get() != lReference->MultiLayer.Get())
        lFile.FieldWriteIntField("MultiLayer", lMaterial->MultiLayer.Get() ? 1 : 0);
    {
        Pqx7CombinedProperties lCombined(*lMaterial);
        if (lMaterial->Is(KPqxSurfaceLambert::ClassId)) {
            const bool lPhong = lMaterial->Is(KPqxSurfacePhong::ClassId);
            for (const Pqx7CombinedRow &lRow : cPqx7CombinedRows)
                if (lPhong || !lRow.mPhongOnly)
                    lCombined.Add(lRow, lReference);
        }
        WriteObjectProperties(pObject);
    }
    CloseObjectBlock();
    return true;
}

} // namespace pqxsdk_2012_0
