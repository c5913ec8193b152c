#include "geometry/KPqxTexture.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <cctype>
#include <iterator>
#include <string_view>

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aTextureUseEntries[] = {"Color",     "Spherical Reflection Map", "Sphere Map",
                                            "Shadow Map", "Light Map",                "Bump Map (NormalMap)",
                                            nullptr};
const char *const s_aTextureMappingEntries[] = {"None",        "UV",         "Z",   "X",   "Y",    "Spherical",
                                                "Cylindrical", "Environment", "Projection", "Box", "Face", nullptr};
const char *const s_aTextureWrapEntries[] = {"Repeat", "Clamp", nullptr};
const char *const s_aTextureBlendEntries[] = {"Translucent", "Additive", "Modulate", "Modulate2", nullptr};

const KPqxPropertyRow s_aTextureRows[] = {
    {"TextureTypeUse", &DTEnum, {0}, 0, s_aTextureUseEntries},
    {"Texture alpha", &DTNumber, {1.0}, KPqxProperty::eAnimatable, nullptr},
    {"CurrentMappingType", &DTEnum, {0}, 0, s_aTextureMappingEntries},
    {"WrapModeU", &DTEnum, {0}, 0, s_aTextureWrapEntries},
    {"WrapModeV", &DTEnum, {0}, 0, s_aTextureWrapEntries},
    {"UVSwap", &DTBool, {0}, 0, nullptr},
    {"PremultiplyAlpha", &DTBool, {1}, 0, nullptr},
    {"Translation", &DTVector, {0.0, 0.0, 0.0}, KPqxProperty::eAnimatable, nullptr},
    {"Rotation", &DTVector, {0.0, 0.0, 0.0}, KPqxProperty::eAnimatable, nullptr},
    {"Scaling", &DTVector, {1.0, 1.0, 1.0}, KPqxProperty::eAnimatable, nullptr},
    {"TextureRotationPivot", &DTVector, {0.0, 0.0, 0.0}, 0, nullptr},
    {"TextureScalingPivot", &DTVector, {0.0, 0.0, 0.0}, 0, nullptr},
    {"CurrentTextureBlendMode", &DTEnum, {1}, 0, s_aTextureBlendEntries},
};
constexpr int s_nTextureRows = static_cast<int>(std::size(s_aTextureRows));
const KPqxPropertyRow s_oTextureUVSetRow = {"UVSet", &DTKString, {0}, 0, nullptr};

std::array<KPqxProperty *, s_nTextureRows> TextureHandles(KPqxTexture &t)
{
    return {&t.TextureTypeUse, &t.TextureAlpha, &t.CurrentMappingType, &t.WrapModeU,           &t.WrapModeV,
            &t.UVSwap,         &t.PremultiplyAlpha, &t.Translation,    &t.Rotation,            &t.Scaling,
            &t.TextureRotationPivot, &t.TextureScalingPivot, &t.CurrentTextureBlendMode};
}

// "TextureTypeUse" index of each use code, in code order.
constexpr int s_aTextureUseIndices[] = {0, 3, 4, 1, 2, 5};

} // namespace

std::string_view KPqxObjectNameStem(const char *pName)
{
    std::string_view lName = pName ? pName : "";
    size_t lEnd = lName.size();
    while (lEnd > 0) {
        const unsigned char c = static_cast<unsigned char>(lName[lEnd - 1]);
        if (!std::isdigit(c) && !std::isspace(c))
            break;
        --lEnd;
    }
    return lName.substr(0, lEnd);
}

const KPqxPropertyRow &KPqxTexture::GetTextureUseRow()
{
    return s_aTextureRows[0];
}

bool KPqxTexture::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, TextureHandles(*this).data(), s_aTextureRows, s_nTextureRows, pForceSet);
    KPqxDefineTextPropertyRow(this, UVSet, s_oTextureUVSetRow, "default", pForceSet);
    return true;
}

bool KPqxTexture::Construct(const KPqxObject *pFrom)
{
    return Construct(KPqxCast<KPqxTexture>(pFrom));
}

bool KPqxTexture::Construct(const KPqxTexture *pFrom)
{
    const bool lDone = KPqxObject::Construct(pFrom);
    Reset();
    return lDone;
}

void KPqxTexture::Reset()
{
    mMappingType = eUV;
    mAlphaSource = eAlphaNone;
    for (int &lValue : mCropping)
        lValue = 0;
    mPlanarMappingNormal = ePlanarNormalX;
    mModelUVScaling.Set(1.0, 1.0);
    mModelUVTranslation.Set(0.0, 0.0);
}

void KPqxTexture::CopyPlainMembers(const KPqxTexture &pOther)
{
    for (int i = 0; i < 4; ++i)
        mCropping[i] = pOther.mCropping[i];
    mAlphaSource = pOther.mAlphaSource;
    mMappingType = pOther.mMappingType;
    mPlanarMappingNormal = pOther.mPlanarMappingNormal;
    mModelUVScaling = pOther.mModelUVScaling;
    mModelUVTranslation = pOther.mModelUVTranslation;
}

KPqxObject &KPqxTexture::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    CopyPlainMembers(static_cast<const KPqxTexture &>(pOther));
    return *this;
}

bool KPqxTexture::IsEqual(const KPqxTexture &pOther) const
{
    if (KPqxObjectNameStem(GetName()) != KPqxObjectNameStem(pOther.GetName()))
        return false;
    const pqxDouble3 lTranslation = Translation.Get(), lOtherTranslation = pOther.Translation.Get();
    const pqxDouble3 lRotation = Rotation.Get(), lOtherRotation = pOther.Rotation.Get();
    const pqxDouble3 lScaling = Scaling.Get(), lOtherScaling = pOther.Scaling.Get();
    if (lTranslation[0] != lOtherTranslation[0] || lTranslation[1] != lOtherTranslation[1] ||
        lRotation != lOtherRotation || lScaling[0] != lOtherScaling[0] || lScaling[1] != lOtherScaling[1])
        return false;
    if (TextureAlpha.Get() != pOther.TextureAlpha.Get())
        return false;
    for (int i = 0; i < 4; ++i)
        if (mCropping[i] != pOther.mCropping[i])
            return false;
    if (mAlphaSource != pOther.mAlphaSource || mMappingType != pOther.mMappingType ||
        mPlanarMappingNormal != pOther.mPlanarMappingNormal)
        return false;
    if (TextureTypeUse.Get() != pOther.TextureTypeUse.Get() || UVSwap.Get() != pOther.UVSwap.Get() ||
        PremultiplyAlpha.Get() != pOther.PremultiplyAlpha.Get())
        return false;
    return mModelUVScaling == pOther.mModelUVScaling && mModelUVTranslation == pOther.mModelUVTranslation;
}

void KPqxTexture::SetTextureUse(ETextureUse pUse)
{
    const int lCode = static_cast<int>(pUse);
    const bool lKnown = lCode >= 0 && lCode < static_cast<int>(std::size(s_aTextureUseIndices));
    TextureTypeUse.Set(lKnown ? s_aTextureUseIndices[lCode] : 0);
}

KPqxTexture::ETextureUse KPqxTexture::GetTextureUse() const
{
    const int lIndex = TextureTypeUse.Get();
    for (int lCode = 0; lCode < static_cast<int>(std::size(s_aTextureUseIndices)); ++lCode)
        if (s_aTextureUseIndices[lCode] == lIndex)
            return static_cast<ETextureUse>(lCode);
    return eStandard;
}

int KPqxTexture::MappingIndex() const
{
    switch (mMappingType) {
    case ePlanar:
        switch (mPlanarMappingNormal) {
        case ePlanarNormalX:
            return 2;
        case ePlanarNormalY:
            return 3;
        case ePlanarNormalZ:
            return 1;
        default:
            return -1;
        }
    case eSpherical:
        return 4;
    case eCylindrical:
        return 5;
    case eBox:
        return 8;
    case eFace:
        return 9;
    case eUV:
        return 0;
    case eEnvironment:
        return 6;
    default:
        return 10;
    }
}

void KPqxTexture::SetMappingType(EMappingType pType)
{
    mMappingType = pType;
    if (const int lIndex = MappingIndex(); lIndex >= 0)
        CurrentMappingType.Set(lIndex);
}

void KPqxTexture::SetPlanarMappingNormal(EPlanarMappingNormal pNormal)
{
    mPlanarMappingNormal = pNormal;
    if (mMappingType == ePlanar)
        if (const int lIndex = MappingIndex(); lIndex >= 0)
            CurrentMappingType.Set(lIndex);
}

bool KPqxTexture::PropertyNotify(int pKind, KPqxProperty &pProperty)
{
    if (pKind == KPqxProperty::eValueSet && pProperty == CurrentMappingType) {
        switch (CurrentMappingType.Get()) {
        case 0:
            mMappingType = eUV;
            break;
        case 1:
            mMappingType = ePlanar;
            mPlanarMappingNormal = ePlanarNormalZ;
            break;
        case 2:
            mMappingType = ePlanar;
            mPlanarMappingNormal = ePlanarNormalX;
            break;
        case 3:
            mMappingType = ePlanar;
            mPlanarMappingNormal = ePlanarNormalY;
            break;
        case 4:
            mMappingType = eSpherical;
            break;
        case 5:
            mMappingType = eCylindrical;
            break;
        case 6:
            mMappingType = eEnvironment;
            break;
        case 8:
            mMappingType = eBox;
            break;
        case 9:
            mMappingType = eFace;
            break;
        default:
            mMappingType = eNone;
            break;
        }
    }
    return KPqxObject::PropertyNotify(pKind, pProperty);
}

void KPqxTexture::SetCropping(int pA, int pB, int pC, int pD)
{
    mCropping[0] = pA;
    mCropping[1] = pC;
    mCropping[2] = pB;
    mCropping[3] = pD;
}

void KPqxTexture::SetWrapMode(int pU, int pV)
{
    WrapModeU.Set(pU);
    WrapModeV.Set(pV);
}

void KPqxTexture::SetTranslation(double pU, double pV)
{
    Translation.Set(pqxDouble3{{pU, pV, 0.0}});
}

void KPqxTexture::SetRotation(double pU, double pV, double pW)
{
    Rotation.Set(pqxDouble3{{pU, pV, pW}});
}

void KPqxTexture::SetScale(double pU, double pV)
{
    Scaling.Set(pqxDouble3{{pU, pV, 1.0}});
}

void KPqxTexture::SetXyz(VectorProperty &pProperty, const KPqxVector4 &pVector)
{
    pProperty.Set(pqxDouble3{{pVector[0], pVector[1], pVector[2]}});
}

KPqxVector4 KPqxTexture::GetXyz(const VectorProperty &pProperty)
{
    const pqxDouble3 lValue = pProperty.Get();
    return KPqxVector4(lValue[0], lValue[1], lValue[2], 1.0);
}

} // namespace pqxsdk_2012_0
