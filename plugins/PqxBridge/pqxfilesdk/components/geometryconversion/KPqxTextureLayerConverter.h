#pragma once
/// \file KPqxTextureLayerConverter.h
/// Moves a scene's textures between their two forms. In the connection form a texture (or a
/// layered texture stacking several) is a source of a channel property of a material, and the
/// material element says which material each polygon uses. In the layer-element form every layer
/// of a geometry holds one texture element per channel (types 14 to 30) listing textures, with
/// an index per polygon, and the texture's UV set in the UV slot of the same channel.
/// `ConvertToLayerElements` runs before a writer that wants the layer-element form,
/// `ConvertFromLayerElements` after a reader that gives it. A converter serves one call.

#include "core/memory/KPqxArray.h"
#include "geometryconversion/KPqxTextureLayerConverterRecord.h"
#include "geometryconversion/KPqxTextureLayerConverterWorkTable.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxGeometry;
class KPqxLayer;
class KPqxLayerElementUV;
class KPqxLayeredTexture;
class KPqxNode;
class KPqxScene;
class KPqxSdkManager;
class KPqxSurfaceMaterial;
class KPqxTexture;
class KPqxTextureLayerImage;

class KPqxTextureLayerConverter
{
public:
    /// The channel properties of the texture types 14 + c, c from 0 to 16.
    static const char *const sChannelNames[KPqxTextureCombination::cChannelCount];
    /// The blend-mode names 0 "Translucent" to 30 "MaxBlend".
    static const char *const sBlendModeNames[31];
    static constexpr int cNormalBlendMode = 5;
    static constexpr int cWorkBuckets = 30;

    /// The default material is given to polygons of material index -1 while importing; none
    /// makes one named "DefaultMaterial" when first needed. Neither is owned.
    explicit KPqxTextureLayerConverter(KPqxSdkManager *pManager, KPqxSurfaceMaterial *pDefaultMaterial = nullptr);
    ~KPqxTextureLayerConverter();
    KPqxTextureLayerConverter(const KPqxTextureLayerConverter &) = delete;
    KPqxTextureLayerConverter &operator=(const KPqxTextureLayerConverter &) = delete;

    /// Material channel textures become texture elements on the geometries of the scene's
    /// nodes; true when every node converted. Materials used by a node that failed keep their
    /// channel textures, the others lose them.
    bool ConvertToLayerElements(KPqxScene *pScene);
    /// Texture elements become textures on copies of the nodes' materials; true when every
    /// node converted.
    bool ConvertFromLayerElements(KPqxScene *pScene);
    /// One node of the import direction.
    bool ConvertNodeFromLayerElements(KPqxNode *pNode);

    /// The checks both directions make on a node's layer elements. A short by-polygon texture
    /// index array is padded with -1.
    bool ValidateLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry);
    /// Any texture element of types 14 to 30 on any layer; false for null.
    static bool HasTextureElements(const KPqxGeometry *pGeometry);
    /// A material or texture element mapped by polygon on some layer.
    static bool HasByPolygonElements(const KPqxGeometry *pGeometry);
    /// The material the layer gives the polygon (the default material for index -1); null
    /// for a reference mode other than 0 and 2 or when something is missing.
    KPqxSurfaceMaterial *GetPolygonMaterial(int pPolygon, const KPqxLayer *pLayer, const KPqxNode *pNode);
    /// The layer's textures and blend modes of the polygon, into the record.
    static void GetPolygonTextures(int pPolygon, const KPqxLayer *pLayer, KPqxTextureCombination &pRecord);
    /// The polygon's material index in the layer; -1 when missing or for reference mode 1.
    static int GetMaterialIndex(int pPolygon, const KPqxLayer *pLayer, const KPqxNode *pNode);
    /// The first recorded UV element named as the texture's "UVSet", or -1.
    static int FindRecordedUVSet(const KPqxArray<KPqxLayerElementUV *> &pRecorded, const KPqxTexture *pTexture);
    /// 0 to 29 unchanged, anything else 5 (Normal).
    static int MapBlendMode(int pMode) { return pMode >= 0 && pMode <= 29 ? pMode : cNormalBlendMode; }

    /// One texture of a channel with the blend mode it is shown with.
    struct TextureWithMode
    {
        KPqxTexture *mTexture;
        int mBlendMode;
    };
    /// The plain textures of a stack in order, nested stacks in their place, with their
    /// recorded modes mapped (5 where none is recorded). A stack met before is not entered
    /// again and nesting stops beyond 64 levels, so a damaged stack that contains itself ends.
    static void FlattenLayeredTexture(const KPqxLayeredTexture *pLayered, KPqxArray<TextureWithMode> &pOut);

    KPqxSurfaceMaterial *GetDefaultMaterial();

private:
    bool ConvertNodeToLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry);
    /// What one attribute's import leaves to the node: failure, the next attribute, or success
    /// without looking further.
    enum class AttributeResult { eFailed, eNext, eNodeDone };
    AttributeResult ConvertAttributeFromLayerElements(KPqxNode *pNode, KPqxGeometry *pGeometry);
    /// A Phong named after the node, given to every polygon, for textures without materials.
    void GiveDefaultPhong(KPqxNode *pNode, KPqxGeometry *pGeometry);
    /// The import's per-polygon work and the material copies, with n polygons.
    bool ImportPolygons(KPqxNode *pNode, KPqxGeometry *pGeometry, int pPolygons);
    /// Each stack of the record is replaced by an equal one met before, which the import
    /// keeps as the one object of its kind; the replaced one is set aside.
    void ShareStacks(KPqxTextureCombination &pRecord);
    /// Connects to the node, for each former material slot, the copy made for the first
    /// combination showing it and one for each further combination, and points the polygons
    /// at them.
    bool AssignMaterialCopies(KPqxNode *pNode, KPqxGeometry *pGeometry,
                              const std::vector<KPqxTextureCombination> &pCombinations,
                              const std::vector<int> &pPolygonCombination);
    /// The material copy for a combination: found in the work table, or cloned with the
    /// combination's textures on its channels; null when the clone is no surface material.
    KPqxSurfaceMaterial *CopyFor(const KPqxTextureCombination &pRecord);
    KPqxSurfaceMaterial *MaterialAt(const KPqxTextureLayerImage &pLayer, int pPolygon,
                                    const std::vector<KPqxSurfaceMaterial *> &pMaterials);
    /// Destroys the layered textures the import set aside, each once.
    void DestroySetAside();

    KPqxSdkManager *mManager;
    KPqxSurfaceMaterial *mDefaultMaterial;
    KPqxTextureLayerWorkTable *mWorkTable;
    /// Equal duplicates of shared layered textures, destroyed once no element lists them.
    KPqxArray<KPqxLayeredTexture *> mSetAside;
    /// While a scene is imported, set-aside stacks wait for the end of the scene.
    bool mInSceneImport = false;
};

} // namespace pqxsdk_2012_0
