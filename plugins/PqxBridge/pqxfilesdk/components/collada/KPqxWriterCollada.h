#pragma once
/// \file KPqxWriterCollada.h
/// The writer of COLLADA 1.4.1 documents. The document is built in memory as an XML tree and
/// saved at the end of `Write`: root "COLLADA", `asset`, the libraries in a fixed order, then
/// `scene`. Every `Write` starts a new tree. Problems of single elements are reported through
/// `AddError` and `AddWarning` and leave the element out; the save still happens.

#include "core/string/KString.h"
#include "core/math/KPqxVector.h"
#include "core/string/KStringList.h"
#include "system/KTime.h"
#include "writers/KPqxWriter.h"

#include <libxml/tree.h>

#include <ctime>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxCamera;
class KPqxDocumentInfo;
class KPqxFileHandle;
class KPqxFileTexture;
class KPqxImplementation;
class KPqxLayerElementTexture;
class KPqxMesh;
class KPqxNode;
class KPqxProperty;
class KPqxScene;
class KPqxSurfaceMaterial;
class KPqxTexture;

class KPqxWriterCollada : public KPqxWriter
{
public:
    static constexpr const char *cTriangulateOption = "Export|AdvOptGrp|Collada|Triangulate";
    static constexpr const char *cSingleMatrixOption = "Export|AdvOptGrp|Collada|SingleMatrix";
    static constexpr const char *cFrameRateOption = "Export|AdvOptGrp|Collada|FrameRate";
    static constexpr const char *cSchemaNamespace = "http://www.collada.org/2005/11/COLLADASchema";
    static constexpr double cDefaultFrameRate = 30.0;

    /// The library elements, in the order they stand in the document.
    enum ELibrary
    {
        eImages,
        eMaterials,
        eEffects,
        eGeometries,
        eControllers,
        eAnimations,
        eLights,
        eCameras,
        eVisualScenes,
        eLibraryCount
    };
    static const char *const cLibraryNames[eLibraryCount];

    /// The clock of "created" and "modified"; null restores the C library's `time`. Shared by
    /// every writer of the process (tests make documents reproducible with it).
    using Clock = time_t (*)();
    static void SetClock(Clock pClock);

    KPqxWriterCollada(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterCollada() override;

    /// Closes a file open before, makes the name absolute, creates its missing folders and
    /// creates (or empties) the file. False with error 1 and the name emptied when it cannot
    /// be opened.
    bool FileCreate(const char *pFileName) override;
    /// True when nothing was open or the close succeeded; the name is emptied.
    bool FileClose() override;
    bool IsFileOpen() override;
    void GetWriteOptions() override {}
    /// False with error 5 for no document, 6 for a document that is not a scene, 2 when the
    /// document cannot be made or saved, 3 when the disk is full. The options are read anew.
    bool Write(KPqxDocument *pDocument) override;
    /// Renames the scene's objects for XML ids, converts the pivots when a single matrix is
    /// written, makes texture layer elements of material textures and chooses the animation
    /// stack and layer (a stack "dummy" with a layer "dummyL" is made when there is none; both
    /// stay in the scene). True.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &) override { return false; }

    bool GetTriangulate() const { return mTriangulate; }
    bool GetSingleMatrix() const { return mSingleMatrix; }
    const KTime &GetFrameStep() const { return mFrameStep; }
    KPqxAnimStack *GetCurrentAnimStack() const { return mAnimStack; }
    KPqxAnimLayer *GetCurrentAnimLayer() const { return mAnimLayer; }

    /// "ERROR: " + text under the user notification's file entry; dropped without one.
    void AddError(const KString &pText);
    /// "Warning: " + text there.
    void AddWarning(const KString &pText);

protected:
    /// The `asset` element below the root: contributor, dates, texts, unit and up axis.
    xmlNode *WriteAsset(xmlNode *pRoot, const KPqxDocumentInfo *pInfo);
    /// The visual scene into its library; answers the `scene` element (not yet in the tree).
    xmlNode *WriteVisualScene(KPqxScene &pScene);
    void WriteFrameRateExtra(xmlNode *pExtra, KPqxScene &pScene);
    void WriteTimeSpanExtra(xmlNode *pExtra, KPqxScene &pScene);
    /// Puts the libraries made right after the asset element, in `ELibrary` order. True.
    bool LinkLibraries(xmlNode *pAsset);
    /// The library element of the kind, made (not yet in the tree) when it is missing.
    xmlNode *GetLibrary(ELibrary pLibrary);

    /// The node and what it holds into the parent element.
    virtual void ExportNodeTree(xmlNode *pParent, KPqxNode *pNode);
    /// The node element with its transform, geometric-transform child, instance and extras,
    /// then its children inside it; null, with an error, when the element cannot be made.
    xmlNode *WriteNode(xmlNode *pParent, KPqxNode *pNode);
    /// One "matrix" with SingleMatrix, else the translate/rotate/scale stack of the pivots;
    /// nothing for a skinned mesh node. True.
    bool WriteNodeTransform(xmlNode *pElement, KPqxNode *pNode);
    /// The instance of the node's attribute, or a warning for a kind the format cannot hold;
    /// false when the attribute's library element could not be written.
    bool WriteNodeAttribute(xmlNode *pElement, KPqxNode *pNode);
    /// Whether the property has keys in the current animation layer (any channel, or the one).
    bool IsTranslationAnimated(KPqxNode *pNode) const;
    bool IsRotationAnimated(KPqxNode *pNode) const;
    bool IsScalingAnimated(KPqxNode *pNode) const;
    bool IsRotationChannelAnimated(KPqxNode *pNode, int pChannel) const;
    static bool IsNonZeroVector(const KPqxVector4 &pVector);
    /// True when some component differs from the value by 1e-6 or more.
    static bool DiffersFromUniform(const KPqxVector4 &pVector, double pValue);
    /// The geometry element of a mesh node, in its library.
    virtual xmlNode *WriteGeometryOfNode(KPqxNode *pNode);
    /// The camera (light) element of the node's attribute in its library: written on the first
    /// node that holds the attribute, found again for the others. Null, reported, when the
    /// node has none or the light's type is unknown.
    virtual xmlNode *WriteCameraToLibrary(KPqxNode *pNode);
    virtual xmlNode *WriteLightToLibrary(KPqxNode *pNode);
    /// The camera element of the node's camera, in no library yet: projection, field of view
    /// by aperture mode, planes and film back. Null, reported, without a camera.
    xmlNode *WriteCamera(KPqxNode *pNode);
    /// The light element of the node's light, in no library yet: its type with colour and cone,
    /// and its intensity; without a node the scene's ambient light. Null, reported, without
    /// a light or for an unknown light type.
    xmlNode *WriteLight(KPqxNode *pNode);
    /// The field-of-view curve of the camera's focal-length curve: its default value and a key
    /// at each key's time with the field of view of its focal length; cubic keys with tangents
    /// of their own carry their slopes over, but where a segment has no length.
    void ConvertFocalLengthCurve(KPqxAnimCurve &pFieldOfView, KPqxAnimCurve &pFocalLength, const KPqxCamera &pCamera);
    /// The geometries of the morph targets met while writing the nodes.
    virtual bool WriteMorphTargetGeometries();
    /// The `mesh` element of the node's mesh with its sources, vertices and polygon sets; null,
    /// with an error for a node without mesh, when the positions or vertices cannot be written.
    xmlNode *WriteMesh(KPqxNode *pNode);
    /// A morph target's geometry under the queued id; null when its positions or vertices fail.
    xmlNode *WriteTargetGeometry(KPqxMesh *pMesh, const KString &pId);
    xmlNode *WritePositionSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase);
    /// The normal, UV and colour sources of every layer; null when one of them fails.
    xmlNode *WriteLayerSources(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase);
    /// The source of layer n's element; null also when the layer has no such element.
    xmlNode *WriteNormalSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase, int pLayer);
    xmlNode *WriteUVSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase, int pLayer);
    xmlNode *WriteColorSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase, int pLayer);
    xmlNode *WriteVertices(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase);
    /// One `triangles` or `polylist` of the polygons listed (every polygon when null) under the
    /// material symbol (none when empty); null for a mesh held by no node unless it is a target.
    xmlNode *WritePolygons(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pSymbol, const KString &pBase,
                           bool pTarget, const int *pPolygons = nullptr, int pPolygonCount = 0);
    /// Queues a morph target's mesh for a geometry of the id after the node tree; the mesh
    /// must live until the write ends.
    void QueueTargetGeometry(const KString &pId, KPqxMesh *pMesh);
    /// The material element of the material's name with its effect, both written into their
    /// libraries on the first call for the name and answered after it; a CGFX material sets a
    /// parameter per entry of its root binding table. Null when it cannot be written.
    virtual xmlNode *WriteMaterial(KPqxSurfaceMaterial *pMaterial);
    /// The effect element of the id (the one written before when there is one): the shading
    /// element of the material's class, shading model or CGFX implementation, and for a CGFX
    /// material the import of its shader file.
    xmlNode *WriteEffect(KPqxSurfaceMaterial *pMaterial, const KString &pEffectId);
    /// The value element of the property under the parent: a surface of its first file
    /// texture, or the value of an integer, vector, float, matrix or text; nothing otherwise.
    void WriteParamValue(const KPqxProperty &pProperty, xmlNode *pParent);
    /// The image id of the texture, its image written unless the library holds that id.
    KString WriteImage(KPqxFileTexture *pTexture);
    /// The texture element of the channel of the effect the material element instances; true
    /// also when the effect has no shading element to hold it (warned). False, reported, for
    /// a material without effect.
    bool AddTextureToMaterial(xmlNode *pMaterial, KPqxTexture *pTexture, const KString &pImageId, int pLayer,
                              int pChannel);
    /// A texture element of the image for the layer's texture coordinates with its wrap and
    /// blend modes, in no parent yet.
    xmlNode *MakeTextureElement(KPqxTexture *pTexture, const KString &pImageId, int pLayer);
    /// The material's default implementation, else its first, when it is a CGFX shader.
    static KPqxImplementation *GetShaderImplementation(const KPqxSurfaceMaterial &pMaterial);
    /// The textures of the mesh's layers into the effects of the materials they apply to;
    /// false when a texture finds no material or a material or texture cannot be written.
    virtual bool WriteLayerTextures(KPqxMesh *pMesh);
    /// The skin controller of the mesh's node: joints of the linked clusters, their inverse
    /// bind matrices and each control point's weights. True.
    virtual bool WriteSkinController(KPqxMesh *pMesh);
    /// The morph controller of the mesh's blend shape channels, each target queued as a mesh
    /// of its own for its geometry. True.
    virtual bool WriteMorphController(KPqxMesh *pMesh);
    /// The source's control points, normals (by control point), polygons and layer elements.
    void CopyMeshGeometry(KPqxMesh &pDestination, const KPqxMesh &pSource);
    /// The light "SceneAmbient" of a scene ambient colour other than black, and a node of the
    /// visual scene instancing it before the scene's extras.
    virtual void WriteSceneAmbientLight(xmlNode *pVisualScene);
    /// Turns spot and directional lights (90 degrees about X) and cameras (about Y) to the
    /// axes the format points them along, through their post-rotations; the turn is taken
    /// back when the write ends.
    virtual void OrientLightsAndCameras(KPqxNode *pRoot);
    /// The animations of the node and its descendants, one "-anim" element per animated node;
    /// false when a descendant's is.
    virtual bool WriteAnimations(KPqxNode *pRoot);
    /// The transform curves (or, with SingleMatrix, the sampled matrix), visibility, and the
    /// curves of the node's light, camera or blend shape weights. True.
    bool WriteNodeAnimation(KPqxNode *pNode, xmlNode *pAnimation);
    /// The curve's keys with their tangents in a new animation under the node's: values (and
    /// tangents) over 100 for a morph weight or percent; ids from the node's name, "-lib" added
    /// for a morph weight or an attribute; the target the morph weight of the component, else
    /// target id + "/" + name (+ "." + component). Nothing for fewer than two keys. True.
    bool WriteCurveAnimation(xmlNode *pAnimation, KPqxAnimCurve *pCurve, const KString &pName,
                             const KString &pComponent, bool pMorph, bool pPercent, bool pAttribute,
                             const KString &pTargetId);

    KPqxScene *GetScene() const { return mScene; }

private:
    /// The materials item i of the layer's texture element applies to, each once; false,
    /// reported, when it can go to none.
    bool CollectTextureMaterials(KPqxMesh *pMesh, int pLayer, int pChannel, const KPqxLayerElementTexture &pTextures,
                                 int pItem, KPqxFileTexture *pTexture, std::vector<KPqxSurfaceMaterial *> &outMaterials);
    /// The material of a texture that does not use the node's: the node's of its name, or a
    /// new one in the scene connected to the node.
    KPqxSurfaceMaterial *GetTextureOwnMaterial(KPqxNode *pNode, KPqxFileTexture *pTexture, int pChannel);
    bool IsPropertyAnimated(const KPqxProperty &pProperty, int pChannel) const;
    void WriteMeshInstance(xmlNode *pElement, KPqxNode *pNode, xmlNode *pGeometry);
    /// The polygon sets of the node's mesh, by diffuse texture and material of layer 0.
    void WriteMeshPolygonSets(xmlNode *pMeshElement, KPqxNode *pNode, KPqxMesh *pMesh, const KString &pBase);
    /// The position source, the layer sources and the vertices; false when the positions or
    /// the vertices cannot be written.
    bool WriteMeshSources(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase);
    /// The node's local matrix at each frame of its animation interval.
    void WriteMatrixAnimation(KPqxNode *pNode, xmlNode *pAnimation, const KString &pName, const KString &pNodeId);
    /// The field-of-view curves of the camera by its aperture mode (a perspective camera only).
    void WriteCameraAnimation(KPqxCamera *pCamera, xmlNode *pAnimation);
    /// Takes back the turns of `OrientLightsAndCameras`.
    void RestoreLightsAndCameras();
    /// Drops animations without content, and the library when none is left.
    void RemoveEmptyAnimations();
    /// True when the node's mesh has skin clusters.
    static bool IsSkinned(KPqxNode *pNode);

    /// The clock's time.
    static time_t Now();
    void ReadOptions();
    /// Frees the tree and every library not linked into it; the pending targets are forgotten.
    void ResetDocument(xmlNode *&ioRoot);
    /// Saves the tree under the file name; the writer error code on failure, else -1.
    int SaveDocument(xmlNode *&ioRoot);

    KPqxFileHandle *mFileHandle;
    KString mFileName;
    bool mStatus = false;
    xmlDoc *mDocument = nullptr;
    KPqxScene *mScene = nullptr;
    KPqxAnimStack *mAnimStack = nullptr;
    KPqxAnimLayer *mAnimLayer = nullptr;
    xmlNode *mLibraries[eLibraryCount] = {};
    KStringList mPendingTargets;
    struct TurnedNode
    {
        KPqxNode *mNode;
        KPqxVector4 mBefore;
        KPqxVector4 mTurned;
    };
    std::vector<TurnedNode> mTurnedNodes;
    /// The target meshes the morph writer made, destroyed when the document is reset.
    std::vector<KPqxMesh *> mTargetMeshes;
    bool mTriangulate = false;
    bool mSingleMatrix = false;
    KTime mFrameStep;
};

} // namespace pqxsdk_2012_0
