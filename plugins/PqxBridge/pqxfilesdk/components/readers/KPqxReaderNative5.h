#pragma once
/// \file KPqxReaderNative5.h
/// The reader of native files of major version 5 and older (it refuses version 7). It keeps
/// no statistics, axis or time-mode state and takes no open flags.

#include "core/memory/KPqxArray.h"
#include "readers/KPqxNameMap.h"
#include "readers/KPqxObjectTypeList.h"
#include "readers/KPqxNativeReaderFile.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxGeometryReaderMembers.h"
#include "readers/KPqxTakeAnimation.h"
#include "system/KPqxNameTable.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KFCurveNode;
class KPqxTakeInfo;
class KPqxThumbnail;
class KPqxAnimLayer;
class KPqxCamera;
class KPqxCameraSwitcher;
class KPqxCharacter;
class KPqxCharacterLink;
class KPqxControlSet;
class KPqxCluster;
class KPqxFile;
class KPqxFileTexture;
class KPqxGeometry;
class KPqxGeometryBase;
class KPqxImporter;
class KPqxLayerContainer;
class KPqxCharacterPose;
class KPqxConstraint;
class KPqxPose;
class KPqxSelectionNode;
class KPqxSelectionSet;
class KPqxLight;
class KPqxMarker;
class KPqxMesh;
class KPqxNode;
class KPqxNull;
class KPqxNurb;
class KPqxPatch;
class KPqxProperty;
class KPqxShape;
class KPqxSkin;
class KPqxSurfacePhong;
class KPqxVideo;
class KPqxProperty;
class KPqxThumbnail;
class KPqxCamera;
class KPqxCameraSwitcher;
struct KPqxGoboRecord;
class KPqxNode;
class KPqxFile;
class KPqxImporter;
class KPqxCluster;
class KPqxGeometry;
class KPqxSkin;

class KPqxReaderNative5 : public KPqxReader
{
public:
    KPqxReaderNative5(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId);
    /// Closes an open file, ends the scene and take information and empties the tables.
    ~KPqxReaderNative5() override;

    /// The flags of the named open are ignored.
    using KPqxReader::FileOpen;
    /// Section 0's version: 5800 gives 5, 8, 0; zeros without file. True.
    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override;
    /// Through the stream's file object (the caller's, given back as it was when the file
    /// closes).
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override;
    bool GetReadOptions(bool pParseFileAsNeeded = true) override;
    bool Read(KPqxDocument *pDocument) override;
    KPqxDocumentInfo *GetSceneInfo() override;
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;
    void SetEmbeddingExtractionFolder(const char *pFolder) override;
    /// A second entry to opening by name.
    virtual bool FileOpenByName(const char *pFileName);
    /// Work on the given file (the reader's own when null) for the call; the importer reads
    /// nested files through them.
    virtual bool GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded);
    virtual bool Read(KPqxDocument *pDocument, KPqxFile *pFile);

    /// In the layout before version 6 only: the "Properties" block (version 100 or later) fills
    /// the properties the object and then its node attribute have, except the animatable
    /// ones, from the fields of their names. True.
    bool ReadProperties(KPqxObject *pObject);
    /// In the layout before version 6 only: each "UserProperty" block declares a user-defined,
    /// animatable property of the object with its value and limits. True.
    bool ReadUserProperties(KPqxObject *pObject);

    // The Objects section: records by full name, read type by type in the order the object
    // types give; each creates a new object, entered in the name map under that name.
    /// Reads the "Objects" section of the open main section into the document. True.
    bool ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);
    /// Creates and reads the object of the record whose block is the current one; records of
    /// types and sub-types outside the table are ignored.
    bool ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType, const KString &pName,
                    const KString &pFullName);

    /// 2 enciphered, 1 binary, 0 text.
    int GetFileEncoding() const;

    // Deformer records: "Version", "MultiLayer", the property block, then the fields of the
    // kind as the version-7 reader reads them (a skin only its "Link_DeformAcuracy"). Each
    // answers true.
    bool ReadDeformerSkin(KPqxSkin *pSkin);
    bool ReadCluster(KPqxCluster *pCluster);
    /// The current "Link" field into the cluster.
    bool ReadLink(KPqxCluster *pCluster);
    // Materials and textures, in either layout: before version 6 the current field holds the
    // name and its block the settings; later the record's block is the current one.
    /// The name (older layout), shading model in lower case, colours with their factors,
    /// shininess (divided by 1.28 in sections before version 3000), reflection and alpha; or
    /// "ShadingModel", "MultiLayer" and the property block. True.
    bool ReadMaterial(KPqxSurfacePhong *pMaterial);
    /// Unless "Import|AdvOptGrp|FileFormat|Pqx|Material" is off: each "Material" field of the
    /// geometry block read into a new material that joins layer 0's material element.
    void ReadGeometryMaterials(KPqxLayerContainer *pGeometry);
    /// The name, media name, placement, alpha, model UV placement, alpha source, cropping and
    /// the keyword settings (older layout); or the names, the property block and the model
    /// fields. True.
    bool ReadTexture(KPqxFileTexture *pTexture);
    /// Older layout: true, nothing read (the clips come from the "Media" section); later: the
    /// property block, then as version 6 with embedded content written to the default media
    /// folder; true when the video has a file name.
    bool ReadVideo(KPqxVideo *pVideo);
    /// Unless "Import|AdvOptGrp|FileFormat|Pqx|Texture" is off: each "Texture" field of the
    /// geometry block read into a new file texture appended to `mGeometryTextures`. True.
    bool ReadGeometryTextures(KPqxLayerContainer *pGeometry);
    /// The file of the current clip block: its embedded "Content" written to the default media
    /// folder, else `ResolveClipFileName` of "Filename" and "RelativeFilename".
    KString ReadClip();
    /// The absolute name resolved against the file's folder when that file exists, else the
    /// relative one when it exists, else the absolute one when given, else the relative one
    /// (empty when neither is given).
    KString ResolveClipFileName(const KString &pFileName, const KString &pRelativeName);
    /// The clip's index in the clip list of `ReadMedia`, -1 when absent.
    int FindClipName(const KString &pName) const;

    // Model records. Each reads the current record's block and answers true.
    /// "Version", visibility and shading, culling, targets, children, the node attribute, then
    /// the "Limits" and "Pivots" blocks (layout before version 6) or the "Properties" block
    /// with its pivots and limits, "MultiLayer", "MultiTake" and the channel defaults.
    bool ReadModel(KPqxNode *pNode);
    /// Visible with "Show" on unless "Hidden" is "True" (any case); then the shading mode.
    bool ReadHiddenAndShading(KPqxNode *pNode);
    bool ReadCulling(KPqxNode *pNode);
    /// The look-at and up-vector model names (paired with the node for later) and the target
    /// rotations.
    bool ReadTargets(KPqxNode *pNode);
    /// The "Children" names, prefix stripped, up to the first empty one.
    bool ReadChildren(KPqxNode *pNode);
    /// The node attribute of the "Type" field (a mesh without one; exact case, nothing for an
    /// unknown kind), new and unnamed, read and attached to the node (a camera switcher before
    /// its records); then, in the layout before version 6, the "UserProperty" blocks onto the
    /// node (not for a switcher). The model's texture list is emptied. True.
    bool ReadNodeAttribute(KPqxNode *pNode);
    /// "Size" of the null's "Properties" block. True.
    bool ReadNullProperties(KPqxNull *pNull);
    /// The marker's look, size, colour, IK pivot and label (or its legacy colour channels), and
    /// an IK effector's reach values. True.
    bool ReadMarker(KPqxMarker *pMarker);
    /// The light fields of the model's block (`KPqxLightFields::ReadLight`). True.
    bool ReadLight(KPqxLight *pLight);
    /// The camera record of the current block (`KPqxCameraFields::ReadVersion5Camera`), its
    /// background file name kept in `mBackgroundNames`. True.
    bool ReadCamera(KPqxCamera *pCamera);
    // Poses, character poses, constraints and selections.
    /// Up to "NbPoseNodes" "PoseNode" blocks of the current record into the pose (null: none
    /// added); only a rest pose reads "Local". True.
    bool ReadPose(KPqxDocument *pDocument, KPqxPose *pPose, bool pBindPose);
    /// The current block read into the character pose's own scene, with eight import options
    /// off meanwhile; false when that read fails.
    bool ReadCharacterPose(KPqxCharacterPose *pPose);
    /// False, reading nothing, while "Import|AdvOptGrp|FileFormat|Pqx|Constraint" is off; else
    /// the "Properties" block, the user properties and a parent-child constraint's "Offset".
    bool ReadConstraint(KPqxConstraint *pConstraint);
    /// The constraint type of a record's sub-type: 1 to 7, 0 for another name (exact case).
    static int GetConstraintTypeFromName(const char *pName);
    /// The legacy "Pose" fields of the current block: character poses, bind and rest poses. 0
    /// once a bind or rest pose was met, else 1.
    int ReadPoseSection(KPqxScene *pScene);
    /// The same fields' bind and rest poses only.
    void ReadBindAndRestPoses(KPqxScene *pScene);
    /// Both: with the flag, character poses too; the result as `ReadPoseSection`'s.
    int ReadLegacyPoses(KPqxScene *pScene, bool pCharacterPoses);
    /// A NURBS object's or patch's fields of the model's block, values one by one (a "Closed"
    /// form is closed from "NurbVersion" 101 on, periodic before); then the layers, links and
    /// shapes of a file laid out with definitions, or for an older file its materials,
    /// textures, links, shapes and geometry layers, one empty layer more, and layer 0's
    /// material and diffuse texture set to all same and direct. False when a check failed.
    bool ReadNurb(KPqxNurb *pNurb);
    bool ReadPatch(KPqxPatch *pPatch);
    /// The patch type of the keyword (`KPqxParametricRecords::PatchTypeFromName`).
    static int PatchTypeFromName(const char *pName);
    /// What follows a NURBS object's or patch's own fields.
    void ReadParametricTail(KPqxGeometry *pGeometry);
    /// The legacy "Limits" block into the node's limits and source pivot set.
    bool ReadLimits(KPqxNode *pNode);
    /// The legacy "Pivots" block: "Package" into the source set, "File" into the destination.
    bool ReadPivots(KPqxNode *pNode);
    /// The record's "Channel" fields read into a temporary curve node whose defaults become
    /// the node's property values.
    bool ReadModelChannelDefaults(KPqxNode *pNode);
    /// The "Channel" fields of a take's object record applied to its properties, keys copied
    /// into the curve nodes of the current animation layer.
    void ApplyChannelsToObject(KPqxFile *pFile, KPqxObject *pObject);
    /// The channel of the property's name in the temporary node sets the property's value (and
    /// outside model mode copies keyed curves into the property's curve node).
    void ApplyChannelToProperty(KFCurveNode *pChannels, KPqxProperty &pProperty, bool pModelMode);
    /// The "ROTATIONSPACE" block of a character link record.
    void ReadRotationSpace(KPqxCharacterLink &pLink);
    // Characters: the object record of the later layout and the "CHARACTER" blocks of the
    // layout before version 6, where names of models resolve through the model table at once.
    /// The "Properties" block (later layout), "CHARACTERIZE", "LOCK_XFORM" and "LOCK_PICK" into
    /// their properties; in the older layout also the input kind ("INPUTOUTPUTTYPE", default
    /// the current one) and index ("ACTORINDEX" for 0, "CHARACTERINDEX" for 1, else -1) given
    /// out; the single-link blocks and link groups; in the older layout then "GAMEMODEPARENT",
    /// "FILTERSET" and "CONTROLSET" (or "KN_CONTROLSET").
    void ReadCharacter(KPqxCharacter *pCharacter, int &outInputType, int &outInputIndex);
    /// A fresh link from the current record ("MODEL" in the older layout, the name, offsets and
    /// rotation space) replaces the character's link of the id, its node connected.
    void ReadCharacterLink(KPqxCharacter *pCharacter, int pNodeId);
    void ReadCharacterLinkGroup(KPqxCharacter *pCharacter, int pGroup);
    /// Each "PARAM" block whose legacy name the parameter table knows sets the value property
    /// from "VALUE0" (default "VALUE") by its type, then its limits, and the mode property from
    /// "MODE".
    void ReadCharacterFilterSet(KPqxCharacter *pCharacter);
    /// "TYPE", "LOCK_XFORM", "LOCK_PICK" (defaults the current values), the "REFERENCE" link,
    /// ten link groups, then the "EFFECTOR" and "EFFECTOR_AUX1" links.
    void ReadControlSet(KPqxControlSet *pControlSet);
    /// "MODEL" through the model table and "NAME" set the link of the id when either gives
    /// something.
    void ReadControlSetLink(KPqxControlSet *pControlSet, int pNodeId);
    void ReadControlSetLinkGroup(KPqxControlSet *pControlSet, int pGroup);
    /// An effector of a known "NAME" whose "MODEL" is in the model table takes the model and
    /// the five flags (defaults its current ones); anything else is skipped.
    void ReadControlSetEffector(KPqxControlSet *pControlSet);
    /// The same names give auxiliary slot 1 of the effector.
    void ReadControlSetAuxEffector(KPqxControlSet *pControlSet);
    /// The model of the name (name-space prefix removed) in the model table; null for none.
    KPqxNode *FindLegacyModel(const char *pName);

    // Geometry blocks: layer elements and layers, meshes and shapes.
    KPQX_DECLARE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS_VERSION5)
    /// The normals, polygon groups, colours, materials, textures, links, shapes, geometry
    /// layers, assignations, UVs and texture lists a mesh block of a file laid out before
    /// version 6 holds in fields of its own, after its points and polygons. True.
    bool ReadLegacyMeshBlocks(KPqxMesh *pMesh, int pGeometryVersion);
    // The legacy field groups, in the order the mesh block reads them. Normals map by control
    // point when there are as many as points, else by polygon vertex; polygon groups need one
    // per polygon (else every group is 0); vertex colours that do not fit their mapping leave
    // an empty element.
    bool ReadLegacyNormals(KPqxMesh *pMesh);
    bool ReadLegacyPolygonGroups(KPqxMesh *pMesh);
    bool ReadVertexColorInfo(KPqxMesh *pMesh);
    /// A new layer for each "GeometryLayer" holding a "LayerTextureInfo" block; without any,
    /// a mesh's layer 0 takes the model's textures. False when a layer's block failed.
    bool ReadGeometryLayers(KPqxLayerContainer *pGeometry);
    /// One "LayerTextureInfo" block into the layer's diffuse texture and UV elements; false
    /// for a mode it cannot take, a texture index outside the model's list or a UV index
    /// outside the UVs (which becomes 0).
    bool ReadLayerTextureInfo(KPqxLayerContainer *pGeometry, int pLayerIndex);
    bool ReadMaterialAssignation(KPqxMesh *pMesh);
    bool ReadLegacyMaterials(KPqxMesh *pMesh);
    bool ReadLegacyTextureIds(KPqxMesh *pMesh);
    bool ReadLegacyUVMapping(KPqxMesh *pMesh);
    bool ReadTextureUV(KPqxMesh *pMesh);
    bool ReadTextureVertexIndex(KPqxMesh *pMesh);
    /// With more than one layer of diffuse textures, each index-to-direct element's direct
    /// array filled up from the model's list (texture 0 past its end) until every index in 0 to
    /// 65,535 names a texture; other indices set the file's invalid-data error.
    void FixLegacyTextureLists(KPqxLayerContainer *pGeometry);
    /// The open file geometry blocks are read from; null without one.
    KPqxFile *GeometryFile() const { return mFile; }
    /// The option "Import|AdvOptGrp|FileFormat|Pqx|Shape", true when absent.
    bool ShapeOption() const;

    // Read options and the top-level read.
    /// Rewinds the open section and sets the password and template flags and the model,
    /// device, character, actor, constraint and media counts of the settings from its root
    /// fields, reads the takes list and the scene information of "SceneGenericPersistence",
    /// and rewinds again.
    void ReadFileSummary();
    /// Finds the "Summary" record in the extended sections (the last first) and reads its
    /// flags, counts, scene information and takes into the settings and the reader; false,
    /// with no section left open, when no section holds one.
    bool ReadSummarySection();
    /// Appends the "Summary" record of the settings and the takes to the file when the
    /// container allows it (binary, not enciphered, open for update, no section open).
    void WriteSummarySection();
    /// The header's "Takes" block of the current block into the take information and the
    /// current take option "Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name".
    void ReadTakeInfoList();
    // Scene information and thumbnails (pixels one integer a byte; no property blocks).
    /// The "SceneInfo" field of the current block; null without one of type "UserData". The
    /// caller owns the result.
    KPqxDocumentInfo *ReadSceneInfo();
    /// The body of a scene-information block whose block is the current one, with its
    /// thumbnail and metadata texts; null unless the type is "UserData" (any letter case).
    KPqxDocumentInfo *ReadDocumentInfo(const KString &pType);
    /// The "Thumbnail" field of the current block; null when it has no raw pixels of a size.
    KPqxThumbnail *ReadSceneThumbnail();
    /// Writes the information into the summary record being written, as read above but without
    /// property blocks; nothing for null.
    void WriteSceneInfo(const KPqxDocumentInfo *pInfo);
    /// Writes the thumbnail block; nothing for null or size code 0. True.
    bool WriteSceneThumbnail(const KPqxThumbnail *pThumbnail);
    /// The scene information (`ReadSceneInfo`) inside the root "SceneGenericPersistence" block;
    /// null without one. The caller owns the result.
    KPqxDocumentInfo *ReadSceneGenericPersistence();

    // The settings blocks of the version-5 format.
    /// The later layout's "Version5" block; in the layout before version 6 the light
    /// defaults, ambient light, fog and shadow planes of the top level, then the legacy
    /// settings (the option is checked by the read).
    void ReadGlobalSettingsBlocks(KPqxScene *pScene);
    /// The layout before version 6: the camera and time defaults, the default camera, then the
    /// top-level "Settings" block with its producer "Camera" blocks and time values.
    void ReadLegacyGlobalSettings(KPqxScene *pScene);
    /// Hands the producer camera and camera switcher nodes read to the camera settings (later
    /// layout); the nodes that leave the scene leave the object table and the name map.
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
    /// "Model::" and a producer name ("Producer Bottom" is not one here) or "Camera Switcher"
    /// give the bare name; others stay.
    static KString GetProducerCameraName(const KString &pName);

    // The section steps of a read, in the order it runs them.
    /// The top-level "Model" blocks of the layout before version 6, each a new node entered in
    /// the model table. True.
    bool ReadModelSection(KPqxScene *pScene);
    /// In the layout before version 6: the children, cluster links, look-at and up-vector
    /// targets that the models name, in that order. True.
    bool ResolveLegacyLinks(KPqxNode *pRoot);
    /// Each model, in name order, takes the models its child names name (a name that would
    /// make a model its own ancestor is refused with the file's error 10); models left without
    /// parent join the root in name order. True.
    bool ResolveLegacyChildren(KPqxNode *pRoot);
    /// Unless "Import|AdvOptGrp|FileFormat|Pqx|Link" is off: the clusters of each geometry's
    /// first skin take the nodes below the root of their link and associate model names. True.
    bool ResolveLegacyClusterLinks(KPqxNode *pRoot);
    /// Each model naming a look-at (up-vector) target takes the first node of that name below
    /// the root, none when there is none. True.
    bool ResolveLegacyTargets(KPqxNode *pRoot);
    bool ResolveLegacyUpVectorTargets(KPqxNode *pRoot);
    /// File textures equal to an earlier one are removed from the scene and destroyed, the
    /// diffuse textures of every layer pointed at the one kept.
    void MergeDuplicateTextures(KPqxScene *pScene);
    /// The same for equal materials and the layers' material lists.
    void MergeDuplicateMaterials(KPqxScene *pScene);
    /// The clips of the "Media" section (layout before version 6) given to the textures whose
    /// media name, the cameras whose background media name and the lights whose "FileName"
    /// names one: they take the clip's full path (a texture also its relative path when it has
    /// none). True.
    bool ReadMedia(KPqxScene *pScene);
    /// Inside the "GoboManager" block: the "Gobo" records, then each "LightGobo" link (a
    /// node's name and a gobo's) gives the first gobo of that name to the light of the first
    /// node of that name below the root; links naming nothing change nothing.
    void ReadGobos(KPqxScene *pScene);
    /// "GoboName" (prefix stripped), "GoboPath" and the three "DrawComponent" switches of the
    /// current "Gobo" block.
    void ReadGobo(KPqxGoboRecord &pRecord);
    /// In the layout before version 6: a character for each "CHARACTER" block, named by its
    /// "CONSTRAINT" (prefix removed) or "Character", "Character1", ...; then a "<name>_Ctrl"
    /// plug for each with a control set type, and the inputs by index (none that would lead
    /// back to the character).
    void ReadCharacterSection(KPqxScene *pScene);
    /// The scene information of the root "SceneGenericPersistence" block, when it has one,
    /// becomes the scene's.
    void ReadSceneGenericPersistenceIntoDocument(KPqxScene *pScene);
    /// The "Connections" field of the current block: its "Connect" records of the kinds "OO",
    /// "PO" and "OP" by full name through the name map, properties by their single name;
    /// records that do not resolve are skipped. True.
    bool ReadConnections(KPqxScene *pScene);
    /// `KPqxRemapCameraSwitcherIndices` in its legacy form.
    void RemapCameraSwitcherIndices(KPqxScene *pScene);

    // Background textures and takes.
    /// Each camera of the background name table gets the scene's file texture of that name
    /// (exact case) as a source of its "Background Texture" property, once. True.
    bool ConnectCameraBackgroundTextures(KPqxScene *pScene);
    /// The main section's "Takes" block: each take with a selected record of its name is read
    /// and its information stored; "ActiveAnimStackName" then names the current take when the
    /// scene holds it. False when a take failed.
    bool ReadTakes(KPqxScene *pScene);

    // Takes: the animation of one take read into a new animation stack of its name.
    /// A new stack of the take's name with the take information and a new "Layer0" (the
    /// current layer), the body from the current block or the take file of "FileName", then the
    /// import offset. False when the stack cannot be made, the body finds no stack or layer, or a
    /// take file of a file before version 2000 does not open (reader error 0, 3 or 9).
    bool ReadTake(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo);
    /// The time warps (the thread's current set while the body is read, cleared on every way
    /// out), the thumbnail, then the objects: "Model" fields first (the camera switcher's node
    /// for "Camera Switcher"), then "GenericNode", "Texture" (file textures), "Material" and
    /// "Constraint" fields. False when the take's stack or its first layer is missing.
    bool ReadTakeObjects(KPqxFile *pFile, KPqxScene *pScene, KPqxTakeInfo &pTakeInfo);
    /// The node a take's "Model" entry names: the camera switcher's for "Camera Switcher", else
    /// the node of the full name ("Model::" + the name after the first "::"), else of the name.
    KPqxNode *FindTakeModel(KPqxScene &pScene, const KString &pEntry) const;
    /// "TimeWarps": one node per "TW" field with a channel, held under its id.
    void ReadTimeWarps(KPqxFile *pFile, KPqxTakeTimeWarpNodes &pTimeWarps);
    /// Moves the curves of the scene's nodes in the take's stack and the take's local span by
    /// the take's shift (nothing for a shift of 0 or a take without keys). True.
    bool ApplyTakeImportOffset(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo);
    /// Merges the object's layers into the current layer.
    void MergeLayerAndTimeWarp(KPqxObject *pObject);
    /// Merges the node's layer chain into its own curves; whether it did.
    bool MergeCurveNodeLayers(KFCurveNode *pNode, KFCurveNode *pTimeWarp);

    /// In the later layout only: the "ObjectType" names of the "Definitions" section as
    /// written, without duplicates (nothing else of the section is read). The document is not
    /// used. True.
    bool ReadDefinitions(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);
    /// Tells the container whether the file uses the layout before version 6: versions below
    /// 5.8 do, 5.8.0 does when its main section holds no "Definitions" field, later ones do
    /// not. For 5.8.0 the main section is opened and closed here when allowed (nothing is set
    /// when it cannot be opened), else counted in the section already open.
    void DetectPreVersion6Layout(bool pMayOpenSection);

    KPqxFile *mFile = nullptr;
    KPqxImporter *mImporter;
    /// The model name table and the three tables of the other object readers.
    KPqxNameTable mObjectTable{true, 20};
    KPqxNameTable mObjectReaderTables[3]{KPqxNameTable(true, 20), KPqxNameTable(true, 20), KPqxNameTable(true, 20)};
    KPqxNameMap mObjectNameMap;
    /// Nodes of the legacy model section by name.
    KPqxNameMap mNodeMap;
    /// (target name, node) pairs of "LookAtModel" and "UpVectorModel", resolved after the models.
    KPqxNameTable mLookAtNames{true, 20};
    KPqxNameTable mUpVectorNames{true, 20};
    /// (background texture name, camera) pairs of the older camera records, connected after
    /// the objects.
    KPqxNameTable mBackgroundNames{true, 20};
    KPqxArray<KPqxTakeInfo *> mTakeInfo;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    /// The animation layer of the take being read.
    KPqxAnimLayer *mAnimLayer = nullptr;
    /// The time-warp nodes of the take being read.
    KPqxTakeTimeWarpNodes mTimeWarpNodes;
    /// Objects the geometry readers index with numbers read from the file: the model's texture
    /// list, emptied after each model's attribute.
    KPqxArray<KPqxObject *> mIndexedObjects;
    /// The caller's file object while the file is read through a stream.
    KPqxLentFile mLentFile;
    /// The file textures of the "Texture" fields of the geometry block being read, in order.
    KPqxArray<KPqxFileTexture *> mGeometryTextures;
    /// The clips of the "Media" section being read: names and file names, in step.
    std::vector<KString> mClipNames;
    std::vector<KString> mClipFileNames;

private:
    /// The objects of a take body, once its stack and first layer are found.
    bool ReadTakeBody(KPqxFile &pFile, KPqxScene &pScene, const KPqxTakeInfo &pTakeInfo);
    bool OpenFile(const char *pFileName, KPqxStream *pStream);
    /// The steps of a read after the file opened and the password matched; false when one of
    /// the steps that end a read failed.
    bool ReadScene(KPqxScene &pScene, KPqxFile &pFile);
};

} // namespace pqxsdk_2012_0
