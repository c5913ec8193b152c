#pragma once
/// \file KPqxWriterPqx6.h
/// The writer of version-6 native files (container version 6100) in one of three file modes:
/// 0 text, 1 binary, 2 binary with an enciphered body. Objects are named in the file by their
/// prefixed names; each is one field with its property block ("Properties60", or
/// "Properties70" for the version id "PQX200900v7", which also carries property templates).
///
/// The file is created under a temporary name beside the final one and moved into place only
/// when it closes cleanly with no writer error, so a failed write keeps an existing file.

#include "core/string/KString.h"
#include "readers/KPqxTakeAnimation.h"
#include "system/KPqxNameTable.h"
#include "writers/KPqxWriter.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KFCurveNode;
class KPqxAnimCurveNode;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxBlendShapeChannel;
class KPqxBindingOperator;
class KPqxBindingTable;
class KPqxBoundary;
class KPqxCameraSwitcher;
class KPqxCharacter;
class KPqxCharacterPose;
class KPqxClassId;
class KPqxCluster;
class KPqxConstraint;
class KPqxDocument;
class KPqxDocumentInfo;
class KPqxExporter;
class KPqxFileTexture;
class KPqxFile;
class KPqxGeometry;
class KPqxGeometryWeightedMap;
class KPqxGlobalSettings;
class KPqxLayerElement;
class KPqxLayeredTexture;
class KPqxLight;
class KPqxMesh;
class KPqxNode;
class KPqxNodeAttribute;
class KPqxNurb;
class KPqxNurbsCurve;
class KPqxNurbsSurface;
class KPqxObject;
class KPqxPatch;
class KPqxPose;
class KPqxProgress;
class KPqxProperty;
class KPqxSelectionNode;
class KPqxSelectionSet;
class KPqxShape;
class KPqxSubdiv;
class KPqxSurfaceMaterial;
class KPqxThumbnail;
class KPqxTrimNurbsSurface;
class KPqxVideo;
class KPqxVector4;
class KPqxCharacterLink;
struct Version6DefinitionList;

class KPqxWriterPqx6 : public KPqxWriter
{
public:
    enum EFileMode
    {
        eASCII = 0,
        eBinary = 1,
        eEncrypted = 2
    };

    /// An object of the written document moved in from a nested document, with its home, the
    /// names it had there and the name it carries in the file.
    struct MovedObject
    {
        KPqxObject *mObject = nullptr;
        KPqxDocument *mHome = nullptr;
        KString mFormerName;
        KString mFormerInitialName;
        KString mFileName;
    };
    /// An object other objects are instanced from, with the name the references section gave it.
    struct ReferenceEntry
    {
        KPqxObject *mReferenced = nullptr;
        KString mName;
    };
    /// A property the preparation marked unwritable, by its hierarchical name.
    struct HiddenProperty
    {
        KPqxObject *mObject = nullptr;
        KString mName;
    };
    /// An object the preparation hid, with the flag word it had.
    struct FlaggedObject
    {
        KPqxObject *mObject = nullptr;
        uint32_t mFlags = 0;
    };
    /// A blend-shape channel whose percent was moved onto its geometry as a shape property:
    /// what the restoring needs to put the percent back and take the shape property away.
    struct ShapeTransfer
    {
        KPqxBlendShapeChannel *mChannel = nullptr;
        KPqxGeometry *mGeometry = nullptr;
        /// Empty when the channel had no target shape.
        KString mShapeName;
        bool mCreatedShapeProperty = false;
        bool mShapeHadCurveNode = false;
        double mShapePreviousValue = 0.0;
        double mPercent = 0.0;
        uint32_t mPercentFlags = 0;
        /// The objects that were connected to the percent (its curve nodes), kept alive and
        /// connected again afterwards.
        std::vector<KPqxObject *> mPercentSources;
    };

    /// A binary writer taking the exporter's I/O settings.
    KPqxWriterPqx6(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pWriterId);
    /// Closes a file still held.
    ~KPqxWriterPqx6() override;

    /// The number the scene preparation compares version ids by; 0 for an unknown id.
    static int GetVersionNumber(const KString &pId);

    /// For the next file created.
    void SetFileMode(int pFileMode) { mFileMode = pFileMode; }
    int GetFileMode() const { return mFileMode; }

    /// Creates the container for the name resolved against the working directory, with the
    /// exporter's header information as version 6100 and a fresh time stamp. False with error
    /// 0, 2 or 6 and the container's text; the file object is kept either way.
    bool FileCreate(const char *pFileName) override;
    /// Closes and deletes the file object; false with error 1 without a file, or error 1 or 6
    /// when the close fails.
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    void GetWriteOptions() override {}
    /// Writes the document into the created file: under the "C" numeric locale, between the
    /// export events, with scenes prepared and the plug-ins' hooks called around the body.
    /// False for a null document; otherwise the body's answer.
    bool Write(KPqxDocument *pDocument) override;
    /// Prepares the scene for the layout: blend-shape percents moved onto their geometries;
    /// the kinds written inside other blocks or not at all, and the animation objects, hidden;
    /// unnamed attributes, deformers and clusters named; properties the version cannot hold
    /// hidden and material textures turned into layer elements (old version ids only); names
    /// made unique for the file. True.
    bool PreprocessScene(KPqxScene &pScene) override;
    /// Undoes the preparation but for the names and the texture layer elements: each hidden
    /// object gets its former flag word, each hidden property its flag, each channel its
    /// percent. True for a version number below 200900.
    bool PostprocessScene(KPqxScene &pScene) override;
    /// Moves each blend-shape channel's "DeformPercent", with its animation in the first layer
    /// of the first stack, onto the channel's geometry as the shape property named after its
    /// first target, and takes the percent off the channel until `RestoreBlendShapes`.
    void PrepareBlendShapes(KPqxScene &pScene);
    void RestoreBlendShapes(KPqxScene &pScene);
    /// With hide set, marks with flag 32 (and records) every property of the scene's objects
    /// whose value type the version number cannot hold; otherwise clears what was recorded.
    void HideUnsupportedProperties(KPqxScene &pScene, bool pHide, int pVersionNumber);
    /// Turns the scene's material textures into texture layer elements.
    virtual void ConvertTexturesToLayerElements(KPqxScene &pScene);
    /// One progress step while the objects section is written, the property block, the flags.
    bool WriteObjectProperties(KPqxObject *pObject) override;
    void SetProgress(KPqxProgress *pProgress) override { mProgress = pProgress; }
    /// Writes the sections of the file, in their fixed order, into the handed-in file (without
    /// ending its section) or the writer's own. False only for a null document: every other
    /// failure is left in the error holder, and the nested documents are put back.
    virtual bool WriteDocumentBody(KPqxDocument *pDocument, KPqxFile *pFile);

    /// Hands the password option to a binary file when "Password_Enable" (default on) is set
    /// and "Password" is not empty; a text file gets a warning instead.
    void WritePassword();

    /// Opens the field of the type with the object's prefixed name, its type name and, for an
    /// instanced object, "ReferenceTo" and the reference name. False, with nothing written,
    /// for a null type name or an instanced object the reference table lacks (a warning names
    /// it).
    bool WriteObjectHeader(KPqxObject *pObject, const char *pTypeName);
    /// The property block: every property that differs from the object instanced from (and in
    /// the template mode is set on the object), then those of a node's inline attribute,
    /// marked "N". Always written, also empty.
    bool WritePropertyBlock(KPqxObject *pObject);
    /// One "Property" line; nothing for a property with flag 32.
    void WriteProperty(const KPqxProperty &pProperty, bool pFromNodeAttribute);
    /// "ObjectFlags" with the low 20 bits of the flag word when set, or when the object
    /// instanced from has any of them set.
    bool WriteObjectFlags(KPqxObject *pObject);
    /// Counts into the list, by file type name, the objects of the document that get blocks of
    /// their own (not the root node, hidden objects or inline attributes), characters as
    /// "Character" under the "Character" option; then the common types first and the timeline
    /// types last.
    void CollectDefinitions(KPqxDocument *pDocument, Version6DefinitionList &ioList);
    /// The "Definitions" section: the total, each type with its count (and, in the template
    /// mode, its property template), and the plug-in parameters when plug-ins are loaded.
    void WriteDefinitionsSection(KPqxDocument *pDocument, Version6DefinitionList &pList);
    /// "PropertyTemplate" with every property of the class's default page; after the node's,
    /// once a section, one template per distinct class of the document's inline attributes.
    void WritePropertyTemplate(const KPqxClassId &pClassId, KPqxDocument *pDocument, bool &ioAttributeTemplatesDone);
    /// Clears the generic flag of every entry whose class a dedicated writer handles; marks the
    /// exclusive collections generic.
    void MarkGenericTypes(Version6DefinitionList &ioList);
    /// Whether the attribute is written as an object of its own: a geometry other than a mesh,
    /// patch or NURBS surface. Other attributes are written inside their node's block.
    static bool IsSeparateAttribute(const KPqxNodeAttribute *pAttribute);
    /// Attached to a node and not separate: written inside the node's block.
    static bool IsInlineAttribute(const KPqxNodeAttribute *pAttribute);

    /// The "Objects" section: the object writers in their fixed order for a scene or for a
    /// plain document, then the objects of the generic types with their headers and property
    /// blocks. Property blocks report progress only inside it.
    void WriteObjectsSection(KPqxDocument *pDocument, Version6DefinitionList &pList);

    /// Lifts the objects of the nested documents into the top document (pFirst set) under
    /// names led by their documents' path below the top ("Lib::Wood"), recording each.
    virtual void FlattenDocuments(KPqxDocument *pDocument, std::vector<MovedObject> &ioMoved, bool pFirst);
    /// Gives each recorded object its names back and returns it to its home, in the order it
    /// had there.
    virtual void RestoreDocuments(KPqxDocument *pDocument, std::vector<MovedObject> &ioMoved);
    /// "Document" with the document's name; false with error 3 when the file reports an error.
    virtual bool WriteDocumentDescription(KPqxDocument *pDocument);
    /// "References": the file of each document objects are instanced from, then one
    /// "Reference" per object instanced from, entered in the reference table; false with
    /// error 3 when the file reports an error.
    virtual bool WriteDocumentReferences(KPqxDocument *pDocument);
    // The settings blocks of the "Version5" section; they leave the error check to the body.
    /// "AmbientRenderSettings", "FogOptions" and the shadow planes.
    virtual void WriteAmbientFogShadows(KPqxScene &pScene);
    /// "ShadowPlanes" when the scene's lighting has planes.
    void WriteShadowPlanes(KPqxScene &pScene);
    /// "Settings": frame rate, time format, markers and the timeline span.
    virtual void WriteTimeSettings(KPqxScene &pScene);
    /// "RendererSetting": the default camera and viewing mode.
    virtual void WriteRendererSettings(KPqxScene &pScene);

    /// "Connections": the links of the document's objects and properties ("Connect" records
    /// naming both ends), the control set plugs' under the "Character" option, the
    /// constraints' under the "Character" and "Constraint" options, then one "OD" per object
    /// moved in from a nested document. A scene's root node is named "Scene" while the records
    /// are written and gets its name back on every way out. The section ends early, leaving
    /// the error to the body, once the file reports a failed write.
    virtual bool WriteConnections(KPqxDocument *pDocument);
    /// The records of one object: its source objects of the same document ("OO"), the sources
    /// of each of its properties ("PP", "OP" or "EP") and the properties feeding it ("PO").
    /// Nothing for an object with object flag 1; sources with that flag are passed over.
    virtual void WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject);
    /// "OO". False for a missing end or an object connected to itself. An attribute written
    /// inside its node's block gets no record to that node (true); a destination written
    /// inside its node's block stands for that node.
    bool ConnectObjectToObject(KPqxDocument *pDocument, KPqxObject *pSource, KPqxObject *pDestination);
    /// "OP", or "EP" when the source is the document itself; false without source or property.
    bool ConnectObjectToProperty(KPqxDocument *pDocument, KPqxObject *pSource, const KPqxProperty &pDestination);
    /// "PO" to the destination, an attribute standing for its first node; false for an invalid
    /// property, no destination or an attribute without node.
    bool ConnectPropertyToObject(KPqxDocument *pDocument, const KPqxProperty &pSource, KPqxObject *pDestination);
    /// "PP"; false when either property is invalid.
    bool ConnectPropertyToProperty(KPqxDocument *pDocument, const KPqxProperty &pSource,
                                   const KPqxProperty &pDestination);
    /// "OD" naming the object and its home document; nothing (true) for an object at home in
    /// the written document, false for a missing argument.
    bool ConnectObjectToDocument(KPqxDocument *pDocument, KPqxObject *pObject, KPqxDocument *pObjectDocument);
    /// Attached to a node, not separate, and not below a node whose default attribute is a
    /// subdivision surface: written inside the node's block, where the node stands for it.
    static bool IsWrittenInsideNode(const KPqxNodeAttribute *pAttribute);

    // Blocks that describe the document. Each is true.
    /// "Thumbnail" with its version, format, size code, encoding, one "ImageData" integer per
    /// image byte and its properties; nothing at all for a thumbnail without image.
    bool WriteThumbnail(KPqxThumbnail *pThumbnail);
    /// "SceneInfo" with its fixed header, the scene thumbnail, "MetaData" with the six texts
    /// (empty ones too) and the properties; nothing without information.
    bool WriteSceneInfo(KPqxDocumentInfo *pInfo);
    /// "GlobalSettings" with version 1000 and the properties.
    bool WriteGlobalSettings(KPqxGlobalSettings *pSettings);
    /// A "GenericNode" per generic node of the scene.
    bool WriteGenericNodes(KPqxScene *pScene);
    /// A "SelectionNode" per selection node, its version under the block's own name, then its
    /// properties and members.
    bool WriteSelectionNodes(KPqxDocument *pDocument);
    /// A "Collection" with members per selection set.
    bool WriteSelectionSets(KPqxDocument *pDocument);
    /// A "Collection" per object of exactly the plain collection class: selection sets,
    /// display layers and animation stacks have writers of their own or none.
    bool WriteCollections(KPqxDocument *pDocument);
    /// A "Document" per nested document.
    bool WriteDocuments(KPqxDocument *pDocument);

    // The takes and animation section and the summary.
    /// "Takes" with the current take and one "Take" per selected stack but "Default": its take
    /// file, its spans (zero ones filled with a default span, also in the take information,
    /// which is made when missing), comments, time warps, thumbnail and the channels of its
    /// animated models, generic nodes, textures, materials and constraints in the stack's
    /// first layer. A stack without object or layer is skipped. False, writing nothing, for a
    /// document that is not a scene, and false when the file fails (the later takes are left
    /// out); the current time-warp set is none afterwards either way.
    virtual bool WriteTakes(KPqxDocument *pDocument);
    /// "Summary" in a section of its own: template mark (also set as the "Template" option),
    /// password protection as recorded in the main section, content counts, scene information
    /// and the takes the takes section wrote with their stored spans. False, writing nothing,
    /// when the file cannot open a further section (a text file).
    virtual bool WriteSummary(KPqxScene &pScene, int pMediaCount);
    /// "TimeWarps" with a "TW" per time-warp curve of the stack's take, each stored as a curve
    /// node entered in the writer's time-warp set, which then becomes the current one (none
    /// before). True, writing nothing, for a take without time warps; false for a document that
    /// is not a scene or a null stack.
    bool WriteTimeWarps(KPqxScene *pScene, KPqxAnimStack *pStack);
    /// Gives the stored form the time warp of the take's set that drives the curve node, if
    /// any.
    void LinkTimeWarp(KPqxAnimCurveNode *pCurveNode, KFCurveNode *pStored);
    /// "Channel" "Transform" with the object's local translation, rotation and scaling curve
    /// nodes in the layer, then each other animated property's curve node directly. True.
    bool WriteObjectChannels(KPqxObject *pObject, KPqxAnimLayer *pLayer);
    /// A "Model" block ("Version" 1.1) per node animated in the layer itself or through its
    /// default attribute, with both's channels.
    bool WriteModelAnimation(KPqxScene *pScene, KPqxAnimLayer *pLayer);
    /// Whether a property of the object has a curve node in the layer with a keyed curve.
    static bool HasAnimationInLayer(KPqxObject *pObject, KPqxAnimLayer *pLayer);
    /// Every object writer of the objects section, called with the document being written.
    enum EObjectList
    {
        eDocuments,
        eSceneModels,
        eModels,
        eNodeAttributeObjects,
        eGeometryWeightedMaps,
        eGenericNodes,
        eContainers,
        eSceneInfo,
        ePoses,
        eSelectionNodes,
        eSelectionSets,
        eMaterials,
        eDeformers,
        eVideos,
        eTextures,
        eCaches,
        eImplementations,
        eBindingTables,
        eBindingOperators,
        eLayeredTextures,
        eCollections,
        eThumbnails,
        eCharacterPoses,
        eControlSetPlugs,
        eConstraints,
        eGlobalSettings,
        eObjectListCount
    };
    virtual void WriteObjectList(EObjectList pList, KPqxDocument *pDocument);

    // Geometry fields, each one field (or a few) of the geometry being written.
    /// "Vertices": x, y, z of each control point through the geometry's pivot; also empty.
    void WriteVertices(KPqxGeometry *pGeometry);
    /// "PolygonVertexIndex" with each polygon's last vertex complemented; nothing without
    /// polygons.
    void WritePolygonVertexIndex(KPqxMesh *pMesh);
    /// "Edges"; nothing without edges.
    void WriteEdges(KPqxMesh *pMesh);
    /// The eight smooth-preview fields when the smoothness is above 1.
    void WriteMeshSmoothness(KPqxMesh *pMesh);
    /// "GeometryVersion" 100 and the subdivision's level count, current level and smoothness.
    void WriteSubdivision(KPqxSubdiv *pSubdiv);
    /// The name of the patch type as one more value of the open field; nothing for an unknown
    /// type.
    void WritePatchTypeName(int pPatchType);
    /// Appends the indices of a's points whose x, y or z differ from b's (b holds at least as
    /// many points); a NaN always differs.
    static void CollectChangedPoints(const KPqxVector4 *pA, int pCount, const KPqxVector4 *pB, std::vector<int> &outIndices);
    /// One "GeometryWeightedMap" object per weighted map of the document.
    void WriteGeometryWeightedMaps(KPqxDocument *pDocument);
    /// The map's counts and one "IndexMapping" per source index with relations.
    void WriteWeightedMapping(KPqxGeometryWeightedMap *pMap);

    // Layer elements. Each writes the geometry's elements of its kind that the layout holds,
    // entering each with its index value in the map the "Layer" blocks read.
    bool WriteNormals(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteBinormals(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteTangents(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    /// False, with nothing written, when there is no node to resolve against.
    bool WriteMaterialElements(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WritePolygonGroups(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteColors(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    /// Old version ids write by-polygon smoothing of a mesh as smoothing by edge; the element
    /// is the same again afterwards.
    bool WriteSmoothing(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteUserData(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteVisibility(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteEdgeCreases(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteVertexCreases(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    bool WriteHoles(KPqxGeometry *pGeometry, KPqxRefMap &ioMap);
    /// The UV elements of the texture type, numbered by the ones written.
    bool WriteUVElements(KPqxGeometry *pGeometry, int pTextureType, KPqxRefMap &ioMap);
    /// False, with nothing written, when there is no node to resolve against.
    bool WriteTextureElements(KPqxGeometry *pGeometry, int pTextureType, KPqxRefMap &ioMap);
    /// One "Layer" per layer holding elements, numbered from 0, listing its written elements.
    void WriteLayerElements(KPqxGeometry *pGeometry, KPqxRefMap &pMap);

    // Geometries. Each is true unless stated; points are written through the pivot.
    /// Nothing without control points; false, with error 6 and nothing written, when a
    /// polygon names a vertex outside the points.
    bool WriteMesh(KPqxMesh *pMesh);
    /// "GeometryVersion" 124, the layer elements (all kinds for meshes, materials and textures
    /// for all), the "Layer" blocks and, but for trimmed surfaces, the blend-shape targets.
    bool WriteGeometry(KPqxGeometry *pGeometry);
    /// "Shape": the points that moved against the geometry with their differences (the point
    /// 0 with none when nothing moved or the counts differ) and, for a mesh with normals, the
    /// normal differences.
    bool WriteShape(KPqxShape *pShape, const char *pShapeName, KPqxGeometry *pGeometry);
    /// Written from a flipped copy when the NURBS (the surface) asks for a flip.
    bool WriteNurb(KPqxNurb *pNurb);
    bool WriteNurbsSurface(KPqxNurbsSurface *pSurface);
    bool WritePatch(KPqxPatch *pPatch);
    bool WriteNurbsCurve(KPqxNurbsCurve *pCurve);
    /// False, writing nothing, without its surface or a first boundary with curves.
    bool WriteTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface);
    /// False, writing nothing, without curves; otherwise its property block comes once more.
    bool WriteBoundary(KPqxBoundary *pBoundary);

    // Models and node attributes.
    /// A "Model" object per node of the scene, in index order; the root node only when asked.
    bool WriteSceneModels(KPqxScene *pScene, bool pWithRoot);
    /// A "Model" object per node of a document that is not a scene.
    bool WriteModels(KPqxDocument *pDocument);
    /// The fields of a "Model" block: version, properties (with the inline attribute's),
    /// layer and take modes, shading, culling and the inline attribute ("TypeFlags" "Null"
    /// without one).
    bool WriteModelBody(KPqxNode *pNode);
    /// The attribute's fields by its kind, then "NodeAttributeName" and, when instanced from
    /// a referenced object, "NodeAttributeRefTo". A null writes "TypeFlags" "Null"; an
    /// attribute with object flag 1 nothing. Content loaded for the write is released after
    /// it, but for a shape's. Without the "Model" option only the simple kinds are written and
    /// every other stands as a null.
    bool WriteNodeAttribute(KPqxNodeAttribute *pAttribute);
    /// The attributes written as objects of their own: those without node, the separate
    /// geometries, and every attribute of a node whose default attribute is a subdivision
    /// surface. An attached attribute that is no node's default gets a warning.
    void WriteNodeAttributeObjects(KPqxDocument *pDocument);
    /// "TypeFlags" with the object's type flags (a node's are its default attribute's).
    void WriteTypeFlags(KPqxObject *pObject);
    /// The attribute's type flags, or "Null" for no attribute.
    void WriteNull(KPqxNodeAttribute *pAttribute);
    /// The node's type flags for the four known skeleton kinds.
    void WriteSkeleton(KPqxNodeAttribute *pSkeleton);
    /// The camera's fields as stored; false, writing nothing, without node.
    bool WriteCamera(KPqxNodeAttribute *pCamera);
    /// The stereo camera's fields, its precomputed file embedded only in a binary file with
    /// embedding on and only from a regular file, then its left and right cameras' fields.
    bool WriteCameraStereo(KPqxNodeAttribute *pCamera);

    // Small fields inside other blocks.
    /// "Shading" by the node's mode; nothing for a mode without letter.
    void WriteShading(KPqxNode *pNode);
    void WriteCulling(KPqxNode *pNode);
    void WriteCameraSwitcher(KPqxCameraSwitcher *pSwitcher);
    void WriteLightTypeFlags(KPqxLight *pLight);
    /// "NbPoseNodes" and a "PoseNode" per node by the name the pose stores; "Local" but for a
    /// bind pose.
    void WritePoseNodes(KPqxPose *pPose);
    /// "Node" by the first source object (else the selection node's own name), the whole-node
    /// flag and the index arrays that are not empty.
    void WriteSelectionNodeMembers(KPqxSelectionNode *pNode);
    /// "NbMembers", then a "Member" per selection node and per directly selected object.
    void WriteSelectionSetMembers(KPqxSelectionSet *pSet);
    /// The link's template name, its twelve offsets (refreshed from the properties driving
    /// them) and rotation space; nothing for a link whose node is not in the scene and that
    /// names no template.
    void WriteCharacterLink(KPqxCharacter *pCharacter, int pNodeId, KPqxScene *pScene);
    /// A "LINK" block per written link of the group, in table order.
    void WriteCharacterGroupLinks(KPqxCharacter *pCharacter, int pGroupId, KPqxScene *pScene);
    void WriteRotationSpace(KPqxCharacterLink &pLink);
    /// A "Pose" object with its "PoseScene" per character pose; 0 for a scene without.
    int WriteCharacterPoses(KPqxScene *pScene);
    /// The pose's own scene in the version-5 layout into the open block, with the nine
    /// content options off and the file marked as before version 6 for its time; the nested
    /// write's failure and warnings reach this writer's warnings.
    void WritePoseScene(KPqxCharacterPose *pPose);
    /// The nested write of a pose scene into the file.
    virtual bool WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings);

    // Deformers, caches, bindings, implementations, poses, control set plugs and constraints.
    /// Every skin ("Version", properties, "Link_DeformAcuracy"), then every cluster, then
    /// every vertex cache deformer, each a "Deformer" object.
    bool WriteDeformers(KPqxDocument *pDocument);
    /// The fields of a cluster's block: mode, user data, indices and weights (also empty), the
    /// bind matrices relative to the link, the associate model and the transform parent.
    bool WriteClusterBody(KPqxCluster *pCluster);
    /// Every cache without object flag 1.
    bool WriteCaches(KPqxDocument *pDocument);
    bool WriteBindingTables(KPqxDocument *pDocument);
    /// "BindingTable" with its version, properties (its relative description name filled from
    /// the absolute one when empty, and kept) and entries; with the embedding, one "File" per
    /// description reference, empty for one that names no regular file. False when a file
    /// could not be embedded; the others are embedded all the same.
    bool WriteBindingTable(KPqxBindingTable *pTable);
    bool WriteBindingOperators(KPqxDocument *pDocument);
    /// "BindingOperator" with its version, properties and entries.
    bool WriteBindingOperator(KPqxBindingOperator *pOperator);
    /// Every implementation, instanced ones before their instances.
    bool WriteImplementations(KPqxDocument *pDocument);
    /// Every bind and rest pose with its type, version, properties and nodes.
    bool WritePoses(KPqxScene *pScene);
    bool WriteControlSetPlugs(KPqxScene *pScene);
    /// The characters under the "Character" option, the other constraints under the
    /// "Constraint" option (both on when absent).
    bool WriteConstraints(KPqxScene *pScene);
    /// "Constraint" with its type and properties; a character's flags and its sixteen link
    /// and group fields; a parent-child constraint's offsets to its first source.
    bool WriteConstraint(KPqxConstraint *pConstraint, KPqxScene *pScene);

    // Shading and media objects.
    /// "LayeredTexture" with its version, properties and one blend mode per input.
    bool WriteLayeredTexture(KPqxLayeredTexture *pTexture);
    /// "Texture" with the fields that differ from the file texture it is instanced from (all
    /// without one), its properties after "TextureName".
    bool WriteFileTexture(KPqxFileTexture *pTexture);
    /// "Thumbnail" with its image, unless it is instanced from one with the same image; false,
    /// writing nothing, without image.
    bool WriteThumbnailObject(KPqxThumbnail *pThumbnail);
    /// The fields of a "Material" block, its properties with the combined ones of its class.
    bool WriteMaterialBody(KPqxSurfaceMaterial *pMaterial);
    /// Materials, textures (but procedural ones), thumbnails and videos in reference-depth
    /// order; layered textures and containers in index order.
    bool WriteMaterials(KPqxDocument *pDocument);
    bool WriteTextures(KPqxDocument *pDocument);
    bool WriteLayeredTextures(KPqxDocument *pDocument);
    bool WriteThumbnails(KPqxDocument *pDocument);
    /// Every video, the name taken from its relative name when it has none; error 7 for a
    /// media file that could not be embedded, the next video written all the same.
    bool WriteVideos(KPqxDocument *pDocument);
    /// The video's fields under the name, which it keeps with its relative name; with the
    /// embedding the media file's bytes, false when they could not be embedded.
    bool WriteVideo(KPqxVideo *pVideo, const char *pFileName, bool pEmbed);
    /// Every container, with its template files embedded when asked; false when the last
    /// embedding failed (with a warning).
    bool WriteContainers(KPqxDocument *pDocument);

    KPqxFile *GetFile() const { return mFile; }
    bool GetPropertyTemplateMode() const { return mPropertyTemplateMode; }
    bool GetProperties70Mode() const { return mProperties70Mode; }

protected:
    /// Writes the geometry's elements of the type (UV elements with pIsUV) that the layout
    /// holds; those written are entered in the map.
    bool WriteElementsOfType(KPqxGeometry &pGeometry, int pType, bool pIsUV, KPqxRefMap &ioMap);
    void WriteElementBlock(KPqxGeometry &pGeometry, KPqxLayerElement &pElement, int pType, bool pIsUV, int pIndex);
    void WriteUserDataColumns(KPqxLayerElement &pElement);
    void WriteTextureIds(KPqxLayerElement &pElement, const KPqxNode &pNode);
    /// The node materials and textures are resolved against: the one being written, else the
    /// geometry's first.
    KPqxNode *GetResolvingNode(const KPqxGeometry &pGeometry) const;
    /// A "Model" object for the node; nothing for a node with object flag 1 or whose header
    /// fails.
    void WriteModel(KPqxNode *pNode);
    /// The object's block with "Version" 100 and its properties (and, for a skin, its deform
    /// accuracy); nothing when its header fails.
    void WriteVersionedObject(KPqxObject *pObject, const char *pTypeName);
    /// The sources of the class in ascending reference depth, so that an instanced object
    /// comes before its instances; a reference cycle gets a warning.
    std::vector<KPqxObject *> SourcesByDepth(KPqxDocument &pDocument, const KPqxClassId &pClassId);
    /// Media are embedded with the option on into a binary file only.
    bool IsEmbedding() const;
    /// Whether the property is listed under "Embedded_Skipped_Properties".
    bool IsEmbeddingSkipped(const KPqxProperty &pProperty) const;

    /// True when the file reports a failed write; then error 3 is raised.
    bool CheckFileError();
    /// The comments around a section's title (text files only).
    void WriteSectionBanner(const char *pTitle);
    /// Lets go of the time-warp nodes, giving their curves back first, and uninstalls the set
    /// when it is the current one.
    void ReleaseTimeWarps();

    KPqxScene *mScene = nullptr;
    /// Owned; the body puts a handed-in file in its place for one call.
    KPqxFile *mFile = nullptr;
    KPqxExporter *mExporter;
    std::vector<MovedObject> *mMovedObjects = nullptr;
    std::vector<ReferenceEntry> *mReferenceTable = nullptr;
    bool mPropertyTemplateMode = false;
    bool mProperties70Mode = false;
    int mFileMode = eBinary;
    /// The time-warp nodes of the take being written, by number; each node borrows its
    /// scene curve's keys.
    KPqxTakeTimeWarpNodes mTimeWarps;
    /// Whether the main section recorded the password protection.
    bool mPasswordRecorded = false;
    KPqxNode *mCurrentNode = nullptr;
    std::vector<HiddenProperty> mHiddenProperties;
    /// Of this writer alone, so that writes in other writers and objects made or destroyed
    /// during the body leave the restored words as they were.
    std::vector<FlaggedObject> mFlaggedObjects;
    std::vector<ShapeTransfer> mShapeTransfers;
    KPqxAnimLayer *mShapeLayer = nullptr;
    KPqxProgress *mProgress = nullptr;
    bool mOutsideObjects = true;
    /// The name the created file is moved to when it closes cleanly; empty when it is written
    /// under its own name.
    KString mSafeSaveName;
};

} // namespace pqxsdk_2012_0
