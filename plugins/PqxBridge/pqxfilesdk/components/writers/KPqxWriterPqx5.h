#pragma once
/// \file KPqxWriterPqx5.h
/// The writer of the version-5 layout (export version "PQX53_KN55", file version 5800): every
/// node is a "Model" block carrying its attribute, geometry and materials inline, followed by
/// sections for media, takes, characters, constraints, poses and scene settings. Every native
/// writer stores the scenes of character poses in this layout inside its own file, through
/// `WriteBody` with that file; the class can also create, write and close a file of its own.
///
/// Its own file is written under a temporary name beside the final one and moved into place
/// only when it closes cleanly with no writer error, so a failed write leaves an existing file
/// as it was.

#include "core/values/KPqxTypes.h"
#include "system/KPqxNameTable.h"
#include "writers/KPqxWriter.h"

namespace pqxsdk_2012_0 {

class KFCurveNode;
class KPqxAffineMatrix;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxArrayBase;
class KPqxCamera;
class KPqxCharacter;
class KPqxCharacterLink;
class KPqxControlSet;
class KPqxCluster;
class KPqxDataType;
class KPqxDocumentInfo;
class KPqxGeometry;
class KPqxIO;
class KPqxLayer;
class KPqxLayerContainer;
class KPqxLight;
class KPqxMarker;
class KPqxMesh;
class KPqxNodeAttribute;
class KPqxNurb;
class KPqxPatch;
class KPqxShape;
class KPqxSkeleton;
class KPqxSrcObjectIterator;
class KPqxSurfaceMaterial;
class KPqxTexture;
class KPqxThumbnail;
class KPqxVector4;
struct KTimeSpan;

/// The values of the texture channel map: which of a texture's channels are animated.
struct KPqxTextureChannelFlags
{
    bool mTranslation = false;
    bool mRotation = false;
    bool mScaling = false;
    bool mAlpha = false;
};

/// The values of the material channel map: which of a surface material's channels are animated.
struct KPqxMaterialChannelFlags
{
    bool mAmbient = false;
    bool mDiffuse = false;
    bool mSpecular = false;
    bool mEmissive = false;
    bool mOpacity = false;
    bool mShininess = false;
    bool mReflectivity = false;
};

/// A surface material reduced to the colours and factors this layout stores.
struct KPqxMaterialValues
{
    KString mShadingModel;
    pqxDouble3 mAmbient{{0.0, 0.0, 0.0}};
    pqxDouble3 mDiffuse{{0.0, 0.0, 0.0}};
    pqxDouble3 mSpecular{{0.0, 0.0, 0.0}};
    pqxDouble3 mEmissive{{0.0, 0.0, 0.0}};
    double mShininess = 0.0;
    double mAlpha = 1.0;
    double mReflectivity = 0.0;
};

class KPqxWriterPqx5 : public KPqxWriter
{
public:
    /// The export version whose scenes the pre-processing prepares for this layout.
    static constexpr const char *cExportVersion = "PQX53_KN55";
    static constexpr int cFileVersion = 5800;
    /// The growth block of the two animated-channel maps.
    static constexpr int cChannelMapBlock = 20;

    /// No file yet, file mode 1 (binary), the exporter's I/O settings (none without one).
    KPqxWriterPqx5(KPqxSdkManager &pManager, KPqxIO *pExporter, int pWriterId);
    /// Closes a file still held as `FileClose` does.
    ~KPqxWriterPqx5() override;

    /// 0 text, 1 binary, 2 binary with an enciphered body.
    void SetFileMode(int pMode) { mFileMode = pMode; }
    int GetFileMode() const { return mFileMode; }

    /// Creates the container marked as before version 6, with version 5800 in the exporter's
    /// header information, for the name resolved against the working directory. False with
    /// writer error 0, 2 or 6 (the container's text in each case); the file object stays held.
    bool FileCreate(const char *pFileName) override;
    /// Finishes the file and ends the file object; false with error 1 without a file, error 1
    /// or 6 when finishing fails.
    bool FileClose() override;
    /// True while a file object is held, also after a failed creation.
    bool IsFileOpen() override { return mFile != nullptr; }
    /// This layout has no options of its own.
    void GetWriteOptions() override {}
    /// False with error 4 for a null document and error 5 for one that is not a scene, with
    /// nothing written. Otherwise the pre-processing, the body into the own file and the post-
    /// processing, with numbers formatted under the "C" locale on this thread; the body's
    /// result.
    bool Write(KPqxDocument *pDocument) override;
    /// For export version "PQX53_KN55" only: every node gets curve nodes for its local
    /// translation, rotation and scaling in the first layer of the first stack, both pivot sets
    /// active, its pivots converted into the destination set at the base's resampling rate;
    /// NURBS surfaces become NURBS, and names clashing within a kind are made unique. Any other
    /// version leaves the scene as it is. Always false.
    bool PreprocessScene(KPqxScene &pScene) override;
    /// Changes nothing; true exactly for export version "PQX53_KN55".
    bool PostprocessScene(KPqxScene &pScene) override;

    /// Writes the scene's sections in their order into the given file, or into the own file
    /// when none is given. A given file is put back afterwards and neither has its section
    /// closed nor gets a summary; the own file gets both. False with no error for a null
    /// document or one that is not a scene; false with error 2 when there is no file; false
    /// with error 3 when the container reports an error after a section, which skips the rest
    /// of that section group and all of the second. The integer has no effect.
    virtual bool WriteBody(KPqxDocument *pDocument, KPqxFile *pFile, int pFlags);

    /// For every geometry below the node (children first): its shape-animation lists cleared,
    /// then its shape animation prepared for every stack of the scene by name.
    void PrepareShapeAnimation(KPqxNode *pNode);
    /// The reverse, children first: the preparation undone for every stack, the lists cleared.
    void RestoreShapeAnimation(KPqxNode *pNode);

    /// Services the native readers share: ending a source-object iterator (the pointer becomes
    /// null) and emptying a pointer array (its block freed, its count 0).
    static void ReleaseSrcObjectIterator(KPqxSrcObjectIterator *&ioIterator);
    static void ClearPointerArray(KPqxArrayBase &ioArray);

    /// "SceneInfo" "SceneInfo::GlobalInfo" with its type, version, the scene thumbnail and the
    /// six metadata texts; nothing without information.
    void WriteSceneInfo(const KPqxDocumentInfo *pInfo);
    /// "Thumbnail" with its format, size code and one "ImageData" integer per image byte;
    /// nothing without a thumbnail or for size code 0.
    void WriteThumbnail(const KPqxThumbnail *pThumbnail);

    // Model blocks.
    /// "Model" with the node's prefixed name holding the model body, the default channels
    /// and "Children" (the direct children's prefixed names, when there are any).
    void WriteModelBlock(KPqxNode &pNode);
    /// "Version" 194, the flags, "Hidden" for a node of visibility 0, "Shading", "Culling",
    /// "Limits", the look-at fields, the animated-property lists, the user properties, the
    /// attribute fields and, in a file not marked before version 6, "Properties". A viewer
    /// camera's body is hidden and in wire frame, and its camera fields lack "Type".
    void WriteModelBody(KPqxNode &pNode, bool pViewerCamera = false);
    /// "Limits": the automatic flags, then for each limit switched on its enable flag, the
    /// defaults, minima and maxima that differ from their neutral values (a NaN always
    /// differs), and the rotation extras.
    void WriteLimits(KPqxNode &pNode);
    /// "LookAtModel" with the target's rotations when not zero, and "UpVectorModel".
    void WriteLookAt(KPqxNode &pNode);
    /// "AnimatedProperty" and "Animated": the transform channels, then the animated channels
    /// of the node's kind, then the user properties without their type suffixes.
    void WriteAnimatedPropertyLists(KPqxNode &pNode);
    /// One "UserProperty" per user property: name, type, label and its finite limits.
    void WriteUserProperties(KPqxNode &pNode);
    /// "Channel" "Transform" (with "T", "R", "S"), "Channel" "Visibility" and one "Channel" per
    /// attribute property, default values only, through a temporary curve-node tree.
    void WriteDefaultChannels(KPqxNode &pNode);
    /// Whether a property of the data type's name has a first curve node with a curve.
    static bool HasAnimatedPropertyOfType(const KPqxNode &pNode, const KPqxDataType &pDataType);
    /// The name without a trailing " (Bool)", " (Number)", " (Color)", " (Integer)" or
    /// " (Vector)", the first of these that ends it.
    static KString StripTypeSuffix(const KString &pName);

    // Node attribute fields.
    /// The camera's fields, led by "Type" "Camera" when asked (the model section's cameras;
    /// the viewer cameras of the settings have none); "Name" holds the name given.
    void WriteCameraFields(KPqxCamera &pCamera, const KString &pName, bool pWithType);
    /// "Camera" with the viewer camera's name: its node's model body, hidden and in wire
    /// frame whatever the node holds, with the camera fields without the leading "Type".
    void WriteViewerCamera(const char *pName, KPqxCamera &pCamera);
    /// The colour of every kind (colour times factor, the factor 1 when missing), the
    /// shininess exponent, the alpha from the transparency and the reflection factor, each
    /// looked up by name; what a material lacks stays black, 0, alpha 1.
    static KPqxMaterialValues GetMaterialValues(const KPqxSurfaceMaterial &pMaterial);
    /// The normal through the inverse transpose of the pivot's linear part, normalised.
    static KPqxVector4 TransformNormal(const KPqxAffineMatrix &pPivot, const KPqxVector4 &pNormal);
    /// Whether the object's property of the name has a curve with a key on its single
    /// channel, respectively on its channel X, Y or Z.
    static bool IsPropertyAnimated(const KPqxObject &pObject, const char *pProperty);
    static bool IsColorPropertyAnimated(const KPqxObject &pObject, const char *pProperty);

    /// The file being written: the one handed to `WriteBody` for the time of that call, else
    /// the own one.
    KPqxFile *GetFile() const { return mFile; }
    KPqxIO *GetExporter() const { return mExporter; }
    /// Keys: textures (surface materials); values: `KPqxTextureChannelFlags`
    /// (`KPqxMaterialChannelFlags`) made with `KPqxNew`, which `ClearAnimatedChannels` ends.
    KPqxRefMap &GetTextureChannels() { return mTextureChannels; }
    KPqxRefMap &GetMaterialChannels() { return mMaterialChannels; }

protected:
    // The sections of the body, in their order; each writes into `GetFile`.
    /// Gives every file texture and camera background the media name of its image file (the
    /// base name made unique with 1, 2, ...; a background keeps its extension), then writes
    /// "Media" with one "Video" entry per distinct file, its content embedded when asked in a
    /// binary file (only regular files are embedded; any other gives a warning). The number of
    /// entries.
    virtual int WriteMedia(KPqxScene &pScene, bool pEmbed);
    /// "Switcher", only when the scene has a camera: the camera switcher's model body when the
    /// scene's camera settings hold one, then "CameraIndexName" with every camera's name.
    virtual void WriteCameraSwitcher(KPqxScene &pScene);
    /// Fills the animated-channel maps of every texture and surface material of the scene
    /// before the model section writes on them.
    virtual void CollectAnimatedChannels(KPqxScene &pScene);
    /// One model block per node below the root, in depth-first pre-order.
    virtual void WriteModels(KPqxScene &pScene);
    /// The fields of the node's attribute inside its model body, chosen by its kind and the
    /// option "Model": without models, geometry and unknown kinds stand in as a null of size
    /// 100; with them, kinds this layout has no fields for write nothing.
    virtual void WriteNodeAttribute(KPqxNode &pNode);
    /// The marker's kind, look, size, colour and label, the reach values of an IK effector
    /// that are not animated, and the colour's default channels.
    void WriteMarkerFields(KPqxNode &pNode, KPqxMarker &pMarker);
    /// A root (also for an effector), limb or limb node; nothing for another type.
    void WriteSkeletonFields(KPqxSkeleton &pSkeleton);
    void WriteLightFields(KPqxLight &pLight);

    // Geometry fields.
    /// A mesh, a NURBS (its flipped copy when it asks for a flip) or a patch.
    void WriteGeometryFields(KPqxNode &pNode, KPqxNodeAttribute &pAttribute);
    /// The node's materials, the diffuse textures of every layer, the links of the first
    /// skin, the first target of every channel of the first blend shape and one
    /// "GeometryLayer" per texture layer the kind's own fields do not cover.
    void WriteGeometryCommon(KPqxNode &pNode, KPqxLayerContainer &pGeometry);
    /// The layer's texture indices and UVs, for an indexed texture element of a mapping this
    /// layout knows; indices outside their arrays are written as 0.
    void WriteLayerTextureInfo(const KPqxLayerContainer &pGeometry, const KPqxLayer *pLayer);
    /// Nothing without control points; error 6 and nothing for a polygon vertex outside them.
    void WriteMeshFields(KPqxNode &pNode, KPqxMesh &pMesh);
    /// "MaterialAssignation" and one "Materials" value per item of its mapping.
    void WriteMeshMaterials(KPqxNode &pNode, KPqxMesh &pMesh);
    void WriteUVInfo(KPqxMesh &pMesh);
    /// Only for colours mapped by control point or polygon vertex with one entry per item.
    void WriteVertexColorInfo(KPqxMesh &pMesh);
    /// The indices where the target differs from its base and their differences through the
    /// pivot (index 0 and zeros when none differs or the counts differ, with a warning then).
    void WriteShape(KPqxShape &pShape, const KString &pName, KPqxGeometry &pGeometry);
    void WriteNurbFields(KPqxNode &pNode, KPqxNurb &pNurb);
    void WritePatchFields(KPqxNode &pNode, KPqxPatch &pPatch);

    // Takes.
    /// The span of the stack's animation: the root node's interval extended by the camera
    /// switcher node's; 0 to one second when that is empty.
    KTimeSpan GetTakeSpan(KPqxScene &pScene, KPqxAnimStack &pStack);
    /// The field of the name with the object's prefixed name, holding "Version" 1.1 and one
    /// "Channel" per property with a curve node in the layer, keys included.
    void WriteObjectAnimation(KPqxObject &pObject, KPqxAnimLayer &pLayer, const char *pFieldName,
                              bool pScaleShininess);
    /// The block of the tree's channels; a "Shininess" channel scaled by 100 when asked,
    /// through a copy.
    void WriteChannelTree(KFCurveNode *pTree, bool pScaleShininess);

    // Characters.
    /// Whether the character has a link for the id whose node is in the scene or whose name
    /// is not empty; the link into the output when it has one.
    static bool IsCharacterLinkUsable(const KPqxCharacter &pCharacter, int pNodeId, const KPqxScene &pScene,
                                      KPqxCharacterLink *outLink);
    /// "MODEL" and "NAME" of a usable link, its nine offsets when usable or forced (neutral
    /// offsets when not usable), and the offsets once more when forced.
    void WriteCharacterLink(const KPqxCharacter &pCharacter, int pNodeId, const KPqxScene &pScene,
                            bool pForceOffsets);
    /// One "LINK" per group member with a usable link or, when forcing, of version 4000 or
    /// older.
    void WriteCharacterGroup(const KPqxCharacter &pCharacter, int pGroup, const KPqxScene &pScene, bool pForce);
    /// One "PARAM" per row of the solver parameter table.
    void WriteCharacterParameters(const KPqxCharacter &pCharacter);
    /// The type, locks, reference and group links, and the effectors whose nodes are in the
    /// scene.
    void WriteControlSet(const KPqxControlSet &pControlSet, const KPqxScene &pScene, bool pForce);

    // Shading blocks.
    void WriteMaterial(KPqxSurfaceMaterial &pMaterial);
    void WriteTexture(KPqxTexture &pTexture);
    /// Nothing for a cluster without link node; the cluster's link name becomes that node's.
    void WriteLink(KPqxCluster &pCluster);
    /// Records the password protection when the options ask for one.
    virtual void WritePassword();
    virtual void WriteTakes(KPqxScene &pScene);
    /// Empties the two animated-channel maps, freeing their flag records.
    virtual void ClearAnimatedChannels();
    virtual void WriteGobos(KPqxScene &pScene);
    virtual void WriteCharacters(KPqxScene &pScene);
    virtual void WriteSceneGenericPersistence(KPqxScene &pScene);
    virtual void WriteConstraints(KPqxScene &pScene);
    virtual void WriteGlobalSettings(KPqxScene &pScene);
    /// The summary header in the next section of the own file: "Version", "Template" (the
    /// option "Template" is set from whether a node's name ends in ":~pqxexport~"),
    /// "PasswordProtection" (whether this file recorded a password), the content counts, the
    /// scene information and the selected takes. False, with nothing written, when the file
    /// has no further section (a text file).
    virtual bool WriteSummary(KPqxScene &pScene, int pMediaCount);

    /// The option under "Export|AdvOptGrp|Pqx|", or the default without settings.
    bool GetOption(const char *pName, bool pDefault) const;

private:
    /// True, with error 3 raised, when the file being written reports an error.
    bool SectionFailed();

    KPqxFile *mFile = nullptr;
    KPqxIO *mExporter;
    int mFileMode = 1;
    /// Whether the password step of the current body recorded a protection in the file.
    bool mPasswordRecorded = false;
    /// Whether a geometry of the current body was left out with an error.
    bool mGeometryFailed = false;
    KPqxRefMap mTextureChannels{cChannelMapBlock};
    KPqxRefMap mMaterialChannels{cChannelMapBlock};
    /// The name the own file is moved to when it closes cleanly; empty when it is written
    /// under its own name.
    KString mSafeSaveName;
};

} // namespace pqxsdk_2012_0
