// The version-5 writer's materials, textures and skin links, written inside the geometry of a
// model block, and the record of which of their channels are animated, made before the model
// section so that each block can list them.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Writes materials, textures and skin links as nested fields of the writer's current file, with
// small helpers for the repeated field shapes. CollectAnimatedChannels has to run first: it fills
// two tables, keyed by object address, with flags for the animated channels. WriteMaterial and
// WriteTexture look their object up in those tables and hand the flags to
// Pqx5EndWithAnimatedLists, which also closes the block they opened. WriteMaterial takes its
// numbers from GetMaterialValues, which folds colours and factors into plain values. WriteLink
// uses no table and closes its own block.
void Pqx5ColorField(KPqxFile &pFile, const char *pName, const pqxDouble3 &pColor)
{
    pFile.FieldWriteDoublesField(pName, pColor.mData, 3);
}

// Both numbers go into one field as two values, so a reader gets U and V together in that order.
void Pqx5PairField(KPqxFile &pFile, const char *pName, double pFirst, double pSecond)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteDouble(pFirst);
    pFile.FieldWriteDouble(pSecond);
    pFile.FieldWriteEnd();
}

/// Sixteen doubles, row by row.
void Pqx5MatrixField(KPqxFile &pFile, const char *pName, const KPqxAffineMatrix &pMatrix)
{
    pFile.FieldWriteBegin(pName);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pFile.FieldWriteDouble(pMatrix.Get(r, c));
    pFile.FieldWriteEnd();
}

/// "AnimatedProperty" and "Animated" with the same names, those whose flag is set (neither
/// when none is), then the end of the object's block.
void Pqx5EndWithAnimatedLists(KPqxFile &pFile, std::initializer_list<std::pair<bool, const char *>> pChannels)
{
    // The names keep the order of the caller's list, so that order is the order in the file. With
    // only Diffuse and Shininess set, both fields hold "Diffuse", "Shininess". Only the pointers
    // are kept, which suits the string literals the callers pass.
    std::vector<const char *> lNames;
    for (const auto &[lSet, lName] : pChannels)
        if (lSet)
            lNames.push_back(lName);
    for (const char *lField : {"AnimatedProperty", "Animated"}) {
        // An object without animated channels gets neither field, rather than two empty ones.
        if (lNames.empty())
            break;
        pFile.FieldWriteBegin(lField);
        for (const char *lName : lNames)
            pFile.FieldWriteString(lName);
        pFile.FieldWriteEnd();
    }
    // These two calls match the FieldWriteBegin and FieldWriteBlockBegin of the calling method. A
    // caller must therefore write its last field before calling this helper and must not close the
    // block again.
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// The material's property of the name and type, when it has one.
KPqxProperty Pqx5Find(const KPqxSurfaceMaterial &pMaterial, const char *pName, const KPqxDataType &pType)
{
    // Name and type both have to match, so a property of the same name with another type counts as
    // absent. Callers test IsValid before they read a value.
    return pMaterial.FindProperty(pName, pType);
}

} // namespace

KPqxMaterialValues KPqxWriterPqx5::GetMaterialValues(const KPqxSurfaceMaterial &pMaterial)
{
    // Every class is read by its property names: Lambert and Phong materials carry the same
    // names, and what a class lacks keeps its start value.
    KPqxMaterialValues lValues;
    lValues.mShadingModel = pMaterial.ShadingModel.Get();
    // Multiplies a colour by its factor, component by component and without clamping: (0.8, 0.4,
    // 0.2) with factor 0.5 gives (0.4, 0.2, 0.1). A missing colour gives black whatever the factor
    // is, while a missing factor counts as 1 and leaves the colour as it is.
    const auto lColor = [&pMaterial](const char *pColor, const char *pFactor) {
        pqxDouble3 lResult{{0.0, 0.0, 0.0}};
        const KPqxProperty lColorProperty = Pqx5Find(pMaterial, pColor, DTColor);
        if (!lColorProperty.IsValid())
            return lResult;
        const KPqxProperty lFactorProperty = Pqx5Find(pMaterial, pFactor, DTNumber);
        const double lFactor = lFactorProperty.IsValid() ? lFactorProperty.Get<double>(ePqxDouble) : 1.0;
        const pqxDouble3 lValue = lColorProperty.Get<pqxDouble3>(ePqxDouble3);
        for (int i = 0; i < 3; ++i)
            lResult[i] = lValue[i] * lFactor;
        return lResult;
    };
    lValues.mAmbient = lColor("AmbientColor", "AmbientFactor");
    lValues.mDiffuse = lColor("DiffuseColor", "DiffuseFactor");
    lValues.mSpecular = lColor("SpecularColor", "SpecularFactor");
    lValues.mEmissive = lColor("EmissiveColor", "EmissiveFactor");
    const KPqxProperty lShininess = Pqx5Find(pMaterial, "ShininessExponent", DTNumber);
    if (lShininess.IsValid())
        lValues.mShininess = lShininess.Get<double>(ePqxDouble);
    const KPqxProperty lTransparent = Pqx5Find(pMaterial, "TransparentColor", DTColor);
    const KPqxProperty lTransparency = Pqx5Find(pMaterial, "TransparencyFactor", DTNumber);
    // Either property alone is enough to compute alpha, the missing one counting as 1. With
    // neither, alpha keeps its start value.
    if (lTransparent.IsValid() || lTransparency.IsValid()) {
        double lAverage = 1.0;
        if (lTransparent.IsValid()) {
            const pqxDouble3 lValue = lTransparent.Get<pqxDouble3>(ePqxDouble3);
            // The file holds a single alpha, so the three colour components are reduced to their
            // mean. A colour of (0.2, 0.4, 0.6) averages 0.4.
            lAverage = (lValue[0] + lValue[1] + lValue[2]) / 3.0;
        }
        const double lFactor = lTransparency.IsValid() ? lTransparency.Get<double>(ePqxDouble) : 1.0;
        // Transparency is turned into opacity. An average of 0.4 with factor 0.5 gives 1 - 0.2 =
        // 0.8; a factor of 0.25 without a colour gives 0.75. Nothing is clamped, so a product
        // above 1 gives a negative alpha.
        lValues.mAlpha = 1.0 - lAverage * lFactor;
    }
    const KPqxProperty lReflection = Pqx5Find(pMaterial, "ReflectionFactor", DTNumber);
    if (lReflection.IsValid())
        lValues.mReflectivity = lReflection.Get<double>(ePqxDouble);
    return lValues;
}

// Rebuilds both tables from the scene's texture and material lists. The entries are keyed by
// address and belong to this scene, so this has to run again for another scene and before
// WriteMaterial or WriteTexture needs the flags.
void KPqxWriterPqx5::CollectAnimatedChannels(KPqxScene &pScene)
{
    // Entries of an earlier scene have to go first: the Find tests below would otherwise take a
    // reused address for an object already recorded and keep its old flags.
    ClearAnimatedChannels();
    for (int i = 0; i < pScene.GetTextureCount(); ++i) {
        const KPqxTexture *lTexture = pScene.GetTexture(i);
        // Skips empty slots and objects already recorded, so an object listed twice gets one
        // record.
        if (!lTexture || mTextureChannels.Find(lTexture))
            continue;
        auto *lFlags = KPqxNew<KPqxTextureChannelFlags>();
        lFlags->mTranslation = IsColorPropertyAnimated(*lTexture, "Translation");
        lFlags->mRotation = IsColorPropertyAnimated(*lTexture, "Rotation");
        lFlags->mScaling = IsColorPropertyAnimated(*lTexture, "Scaling");
        lFlags->mAlpha = IsPropertyAnimated(*lTexture, "Alpha");
        // The table hands the record back as an untyped pointer, which WriteTexture casts to
        // KPqxTextureChannelFlags. Record type and cast have to change together; the same holds
        // for the material table and WriteMaterial.
        mTextureChannels.Add(lTexture, lFlags);
    }
    for (int i = 0; i < pScene.GetMaterialCount(); ++i) {
        const KPqxSurfaceMaterial *lMaterial = pScene.GetMaterial(i);
        if (!lMaterial || mMaterialChannels.Find(lMaterial))
            continue;
        auto *lFlags = KPqxNew<KPqxMaterialChannelFlags>();
        lFlags->mAmbient = IsColorPropertyAnimated(*lMaterial, "Ambient");
        lFlags->mDiffuse = IsColorPropertyAnimated(*lMaterial, "Diffuse");
        lFlags->mSpecular = IsColorPropertyAnimated(*lMaterial, "Specular");
        lFlags->mEmissive = IsColorPropertyAnimated(*lMaterial, "Emissive");
        lFlags->mOpacity = IsPropertyAnimated(*lMaterial, "Opacity");
        lFlags->mShininess = IsPropertyAnimated(*lMaterial, "Shininess");
        lFlags->mReflectivity = IsPropertyAnimated(*lMaterial, "Reflectivity");
        mMaterialChannels.Add(lMaterial, lFlags);
    }
}

// Writes one complete "Material" field: the header, the combined values, then the animated channel
// lists, whose helper closes the block.
void KPqxWriterPqx5::WriteMaterial(KPqxSurfaceMaterial &pMaterial)
{
    const KPqxMaterialValues lValues = GetMaterialValues(pMaterial);
    // The model name is stored in lower case, so "Phong" becomes "phong".
    const KString lModel = lValues.mShadingModel.ToLower();
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Material");
    lFile.FieldWriteString(pMaterial.GetNameWithPrefix());
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    lFile.FieldWriteStringField("ShadingModel", lModel);
    Pqx5ColorField(lFile, "Ambient", lValues.mAmbient);
    Pqx5ColorField(lFile, "Diffuse", lValues.mDiffuse);
    Pqx5ColorField(lFile, "Specular", lValues.mSpecular);
    Pqx5ColorField(lFile, "Emissive", lValues.mEmissive);
    lFile.FieldWriteDoubleField("Shininess", lValues.mShininess);
    lFile.FieldWriteDoubleField("Alpha", lValues.mAlpha);
    lFile.FieldWriteDoubleField("Reflectivity", lValues.mReflectivity);
    // Stands in for a material that CollectAnimatedChannels did not record. It is declared before
    // the reference that may bind to it, so it lives as long as that reference is used.
    const KPqxMaterialChannelFlags lNone;
    const auto *f = static_cast<const KPqxMaterialChannelFlags *>(mMaterialChannels.Find(&pMaterial));
    const KPqxMaterialChannelFlags &lFlags = f ? *f : lNone;
    // The listed names are channel names, not field names: opacity appears here as "Opacity"
    // although its value is written above as "Alpha".
    Pqx5EndWithAnimatedLists(lFile, {{lFlags.mEmissive, "Emissive"},
                                     {lFlags.mAmbient, "Ambient"},
                                     {lFlags.mDiffuse, "Diffuse"},
                                     {lFlags.mSpecular, "Specular"},
                                     {lFlags.mOpacity, "Opacity"},
                                     {lFlags.mReflectivity, "Reflectivity"},
                                     {lFlags.mShininess, "Shininess"}});
}

// Writes one complete "Texture" field. Media name and material use come only from a file texture;
// other kinds get an empty media name and material mode 0, so the set of fields stays the same.
void KPqxWriterPqx5::WriteTexture(KPqxTexture &pTexture)
{
    // These tables are indexed directly by the texture's stored integers, so the position of a
    // name is its meaning. Inserting or reordering an entry changes what is written for existing
    // textures.
    static const char *const sAlphaSources[] = {"None", "RGB_Intensity", "Alpha_Black"};
    static const char *const sMappings[] = {"None", "Planar", "Spherical", "Cylindrical",
                                            "Box",  "Face",   "UV",        "Environment"};
    static const char *const sNormals[] = {"X", "Y", "Z"};
    static const char *const sUses[] = {"Standard",           "ShadowMap", "LightMap", "SphericalReflexionMap",
                                        "SphereReflexionMap", "BumpNormalMap"};
    // Guards the table lookups: a value outside the table gives the fallback name instead of
    // reading past the end. Mapping type 1 gives "Planar", while 8 or -1 gives "UV". The count
    // passed has to match the table's length.
    const auto lPick = [](const char *const *pNames, int pCount, int pValue, const char *pOther) {
        return pValue >= 0 && pValue < pCount ? pNames[pValue] : pOther;
    };
    const auto *lFileTexture = KPqxCast<KPqxFileTexture>(&pTexture);
    KPqxFile &lFile = *mFile;
    const KString lName = pTexture.GetNameWithPrefix();
    lFile.FieldWriteBegin("Texture");
    lFile.FieldWriteString(lName);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", "TextureVideoClip");
    lFile.FieldWriteIntField("Version", 202);
    lFile.FieldWriteStringField("TextureName", lName);
    lFile.FieldWriteStringField("Media", lFileTexture ? lFileTexture->GetMediaName() : KString());
    Pqx5PairField(lFile, "Translation", pTexture.GetTranslationU(), pTexture.GetTranslationV());
    Pqx5PairField(lFile, "Scaling", pTexture.GetScaleU(), pTexture.GetScaleV());
    Pqx5PairField(lFile, "ModelUVTranslation", pTexture.GetModelUVTranslation()[0],
                  pTexture.GetModelUVTranslation()[1]);
    Pqx5PairField(lFile, "ModelUVScaling", pTexture.GetModelUVScaling()[0], pTexture.GetModelUVScaling()[1]);
    // The colour helper serves here only as a writer of three doubles; the values are the U, V and
    // W rotations.
    Pqx5ColorField(lFile, "Rotation",
                   pqxDouble3{{pTexture.GetRotationU(), pTexture.GetRotationV(), pTexture.GetRotationW()}});
    lFile.FieldWriteDoubleField("TextureAlpha", pTexture.GetDefaultAlpha());
    lFile.FieldWriteStringField("Texture_Alpha_Source", lPick(sAlphaSources, 3, pTexture.GetAlphaSource(), "None"));
    lFile.FieldWriteBegin("Cropping");
    // The four cropping integers share one field and are told apart by position alone.
    for (const int lValue : {pTexture.GetCropping0(), pTexture.GetCropping1(), pTexture.GetCropping2(),
                             pTexture.GetCropping3()})
        lFile.FieldWriteInt(lValue);
    lFile.FieldWriteEnd();
    lFile.FieldWriteStringField("Texture_Mapping_Type", lPick(sMappings, 8, pTexture.GetMappingType(), "UV"));
    lFile.FieldWriteStringField("Texture_Planar_Mapping_Normal",
                                lPick(sNormals, 3, pTexture.GetPlanarMappingNormal(), "X"));
    lFile.FieldWriteIntField("SwapUV", pTexture.GetSwapUV() ? 1 : 0);
    lFile.FieldWriteIntField("MaterialMode", lFileTexture ? lFileTexture->GetMaterialUse() : 0);
    lFile.FieldWriteStringField("TextureUse", lPick(sUses, 6, pTexture.GetTextureUse(), "Standard"));
    lFile.FieldWriteIntField("WrapU", pTexture.GetWrapModeU());
    lFile.FieldWriteIntField("WrapV", pTexture.GetWrapModeV());
    lFile.FieldWriteIntField("BlendMode", pTexture.GetBlendMode());
    // As for materials, an unrecorded texture falls back to a default record.
    const KPqxTextureChannelFlags lNone;
    const auto *f = static_cast<const KPqxTextureChannelFlags *>(mTextureChannels.Find(&pTexture));
    const KPqxTextureChannelFlags &lFlags = f ? *f : lNone;
    Pqx5EndWithAnimatedLists(lFile, {{lFlags.mTranslation, "Translation"},
                                     {lFlags.mRotation, "Rotation"},
                                     {lFlags.mScaling, "Scaling"},
                                     {lFlags.mAlpha, "Alpha"}});
}

// Writes the influence of one node on the geometry being written: its name, the affected control
// points with their weights, and the bind matrices. It changes the cluster by updating its link
// name. A cluster without a link node writes nothing.
void KPqxWriterPqx5::WriteLink(KPqxCluster &pCluster)
{
    KPqxNode *lLink = pCluster.GetLink();
    if (!lLink)
        return;
    // The cluster keeps the name of the node it is written for.
    pCluster.SetLinkName(lLink->GetName());
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Link");
    lFile.FieldWriteString(pCluster.GetLinkName());
    lFile.FieldWriteBlockBegin();
    // Any mode other than 1 or 2 writes no "Mode" field.
    if (pCluster.GetLinkMode() == 1)
        lFile.FieldWriteStringField("Mode", "Additive");
    else if (pCluster.GetLinkMode() == 2)
        lFile.FieldWriteStringField("Mode", "Total1");
    lFile.FieldWriteBegin("UserData");
    lFile.FieldWriteString(pCluster.GetUserDataID());
    lFile.FieldWriteString(pCluster.GetUserData());
    lFile.FieldWriteEnd();
    // One count drives both loops, so "Indexes" and "Weights" have equal length and the i-th
    // weight belongs to the i-th index. The cluster's weight array has to hold at least this many
    // values. A count of 0 still writes both fields, empty.
    const int lCount = pCluster.GetControlPointIndicesCount();
    lFile.FieldWriteBegin("Indexes");
    for (int i = 0; i < lCount; ++i)
        lFile.FieldWriteInt(pCluster.GetControlPointIndices()[i]);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Weights");
    for (int i = 0; i < lCount; ++i)
        lFile.FieldWriteDouble(pCluster.GetControlPointWeights()[i]);
    lFile.FieldWriteEnd();
    KPqxAffineMatrix lLinkMatrix;
    KPqxAffineMatrix lMatrix;
    pCluster.GetTransformLinkMatrix(lLinkMatrix);
    // Computed once, since both the geometry's and the associate model's matrix are expressed
    // relative to the link.
    const KPqxAffineMatrix lInverseLink = lLinkMatrix.Inverse();
    // The stored "Transform" is the inverse link matrix times the cluster's transform, in that
    // order; swapping the factors generally gives another matrix. If both matrices are equal and
    // invertible, the result is the identity. The link matrix itself follows as "TransformLink",
    // so the cluster's transform can be recovered as TransformLink * Transform.
    Pqx5MatrixField(lFile, "Transform", lInverseLink * pCluster.GetTransformMatrix(lMatrix));
    Pqx5MatrixField(lFile, "TransformLink", lLinkMatrix);
    if (pCluster.GetAssociateModel()) {
        lFile.FieldWriteBegin("AssociateModel");
        lFile.FieldWriteString(pCluster.GetAssociateModelName());
        lFile.FieldWriteBlockBegin();
        // Reuses lMatrix as scratch space; the earlier product has already been written by now.
        Pqx5MatrixField(lFile, "Transform", lInverseLink * pCluster.GetTransformAssociateModelMatrix(lMatrix));
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    // Unlike the matrices above, the parent's is written as stored, not relative to the link, and
    // only when one was set.
    if (pCluster.IsTransformParentSet())
        Pqx5MatrixField(lFile, "TransformParent", pCluster.GetTransformParentMatrix(lMatrix));
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
