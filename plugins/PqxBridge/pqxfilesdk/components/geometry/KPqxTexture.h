#pragma once
/// \file KPqxTexture.h
/// The base of the textures of materials: which use an image serves, how texture coordinates
/// are made (a UV set or a projection), how the image repeats, how it is placed, how it blends
/// and how its alpha is read. Most settings are properties the native files store by name; the
/// cropping, the alpha source, the mapping type with its planar normal and the model UV scaling
/// and translation are plain members the writers store as fields of their own. The mapping type
/// and "CurrentMappingType" stay in step both ways through one fixed conversion, whose indices
/// are those of the files (UV is 0, Planar with normal X is 2), not the entry names.

#include "core/math/KPqxVector.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

#include <string_view>

namespace pqxsdk_2012_0 {

struct KPqxPropertyRow;

class KPqxTexture : public KPqxObjectOf<KPqxTexture, KPqxObject>
{
public:
    /// The uses of the programming interface; "TextureTypeUse" holds them in another order.
    enum ETextureUse : int
    {
        eStandard = 0,
        eShadowMap = 1,
        eLightMap = 2,
        eSphericalReflexionMap = 3,
        eSphereReflexionMap = 4,
        eBumpNormalMap = 5
    };
    enum EMappingType : int
    {
        eNone = 0,
        ePlanar = 1,
        eSpherical = 2,
        eCylindrical = 3,
        eBox = 4,
        eFace = 5,
        eUV = 6,
        eEnvironment = 7
    };
    enum EPlanarMappingNormal : int
    {
        ePlanarNormalX = 0,
        ePlanarNormalY = 1,
        ePlanarNormalZ = 2
    };
    enum EAlphaSource : int
    {
        eAlphaNone = 0,
        eRGBIntensity = 1,
        eAlphaBlack = 2
    };

    using VectorProperty = KPqxTypedProperty<pqxDouble3, ePqxDouble3>;
    using EnumProperty = KPqxTypedProperty<int, ePqxEnum>;
    using BoolProperty = KPqxTypedProperty<bool, ePqxBool>;

    using KPqxObjectOf::KPqxObjectOf;

    /// The fourteen properties; the entries of an enumeration are listed once however often
    /// the properties are defined.
    bool ConstructProperties(bool pForceSet) override;
    /// A write of "CurrentMappingType" sets the mapping type (and the planar normal) from the
    /// new index; then the object's own handling, whose answer is returned.
    bool PropertyNotify(int pKind, KPqxProperty &pProperty) override;
    /// From another texture of the same class: the object copy, then the plain members.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The allocator's step: the texture's own construction from a texture of this class.
    bool Construct(const KPqxObject *pFrom) override;

    /// The plain members to their first values; the properties stay.
    virtual void Reset();
    /// Equal names once each has lost its trailing digits and blanks, placement, alpha, the
    /// plain members, use, UV swap and premultiplication. Wrap and blend modes and the UV set
    /// are left out.
    virtual bool IsEqual(const KPqxTexture &pOther) const;
    /// The object's construction (a reference to the source's values when there is one), then
    /// `Reset`.
    virtual bool Construct(const KPqxTexture *pFrom);

    /// Always "TextureVideoClip", the texture's "Type" field in files.
    KString GetTextureType() const { return KString("TextureVideoClip"); }

    /// A code outside the table writes "Color" (0); an index outside it reads `eStandard`.
    void SetTextureUse(ETextureUse pUse);
    ETextureUse GetTextureUse() const;
    /// Stores the type and writes its index to "CurrentMappingType".
    void SetMappingType(EMappingType pType);
    EMappingType GetMappingType() const { return mMappingType; }
    /// Stores the normal; while the type is Planar also writes its index, when it has one.
    void SetPlanarMappingNormal(EPlanarMappingNormal pNormal);
    EPlanarMappingNormal GetPlanarMappingNormal() const { return mPlanarMappingNormal; }
    void SetAlphaSource(EAlphaSource pSource) { mAlphaSource = pSource; }
    EAlphaSource GetAlphaSource() const { return mAlphaSource; }

    /// The values land in the order of the "Cropping" field: a, c, b, d.
    void SetCropping(int pA, int pB, int pC, int pD);
    int GetCropping0() const { return mCropping[0]; }
    int GetCropping1() const { return mCropping[1]; }
    int GetCropping2() const { return mCropping[2]; }
    int GetCropping3() const { return mCropping[3]; }

    void SetSwapUV(bool pSwap) { UVSwap.Set(pSwap); }
    bool GetSwapUV() const { return UVSwap.Get(); }
    void SetPremultipliedAlpha(bool pPremultiplied) { PremultiplyAlpha.Set(pPremultiplied); }
    bool GetPremultipliedAlpha() const { return PremultiplyAlpha.Get(); }
    /// Entry indices of "Repeat" and "Clamp": U first, then V.
    void SetWrapMode(int pU, int pV);
    int GetWrapModeU() const { return WrapModeU.Get(); }
    int GetWrapModeV() const { return WrapModeV.Get(); }
    /// Passed to "CurrentTextureBlendMode" as it is.
    void SetBlendMode(int pMode) { CurrentTextureBlendMode.Set(pMode); }
    int GetBlendMode() const { return CurrentTextureBlendMode.Get(); }
    void SetDefaultAlpha(double pAlpha) { TextureAlpha.Set(pAlpha); }
    double GetDefaultAlpha() const { return TextureAlpha.Get(); }

    /// (u, v, 0).
    void SetTranslation(double pU, double pV);
    double GetTranslationU() const { return Translation.Get()[0]; }
    double GetTranslationV() const { return Translation.Get()[1]; }
    void SetRotation(double pU, double pV, double pW);
    double GetRotationU() const { return Rotation.Get()[0]; }
    double GetRotationV() const { return Rotation.Get()[1]; }
    double GetRotationW() const { return Rotation.Get()[2]; }
    /// (u, v, 1).
    void SetScale(double pU, double pV);
    double GetScaleU() const { return Scaling.Get()[0]; }
    double GetScaleV() const { return Scaling.Get()[1]; }
    /// x, y and z; the getters answer w = 1.
    void SetTranslationVector(const KPqxVector4 &pVector) { SetXyz(Translation, pVector); }
    KPqxVector4 GetTranslationVector() const { return GetXyz(Translation); }
    void SetRotationVector(const KPqxVector4 &pVector) { SetXyz(Rotation, pVector); }
    KPqxVector4 GetRotationVector() const { return GetXyz(Rotation); }
    void SetScaleVector(const KPqxVector4 &pVector) { SetXyz(Scaling, pVector); }
    KPqxVector4 GetScaleVector() const { return GetXyz(Scaling); }

    void SetModelUVTranslation(const KPqxVector2 &pTranslation) { mModelUVTranslation = pTranslation; }
    const KPqxVector2 &GetModelUVTranslation() const { return mModelUVTranslation; }
    void SetModelUVScaling(const KPqxVector2 &pScaling) { mModelUVScaling = pScaling; }
    const KPqxVector2 &GetModelUVScaling() const { return mModelUVScaling; }

    // The property handles in the order of definition.
    EnumProperty TextureTypeUse;
    KPqxTypedProperty<double, ePqxDouble> TextureAlpha;
    EnumProperty CurrentMappingType;
    EnumProperty WrapModeU;
    EnumProperty WrapModeV;
    BoolProperty UVSwap;
    BoolProperty PremultiplyAlpha;
    VectorProperty Translation;
    VectorProperty Rotation;
    VectorProperty Scaling;
    VectorProperty TextureRotationPivot;
    VectorProperty TextureScalingPivot;
    EnumProperty CurrentTextureBlendMode;
    KPqxTypedProperty<KString, ePqxString> UVSet;

protected:
    /// The definition of "TextureTypeUse", which derived classes define once more.
    static const KPqxPropertyRow &GetTextureUseRow();

private:
    static void SetXyz(VectorProperty &pProperty, const KPqxVector4 &pVector);
    static KPqxVector4 GetXyz(const VectorProperty &pProperty);
    /// The "CurrentMappingType" index of the members, or -1 for Planar with an unknown normal.
    int MappingIndex() const;
    /// Copies the plain members; the cropping values are copied too, which `IsEqual` compares.
    void CopyPlainMembers(const KPqxTexture &pOther);

    int mCropping[4] = {0, 0, 0, 0};
    EAlphaSource mAlphaSource = eAlphaNone;
    EMappingType mMappingType = eUV;
    EPlanarMappingNormal mPlanarMappingNormal = ePlanarNormalX;
    KPqxVector2 mModelUVScaling{1.0, 1.0};
    KPqxVector2 mModelUVTranslation;
};

/// The name without its trailing run of decimal digits and white space ("wood 2" is "wood"):
/// what copies of one texture or material keep of the name they were written under.
std::string_view KPqxObjectNameStem(const char *pName);

} // namespace pqxsdk_2012_0
