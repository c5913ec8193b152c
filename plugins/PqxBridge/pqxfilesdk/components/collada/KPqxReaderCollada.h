#pragma once
/// \file KPqxReaderCollada.h
/// The reader of COLLADA 1.4 documents. Opening parses the whole document (an untrusted file:
/// no network, no entities, text of any size for large meshes) and reads its asset and animation clips; reading
/// indexes the libraries, sources and animation channels and reads the instanced visual scene
/// into the SDK scene, then frees the document. Messages go to the manager's user notification.

#include "collada/DaeParamScope.h"
#include "collada/DaeSource.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "readers/KPqxReader.h"

#include <libxml/tree.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAffineMatrix;
class KPqxAnimLayer;
class KPqxDocumentInfo;
class KPqxGeometry;
class KPqxGlobalSettings;
class KPqxMesh;
class KPqxNode;
class KPqxNodeAttribute;
class KPqxObject;
class KPqxProperty;
class KPqxScene;
class KPqxSystemFile;
class KPqxSurfaceLambert;
class KPqxSurfaceMaterial;
class KPqxSystemUnit;
class KPqxTakeInfo;
class KPqxTexture;

class KPqxReaderCollada : public KPqxReader
{
public:
    /// A library element and the item elements it holds.
    struct LibraryPair
    {
        const char *mLibrary;
        const char *mItem;
    };
    /// The library kinds, in the order they are indexed.
    enum ELibrary
    {
        eEffects,
        eMaterials,
        eImages,
        eGeometries,
        eControllers,
        eLights,
        eCameras,
        eNodes,
        eAnimations,
        eLibraryCount
    };
    static const LibraryPair cLibraries[eLibraryCount];

    /// An indexed library item and the SDK object made from it, once made.
    struct IndexedElement
    {
        xmlNode *mElement = nullptr;
        KPqxObject *mObject = nullptr;
    };
    /// One animation clip: its id, the ids of the animations it instances and its layer.
    struct Clip
    {
        KString mId;
        std::set<KString> mAnimations;
        KPqxAnimLayer *mLayer = nullptr;
    };

    KPqxReaderCollada(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderCollada() override;

    using KPqxReader::FileOpen;
    /// Opens the file and parses it; false with code 3 when it cannot be opened, with code 0 and
    /// "Unable to parse xml/dae file\n" (reported) when it is no document (the file then stays
    /// open). A document whose DTD declares entities is refused the same way.
    bool FileOpen(const char *pFileName) override;
    /// False with code 3 when no file is open.
    bool FileClose() override;
    bool IsFileOpen() override;
    /// The reader has no options of its own.
    bool GetReadOptions(bool pParse = true) override;
    /// Reads the parsed document into the scene and frees it. False with code 7 for no document
    /// and 8 for one that is no scene; false with code 0 and the parse text (reported) when there
    /// is no parsed document or its root is not "COLLADA". Numbers are read with a point for the
    /// calling thread, whatever the process locale, which stays as it was.
    bool Read(KPqxDocument *pDocument) override;
    /// The axis system and unit of the opened document's asset; false, outputs left, without.
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) override;
    /// The takes of the opened document's animation clips.
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;

    /// "ERROR: " or "Warning: " and the text under the manager's reading-or-writing entry, once.
    void ReportError(const KString &pMessage);
    void ReportWarning(const KString &pMessage);

    /// The SDK object of the library item of the id, made at the first request and kept, except
    /// for library nodes, which make a new node tree at every request. Null, reported, for an
    /// id the index does not hold.
    KPqxObject *GetLibraryObject(const LibraryPair &pLibrary, const KString &pId);

    /// The material symbols of one instance: entry i is the node's material i.
    using SymbolList = std::vector<KString>;
    /// Appends the symbol, growing the list to the larger of its count + 1 and one and a half
    /// times its capacity.
    static void AppendSymbol(SymbolList &ioSymbols, const KString &pSymbol);

    /// The nodes read so far by id and by sid, and the look-at target id of each node that
    /// names one (last read wins).
    const std::map<KString, KPqxNode *> &GetNodesById() const { return mNodesById; }
    const std::map<KString, KPqxNode *> &GetNodesBySid() const { return mNodesBySid; }
    const std::map<KPqxNode *, KString> &GetTargetIds() const { return mTargetIds; }

    /// The open file's name; empty when none is open.
    const KString &GetFileName() const { return mFileName; }
    /// The indexes of the document being read (they point into it and end with it).
    const std::map<KString, IndexedElement> &GetIdIndex() const { return mIdIndex; }
    const DaeSourceMap &GetSourceIndex() const { return mSourceIndex; }
    const std::map<KString, std::vector<xmlNode *>> &GetAnimationIndex() const { return mAnimationIndex; }

protected:
    /// The read steps of an opened document, in this order.
    virtual bool ReadDocument(KPqxScene *pScene, xmlNode *pRoot);
    /// Warns of a version before 1.4 or from 1.5 on; every version is read.
    bool CheckVersion(const KString &pVersion);
    /// The visual scene that the scene instances, read into the scene; false, reported, when the
    /// document names none or lacks it.
    bool ReadScene(xmlNode *pRoot);
    KPqxObject *CreateLibraryObject(const LibraryPair &pLibrary, xmlNode *pElement);

    /// The items of the first library element of each kind, by id.
    void BuildLibraryIndex();
    /// The item children of the parent, and theirs of the same name, by id (no id: the empty id).
    void IndexElementsById(xmlNode *pParent, const char *pItem);
    /// The sources with an id below the first animation, geometry and controller libraries, and
    /// the animations below the first animation library by the targets of their channels.
    void IndexSourcesAndChannels(xmlNode *pRoot);

    // The readers of the document's parts.
    /// The asset's axis system and unit into the opened document's settings, its texts (each
    /// the first word of its element) into its information; a later element overrides.
    void ReadAsset(xmlNode *pAsset);
    /// The unit of a "unit" element; a "meter" that is no positive finite number is warned of
    /// and read as one metre.
    void ReadUnit(const xmlNode *pUnit, KPqxSystemUnit &outUnit);
    /// A take and a clip record per "animation_clip", with the ids of the animations it
    /// instances.
    void ReadAnimationClips(xmlNode *pRoot);
    /// The layer "Layer0" of the stack of the first clip that instances the animation, else of
    /// the stack "Take 001"; each made at its first need.
    KPqxAnimLayer *GetClipLayer(const KString &pAnimationId);
    /// The unit of the document's asset; without one, the scene's.
    KPqxSystemUnit GetDocumentUnit() const;
    /// The factor from the unit of the animation's own asset to the document unit; 1 without.
    double GetAnimationUnitFactor(xmlNode *pAnimation);
    /// The scene's name, its nodes under the root, the extras, the look-at targets, and the
    /// nodes converted to the document unit from a unit of the visual scene's own.
    bool ReadVisualScene(xmlNode *pVisualScene);
    // The visual scene extras: frame rate, time span and display layers.
    bool ReadQuadrelSceneExtra(xmlNode *pTechnique);
    bool ReadFColladaSceneExtra(xmlNode *pTechnique);
    bool ReadTavrinSceneExtra(xmlNode *pTechnique);
    /// A new node tree for the element, its transform, instances, children and extras read;
    /// null for a default camera's id, for a cyclic or too deep nesting and past the limit of
    /// nodes made through instances in one read.
    KPqxNode *ReadNode(xmlNode *pNode);
    /// False, with a warning, for the ids of the default cameras ("persp", "top", ...).
    bool IsImportableNode(const KString &pId);
    /// Replaces the node's materials with those the instance binds and lists their symbols;
    /// false only for a null node or element.
    bool ReadBindMaterial(KPqxNode *pNode, xmlNode *pInstance, SymbolList &outSymbols);
    /// The node element's "lookat": eye, interest and up, and a basis whose rows are the side,
    /// up and view directions and the interest. An eye on the interest, or an up along the
    /// view, gives the identity rotation. False, outputs untouched, without "lookat".
    bool ReadLookAt(xmlNode *pNode, KPqxVector4 &outEye, KPqxVector4 &outInterest, KPqxVector4 &outUp,
                    KPqxAffineMatrix &outBasis);
    // The node extras of each known technique profile; each answers true.
    bool ReadNodeExtraFcollada(xmlNode *pTechnique, KPqxNode *pNode);
    bool ReadNodeExtraLfx(xmlNode *pTechnique, KPqxNode *pNode);
    bool ReadNodeExtraPqx(xmlNode *pTechnique, KPqxNode *pNode);
    /// Hands each element child of the technique to the reader; one it does not take is
    /// reported as unsupported in the extension of the place ("node FCOLLADA", ...).
    void WalkExtraTechnique(xmlNode *pTechnique, const char *pPlace, const std::function<bool(xmlNode *)> &pRead);
    /// The node attribute of the geometry or controller of the id, built with the symbols.
    KPqxNodeAttribute *GetGeometry(const KString &pId, const SymbolList &pSymbols);
    /// The mesh, or the line of its "lines" or "linestrips", of a "mesh" element, named after
    /// its geometry; null when its polygons cannot be read.
    KPqxGeometry *ReadGeometry(xmlNode *pMesh, const SymbolList &pSymbols);
    /// The positions, and the normals, colours and UVs by control point, of a "vertices"
    /// element; other inputs are reported and passed over. Always true.
    bool ReadVertices(xmlNode *pVertices, KPqxGeometry *pGeometry);
    /// The polygons of the mesh element's primitives, with their layer elements and material
    /// indices. False, the mesh unusable, without polygon counts, without a VERTEX input, for an
    /// input source that is not in the mesh or an offset out of bounds. A polygon with an index
    /// outside what it names is dropped and the drops are reported once.
    bool ReadPolygons(xmlNode *pMeshElement, KPqxMesh *pMesh, const SymbolList &pSymbols);
    /// The geometry a controller deforms, read once and kept (also when null): a morph's base
    /// with its blend shape, a skin's geometry, its skin recorded for binding after the scene.
    /// Null, reported, for a controller that is read again while it is being read.
    KPqxNodeAttribute *GetController(const KString &pId, const SymbolList &pSymbols);
    /// The base geometry with a blend shape of a channel per readable target; the deformed
    /// geometry unchanged for a morph of another controller; null without a base.
    KPqxGeometry *ReadMorph(xmlNode *pMorph, const SymbolList &pSymbols);
    /// The skin of the recorded skin element on its geometry: a cluster per joint found with
    /// its weights, and with a bind shape and inverse bind matrices a bind pose per node of the
    /// geometry. False when the geometry was never read.
    bool BindSkin(xmlNode *pSkin);

    /// The node element's transform elements onto the node: mapped onto its pivot transform
    /// when they fit it, otherwise multiplied into one matrix and split into translation,
    /// rotation and scaling. False when an unknown child element stopped the reading.
    bool ReadNodeTransform(xmlNode *pNode, KPqxNode *pSdkNode);
    /// A "rotate" onto the Euler angles: a principal axis sets its own angle, any other axis
    /// replaces all three. Answers the axis index (0 for a non-principal axis).
    int ReadRotateAxisAngle(xmlNode *pRotate, KPqxVector4 &ioRotation);
    /// The rotation order of three rotations in processing order; any other count gives XYZ.
    void SetRotationOrderFromAxes(KPqxNode *pNode, const std::vector<int> &pAxes);
    /// Bind the animations of the target to the property (its channels X, Y, Z without a
    /// channel name) or to the node's transform.
    bool ImportPropertyAnimation(KPqxProperty &pProperty, const KString &pTarget, const char *pChannel);
    bool ImportMatrixAnimation(KPqxNode *pNode, const KString &pTarget);
    /// The Lambert or Phong material of the effect's common profile, or the shader material of
    /// its import technique; null without a shading element.
    KPqxObject *ReadEffect(xmlNode *pEffect);
    /// The material of the effect the material instances, named after the material (materials
    /// sharing an effect share its material); null without an effect.
    KPqxObject *ReadMaterial(xmlNode *pMaterial);
    /// The shader material of an effect's import technique: a surface material with a CGFX
    /// implementation whose root table names the shader file, and a property and a binding
    /// entry per value of the setparams in scope. Null without "import".
    KPqxObject *ReadShaderImport(xmlNode *pTechnique);
    /// The material's property of the name (name and label) holding the value element's value,
    /// or connected to the image a "surface" names; nothing for another kind of value.
    void AddShaderParameter(KPqxSurfaceMaterial *pMaterial, const KString &pName, const xmlNode *pValue);
    /// The transparent colour and factor of the shading element's opaque mode; always true.
    bool ReadTransparency(xmlNode *pShading, KPqxSurfaceLambert *pMaterial);
    /// The number or colour of the channel, from a parameter or its own value, or the texture
    /// it names connected to the property.
    void ReadColorOrTexture(xmlNode *pChannel, KPqxProperty &pProperty);
    /// The texture of the image a texture element names, directly or through the effect's
    /// sampler and surface parameters, with the wrap and blend modes of its extra.
    KPqxTexture *ReadTexture(xmlNode *pTexture);
    /// A file texture of the image's file, its name made full against the document's folder;
    /// null, reported, without "init_from".
    KPqxObject *ReadImage(xmlNode *pImage);
    /// A camera of the optics; null, reported, without "optics" or its "technique_common".
    KPqxObject *ReadCamera(xmlNode *pCamera);
    /// A light of the type and parameters; null for an ambient light, whose colour is added to
    /// the scene's ambient colour, for an unknown type and without "technique_common".
    KPqxObject *ReadLight(xmlNode *pLight);

    /// Frees the parsed document and forgets its root and the indexes into it.
    void FreeDocument();
    /// Forgets everything the last opening made: the document, its takes and clips, and its
    /// asset's settings and information.
    void ForgetOpenedDocument();

    KString mFileName;
    KPqxSystemFile *mFile;
    xmlDoc *mDocument = nullptr;
    xmlNode *mRoot = nullptr;
    KPqxScene *mScene = nullptr;
    KPqxGlobalSettings *mGlobalSettings = nullptr;
    KPqxDocumentInfo *mDocumentInfo = nullptr;
    KPqxAnimLayer *mDefaultAnimLayer = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakeInfos;
    std::map<KString, IndexedElement> mIdIndex;
    std::map<KString, std::vector<xmlNode *>> mAnimationIndex;
    DaeSourceMap mSourceIndex;
    std::vector<Clip> mClips;
    /// The skins to bind after the visual scene, by controller id, and the controllers being
    /// read.
    std::map<KString, xmlNode *> mSkins;
    std::set<KString> mControllersReading;
    std::map<KString, KPqxNode *> mNodesById;
    std::map<KString, KPqxNode *> mNodesBySid;
    std::map<KPqxNode *, KString> mTargetIds;
    /// The node elements being read, outermost first, to refuse cyclic instances and bound
    /// the nesting; the count of nodes made through instances in this read.
    std::vector<const xmlNode *> mNodesReading;
    int mInstanceDepth = 0;
    int mInstancedNodes = 0;
    bool mNodeLimitReached = false;
    DaeParamScope mEffectScope;
};

} // namespace pqxsdk_2012_0
