#pragma once
/// \file KPqxWriterPqx7.h
/// The writer of version-7 native files, in one of three variants: 0 text, 1 binary, 2 binary
/// with an enciphered body. Export version "PQX201100" is written as container version 7100,
/// any other as 7200.
///
/// The file is created under a temporary name beside the final one and moved into place only
/// when it closes cleanly with no writer error, so a failed or abandoned write leaves an
/// existing file and its side folders as they were.

#include "writers/KPqxWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAffineMatrix;
struct KPqxModelTailValues;
class KPqxAnimCurve;
class KPqxBoundary;
class KPqxCharacter;
class KPqxCharacterPose;
class KPqxCamera;
class KPqxClassId;
class KPqxDocumentClasses;
class KPqxDocumentInfo;
class KPqxGlobalSettings;
class KPqxThumbnail;
class KPqxVideo;
class KPqxGeometryBase;
class KPqxGeometryWeightedMap;
class KPqxIO;
class KPqxLayerContainer;
class KPqxLayerElement;
class KPqxLayerElementTexture;
class KPqxLayerElementUserData;
class KPqxLine;
class KPqxMesh;
class KPqxNodeAttribute;
class KPqxNurb;
class KPqxNurbsCurve;
class KPqxNurbsSurface;
class KPqxPatch;
class KPqxPose;
class KPqxSelectionNode;
class KPqxSelectionSet;
class KPqxShape;
class KPqxThumbnail;
class KPqxTrimNurbsSurface;
class KPqxVector4;
class KPqxObjectDepthList;
class KPqxProperty;
struct KPqxWriterPqx7State;

class KPqxWriterPqx7 : public KPqxWriter
{
public:
    /// The binary variant; the writer takes the exporter's I/O settings.
    KPqxWriterPqx7(KPqxSdkManager &pManager, KPqxIO *pExporter, int pWriterId);
    KPqxWriterPqx7(KPqxSdkManager &pManager, KPqxIO *pExporter, int pVariant, int pWriterId);
    /// Closes a file still open as `FileClose` does.
    ~KPqxWriterPqx7() override;

    /// Creates the container for the name resolved against the working directory (".pqx" added
    /// unless it ends in "pqx" or "tmp"); false with error 0, 2 or 6. A failed creation keeps
    /// the file object, so `IsFileOpen` stays true.
    bool FileCreate(const char *pFileName) override;
    /// Closes the container and ends the file object; false with error 1 without a file or
    /// error 6 with the container's text when the close fails.
    bool FileClose() override;
    bool IsFileOpen() override;
    /// Sets "EMBEDDED", "COLLAPSE EXTERNALS" and "Compress_Arrays" on and makes the list of
    /// properties embedding skips exactly "thumbnail", "DescAbsoluteURL" and "DescRelativeURL".
    void GetWriteOptions() override;
    /// Writes the document into the created file through `WriteBody`; false for a null document
    /// or a writer whose error is already set.
    bool Write(KPqxDocument *pDocument) override;
    /// For export version "PQX201100": gives each geometry a property per blend-shape channel
    /// (named after the channel's first target, with its value and animation) and marks the
    /// blend shapes, channels, shapes, lines and procedural textures, which that layout cannot
    /// hold, to be skipped. Postprocessing takes all of it back. Both answer false.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &pScene) override;
    /// Advances the progress by the object (outside the definitions section) and takes over its
    /// cancelled state, then writes the object's property block and its flags.
    bool WriteObjectProperties(KPqxObject *pObject) override;
    void SetProgress(KPqxProgress *pProgress) override;

    /// Writes the whole file content into the created file, or into the caller's file for the
    /// duration of the call. False only for a null document: every other failure is recorded
    /// in the error holder (the caller tests the code) and the current section is still closed.
    virtual bool WriteBody(KPqxDocument *pDocument, KPqxFile *pFile);
    /// `WriteBody` up to the end of the objects section, with the same preparation: the
    /// header, the documents description, the references, the definitions and the objects,
    /// and no connections and no takes. What the writer's own passes cost is measured on it.
    bool WriteBodyThroughObjects(KPqxDocument *pDocument, KPqxFile *pFile);

    /// Hands the compression options to the file: "Compress_Arrays" (default on),
    /// "Compress_Minsize" (1024 bytes) and "Compress_Level" (1).
    void SetCompressionOptions();
    /// Records the password protection at this point of a binary file when "Password_Enable"
    /// (default on) is set and "Password" is not empty; a text file gets a warning instead.
    void SetPasswordOption();

    /// The container version the export version selects.
    int GetContainerVersion() const;

    // Objects and their properties.
    /// The object's identity in the file: its address, 0 for the root node of the scene being
    /// written.
    int64_t GetObjectId(const KPqxObject *pObject) const;
    /// Opens the object's field: the type name, then its identity, its prefixed name and the
    /// sub-type name, "ReferenceTo" and the reference name for an instanced object, "Doc" and
    /// the document's identity for an object of another document. False, with nothing
    /// written, for a missing name or an instanced object the document references do not list
    /// (a warning names it).
    bool WriteObjectHeader(KPqxObject *pObject, const char *pTypeName, const char *pSubTypeName);
    /// "Properties70" with every property that differs from the object it is instanced from
    /// (and, for types written with a template, that is set on the object itself); no field
    /// when there is none.
    void WritePropertyBlock(KPqxObject *pObject);
    /// The progress step of an object's property block (none while templates are written); a
    /// reporter that cancels sets the cancelled flag.
    void ReportObjectProgress(const KPqxObject &pObject);
    /// A node block's fields after its header in a binary file, "Version" with the version
    /// given, the property block, and the tail with the values given, in one step from the run
    /// recorded for the block's shape, the property values patched in. False, with nothing
    /// written, where the fields are written one by one: a text file, "ObjectFlags" to write, a
    /// property whose record has no fixed layout, a block of many properties.
    bool WriteModelBodyRun(KPqxObject &pObject, int pVersion, const KPqxModelTailValues &pTail);
    /// One "P" line: name, type name, label, flag letters, the value and, where they apply, the
    /// limits or the enumeration items. False for an invalid or hidden property.
    bool WriteProperty(const KPqxProperty &pProperty);
    /// The same for a valid property that is not hidden, its flags given.
    void WriteVisibleProperty(const KPqxProperty &pProperty, uint32_t pFlags);
    /// "PropertyTemplate" with the class's name and every property of its default page.
    void WritePropertyTemplate(const KPqxClassId &pClassId);
    /// The document and, recursively, its sub-documents, each once, in pre-order.
    void DocumentList(KPqxDocument *pDocument, std::vector<KPqxDocument *> &ioList) const;
    /// Counts the objects of the document and of its sub-documents into the object-type
    /// table: not the scene's root node, no skipped object, no curve without keys.
    void CountObjects(KPqxDocument *pDocument);
    /// Inserts the objects of the class of the document and, recursively, of its
    /// sub-documents into the list by reference depth, leaving out the one object given.
    void Collect(KPqxDocument *pDocument, const KPqxClassId &pClassId, KPqxObjectDepthList &ioList,
                 const KPqxObject *pExcept = nullptr);
    /// The same for the objects, of any class, that the generic object writer writes: not
    /// skipped, and of a type the object-type table marks generic.
    void CollectGeneric(KPqxDocument *pDocument, KPqxObjectDepthList &ioList);

    // The objects section.
    /// The kinds of objects the section writes, each with its class, its block name and its
    /// block writer.
    enum EObjectKind
    {
        eNodeAttributes,
        eGeometryWeightedMaps,
        eNodes,
        eGenericNodes,
        ePoses,
        eMaterials,
        eSkins,
        eClusters,
        eVertexCacheDeformers,
        eBlendShapes,
        eBlendShapeChannels,
        eVideos,
        eFileTextures,
        eCaches,
        eImplementations,
        eBindingTables,
        eBindingOperators,
        eLayeredTextures,
        eProceduralTextures,
        eCharacterPoses,
        eControlSetPlugs,
        eContainers,
        eSelectionNodes,
        eSelectionSets,
        eSceneReferences,
        eConstraints,
        eCollections,
        eThumbnails,
        eAnimationStacks,
        eAnimationLayers,
        eAnimationCurveNodes,
        eAnimationCurves,
        eObjectKindCount
    };
    using BlockWriter = bool (KPqxWriterPqx7::*)(KPqxObject *pObject, const char *pBlockName);
    struct ObjectKind
    {
        const KPqxClassId *mClass;
        /// Null: the file type name of the object's class.
        const char *mBlockName;
        BlockWriter mWriter;
    };
    static const ObjectKind *GetObjectKinds();
    /// The block of the object through its kind's writer.
    bool WriteKindBlock(EObjectKind pKind, KPqxObject *pObject);
    /// The frame every object block has: header (the block name, the object's type name),
    /// property block and flags, close.
    bool WriteFrameBlock(KPqxObject *pObject, const char *pBlockName);
    /// The object's header (the block name, its type name as sub-type) and its open block; false,
    /// with nothing written, when the header cannot be written. `CloseObjectBlock` ends both.
    bool OpenObjectBlock(KPqxObject *pObject, const char *pBlockName);
    void CloseObjectBlock();
    /// Writes the objects of the kind of the document and its sub-documents in depth order,
    /// leaving out skipped ones and stopping once cancelled; false when cancelled before.
    bool WriteAll(KPqxDocument *pDocument, EObjectKind pKind);
    /// Decides for each type of the object-type table whether the generic object writer writes
    /// its objects and whether it gets a property template.
    void MarkObjectTypes();
    /// "ObjectFlags" with the low 20 bits of the flag word when they are set, or when the object
    /// instanced from has any of them set.
    bool WriteObjectFlags(KPqxObject *pObject);
    KPqxWriterPqx7State &GetState() { return *mState; }

    // Model, node attribute and geometry blocks.
    /// "Model" with "Version" 232, the node's pivots and limits copied into its properties
    /// before its property block, "MultiLayer" and "MultiTake". Always true.
    bool WriteModelBlock(KPqxObject *pObject, const char *pBlockName);
    /// "Geometry" for a geometry, the kind's block name for other attributes, with the
    /// attribute's content; an attribute of type 0 is named by its own class and gets none.
    /// False when the header cannot be written.
    bool WriteNodeAttributeBlock(KPqxObject *pObject, const char *pBlockName);
    /// The fields of the attribute's kind (under the "Model" option), its content loaded for
    /// the time of the write (a shape's stays loaded); nothing for a skipped attribute. False
    /// when the content could not be written.
    bool WriteAttributeContent(KPqxNodeAttribute *pAttribute);
    /// "GeometryWeightedMap" with the map's counts and "IndexMapping" per mapped source.
    bool WriteWeightedMapBlock(KPqxObject *pObject, const char *pBlockName);
    void WriteWeightedMapContent(const KPqxGeometryWeightedMap &pMap);
    /// "GeometryVersion", the layer elements and layers, and (for a "PQX201100" file) the
    /// first target shape of each blend-shape channel inline.
    void WriteGeometryTail(KPqxGeometryBase &pGeometry);
    /// False, with writer error 6, when a polygon-vertex index lies outside the control
    /// points; the mesh then gets no content.
    bool WriteMeshContent(KPqxMesh &pMesh);
    bool WriteNurbContent(KPqxNurb &pNurb);
    bool WriteNurbsSurfaceContent(KPqxNurbsSurface &pSurface);
    void WriteTrimNurbsSurfaceContent(KPqxTrimNurbsSurface &pSurface);
    void WriteBoundaryContent(KPqxBoundary &pBoundary);
    void WriteNurbsCurveContent(KPqxNurbsCurve &pCurve);
    void WriteLineContent(KPqxLine &pLine);
    void WritePatchContent(KPqxPatch &pPatch);
    /// The target's differences from its base geometry: inline as a "Shape" field, or as the
    /// content of its own block. False without a base geometry.
    bool WriteShapeContent(KPqxShape &pShape, bool pInline);

    // Arrays of geometry blocks.
    /// The points as one double array of 3 (or with weights 4) values a point, through the
    /// matrix unless it is the identity; nothing for no points.
    void WritePoints(const char *pName, int pCount, const KPqxVector4 *pPoints, const KPqxAffineMatrix &pMatrix,
                     bool pWithWeight);
    /// The subdivision settings above smoothness 1, "Vertices", "PolygonVertexIndex", "Edges".
    void WriteMeshArrays(const KPqxMesh &pMesh);
    bool CheckPolygonVertices(const KPqxMesh &pMesh);
    /// The geometry's pivot, the identity for a geometry without one.
    static KPqxAffineMatrix GetPivotOf(const KPqxGeometryBase *pGeometry);
    /// The indices, ascending, of the points whose x, y or z differ; none for different counts.
    static std::vector<int> GetChangedControlPoints(const KPqxGeometryBase &pShape, const KPqxGeometryBase &pBase);
    /// "Bezier", "BezierQuadric", "Cardinal", "BSpline", "Linear" for 0 to 4, else null.
    static const char *GetCurveTypeName(int pType);

    // Animation, texture, thumbnail and material blocks.
    /// "AnimationStack" with, after its property block, its thumbnail's property block and
    /// "Thumbnail" block.
    bool WriteAnimStackBlock(KPqxObject *pObject, const char *pBlockName);
    /// The curve's key data: for "PQX201100" in the 2011 layout (from a converted copy when a
    /// key has a tangent mode that layout cannot hold), else through the curve's own store.
    void WriteCurveKeys(KPqxAnimCurve &pCurve);
    /// A thumbnail object; its image only when it differs from the thumbnail it is instanced
    /// from. False, with nothing written, for size code 0.
    bool WriteThumbnailObjectBlock(KPqxObject *pObject, const char *pBlockName);
    bool WriteFileTextureBlock(KPqxObject *pObject, const char *pBlockName);
    bool WriteLayeredTextureBlock(KPqxObject *pObject, const char *pBlockName);
    bool WriteProceduralTextureBlock(KPqxObject *pObject, const char *pBlockName);
    /// "Material" with "Version" 102, "ShadingModel" in lower case, "MultiLayer" and, for Lambert
    /// and Phong materials, the combined colour properties for the time of the write.
    bool WriteMaterialBlock(KPqxObject *pObject, const char *pBlockName);
    // Deformer, cache, binding and implementation blocks: the header, "Version" (101 for a
    // skin, else 100), the property block and the kind's own fields. False when the object is
    // not of the kind or its header cannot be written.
    bool WriteVersionedBlock(KPqxObject *pObject, const char *pBlockName);
    /// "Link_DeformAcuracy"; for "PQX201200" also the skinning type and the blend lists.
    bool WriteSkinBlock(KPqxObject *pObject, const char *pBlockName);
    /// The mode, user data, lists and the bind matrices relative to the link.
    bool WriteClusterBlock(KPqxObject *pObject, const char *pBlockName);
    /// "DeformPercent" and one full weight per target.
    bool WriteBlendShapeChannelBlock(KPqxObject *pObject, const char *pBlockName);
    /// One "Entry" per entry of a binding table or a binding operator.
    bool WriteBindingBlock(KPqxObject *pObject, const char *pBlockName);
    /// Whether the document is the container or lies, through its enclosing documents, inside
    /// it; false for no document.
    static bool IsInsideDocument(const KPqxDocument *pDocument, const KPqxDocument *pContainer);
    /// Whether the document, a member of it or of a document inside it is instanced from
    /// another object: without one there is nothing outside to collapse and no document to
    /// reference.
    /// The classes of the members of every document walked whole are kept for the summaries.
    static bool HasInstances(const KPqxDocument &pDocument, KPqxDocumentClasses &ioClasses);

    // Layer elements.
    static const char *GetBlendModeName(int pMode);
    static const char *GetMappingName(int pMode);
    static const char *GetReferenceName(int pMode);
    /// Whether an element of the type gets a field of its own.
    static bool IsElementWritten(const KPqxLayerElement &pElement, int pType, bool pIsUV, bool pHasNode);
    /// The element fields (a mesh's own kinds first, then materials and textures) and the
    /// "Layer" blocks that list them.
    void WriteGeometryElements(KPqxGeometryBase &pGeometry, bool pMesh);
    /// "Layer" blocks for the layers that hold an element, each listing its written elements.
    void WriteLayers(KPqxLayerContainer &pGeometry);

    // Character links, selections, poses and the shading fields.
    /// Whether the character's link of the id is written for the document: it exists and
    /// either names its template or links a node of that document.
    static bool IsCharacterLinkWritten(const KPqxCharacter &pCharacter, int pLinkId, const KPqxDocument *pDocument);
    /// The link's content: "NAME" when it names its template, the translation, rotation,
    /// scaling and parent rotation offsets (an offset's property, when valid, giving its
    /// value), and a "ROTATIONSPACE" block when it has rotation limits. False, with nothing
    /// written, when the link is not written for the document.
    bool WriteCharacterLink(KPqxCharacter &pCharacter, int pLinkId, const KPqxDocument *pDocument);
    /// One "LINK" field, named after the element, per element of the group whose link is
    /// written, holding the link's content.
    void WriteCharacterGroup(KPqxCharacter &pCharacter, int pGroup, const KPqxDocument *pDocument);
    /// "Node" (the selected object's prefixed name, the selection node's own without one),
    /// "IsTheNodeInSet" and the index lists that are not empty.
    void WriteSelectionNodeMembers(KPqxSelectionNode &pNode);
    /// "NbMembers", then a "Member" per selection node and per node of the set.
    void WriteSelectionSetMembers(KPqxSelectionSet &pSet);
    /// "NbPoseNodes" and a "PoseNode" block per entry: the node's identity, its matrix and,
    /// for a pose that is not a bind pose, "Local".
    void WritePoseEntries(KPqxPose &pPose);
    /// "Pose" with a "PoseScene" block holding the pose's own scene; false when the header
    /// cannot be written.
    bool WriteCharacterPoseBlock(KPqxObject *pObject, const char *pBlockName);
    /// The pose's scene in the version-5 layout into the current file, the content options off
    /// and the file marked for its time; a failure or warning of that write becomes a warning.
    void WritePoseScene(KPqxCharacterPose &pPose);
    /// The nested write itself: a temporary exporter's version-5 body into the file.
    virtual bool WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings);
    /// "Shading" with the mode's letter (none for other modes) and "Culling".
    void WriteShading(const KPqxNode &pNode);
    void WriteCulling(const KPqxNode &pNode);
    // Connections.
    /// One "C" record for each connection whose destination is the object or one of its
    /// properties: "OO", "OP", "EP", "PO" or "PP" by the kinds of the two ends. Skipped objects
    /// and curves without keys take part in none, and no object is connected to itself.
    void WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject);

    // Scene information, settings and scene object blocks.
    /// "SceneInfo" with its version, the scene thumbnail, the six texts and the properties.
    void WriteSceneInfo(KPqxDocumentInfo &pInfo);
    /// "Thumbnail" with the picture's format, size code and bytes; nothing for size code 0.
    void WriteThumbnailBlock(KPqxThumbnail &pThumbnail);
    /// "GlobalSettings" with "Version" 1000 and the properties, the cached axis system
    /// refreshed from them first.
    void WriteGlobalSettings(KPqxGlobalSettings &pSettings);
    bool WriteGenericNodeBlock(KPqxObject *pObject, const char *pBlockName);
    /// False, with no block, when the header cannot be written.
    bool WritePoseBlock(KPqxObject *pObject, const char *pBlockName);
    bool WriteSceneReferenceBlock(KPqxObject *pObject, const char *pBlockName);
    /// With "EMBEDDED" on, one "Content" field for the template file and one for each file it
    /// extends; a file that cannot be embedded leaves its field empty and a warning.
    bool WriteContainerBlock(KPqxObject *pObject, const char *pBlockName);
    /// The video's header, content and close; a media file that cannot be embedded raises
    /// error 7 and the block is still closed.
    bool WriteVideoBlock(KPqxObject *pObject, const char *pBlockName);
    /// The video's names (stored into it), its properties and, when embedding, its media file;
    /// false when the media file cannot be embedded.
    bool WriteVideoContent(KPqxVideo &pVideo, const char *pFileName, bool pEmbed);
    /// A constraint's type and properties; a character's flags and its sixteen link fields.
    bool WriteConstraintBlock(KPqxObject *pObject, const char *pBlockName);
    /// The scene's control set plugs, in index order.
    void WriteControlSetPlugs(KPqxScene &pScene);
    /// The document's own selection nodes, selection sets and plain collections, in index order.
    void WriteSelectionNodes(KPqxDocument &pDocument);
    void WriteSelectionSets(KPqxDocument &pDocument);
    void WriteCollections(KPqxDocument &pDocument);
    /// Embeds the file (or its alternative name) into the open field when it is a regular
    /// file; false, with nothing written, for a missing file, a folder, a device or a pipe.
    bool EmbedRegularFile(const char *pPath, const char *pAlternativePath);

    // Null, marker, camera, switcher and light contents.
    /// "TypeFlags" with the object's type flags in order.
    void WriteTypeFlags(const KPqxObject &pObject);
    /// A camera's view fields, preceded by its first node's type flags; nothing without a node.
    void WriteCameraFields(KPqxCamera &pCamera);

private:
    /// The body's sections in their order; with `pThroughObjects` none after the objects.
    bool WriteBodySections(KPqxDocument *pDocument, KPqxFile *pFile, bool pThroughObjects);
    /// The sections of the body, each a field with its block.
    bool WriteHeader();
    bool WriteDocumentsDescription();
    bool WriteDocumentReferences();
    void WriteDefinitions();
    void WriteObjects();
    /// Nothing for a curve without keys.
    bool WriteCurveBlock(KPqxObject *pObject, const char *pBlockName);
    /// The listed objects of the kind's class until cancelled (or, when asked, a block fails).
    void WriteListed(KPqxObjectDepthList &pList, EObjectKind pKind, bool pStopOnFailure);
    /// `WriteAll` of each kind while not cancelled.
    void WriteKinds(KPqxDocument *pDocument, std::initializer_list<EObjectKind> pKinds);
    void WriteVideos(KPqxDocument *pDocument);
    void WriteConstraints(KPqxDocument *pDocument);
    void WriteAnimation(KPqxDocument *pDocument);
    void WriteGenericObjects(KPqxDocument *pDocument);
    void WriteConnections();
    /// The records of one object, with the "Model" option read once for the section.
    void WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject, bool pModels);
    /// Objects that have no block take part in no connection: skipped ones and curves without
    /// keys.
    static bool IsLeftOutOfConnections(const KPqxObject &pObject);
    /// Whether the object draws from nothing, on its root or below, and is no sub-document: it
    /// then has no connection record to write. Only the page's own entries that hold a
    /// connection record can have sources; most objects have none below their root.
    static bool HasNoOwnConnections(const KPqxObject &pObject);
    void WriteTakes();
    /// Moves objects of outside documents into a temporary document for the write, and back.
    bool CollapseExternals();
    void RestoreExternals();
    void CountObjects(KPqxDocument *pDocument, std::vector<KPqxDocument *> &ioCounted);
    /// `WriteObjectHeader` with the object's document (`GetDocument`) known already.
    bool WriteObjectHeader(KPqxObject *pObject, const char *pTypeName, const char *pSubTypeName,
                           KPqxDocument *pDocument);
    /// Inserts the object by its depth; a reference cycle is warned of and gives depth 0.
    void InsertByDepth(KPqxObject *pObject, int pLimit, KPqxObjectDepthList &ioList);
    template <typename Accept>
    void CollectWhere(KPqxDocument *pDocument, const KPqxClassId *pClassId, KPqxObjectDepthList &ioList,
                      const Accept &pAccept);
    /// Sets the skip flag on the object unless it has it, remembering that it did.
    void SkipForVersion(KPqxObject *pObject);
    void ConvertBlendShapes(KPqxScene &pScene);
    void RestoreBlendShapes();
    void WriteElementsOfKind(KPqxLayerContainer &pGeometry, int pType, bool pIsUV);
    void WriteElementField(KPqxLayerContainer &pGeometry, KPqxLayerElement &pElement, int pType, bool pIsUV,
                           int pNumber);
    void WriteUserDataArrays(KPqxLayerElementUserData &pElement);
    void WriteTextureIds(KPqxLayerContainer &pGeometry, KPqxLayerElementTexture &pElement);
    void WriteNurbFields(KPqxNurb &pNurb);
    void WriteNurbsSurfaceFields(KPqxNurbsSurface &pSurface);
    void WriteShapeNormals(const KPqxShape &pShape, const KPqxMesh &pBase, const std::vector<int> &pIndices,
                           bool pMarked);
    /// The fields of the null, marker, skeleton, camera, stereo camera, switcher and light
    /// kinds; for no attribute the type flags of a null.
    bool WriteSimpleAttributeContent(KPqxNodeAttribute *pAttribute);
    /// Empty, the title, 66 dashes, empty: the comment banner of a section (text files only).
    static void WriteSectionBanner(KPqxFile &pFile, const char *pTitle);
    /// Writes an empty section block under the name.
    void WriteEmptySection(const char *pName);
    /// The scene's global settings as `KPqxScene::GetGlobalSettings` gives them; null without
    /// a scene.
    KPqxGlobalSettings *SceneGlobalSettings() const;
    /// True when the file being written reports an error; then error 3 is raised.
    bool CheckSectionError();

    KPqxWriterPqx7State *mState;

    /// What node blocks reuse from one block to the next: the shape a block's run is looked up
    /// with (it holds room for many property keys, which would otherwise be cleared for every
    /// block), and what the headers of a long walk keep for the written objects.
    struct BlockScratch;
    BlockScratch *mBlockScratch = nullptr;
    BlockScratch &GetBlockScratch();
    static void FreeBlockScratch(BlockScratch *pScratch);
    /// From here on the headers hold what they keep for the written objects in order, and
    /// `ReleaseWrittenObjects` hands it all on at once after the walk. False, and nothing
    /// changes, while they are held already.
    bool HoldWrittenObjects(int pCount);
    void ReleaseWrittenObjects();
};

} // namespace pqxsdk_2012_0
