#pragma once
/// \file KPqxWriter3ds.h
/// The writer of 3DS files. It fills the records of the 3DS chunk toolkit rather than writing
/// chunks itself: one database for the file, the mesh settings, the keyframer settings, one
/// mesh object per mesh node (NURBS and patches are triangulated into meshes in the caller's
/// scene first) and one material record per material group of a mesh, each record put into the
/// database once complete and released; texture files are copied beside the file under short
/// names; point and spot lights and cameras get their records, and every written node (meshes,
/// lights, cameras and dummies for the nodes between them) a keyframer node whose tracks hold a
/// key for every frame of the node's animation. `Write` then saves the database into the file
/// `FileCreate` opened.
///
/// The SDK scene is Y-up and a 3DS file Z-up: positions go from (x, y, z) to (x, -z, y). Names
/// are shortened to the toolkit's fields (10 characters for objects, 15 for materials) in the
/// caller's scene. The toolkit keeps its files and error state in process-wide variables, so
/// every toolkit use holds the 3DS toolkit lock; each `Write` starts from a clear error state,
/// and a toolkit failure ends it with code 7 and the toolkit's text. Meshes the file cannot
/// hold are left out with a warning.

#include "core/math/KPqxVector.h"
#include "system/KTime.h"
#include "writers/KPqxWriter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxCamera;
class KPqxLight;
class KPqxLayerElementUV;
class KPqxMesh;
class KPqxNode;
class KPqxRenamer3ds;
struct Tk3dsCamera;
struct Tk3dsCameraMotion;
struct Tk3dsDatabase;
struct Tk3dsFile;
struct Tk3dsLight;
struct Tk3dsObjectMotion;
struct Tk3dsOmniMotion;
struct Tk3dsSpotlightMotion;
struct Tk3dsTrack;
struct Tk3dsMaterial;
struct Tk3dsMesh;
struct Tk3dsMeshSettings;

class KPqxWriter3ds : public KPqxWriter
{
public:
    /// The export options, read from the I/O settings at every `Write` (each true when unset).
    struct Options
    {
        bool mTexture = true;
        bool mMaterial = true;
        bool mAnimation = true;
        bool mMesh = true;
        bool mLight = true;
        bool mCamera = true;
        bool mAmbientLight = true;
        bool mTexuvbyPoly = false;
        bool mReferenceNode = false;
        bool mRescaling = true;
    };

    static constexpr const char *cOptionPrefix = "Export|AdvOptGrp|FileFormat|Quadrel_3ds|";
    /// The master scale of the Rescaling option: one inch a unit.
    static constexpr double cRescaledMasterScale = 1.0 / 2.54;
    /// A node whose name begins so carries the scene's scale in its X scaling.
    static constexpr const char *cScaleRootPrefix = "Pqx_Roo";
    /// The most vertices and faces one mesh object holds (its counts and indices are 16 bits).
    static constexpr int cMostMeshItems = 65535;

    KPqxWriter3ds(KPqxSdkManager &pManager, int pId);
    /// Closes the toolkit file when `Write` did not.
    ~KPqxWriter3ds() override;

    /// Opens the file through the toolkit for writing; false with code 1 when it cannot be
    /// opened. A file still open from before is closed first.
    bool FileCreate(const char *pFileName) override;
    /// True; `Write` closes the file.
    bool FileClose() override;
    /// Whether the toolkit file is open.
    bool IsFileOpen() override;
    void GetWriteOptions() override {}
    /// Writes the scene into the created file. False with code 5 for no document, 6 for one
    /// that is no scene, 1 when no file is open and 7 with the toolkit's text when the toolkit
    /// fails. The database is released and the file closed on every way out.
    bool Write(KPqxDocument *pDocument) override;
    /// Names fit for text lines and unique, then texture layer elements of the material
    /// textures. True.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &) override { return false; }

    const Options &GetOptions() const { return mOptions; }
    /// The master scale of the last write's mesh settings (before Rescaling is applied).
    double GetMasterScale() const { return mMasterScale; }

    /// The mesh object of the mesh in the transform of its node (local translation, rotation
    /// in degrees and scaling); null when the mesh has no polygons or control points, when it
    /// holds more than the file can (with a warning), or when the toolkit fails.
    Tk3dsMesh *WriteMesh(KPqxNode &pNode, KPqxMesh &pMesh, const KPqxVector4 &pTranslation,
                         const KPqxVector4 &pRotation, const KPqxVector4 &pScaling);
    /// A copy of the mesh, owned by the manager, in which every polygon corner has a control
    /// point of its own, so that UVs by polygon vertex become UVs by control point; the copy's
    /// polygons keep their materials and diffuse textures by polygon. Null when the copy
    /// cannot be made.
    KPqxMesh *SplitUVsByPolygonVertex(const KPqxMesh &pMesh);
    /// The material record of a group of the node's mesh: the material at the index (the
    /// node's first when none is there) and the textures of layer 0's diffuse list at the two
    /// indices (an index naming none: no texture). Textures not mapped by UV for the standard
    /// use, or without file name, are left out; the files of the others are copied beside the
    /// output file. Null when the toolkit fails.
    Tk3dsMaterial *WriteMaterial(KPqxNode &pNode, const KPqxMesh &pMesh, int pMaterial, int pFirstTexture,
                                 int pSecondTexture);
    /// Copies a texture file beside the output file under its short name, unless something of
    /// that name is there already; only regular files are copied. True when the file is there
    /// afterwards; problems go to the warnings.
    bool CopyTextureFile(const char *pPath);

    /// The light records: name cut to 10, position the translation in file axes, "Color" at
    /// time 0 and "Intensity" / 100 as multiplier; the spotlight's hotspot is its "Cone angle".
    /// Null when the toolkit fails.
    Tk3dsLight *WriteOmniLight(KPqxLight &pLight, const KPqxVector4 &pTranslation, const char *pName);
    Tk3dsLight *WriteSpotLight(KPqxLight &pLight, const KPqxVector4 &pTranslation, const char *pName);
    /// The camera record, aimed at the target node's translation when there is one; the
    /// camera's "BackgroundColor" goes into the database as the solid background.
    Tk3dsCamera *WriteCamera(KPqxCamera &pCamera, const KPqxVector4 &pTranslation, const char *pName,
                             const KPqxNode *pTarget);
    /// The keyframer node records of a node: one key a frame from frame 0 to the stop of the
    /// node's animation (one key at frame 0 with the Animation option off), each with flags 7,
    /// sampled from the layer's curves or the static values. Name cut to 10, parent reference
    /// by `ParentReference`. Spotlights and cameras aim at their target node, or ten units along
    /// their own −Y. Null when the toolkit fails.
    Tk3dsObjectMotion *WriteObjectNode(KPqxNode &pNode);
    Tk3dsOmniMotion *WriteOmniNode(KPqxNode &pNode);
    Tk3dsSpotlightMotion *WriteSpotNode(KPqxNode &pNode);
    Tk3dsCameraMotion *WriteCameraNode(KPqxNode &pNode);
    /// How a keyframer node names its parent: nothing at the root or below a scale root with
    /// ReferenceNode off (with it, the root's dummy), the name cut to 20 of a mesh, surface,
    /// light or camera, else the dummy "$$$DUMMY." and the name.
    std::string ParentReference(const KPqxNode &pNode) const;

private:
    /// The material and the textures of one face; -1 for no texture.
    struct FaceUse
    {
        int mMaterial;
        int mFirst;
        int mSecond;
    };

    void ReadOptions();
    /// The active stack, else the scene's first one, and its first layer.
    void ChooseAnimStack();
    /// The options, the master scale, the database and mesh settings, the short names and the
    /// animation span; false when the toolkit fails.
    bool SetUp();
    /// Every node of the scene with the node limit, then every material with the material
    /// limit, through one renamer.
    void ShortenNames();
    /// The node's records, then its children's; false when the toolkit fails.
    bool WriteNode(KPqxNode &pNode);
    /// The node's "Lcl Translation", "Lcl Rotation" and "Lcl Scaling" at time 0: animated
    /// channels of the layer give their curve's value there.
    void NodeTransform(KPqxNode &pNode, KPqxVector4 &outTranslation, KPqxVector4 &outRotation,
                       KPqxVector4 &outScaling) const;
    /// The keys each track of the node gets.
    uint32_t NodeKeyCount(KPqxNode &pNode) const;
    void FillLightRecord(Tk3dsLight &ioRecord, KPqxLight &pLight, const KPqxVector4 &pTranslation, const char *pName);
    /// The name and parent reference of a keyframer node record and its position track.
    void FillMotionHeader(KPqxNode &pNode, char *outName, char *outParentName, Tk3dsTrack &pPosition) const;
    /// The target track of a spotlight or camera node.
    void SampleTargetKeys(KPqxNode &pNode, Tk3dsTrack &pTrack) const;
    /// The dummy object node of a node that holds nothing the file can show.
    bool WriteDummyNode(KPqxNode &pNode);
    /// The light or camera record and keyframer node of the node; false when the toolkit fails.
    bool WriteLightNode(KPqxNode &pNode, KPqxLight &pLight);
    bool WriteCameraNodes(KPqxNode &pNode, KPqxCamera &pCamera);
    /// `WriteMesh` on the mesh to write, which may be a split copy of the node's.
    Tk3dsMesh *FillMeshObject(KPqxNode &pNode, KPqxMesh &pMesh, bool pTextured, const KPqxVector4 &pTranslation,
                              const KPqxVector4 &pRotation, const KPqxVector4 &pScaling);
    /// The faces of the zig-zag split of every polygon with their smoothing masks, the texture
    /// vertices of the corner UVs when given, and with the uses list each face's material and
    /// textures.
    void FillFaces(Tk3dsMesh &ioRecord, KPqxNode &pNode, const KPqxMesh &pMesh, bool pTextured,
                   const KPqxLayerElementUV *pCornerUVs, std::vector<FaceUse> *outUses) const;
    /// One material group for every (material, texture, second texture) the faces use.
    void FillMaterialGroups(Tk3dsMesh &ioRecord, KPqxNode &pNode, const KPqxMesh &pMesh,
                            const std::vector<FaceUse> &pUses);
    /// The short name of the texture file in this export: the 3DS rule on its last path
    /// component, or, when that gives a name too long for a map or given to another file, six
    /// characters, "~", a running number and the extension cut to four characters.
    std::string ShortTextureName(const std::string &pPath);
    bool PutMeshSettings();
    bool PutKfSettings();
    /// Saves the database into the file; false when the toolkit fails.
    bool Save();
    /// Releases the mesh settings and the database and closes the file.
    void ReleaseToolkitData();
    /// True while the toolkit records no error; else code 7 with the toolkit's text.
    bool ToolkitSucceeded();

    Options mOptions;
    Tk3dsFile *mFile = nullptr;
    Tk3dsDatabase *mDatabase = nullptr;
    Tk3dsMeshSettings *mMeshSettings = nullptr;
    double mMasterScale = cRescaledMasterScale;
    /// Mesh objects written so far in this write; the materials made for a mesh carry its count.
    int mMeshCounter = 0;
    KPqxAnimStack *mAnimStack = nullptr;
    KPqxAnimLayer *mAnimLayer = nullptr;
    KPqxScene *mScene = nullptr;
    KPqxNode *mRootNode = nullptr;
    KTime mAnimStart;
    KTime mAnimStop;
    bool mAnimation = true;
    /// The output file's path, as `FileCreate` got it.
    KString mFileName;
    // The short texture names of this export, both ways, and the material names given.
    std::map<std::string, std::string> mShortTextureNames;
    std::map<std::string, std::string> mTextureSources;
    int mShortNameCount = 0;
    std::set<std::string> mMaterialNames;
    int mMaterialNameCount = 0;
};

} // namespace pqxsdk_2012_0
