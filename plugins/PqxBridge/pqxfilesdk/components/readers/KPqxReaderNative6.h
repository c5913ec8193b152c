#pragma once
/// \file KPqxReaderNative6.h
/// The reader of native files of major version 6 (it also opens older files; it refuses
/// version 7). What the global settings give at open is kept in its axis system, unit and
/// time mode.

#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "readers/KPqxNameMap.h"
#include "readers/KPqxNativeReaderFile.h"
#include "readers/KPqxObjectTypeList.h"
#include "readers/KPqxPropertyFinder.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxReaderNative7Data.h"
#include "readers/KPqxGeometryReaderMembers.h"
#include "readers/KPqxRecordObjectFactory.h"
#include "readers/KPqxTakeAnimation.h"
#include "system/KPqxNameTable.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KFCurve;
class KFCurveNode;
class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxAnimLayer;
class KPqxBindingOperator;
class KPqxBindingTable;
class KPqxCamera;
class KPqxCameraSwitcher;
class KPqxCharacter;
class KPqxCharacterLink;
class KPqxCollection;
class KPqxContainer;
class KPqxGeometry;
class KPqxGeometryBase;
class KPqxLayerContainer;
class KPqxLayerElementArray;
class KPqxMesh;
class KPqxShape;
class KPqxSubdiv;
class KPqxAnimStack;
class KPqxDocumentReferenceMap;
class KPqxTakeInfo;
class KPqxThumbnail;
struct KPqxTimeWarpSet;
class KPqxDocumentReferenceMap;
class KPqxExposureControl;
class KPqxFile;
class KPqxFileHeaderInfo;
class KPqxFileTexture;
class KPqxGenericNode;
class KPqxGeometry;
class KPqxGeometryBase;
class KPqxGlobalSettings;
class KPqxImplementation;
class KPqxImporter;
class KPqxLayerContainer;
class KPqxLayerElementArray;
class KPqxLayeredTexture;
class KPqxBoundary;
class KPqxCharacterPose;
class KPqxConstraint;
class KPqxPose;
class KPqxSelectionNode;
class KPqxSelectionSet;
class KPqxLight;
class KPqxLine;
class KPqxNurb;
class KPqxNurbsCurve;
class KPqxNurbsSurface;
class KPqxPatch;
class KPqxTrimNurbsSurface;
class KPqxMarker;
class KPqxMesh;
class KPqxNode;
class KPqxNodeAttribute;
class KPqxNull;
class KPqxProperty;
class KPqxShape;
class KPqxSubdiv;
class KPqxSurfaceMaterial;
class KPqxThumbnail;
class KPqxVideo;
KPQX_CREATE_OR_REUSE_VERSION6(KPQX_FORWARD_CLASS)

class KPqxReaderNative6 : public KPqxReader, public KPqxRecordObjectFactory
{
public:
    KPqxReaderNative6(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId);
    /// Deletes the statistics, closes an open file, ends the scene and take information and
    /// empties the tables.
    ~KPqxReaderNative6() override;

    /// Section 0's version: 6100 gives 6, 1, 0; zeros without file. True.
    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override;
    /// Bit 0 reads the global settings and bit 1 the Definitions section at each later open
    /// (the flags stay until changed), then opens by name.
    bool FileOpen(const char *pFileName, unsigned int pFlags) override;
    /// As by name, through the stream's file object (the caller's, given back as it was when
    /// the file closes).
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override;
    bool GetReadOptions(bool pParseFileAsNeeded = true) override;
    bool Read(KPqxDocument *pDocument) override;
    /// Reads the current record's properties from the reader's file, leaving the records of
    /// a node's attribute out.
    bool ReadObjectProperties(KPqxObject *pObject) override;
    /// A progress step (when steps are on), the property block, then "ObjectFlags", all from
    /// the file given.
    bool ReadObjectProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties);
    /// The "Properties70" block, else the "Properties60" block, of the current record: each
    /// "Property" record finds or creates its property on the object, or on a node's attribute
    /// for records flagged "N" (read only with the switch) and for names only the attribute
    /// has. True, also without a block.
    bool ReadProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties);
    /// The object's flag word keeps its high 12 bits and takes the "ObjectFlags" value. True.
    bool ReadObjectFlags(KPqxObject *pObject, KPqxFile *pFile);

    // The Objects section: records by full name ("Model::Cube"), read type by type in the
    // order the object types give, and entered in the name map under that name.
    /// Reads the "Objects" section of the open main section into the document. True.
    bool ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes,
                     KPqxDocumentReferenceMap *pReferences);
    /// Creates, reads and registers the object of the record whose block is the current one.
    bool ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType, const KString &pName,
                    const KString &pFullName, KPqxObject *pReference, KPqxDocumentReferenceMap *pReferences);
    /// The kind the model reader gives a "Model" record: its sub-type, or for an empty one
    /// "CameraSwitcher" when the object is named "Camera Switcher" and "Mesh" otherwise.
    static KString GetModelKind(const KString &pName, const KString &pSubType);

    // Model records. Each reads the current record's block and answers true.
    /// The version-7 fields, then the node attribute of the kind, the property block (holding
    /// the attribute's properties too), the pivots and limits of the properties, "MultiLayer",
    /// "MultiTake", and the attribute's values copied from the node's properties.
    bool ReadModel(KPqxNode *pNode, const KString &pTypeKeyword, KPqxDocumentReferenceMap *pReferences);
    /// The model's node attribute, attached to the node: shared with an earlier model through
    /// "NodeAttributeName" (its properties then not read again, the switch off), else created
    /// from the kind, starting from the attribute or reference "NodeAttributeRefTo" names.
    /// False only when "NodeAttributeName" names an object of the map that is no attribute.
    bool ReadModelNodeAttribute(KPqxNode *pNode, const KString &pTypeKeyword, KPqxDocumentReferenceMap *pReferences,
                                bool &outIncludeAttributeProperties);
    /// The attribute of the kind keyword (exact case; no class look-up for others), created or
    /// reused from the template with its class template, with the kind's fields read from the
    /// model's block (not its property block), and entered in `mAttributeMap` under a
    /// registration name that is not empty (an entry already there kept). Null for other kinds.
    KPqxNodeAttribute *ReadNodeAttribute(const KString &pTypeKeyword, const KString &pName,
                                         const KString &pRegistrationName, KPqxObject *pTemplate);
    /// "Size" of the null's "Properties" block. True.
    bool ReadNullProperties(KPqxNull *pNull);
    /// The marker's look, size, colour, IK pivot and label (or its legacy colour channels), and
    /// an IK effector's reach values. True.
    bool ReadMarker(KPqxMarker *pMarker);
    /// The light fields of the model's block (`KPqxLightFields::ReadLight`). True.
    bool ReadLight(KPqxLight *pLight);
    /// The camera fields of the model's block (`KPqxCameraFields::ReadCamera`), then the
    /// camera's position, up vector and interest position kept for the producer-camera
    /// correction of the model being read. True.
    bool ReadCamera(KPqxCamera *pCamera);
    // Poses, character poses, constraints and selections.
    /// Up to "NbPoseNodes" "PoseNode" blocks of the current record into the pose (null: none
    /// added); only a rest pose reads "Local". True.
    bool ReadPose(KPqxDocument *pDocument, KPqxPose *pPose, bool pBindPose);
    /// The "PoseScene" block read into the character pose's own scene as a file laid out before
    /// version 6, with eight import options off meanwhile; false without it or when that read
    /// fails.
    bool ReadCharacterPose(KPqxCharacterPose *pPose);
    /// False, reading nothing, while "Import|AdvOptGrp|FileFormat|Pqx|Constraint" is off; else
    /// the property block and, for a parent-child constraint of "Version" 101, its "Offset".
    bool ReadConstraint(KPqxConstraint *pConstraint);
    /// The property block, then the node-in-set flag and the index lists appended. True.
    bool ReadSelectionNode(KPqxSelectionNode *pNode);
    /// The property block; the members come from the connections. True.
    bool ReadSelectionSet(KPqxSelectionSet *pSet);
    // Parametric geometries, of a "Geometry" record or a model's attribute, values one by one:
    // no property block at the start; a "Closed" form is always closed; knot vectors may hold
    // more values than needed. The NURBS object, surface and patch read their layers, links
    // and shapes; the surface, curve and boundary their property block at the end. False when
    // a check failed; a trimmed surface answers whether it had "FlipNormals".
    bool ReadNurb(KPqxNurb *pNurb);
    bool ReadNurbsSurface(KPqxNurbsSurface *pSurface);
    bool ReadPatch(KPqxPatch *pPatch);
    bool ReadNurbsCurve(KPqxNurbsCurve *pCurve);
    bool ReadTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface);
    bool ReadBoundary(KPqxBoundary *pBoundary);
    static int PatchTypeFromName(const char *pName);
    /// Each property of the node's attribute takes the value of the node's property of the same
    /// name and data type, when there is one.
    static void CopyAttributePropertiesFromNode(KPqxNode *pNode);
    /// The precomputed content of the node's stereo camera (`ReadStereoPrecompContent`).
    void ReadStereoCameraContent(KPqxNode *pNode);

    // Embedded media and deformer records, as the version-7 reader reads them; skins stop
    // after "Link_DeformAcuracy".
    bool ReadStereoPrecompContent(KPqxCameraStereo *pCamera);
    bool ReadContainer(KPqxContainer *pContainer);
    bool ReadDeformerSkin(KPqxSkin *pSkin);
    bool ReadCluster(KPqxCluster *pCluster);
    bool ReadVertexCacheDeformer(KPqxVertexCacheDeformer *pDeformer);
    bool ReadCache(KPqxCache *pCache);
    bool ReadLink(KPqxCluster *pCluster);
    /// A producer camera's model ("Producer Perspective", "Producer Top" ...) whose property
    /// block moved its camera's "Position" by more than 0.000001 in any component gets the
    /// position, up vector and interest position of its camera record back.
    void CorrectProducerCamera(KPqxNode *pNode);
    /// Reads past "Hidden" (visibility is a property) and sets the shading mode.
    bool ReadHiddenAndShading(KPqxNode *pNode);
    bool ReadCulling(KPqxNode *pNode);
    bool ReadTargetRotations(KPqxNode *pNode);

    // Geometry blocks: layer elements and layers, meshes, shapes and subdivision objects.
    KPQX_DECLARE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS)
    KPQX_DECLARE_MESH_EDGE_READERS()
    /// A "Geometry" record of sub-type "Subdiv". True.
    bool ReadSubdiv(KPqxSubdiv *pSubdiv);
    /// The open file geometry blocks are read from; null without one.
    KPqxFile *GeometryFile() const { return mFile; }
    /// The option "Import|AdvOptGrp|FileFormat|Pqx|Shape", true when absent.
    bool ShapeOption() const;
    /// The "ROTATIONSPACE" block of a character link record.
    void ReadRotationSpace(KPqxCharacterLink &pLink);
    // Characters. Each reads the current record's block; none fails.
    /// The properties and flags, "CHARACTERIZE", "LOCK_XFORM" and "LOCK_PICK" into their properties, then
    /// the single-link blocks and the link groups.
    void ReadCharacter(KPqxCharacter *pCharacter);
    /// The current link record's name and offsets (with their properties) and rotation space
    /// into the character's link of the id in place; the node is left to the connections.
    void ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId);
    /// The "LINK" fields of the current group block (`KPqxCharacterReading::ReadLinkGroup`).
    void ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup);
    /// The axis system and unit kept at open; false for a null output.
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) override;
    /// A copy of the statistics read at open; false (output emptied) when none were read.
    bool GetStatistics(KPqxStatistics *outStatistics) override;
    /// The time mode kept at open; true when it is not 0.
    bool GetFrameRate(int &outTimeMode) override;
    KPqxDocumentInfo *GetSceneInfo() override;
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;
    void SetProgress(KPqxProgress *pProgress) override;
    void SetEmbeddingExtractionFolder(const char *pFolder) override;
    /// Works on the given file (the reader's own when null) for the call.
    virtual bool GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded);
    virtual bool Read(KPqxDocument *pDocument, KPqxFile *pFile);

    /// 2 enciphered, 1 binary, 0 text.
    int GetFileEncoding() const;

    // Read options and the top-level read.
    /// Rewinds the open section and sets the password flag, the model and device counts and
    /// the template flag of the settings from its root fields (the template flag and the other
    /// counts cleared first), reads the takes list and rewinds again.
    void ReadFileSummary();
    /// Appends the "Summary" record of the settings and the takes to the file when the
    /// container allows it (binary, not enciphered, open for update, no section open).
    void WriteSummarySection();
    /// The header's "Takes" block of the current block into the take information and the
    /// current take option "Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name".
    void ReadTakeInfoList();
    // Scene information and thumbnails (pixels one integer a byte).
    /// The "SceneInfo" field of the current block; null without one of type "UserData". The
    /// caller owns the result.
    KPqxDocumentInfo *ReadSceneInfo();
    /// The body of a scene-information block whose block is the current one, with its
    /// thumbnail and metadata texts and property block; null unless the type is "UserData" (any letter case).
    KPqxDocumentInfo *ReadDocumentInfo(const KString &pType);
    /// The "Thumbnail" field of the current block; null when it has no raw pixels of a size.
    KPqxThumbnail *ReadSceneThumbnail();
    /// Writes the information into the summary record being written, as read above but without
    /// property blocks; nothing for null.
    void WriteSceneInfo(const KPqxDocumentInfo *pInfo);
    /// Writes the thumbnail block; nothing for null or size code 0. True.
    bool WriteSceneThumbnail(const KPqxThumbnail *pThumbnail);
    void StripDocumentNamePrefixes(KPqxDocument *pDocument);

    // Documents, references and takes.
    /// The name of the root "Document" block ("Name") becomes the document's initial name and
    /// name (empty without one), and the output. True.
    bool ReadDocumentName(KPqxDocument *pDocument, KString &outName);
    /// The "References" section into the map: the file locations first, each announced to the
    /// document's listeners, then the references. True.
    bool ReadReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences);
    /// The main section's "Takes" block: each take with a selected record of its name is read
    /// and its information stored; "ActiveAnimStackName" then names the current take when the
    /// document holds it. True without reading for a document that is no scene; false when a
    /// take failed.
    bool ReadTakes(KPqxDocument *pDocument);

    // Global settings and the settings blocks of the version-5 format.
    /// The axis system, unit and time mode of the "GlobalSettings" record in "Objects", read
    /// through a temporary object; the main section is opened and closed here.
    void ReadGlobalSettingsOnOpen();
    /// The "Version5" block: the light defaults, then ambient light, fog, shadow planes, time
    /// and default camera (the option and the scene are checked by the read).
    void ReadVersion5Settings(KPqxScene *pScene);
    /// Hands the producer camera and camera switcher nodes read to the camera settings; the
    /// nodes that leave the scene leave the object table and the name map.
    void MoveProducerCameras(KPqxScene *pScene);
    /// The named settings block of the current block into the scene's records (see
    /// `KPqxGlobalSettingsBlocks`); nothing for a null scene.
    void ReadAmbientRenderSettings(KPqxScene *pScene);
    void ReadFogOptions(KPqxScene *pScene);
    void ReadShadowPlanes(KPqxScene *pScene);
    void ReadTimeSettings(KPqxScene *pScene);
    void ReadRendererSetting(KPqxScene *pScene);
    /// The "Switcher" block into the switcher the camera settings hold (none is made).
    void ReadSwitcher(KPqxScene *pScene);
    /// "CameraId" and "CameraIndexName" of the current block into the switcher (its camera
    /// index and names, emptied first). True.
    bool ReadCameraSwitcherIndices(KPqxCameraSwitcher *pSwitcher);
    /// "Model::" and a producer name or "Camera Switcher" give the bare name; others stay.
    static KString GetProducerCameraName(const KString &pName);

    // The section steps of a read, in the order it runs them.
    /// The "Connections" field of the current block: its "Connect" records of the six kinds by
    /// full name through the name map, properties by "|" paths, destinations given way as
    /// `RetargetConnection` says; records that do not resolve are skipped. True.
    bool ReadConnections(KPqxDocument *pDocument);
    /// The destination rule of "OO", "OD" and the camera texture properties: a node receiving a
    /// deformer or weighted map, or a texture while it has a light or camera, gives way to its
    /// first attribute (null when it has none).
    static void RetargetConnection(KPqxObject *pSource, KPqxObject *&pDestination);
    // Fix-ups of the finished read (see KPqxReadFixUps.h): the camera switcher's indices,
    // trimmed surfaces' regions, subdivision levels, the animation of every channel's first
    // shape, and the layered textures' alphas.
    void RemapCameraSwitcherIndices(KPqxScene *pScene);
    void RebuildTrimSurfaceRegions(KPqxScene *pScene);
    void LinkSubdivLevels(KPqxScene *pScene);
    void MoveShapeAnimation(KPqxScene *pScene);
    void FixLayeredTextureAlphas(KPqxScene *pScene);

    // Materials and shading objects, as version 7 reads them but for what is said here.
    KPqxSurfaceMaterial *ReadMaterial(const KString &pName, const KString &pShadingModel,
                                      KPqxSurfaceMaterial *pReference);
    /// "BlendModes" into the layer records (every alpha 1), then the property block; its result.
    bool ReadLayeredTexture(KPqxLayeredTexture *pTexture);
    bool ReadImplementation(KPqxImplementation *pImplementation);
    /// As version 7, then the "File" blocks: the embedded descriptions extracted into the
    /// media folder and named, joined with "|", in "DescAbsoluteURL" and "DescRelativeURL".
    bool ReadBindingTable(KPqxBindingTable *pTable);
    bool ReadBindingOperator(KPqxBindingOperator *pOperator);
    bool ReadExposureControl(KPqxExposureControl *pControl);
    bool ReadCollection(KPqxCollection *pCollection);
    bool ReadDocument(KPqxDocument *pDocument);
    /// "Version", then the property block into the settings. True.
    bool ReadGlobalSettings(KPqxGlobalSettings *pSettings);
    /// "Version", then the property block. True.
    bool ReadGenericNode(KPqxGenericNode *pNode);

    // Textures, videos and thumbnail objects.
    bool ReadTexture(KPqxFileTexture *pTexture);
    /// As version 7, but "OriginalFormat" and "OriginalFilename" are read above "Version" 100.
    bool ReadVideo(KPqxVideo *pVideo);
    /// As version 7, the pixel bytes one integer a byte.
    bool ReadThumbnail(KPqxThumbnail *pThumbnail);
    // Fix-ups of the finished read.
    /// Stores in the table's entries the objects of the other document (and of the documents
    /// under it) of their document path and name, marked 0 for a clear flag under the same root
    /// document, else 1.
    void ResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument, KPqxDocument *pOther,
                           bool pSameRootFlag);
    /// The references looked for in the manager's other documents: under another root always,
    /// under the same root between libraries other than the manager's library roots.
    void ResolveDocumentReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences);
    /// The document's file textures get absolute file names (and a relative one when they have
    /// none); in a scene, camera background and foreground media names and light "FileName"s that
    /// name a texture's media take its absolute file name.
    void ResolveMediaFileNames(KPqxDocument *pDocument);
    // Takes: the animation of one take read into the animation stack of its name.
    /// The stack found or made by the take's name with the take information, its first layer
    /// (a new "Layer0" when it has none), the body from the current block or the take file of
    /// "FileName", then the import offset. False when the stack cannot be made or a take file of
    /// a file before version 2000 does not open (reader error 0, 3 or 9 with the file's text).
    bool ReadTake(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo);
    /// The layer names, the time warps (the thread's current set while the body is read, and
    /// cleared on every way out), the thumbnail, then the animated objects type by type: the
    /// fixed type names, then the file type names of the registered classes. True.
    bool ReadTakeObjects(KPqxFile *pFile, KPqxScene *pScene, KPqxTakeInfo &pTakeInfo, KPqxAnimStack *pStack);
    /// The fixed type names of a take's objects, then the non-empty file type names of the
    /// manager's classes in its class order.
    std::vector<KString> GetTakeObjectTypeNames() const;
    /// "TimeWarps": one node per "TW" field with a channel, each added by `AddTimeWarp`.
    void ReadTimeWarps(KPqxFile *pFile, KPqxTimeWarpSet *pTakeTimeWarps, KPqxScene *pScene);
    /// Holds the node under the id, makes an animation curve named after it in the scene, enters
    /// it in the take's record and hands it the node's keys. The curve; null when none was made.
    KPqxAnimCurve *AddTimeWarp(int pId, KFCurveNode *pNode, KPqxTakeTimeWarpNodes &pTimeWarpNodes,
                               KPqxTimeWarpSet *pTakeTimeWarps, KPqxScene *pScene);
    /// "LayerNames": each "LN" (id, name) appended to the take's layer list, and "CurrentLayer".
    void ReadLayerNames(KPqxFile *pFile, KPqxTakeInfo &pTakeInfo);
    /// The "Channel" fields of the current block into the object's properties (or its node
    /// attribute's); inside "Transform", "T", "R" and "S" stand for the local transform.
    void ReadObjectChannels(KPqxFile *pFile, KPqxObject *pObject, KPqxAnimStack *pStack, bool pInsideTransform);
    /// The channel's block into the property's curve node of layer 0 and of the further layers
    /// the channel holds, up to the first missing layer id; missing stack layers are made.
    void ReadChannel(KPqxFile *pFile, KPqxProperty &pProperty, KPqxAnimStack *pStack);
    /// The node's curves (its own for one channel, else its children's) into the curve node:
    /// channel values from the defaults, keyed curves handed to animation curves (made when
    /// missing), extrapolation copied, and the take's warp curve connected for the node's warp.
    void TransferChannelCurves(std::vector<KFCurve *> &pCurves, KFCurveNode *pNode, int pChannelCount,
                               KPqxAnimCurveNode *pCurveNode, KPqxTimeWarpSet *pTakeTimeWarps,
                               KPqxTakeTimeWarpNodes &pTimeWarpNodes);
    /// Moves the curves of the scene's nodes in the stack, the stack's local span and the take's
    /// by the take's shift (nothing for a shift of 0 or a take without keys). True.
    bool ApplyTakeImportOffset(KPqxScene *pScene, KPqxAnimStack *pStack, KPqxTakeInfo &pTakeInfo);
    /// Merges the object's layers and time warps into the current layer.
    void MergeLayerAndTimeWarp(KPqxObject *pObject);
    /// Merges the node's layer chain into its own curves; whether it did.
    bool MergeCurveNodeLayers(KFCurveNode *pNode, KFCurveNode *pTimeWarp);
    /// The option that merges the layers and time warps of the takes read (false by default).
    static constexpr const char *cMergeLayerAndTimeWarpKey = "Import|AdvOptGrp|FileFormat|Pqx|Merge_Layer_and_Timewarp";
    /// The layer channels are read into while a take is read: layer 0 of its stack.
    KPqxAnimLayer *mCurrentAnimLayer = nullptr;
    /// The scene's time-warp record of the take being read, and the nodes read for it.
    KPqxTimeWarpSet *mTakeTimeWarps = nullptr;
    KPqxTakeTimeWarpNodes mTimeWarpNodes;

    // Definitions: statistics at open, the object-type list and the class templates of a read.
    /// The "ObjectType" counts of the "Definitions" section into the statistics, which are
    /// emptied first (made when there are none); the main section is opened and closed here.
    void ReadDefinitionsStatistics();
    /// The declared object types, in file order without duplicates ("Character" read as
    /// "Constraint"), and a template per class of their "PropertyTemplate" blocks; the
    /// templates of a skipped type are not read. The document is not used. True.
    bool ReadDefinitions(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);

    // Creating or reusing the object of a record: the classes only this version reads (the
    // others, the templates and the class-id form are the factory's).
#define KPQX_DECLARE(Name) KPQX_DECLARE_CREATE_OR_REUSE(Name)
    KPQX_CREATE_OR_REUSE_VERSION6(KPQX_DECLARE)
#undef KPQX_DECLARE
    /// The class of the object type and sub-type, registered when no class stands for them;
    /// the empty id, with the file's error 10 set once per read, when the registry's limits
    /// refuse a new class.
    KPqxClassId FindOrRegisterObjectClass(const char *pType, const char *pSubType, KPqxSdkManager &pManager);
    /// Finds the "Summary" record in the extended sections (the last first) and reads its
    /// flags, counts, scene information and takes into the settings and the reader; false,
    /// with no section left open, when no section holds one.
    bool ReadSummarySection();
    /// Adds the summary's count of each content type the statistics do not count yet.
    static void AddSummaryCounts(KPqxStatistics &pStatistics, const KPqxIOSettings &pSettings);

    KPqxFile *mFile = nullptr;
    KPqxImporter *mImporter;
    KPqxNameTable mObjectTable{true, 20};
    /// Objects of a read by their full name, and the object readers' second map.
    KPqxNameMap mObjectNameMap;
    KPqxNameMap mObjectReaderNameMap;
    /// Node attributes made from model records by their "NodeAttributeName", for the whole read.
    KPqxNameMap mAttributeMap;
    bool mParseGlobalSettingsOnOpen = false;
    KPqxAxisSystem mAxisSystem;
    KPqxSystemUnit mSystemUnit{1.0, 1.0};
    int mTimeMode = 0;
    bool mParseDefinitionsOnOpen = true;
    KPqxStatistics *mStatistics = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakeInfo;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    KPqxScene *mScene = nullptr;
    /// The animation layer of the take being read.
    KPqxAnimLayer *mAnimLayer = nullptr;
    /// The references to objects of other documents.
    KPqxRefMap mDocumentReferences{20};
    KPqxClassTemplateMap mClassTemplates;
    KPqxProgress *mProgress = nullptr;
    bool mSuppressProgressSteps = true;
    /// The caller's file object while the file is read through a stream.
    KPqxLentFile mLentFile;
    /// Finds the properties that property blocks name.
    KPqxPropertyFinder mPropertyFinder;
    /// "Position", "UpVector" and "InterestPosition" of the last camera record read.
    KPqxVector4 mLastCameraPosition;
    KPqxVector4 mLastCameraUpVector;
    KPqxVector4 mLastCameraInterest;

private:
    /// Refreshes the channel links of the curve nodes other than the given one that the curve
    /// drives.
    static void ResetCurveLinks(KPqxAnimCurve &pCurve, KPqxAnimCurveNode *pExcept);
    /// Enters the object in the name map under the full name and connects it as a source of
    /// the document's root property; nothing for no object.
    void RegisterObject(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument);
    /// Reads the block's properties (with the attribute switch) into the object and registers
    /// it; nothing for no object.
    bool ReadAndRegister(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument,
                         bool pIncludeAttributeProperties = false);
    /// The object of the class found or made for the type and sub-type; null without class.
    KPqxObject *CreateOfRecordClass(const KString &pType, const KString &pSubType, const KString &pName,
                                    KPqxObject *pReference);
    /// Opens through the name (absolute) or the stream and runs the steps of a fresh open.
    bool OpenFile(const char *pFileName, KPqxStream *pStream);
};

} // namespace pqxsdk_2012_0
