#pragma once
/// \file KPqxReaderNative7.h
/// The reader of native files of major version 7 (it also opens version 6 and older files; the
/// registry gives those to their own readers). Its state lies in `KPqxReaderNative7Data`.

#include "readers/KPqxObjectTypeList.h"
#include "readers/KPqxPropertyFinder.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxReaderNative7Data.h"
#include "readers/KPqxGeometryReaderMembers.h"
#include "readers/KPqxRecordObjectFactory.h"
#include "core/string/KString.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxBinaryDataSink;
class KPqxBindingOperator;
class KPqxBindingTable;
class KPqxBlobBuilder;
class KPqxCamera;
class KPqxCameraStereo;
class KPqxCameraSwitcher;
class KPqxCharacter;
class KPqxCharacterLink;
class KPqxCollection;
class KPqxDocumentReferenceMap;
class KPqxExposureControl;
class KPqxFile;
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
class KPqxNull;
class KPqxObject;
class KPqxProperty;
class KPqxReaderNative7HeaderInfo;
class KPqxScene;
class KPqxShape;
class KPqxSurfaceMaterial;
class KPqxThumbnail;
class KPqxVideo;
class KPqxNode;
class KPqxDocumentReferenceMap;
class KPqxObject;
class KPqxScene;
class KPqxFile;
class KPqxImporter;
class KPqxReaderNative7HeaderInfo;
class KPqxProperty;
class KPqxThumbnail;
class KPqxCameraSwitcher;
class KPqxGlobalSettings;
class KPqxGeometry;
KPQX_CREATE_OR_REUSE_VERSION7(KPQX_FORWARD_CLASS)

class KPqxReaderNative7 : public KPqxReader, public KPqxRecordObjectFactory
{
public:
    KPqxReaderNative7(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId);
    /// Closes an open file, then ends the private state.
    ~KPqxReaderNative7() override;

    /// Section 0's version: 7100 gives 7, 1, 0; zeros without file. True.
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
    /// A progress step (when steps are on), the "Properties70" block, then "ObjectFlags".
    bool ReadObjectProperties(KPqxObject *pObject) override;
    /// The temporary global settings' axis system and unit; false for a null output.
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) override;
    /// A copy of the statistics read at open; false (output emptied) when none were read.
    bool GetStatistics(KPqxStatistics *outStatistics) override;
    /// The temporary global settings' time mode; true when it is not 0.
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
    /// The scene information of the header being read, from its "SceneInfo" field.
    KPqxDocumentInfo *ReadHeaderSceneInfo(KPqxFile &pFile);

    // Scene information and thumbnails (pixels as one byte array).
    /// The "SceneInfo" field of the current block; null without one of type "UserData". The
    /// caller owns the result.
    KPqxDocumentInfo *ReadSceneInfo();
    /// The body of a scene-information block whose block is the current one, with its
    /// thumbnail, metadata texts and property block; null unless the type is "UserData" (any
    /// letter case).
    KPqxDocumentInfo *ReadDocumentInfo(const KString &pType);
    /// The "Thumbnail" field of the current block; null when it has no raw pixels of a size.
    KPqxThumbnail *ReadSceneThumbnail();
    /// The current field's byte array into the buffer, at most its size, the rest zeros; false
    /// when the field holds no bytes.
    bool ReadByteArrayInto(uint8_t *pBuffer, int pSize);

    // Read options and the top-level read.
    /// Rewinds the open section and sets the password flag, the model and device counts and
    /// the template flag of the settings from its root fields (the template flag and the other
    /// counts cleared first), reads the takes list and rewinds again.
    void ReadFileSummary();
    /// The header's "Takes" block of the open section into the take information and the
    /// current take option "Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name".
    void ReadTakeInfoList();
    /// The main section's "Takes" block: the information of each selected take that names a
    /// stack of the scene is stored in it. True, also for a document that is no scene.
    bool ReadTakes(KPqxDocument *pDocument);
    void StripDocumentNamePrefixes(KPqxDocument *pDocument);

    // Documents and references.
    /// The "Documents" section: the first "Document" record names the document being read,
    /// every further one makes a document; each is registered under its id with its root node,
    /// and reads its properties and scene information. True without the section; false, with
    /// code 0, for a "Count" not above 0, and false when a document cannot be made or its
    /// properties fail (later records are not read).
    bool ReadDocuments(KPqxDocument *pDocument);
    /// A document of the class of the type name (registered when none stands for it) made
    /// through the manager; null when the class makes no document (the object made is
    /// destroyed at once).
    KPqxDocument *CreateDocument(const char *pTypeName, const char *pName, bool pHasRootNode);
    /// Registers a scene's root node under the id; any other document gets a new node
    /// "RootNode" inside it, registered under the id.
    void RegisterDocumentRootNode(KPqxDocument *pDocument, int64_t pRootNodeId);
    /// The document path of the current block (the "DocumentPath" field or the nested
    /// "Document" form): the first name, all names joined by "::", and the last name.
    void ReadDocumentPath(KString &outRootDocumentName, KString &outDocumentPath, KString &outLastName);
    /// The "References" section into the map, announcing each file location that an external
    /// entry names to the document's listeners. True.
    bool ReadReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences);

    // Global settings and the settings blocks of the version-5 format.
    /// The "GlobalSettings" record into the object: allowed to open the section, it opens the
    /// main section, looks inside "Objects" for a file of minor version 0 and at the top level
    /// for later ones, and closes the section again; otherwise it looks in the current block.
    /// True when the record was read.
    bool ReadGlobalSettingsOnOpen(KPqxGlobalSettings *pSettings, bool pMayOpenSection);
    /// The "Version5" block: the light defaults, then ambient light, fog, shadow planes, time
    /// and default camera (the option and the scene are checked by the read).
    void ReadVersion5Settings(KPqxScene *pScene);
    /// Hands the producer camera and camera switcher nodes read to the camera settings; the
    /// nodes that leave the scene leave the object table and the id maps.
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
    /// The "Connections" section: "C" records naming their endpoints by id (0 the scene's root
    /// node) and their properties by "|" paths; records that do not resolve are skipped. True.
    bool ReadConnections(KPqxDocument *pDocument);
    /// Changes nothing: the scene's curve nodes keep the kinds they were read with.
    void SetCurveNodeKinds(KPqxScene *pScene);
    /// The "Embedding" section (see the embedded media below).
    bool ReadEmbedding(KPqxDocument *pDocument);
    // Fix-ups of the finished read (see KPqxReadFixUps.h): the camera switcher's indices,
    // trimmed surfaces' regions, shapes stored as offsets expanded with their animation moved
    // to their channel, and the layered textures' alphas of files before 7.2.
    void RemapCameraSwitcherIndices(KPqxScene *pScene);
    void RebuildTrimSurfaceRegions(KPqxScene *pScene);
    void ExpandShapes(KPqxScene *pScene);
    void FixLayeredTextureAlphas(KPqxScene *pScene);

    // Fix-ups of the finished read.
    /// Stores in the table's entries the objects of the other document (and of the documents
    /// under it) of their document path and name, marked 0 for a clear flag under the same root
    /// document, else 1.
    void ResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument, KPqxDocument *pOther,
                           bool pSameRootFlag);
    /// The references looked for in the manager's other documents: under another root always,
    /// under the same root between libraries other than the manager's library roots.
    void ResolveDocumentReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences);
    /// The media names of the document's textures, cameras and lights are read; nothing is
    /// changed.
    void ResolveMediaFileNames(KPqxDocument *pDocument);

    // The Objects section: one record per object, read type by type in the order the object
    // types give, each handed by its type and sub-type to the code that creates and reads it.
    /// Reads the "Objects" section of the open main section into the document. False only when
    /// the progress record asked to cancel (the section then stops after the current record).
    bool ReadObjects(KPqxDocument *pDocument, std::vector<KString> &pObjectTypes,
                     KPqxDocumentReferenceMap *pReferences);
    /// Moves "Video", "Texture", "ProceduralTexture", "Material", "Model" and "NodeAttribute"
    /// to the front (the last named first) and then "Constraint", "TimelineX",
    /// "TimelineXTrack", "Clip" and "Folder" to the end, each of those present.
    static void OrderObjectTypes(std::vector<KString> &pObjectTypes);
    /// Creates, reads and registers the object of the record whose block is the current one.
    bool ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType, const KString &pName,
                    int64_t pId, KPqxObject *pReference, KPqxDocumentReferenceMap *pReferences);
    /// Enters the pair in both id maps; a key already present keeps its first value.
    void RegisterObjectId(int64_t pId, KPqxObject *pObject);
    /// Registers the pair, then connects the object as a source of the document's root
    /// property when both exist.
    void RegisterAndConnectObject(int64_t pId, KPqxObject *pObject, KPqxDocument *pDocument);
    /// Takes the object out of both id maps (an object destroyed after it was registered).
    void UnregisterObject(KPqxObject *pObject);
    /// The object registered under the id; id 0 gives the scene's root node when a scene is
    /// given. Null when none.
    KPqxObject *GetObjectById(int64_t pId, KPqxScene *pScene = nullptr) const;
    /// Connects a resolved record of the "Connections" section: the source object or property
    /// to the destination property, or to the destination's root property when none is named;
    /// nothing when the destination already holds it (a layered texture takes a texture more
    /// than once) or when a node would become its own ancestor.
    void Connect(KPqxObject *pSource, const KPqxProperty *pSourceProperty, KPqxObject *pDestination,
                 KPqxProperty *pDestinationProperty);

    /// The "Properties70" block of the current record into the object's properties: each "P"
    /// record finds or creates its property, sets its flags and reads its value. True, also
    /// without a block.
    bool ReadProperties(KPqxObject *pObject);
    /// The object's flag word keeps its high 12 bits and takes the "ObjectFlags" value. True.
    bool ReadObjectFlags(KPqxObject *pObject);
    /// The blob value of the current field into the sink; false (errors recorded in the file
    /// and in the reader) when it cannot be decoded.
    bool ReadBinaryData(KPqxBinaryDataSink &pSink);

    // Model records. Each reads the current record's block and answers true.
    /// "Version", visibility and shading, culling, target rotations, the property block (its
    /// pivots and limits copied into the node's source set), "MultiLayer" and "MultiTake".
    bool ReadModel(KPqxNode *pNode);
    /// Reads past "Hidden" (visibility is a property) and sets the shading mode.
    bool ReadHiddenAndShading(KPqxNode *pNode);
    bool ReadCulling(KPqxNode *pNode);
    bool ReadTargetRotations(KPqxNode *pNode);
    /// The "ROTATIONSPACE" block of a character link record.
    void ReadRotationSpace(KPqxCharacterLink &pLink);
    // Characters. Each reads the current record's block; none fails.
    /// The properties and flags, "LOCK_XFORM" and "LOCK_PICK" into their properties, then
    /// the single-link blocks and the link groups.
    void ReadCharacter(KPqxCharacter *pCharacter);
    /// The current link record's name and offsets (with their properties) and rotation space
    /// into the character's link of the id in place; the node is left to the connections.
    void ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId);
    /// The "LINK" fields of the current group block (`KPqxCharacterReading::ReadLinkGroup`).
    void ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup);
    /// "Version" (dropped), then the property block and object flags.
    bool ReadGenericNode(KPqxGenericNode *pNode);

    // Embedded media. The "Embedding" section (`ReadEmbedding`, always true) writes each "File"
    // block's "Content" below the media folder under its stored name and points the properties
    // of its "Consumers" at that name; it stops with the file's error 11 and the reader's 9
    // when no media folder can be made.
    /// The "Consumers" block of the current "File" block: each "Consumer" (object id, 0 for the
    /// scene's root node; "|"-separated property path; reference index) whose reference of
    /// that index differs from the stored name gets the name in its place. Consumers of
    /// unknown objects or properties are skipped.
    void ReadConsumers(const char *pStoredName);
    /// The "|"-separated list without its empty parts, the part of the index replaced by the
    /// name (none for an index outside the parts).
    static KString ReplaceUrl(const KString &pValue, int pIndex, const KString &pName);
    /// The "PrecompFileContent" of the record extracted under the camera's two file names
    /// when both are set. True.
    bool ReadStereoPrecompContent(KPqxCameraStereo *pCamera);
    /// "Version", the generic part, then the template files of the "Content" fields. True
    /// without "Content", else the last extraction's result.
    bool ReadContainer(KPqxContainer *pContainer);

    // Deformer records: "Version", the generic part, then the fields of the kind. Each answers
    // true.
    /// "Link_DeformAcuracy"; from version 101 on also "SkinningType" with the blend lists.
    bool ReadDeformerSkin(KPqxSkin *pSkin);
    bool ReadCluster(KPqxCluster *pCluster);
    bool ReadBlendShape(KPqxBlendShape *pBlendShape);
    /// Also "FullWeights".
    bool ReadBlendShapeChannel(KPqxBlendShapeChannel *pChannel);
    bool ReadVertexCacheDeformer(KPqxVertexCacheDeformer *pDeformer);
    /// Also the absolute cache file name found beside the file being read when it names none.
    bool ReadCache(KPqxCache *pCache);
    /// The current "Link" field into the cluster.
    bool ReadLink(KPqxCluster *pCluster);
    // Materials and shading objects.
    /// A new material for the record: a clone of the referenced material, else of the class
    /// registered as "ORVTSurfaceMaterialDefinition", else of the class of the shading model
    /// (the sub-type, or "ShadingModel" when that is empty; without regard to case); then
    /// "MultiLayer", the property block and, below version 102, the older properties converted.
    /// Null, with nothing more read, when no surface material could be had.
    KPqxSurfaceMaterial *ReadMaterial(const KString &pName, const KString &pShadingModel,
                                      KPqxSurfaceMaterial *pReference);
    /// "BlendModes" and "Alphas" into the layer records, then the property block; its result.
    bool ReadLayeredTexture(KPqxLayeredTexture *pTexture);
    /// "Version", then the property block; its result.
    bool ReadImplementation(KPqxImplementation *pImplementation);
    /// "Version", the property block, then the "Entry" fields; the property block's result.
    bool ReadBindingTable(KPqxBindingTable *pTable);
    bool ReadBindingOperator(KPqxBindingOperator *pOperator);
    /// "Version", then the property block; its result.
    bool ReadExposureControl(KPqxExposureControl *pControl);
    bool ReadCollection(KPqxCollection *pCollection);
    bool ReadDocument(KPqxDocument *pDocument);
    /// "Version", then the property block into the settings. True.
    bool ReadGlobalSettings(KPqxGlobalSettings *pSettings);

    // Textures, videos and thumbnail objects.
    /// The names, the property block, the model UV placement, the alpha source and the
    /// cropping. True.
    bool ReadTexture(KPqxFileTexture *pTexture);
    /// The property block, "UseMipMap", the "Path" property as original file name, the
    /// relative name and embedded content; true when the video has a file name.
    bool ReadVideo(KPqxVideo *pVideo);
    /// Format, size and pixel bytes (one byte array), then the property block; false for size 0.
    bool ReadThumbnail(KPqxThumbnail *pThumbnail);

    // Geometry blocks: layer elements and layers, meshes and shapes.
    KPQX_DECLARE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS)
    KPQX_DECLARE_MESH_EDGE_READERS()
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
    /// A "Geometry" record of sub-type "Shape": its indices, points and normals, then its
    /// properties and flags. True.
    bool ReadShapeObject(KPqxShape *pShape);
    // Parametric "Geometry" records, each array one typed array, with their property blocks:
    // a "Closed" NURBS form is closed from "NurbVersion" 101 on, periodic before; knot vectors
    // hold exactly their count. False when a check failed; a patch and a boundary answer true,
    // a trimmed surface whether it had "FlipNormals".
    bool ReadNurb(KPqxNurb *pNurb);
    bool ReadNurbsSurface(KPqxNurbsSurface *pSurface);
    bool ReadPatch(KPqxPatch *pPatch);
    bool ReadNurbsCurve(KPqxNurbsCurve *pCurve);
    bool ReadTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface);
    bool ReadBoundary(KPqxBoundary *pBoundary);
    /// "Points", "PointsIndex" (a negative value closes a polyline there), then the property
    /// block; a point count that is no multiple of 3 skips the indices and answers false.
    bool ReadLine(KPqxLine *pLine);
    static int PatchTypeFromName(const char *pName);
    /// The current field's value as one typed array into the array, resized once to the
    /// count; the count (0 for an array stored with another element type in a binary file).
    int ReadIntArrayInto(KPqxLayerElementArray &pArray);
    int ReadBoolArrayInto(KPqxLayerElementArray &pArray);
    int ReadFloatArrayInto(KPqxLayerElementArray &pArray);
    int ReadDoubleArrayInto(KPqxLayerElementArray &pArray);
    /// The open file geometry blocks are read from; null without one.
    KPqxFile *GeometryFile() const;
    /// The option "Import|AdvOptGrp|FileFormat|Pqx|Shape", true when absent.
    bool ShapeOption() const;
    // Node attribute records.
    /// The attribute of a "NodeAttribute" record whose block is the current one: the kind of
    /// the type keyword (exact case) created or reused from the reference with the class
    /// template, its kind's fields, its property block and object flags, and a stereo camera's
    /// precomputed file. Another keyword gives an object of the class found or registered for
    /// "NodeAttribute" and the keyword. Null for id 0 or when nothing could be created.
    KPqxObject *ReadNodeAttribute(const KString &pType, const KString &pName, int64_t pId, KPqxObject *pReference);
    /// "Size" of the null's "Properties" block. True.
    bool ReadNullProperties(KPqxNull *pNull);
    /// The marker's look, size, colour, IK pivot and label (or its legacy colour channels), and
    /// an IK effector's reach values. True.
    bool ReadMarker(KPqxMarker *pMarker);
    /// The light fields of the record (`KPqxLightFields::ReadLight`), before its property
    /// block. True.
    bool ReadLight(KPqxLight *pLight);
    /// The camera fields of the record (`KPqxCameraFields::ReadCamera`), before its property
    /// block. True.
    bool ReadCamera(KPqxCamera *pCamera);

    // Definitions: statistics at open, the object-type list and the class templates of a read.
    /// The "ObjectType" counts of the "Definitions" section into the statistics, which are
    /// emptied first (made when there are none); the main section is opened and closed here.
    void ReadDefinitionsStatistics();
    /// The declared object types, in file order without duplicates ("Character" read as
    /// "Constraint"), and a template per class of their "PropertyTemplate" blocks; the
    /// templates of a skipped type are not read. The document is not used. True.
    bool ReadDefinitions(KPqxDocument *pDocument, KPqxObjectTypeNames &pObjectTypes);

    // Creating or reusing the object of a record: the classes only this version reads (the
    // others, the templates and the class-id form are the factory's).
#define KPQX_DECLARE(Name) KPQX_DECLARE_CREATE_OR_REUSE(Name)
    KPQX_CREATE_OR_REUSE_VERSION7(KPQX_DECLARE)
#undef KPQX_DECLARE
    /// The class of the object type and sub-type, registered when no class stands for them;
    /// the empty id, with the file's error 10 set once per read, when the registry's limits
    /// refuse a new class. While the Objects section is read, a pair found once is answered
    /// from the reader's cache.
    KPqxClassId FindOrRegisterObjectClass(const char *pType, const char *pSubType, KPqxSdkManager &pManager);

    /// The private state; null only when it could not be allocated.
    KPqxReaderNative7Data *GetData() const { return mData; }

private:
    /// One "Document" record whose block is the current one: the document being read when it
    /// is given, else a new one of the type.
    bool ReadDocumentRecord(KPqxDocument *pBeingRead, int64_t pId, const KString &pName, const KString &pType);
    /// Reads the block's properties into the object and registers it; nothing for no object.
    bool ReadAndRegister(KPqxObject *pObject, int64_t pId, KPqxDocument *pDocument);
    /// Takes an object a kind reader refused out of the maps and destroys it.
    void DestroyReadObject(KPqxObject *pObject);
    /// The object of the class found or made for the type and sub-type (last row of the
    /// dispatch); null when there is no class.
    KPqxObject *CreateOfRecordClass(const KString &pType, const KString &pSubType, const KString &pName,
                                    KPqxObject *pReference);
    /// Opens through the name (absolute) or the stream and runs the steps of a fresh open.
    bool OpenFile(const char *pFileName, KPqxStream *pStream);
    /// The steps after the container opened the file.
    void FinishOpen(KPqxReaderNative7HeaderInfo &pHeaderInfo);

    KPqxReaderNative7Data *mData;
    /// Finds the properties that property blocks name.
    KPqxPropertyFinder mPropertyFinder;
};

} // namespace pqxsdk_2012_0
