#pragma once
/// \file KPqxReader3ds.h
/// The reader of 3DS files. The chunk toolkit opens the file, loads its chunk tree into a
/// database and hands out typed records (meshes, lights, cameras, materials, keyframer
/// motions); the reader gathers them, builds the scene from them and releases them again.
/// The toolkit keeps its files and error state in process-wide variables, so every toolkit use
/// of the reader holds the 3DS toolkit lock, and each read starts from a clear error state.
/// Files are untrusted: a toolkit failure ends the read with code 0 and the toolkit's text.

#include "3ds/Tk3dsSettings.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "readers/KPqxReader.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxCamera;
class KPqxFileTexture;
class KPqxLight;
class KPqxMarker;
class KPqxMesh;
class KPqxNameTable;
class KPqxNode;
class KPqxScene;
class KPqxSurfaceMaterial;
class KPqxTexture;
struct Tk3dsCamera;
struct Tk3dsCameraMotion;
struct Tk3dsDatabase;
struct Tk3dsFile;
struct Tk3dsLight;
struct Tk3dsMap;
struct Tk3dsMaterial;
struct Tk3dsMesh;
struct Tk3dsObjectMotion;
struct Tk3dsOmniMotion;
struct Tk3dsSpotlightMotion;
struct Tk3dsTrack;

class KPqxReader3ds : public KPqxReader
{
public:
    /// The two textures of a material's first and second map; either may be null.
    struct TexturePair
    {
        KPqxFileTexture *mFirst = nullptr;
        KPqxFileTexture *mSecond = nullptr;
    };

    /// The import options, read from the I/O settings at every `Read`.
    struct Options
    {
        bool mTexture = true;
        bool mMaterial = true;
        bool mAnimation = true;
        bool mMesh = true;
        bool mLight = true;
        bool mCamera = true;
        bool mFilter = false;
        bool mAmbientLight = true;
        bool mSmoothgroup = true;
        bool mReferenceNode = false;
        bool mRescaling = true;
    };

    /// The length factor of the Rescaling option.
    static constexpr double cRescale = 2.54;

    KPqxReader3ds(KPqxSdkManager &pManager, int pId);
    /// Closes the toolkit file when still open and releases every toolkit record.
    ~KPqxReader3ds() override;

    using KPqxReader::FileOpen;
    /// Remembers the name and opens the file through the toolkit; false with code 3 when the
    /// toolkit cannot open it. An open file is closed first.
    bool FileOpen(const char *pFileName) override;
    /// Closes the toolkit file; true.
    bool FileClose() override;
    /// Whether a toolkit file is open.
    bool IsFileOpen() override;
    /// Nothing is read ahead of `Read`; true.
    bool GetReadOptions(bool pParse = true) override;
    /// Reads the open file into the document. False with code 7 for no document, 8 for one
    /// that is no scene, and 0 with the toolkit's error text when the toolkit fails. The
    /// toolkit data are released and the file closed on every way out.
    bool Read(KPqxDocument *pDocument) override;

    /// Builds the scene from the gathered records: the ambient colour, the background colour
    /// of the producer cameras, the materials, the objects, the nodes under the default parent
    /// or their named parents, and with the Animation option the take "Take 001" with its
    /// layer and take information. False when a material cannot be made.
    virtual bool AssembleScene(KPqxScene *pScene);
    /// Makes a mesh for every mesh record (built when it has faces), a light for every light
    /// record with a target marker for spotlights, and a camera with a target marker for every
    /// camera record; true.
    virtual bool CreateObjects();

    const Options &GetOptions() const { return mOptions; }
    /// The length factor of the last read: 2.54 or 1.0, times the file's master scale.
    double GetScale() const { return mScale; }

    /// The first object of that exact name among the scene's textures, materials and nodes;
    /// null when there is none or no scene is being read.
    KPqxTexture *FindTextureByName(const char *pName) const;
    KPqxSurfaceMaterial *FindMaterialByName(const char *pName) const;
    KPqxNode *FindNodeByName(const char *pName) const;

protected:
    /// Fills the mesh from the record: control points split along smoothing-group borders in
    /// the object's own space and the reader's axes, the faces with their materials and
    /// textures, UVs and normals summed over the faces. The materials the faces use go with
    /// the mesh as its user data for `CreateNodes`. Faces naming vertices the record lacks are
    /// skipped with a message; true, also for a null record.
    bool BuildMesh(const Tk3dsMesh *pRecord, KPqxMesh *pMesh);
    /// Near and far planes, focal length, aperture mode and background colour of the camera.
    bool SetCameraSettings(const Tk3dsCamera *pRecord, KPqxCamera *pCamera);
    /// One node per keyframer record, holding the object of its name when there is one, and a
    /// ".Target" node per spotlight and camera record; true.
    bool CreateNodes();
    /// Each node of a kind goes under the node its record names as parent, or the default
    /// parent; the targets of spotlights and cameras are placed and bound after them.
    bool LinkObjectNodes();
    bool LinkOmniLightNodes();
    bool LinkSpotLightNodes();
    bool LinkCameraNodes();
    /// The keyframe animation of each kind of node, record by record: the static transforms
    /// and attribute values from the first keys of the tracks, and with the Animation option
    /// the tracks as curves in the layer. Lights also get "Intensity" from the multiplier of
    /// their light record; spotlight and camera targets get their position tracks. True.
    bool AnimateObjects();
    bool AnimateOmniLights();
    bool AnimateSpotLights();
    bool AnimateCameras();
    /// Each sets its property from the first value of the track (the default when the track has
    /// no values) and, with the Animation option and keys, writes the keys taken as TCB keys at
    /// 30 frames a second on the property's curves. A key is taken when its frame comes after
    /// the last one taken and its value is a number. Positions become (x, z, −y) times the
    /// scale (unless ReferenceNode), scales (x, z, y); rotations are relative to the previous
    /// key and accumulate. True, except `ReadColorTrack` for a node holding neither a light nor
    /// a marker; the cone angle, field of view and roll leave a node without the attribute alone.
    bool ReadPositionTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadRotationTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadScaleTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadColorTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadConeAngleTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadFieldOfViewTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    bool ReadRollTrack(KPqxNode *pNode, const Tk3dsTrack &pTrack);
    /// The materials of the mesh's faces, in the order of their indices, kept with the mesh
    /// until its node takes them; null when it has none.
    static KPqxArray<KPqxSurfaceMaterial *> *MeshMaterialList(const KPqxMesh &pMesh);
    /// Frees the mesh's material list and detaches it.
    static void FreeMeshMaterialList(KPqxMesh &pMesh);
    /// The text of a fixed name field of a record, which need not hold a terminator.
    static KString FieldText(const char *pField, size_t pSize);

    /// A Phong material for every material record, and with the Texture option the file
    /// textures of its first and second map, in the texture table under the material's name.
    /// False when a material cannot be made.
    bool ReadMaterials();

private:
    /// Reads the eleven options from the I/O settings.
    void ReadOptions();
    /// Loads the database and gathers the records; false when the toolkit records an error.
    bool GatherRecords();
    /// The keyframer motions of each kind, or one empty motion per object of a kind that has
    /// none in the file.
    bool GatherMotions();
    /// The file texture of a map under the name, or the clash name when a texture of that name
    /// exists; null, with a warning, when it cannot be made.
    KPqxFileTexture *MakeMapTexture(const Tk3dsMap &pMap, const KString &pClashName);
    /// Alpha, blend mode, placement and wrap modes of a map's texture.
    static void PlaceMapTexture(KPqxTexture &pTexture, const Tk3dsMap &pMap);
    /// The path a texture file of the map name is looked for at: beside the read file.
    KString TextureFilePath(const char *pMapName) const;
    /// The parent a node goes under when its record names none or one that cannot hold it.
    KPqxNode *DefaultParent() const;
    /// Puts the node under the node of the parent name, or the default parent when the name is
    /// empty, names no node, or names the node itself or one below it; whether the named
    /// parent took it.
    bool PlaceNode(KPqxNode *pNode, const char *pParentName);
    /// Places a spotlight's or camera's node by its record's parent field, then its target node
    /// by the target's parent field, and makes the target the node's look-at target.
    void PlaceTargetedNode(KPqxNode *pNode, KPqxNode *pTarget, const char *pParentField,
                           const char *pTargetParentField);
    /// Takes the material lists the nodes did not take off the meshes.
    void FreeMeshMaterialLists();
    /// The take "Take 001" over the keys of the scene, 0 to 150 frames when it has none.
    void SetTakeInformation();
    /// "Intensity" of the node's light: 100 times the multiplier of the light's record.
    void SetLightIntensity(KPqxNode *pNode, const std::vector<KPqxLight *> &pLights,
                           const std::vector<Tk3dsLight *> &pRecords);
    /// Records the toolkit's first error as code 0 with its text; false when one is pending.
    bool ToolkitSucceeded();
    /// Releases every toolkit record, the mesh settings, the database and the texture table and
    /// closes the toolkit file; false when the toolkit records an error while doing so. The
    /// caller holds the toolkit lock.
    bool ReleaseToolkitData();

protected:
    Options mOptions;
    Tk3dsFile *mFile = nullptr;
    Tk3dsDatabase *mDatabase = nullptr;
    Tk3dsMeshSettings *mMeshSettings = nullptr;
    double mScale = 1.0;
    Tk3dsColor mAmbientColor{0.0f, 0.0f, 0.0f};
    Tk3dsColor mBackgroundColor{0.0f, 0.0f, 0.0f};

    // The records gathered by `Read` and, index for index, the SDK objects and nodes made for
    // them.
    std::vector<Tk3dsMesh *> mMeshRecords;
    std::vector<KPqxMesh *> mMeshes;
    std::vector<Tk3dsObjectMotion *> mObjectNodeRecords;
    std::vector<KPqxNode *> mObjectNodes;
    KPqxAnimStack *mAnimStack = nullptr;
    KPqxAnimLayer *mAnimLayer = nullptr;
    KPqxScene *mScene = nullptr;
    KPqxNode *mReferenceNode = nullptr;
    KString mFileName;
    std::vector<Tk3dsMaterial *> mMaterialRecords;
    KPqxNameTable *mTextureTable = nullptr;
    std::vector<Tk3dsLight *> mOmniLightRecords;
    std::vector<KPqxLight *> mOmniLights;
    std::vector<KPqxNode *> mOmniNodes;
    std::vector<Tk3dsOmniMotion *> mOmniNodeRecords;
    std::vector<Tk3dsLight *> mSpotLightRecords;
    std::vector<KPqxLight *> mSpotLights;
    std::vector<KPqxMarker *> mSpotTargets;
    std::vector<KPqxNode *> mSpotNodes;
    std::vector<KPqxNode *> mSpotTargetNodes;
    std::vector<Tk3dsSpotlightMotion *> mSpotNodeRecords;
    std::vector<Tk3dsCamera *> mCameraRecords;
    std::vector<Tk3dsCameraMotion *> mCameraNodeRecords;
    std::vector<KPqxCamera *> mCameras;
    std::vector<KPqxMarker *> mCameraTargets;
    std::vector<KPqxNode *> mCameraNodes;
    std::vector<KPqxNode *> mCameraTargetNodes;
    /// One pair per material record, at the record's index.
    std::vector<TexturePair> mTexturePairs;
};

} // namespace pqxsdk_2012_0
