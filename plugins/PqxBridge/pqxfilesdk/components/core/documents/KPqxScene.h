#pragma once
/// \file KPqxScene.h
/// The document that holds one interchange scene: the node hierarchy under its root node
/// "RootNode", its global settings "GlobalSettings" (the first member of that class), three
/// records of light, camera and time settings, the animation evaluator it made or found, and
/// the time-warp sets of its takes, which scenes may share. Every member list is a query over
/// the connections of its root property, by class, in member order.

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimEvaluator;
class KPqxCharacter;
class KPqxCharacterPose;
class KPqxControlSetPlug;
class KPqxGenericNode;
class KPqxGeometry;
class KPqxSceneCameras;
class KPqxSceneLighting;
using KPqxGlobalCameraSettings = KPqxSceneCameras;
using KPqxGlobalLightSettings = KPqxSceneLighting;
class KPqxGlobalSettings;
class KPqxGlobalTimeSettings;
class KPqxNode;
class KPqxNurbsSurface;
class KPqxPose;
class KPqxSurfaceMaterial;
class KPqxTexture;
class KPqxVideo;

/// The time-warp curves of one take, shared by the scenes that count it.
struct KPqxTimeWarpSet
{
    KPqxRefMap mMap{20};
    int32_t mRefCount = 1;
};

class KPqxScene : public KPqxObjectOf<KPqxScene, KPqxDocument>
{
public:
    KPqxScene(KPqxSdkManager *pManager, const char *pName);

    bool Construct(const KPqxObject *pFrom) override;
    /// The three records and the global settings from the other scene, and its time-warp sets
    /// shared; names, values, take information and members stay this scene's.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// Back to a new scene's state with the same root node: every other member is destroyed
    /// with its dependents, the records reset, a new global settings made.
    bool Clear() override;
    /// Without a member-by-member teardown: the scene, its members and what only they use go
    /// at once; objects also used from outside survive with those connections cut.
    void BulkDestroy();

    /// A new animation curve of the name in the scene's manager, connected to the scene as a
    /// source object; null for a null scene or when it cannot be made. The caller destroys it.
    static KPqxAnimCurve *CreateAnimCurve(KPqxScene *pScene, const char *pName);

    KPqxNode *GetRootNode() const { return mRootNode; }
    KPqxGlobalSettings *GetGlobalSettings() const;
    KPqxGlobalLightSettings *GetGlobalLightSettings() const { return mLightSettings; }
    KPqxGlobalCameraSettings *GetGlobalCameraSettings() const { return mCameraSettings; }
    KPqxGlobalTimeSettings *GetGlobalTimeSettings() const { return mTimeSettings; }

    /// The evaluator: the first member evaluator, or a new one "PqxSdkDefaultEvaluator". The
    /// one handed out is kept until it leaves the members.
    KPqxAnimEvaluator *GetEvaluator();
    /// The evaluator the scene has handed out or been given, null before; makes none.
    KPqxAnimEvaluator *GetCurrentEvaluator() const { return mEvaluator; }
    /// Null changes nothing; the evaluator is not connected.
    void SetEvaluator(KPqxAnimEvaluator *pEvaluator);

    // Members by class: count, get (null out of range), find by name, add and remove.
    int GetMaterialCount() const;
    KPqxSurfaceMaterial *GetMaterial(int pIndex) const;
    KPqxSurfaceMaterial *FindMaterial(const char *pName) const;
    bool AddMaterial(KPqxSurfaceMaterial *pMaterial);
    bool RemoveMaterial(KPqxSurfaceMaterial *pMaterial);
    int GetTextureCount() const;
    KPqxTexture *GetTexture(int pIndex) const;
    KPqxTexture *FindTexture(const char *pName) const;
    bool AddTexture(KPqxTexture *pTexture);
    bool RemoveTexture(KPqxTexture *pTexture);
    int GetNodeCount() const;
    KPqxNode *GetNode(int pIndex) const;
    bool AddNode(KPqxNode *pNode);
    bool RemoveNode(KPqxNode *pNode);
    /// The first node member whose current name is the text.
    KPqxNode *FindNodeByName(const KString &pName) const;
    int GetGeometryCount() const;
    KPqxGeometry *GetGeometry(int pIndex) const;
    bool AddGeometry(KPqxGeometry *pGeometry);
    bool RemoveGeometry(KPqxGeometry *pGeometry);
    int GetVideoCount() const;
    KPqxVideo *GetVideo(int pIndex) const;
    bool AddVideo(KPqxVideo *pVideo);
    bool RemoveVideo(KPqxVideo *pVideo);
    int GetGenericNodeCount() const;
    KPqxGenericNode *GetGenericNode(int pIndex) const;
    KPqxGenericNode *FindGenericNode(const char *pName) const;
    bool AddGenericNode(KPqxGenericNode *pGenericNode);
    bool RemoveGenericNode(KPqxGenericNode *pGenericNode);
    int GetPoseCount() const;
    KPqxPose *GetPose(int pIndex) const;
    bool AddPose(KPqxPose *pPose);
    bool RemovePose(KPqxPose *pPose);
    /// False when there is no such pose.
    bool RemovePose(int pIndex);
    /// Characters, control-set plugs and character poses are made as members (the answer is
    /// the new one's index, -1 when it cannot be made) and destroyed by index (an index
    /// without member does nothing).
    int GetCharacterCount() const;
    KPqxCharacter *GetCharacter(int pIndex) const;
    int CreateCharacter(const char *pName);
    void DestroyCharacter(int pIndex);
    int GetControlSetPlugCount() const;
    KPqxControlSetPlug *GetControlSetPlug(int pIndex) const;
    int CreateControlSetPlug(const char *pName);
    void DestroyControlSetPlug(int pIndex);
    int GetCharacterPoseCount() const;
    KPqxCharacterPose *GetCharacterPose(int pIndex) const;
    int CreateCharacterPose(const char *pName);
    void DestroyCharacterPose(int pIndex);

    /// The number of nodes the scene's NURBS surfaces have as sources.
    int GetNurbsSurfaceNodeCount() const;
    /// Each empties the array and fills it with the members of the class in member order.
    void FillTextureArray(KPqxArray<KPqxTexture *> &pTextures) const;
    void FillMaterialArray(KPqxArray<KPqxSurfaceMaterial *> &pMaterials) const;
    void FillNodeArray(KPqxArray<KPqxNode *> &pNodes) const;
    void FillPoseArray(KPqxArray<KPqxPose *> &pPoses) const;

    /// A new set (empty, counted once) under the take's name.
    KPqxTimeWarpSet *AddTimeWarpSet(const char *pTakeName);
    /// Null for a take without set.
    KPqxTimeWarpSet *GetTimeWarpSet(const char *pTakeName);

    /// The class of a node attribute type code; `KPqxNodeAttribute` outside 0 to 21.
    static KPqxClassId GetAttributeClassId(int pAttributeType);

protected:
    ~KPqxScene() override = default;
    void Destruct(bool pRecursive, bool pDependents) override;
    /// The kept evaluator is forgotten when it is disconnected from the members (as it is when
    /// it ends), so that the scene never hands out an ended one.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;

private:
    /// The three records and the global settings values of the other scene.
    void CopySettings(const KPqxScene &pOther);
    /// Ends the three records.
    void DestroySettings();
    /// Drops this scene's count of each set, ending the sets no scene counts any more.
    void ReleaseTimeWarpSets();
    /// Makes a new global settings member.
    bool AddNewGlobalSettings();
    /// Keeps the evaluator (or none), each of the two knowing of the other: an evaluator that
    /// ends lets go of every scene that keeps it, member or not.
    void KeepEvaluator(KPqxAnimEvaluator *pEvaluator);
    friend class KPqxAnimEvaluator;
    /// Destroys the first member until none is left.
    void DestroyMembers(bool pRecursive, bool pDependents);
    /// The new member's index among those of its class, or -1.
    template <typename T>
    int CreateMemberOf(const char *pName);
    template <typename T>
    void DestroyMemberOf(int pIndex);

    KPqxNode *mRootNode = nullptr;
    KPqxGlobalLightSettings *mLightSettings = nullptr;
    KPqxGlobalCameraSettings *mCameraSettings = nullptr;
    KPqxGlobalTimeSettings *mTimeSettings = nullptr;
    /// A member or one given by `SetEvaluator`, not owned.
    KPqxAnimEvaluator *mEvaluator = nullptr;
    /// Whether an evaluator was connected as a member since the last search of the members
    /// found none: `GetEvaluator` searches only then.
    bool mMayHoldEvaluator = false;
    KPqxNameTable mTimeWarpSets;
};

/// The same counts, look-ups and finds over any root property (an invalid property answers 0
/// and null); the finds start at an index.
int KPqxGetTextureCount(const KPqxProperty &pProperty);
KPqxTexture *KPqxGetTexture(const KPqxProperty &pProperty, int pIndex);
KPqxTexture *KPqxFindTexture(const KPqxProperty &pProperty, const char *pName, int pStartIndex = 0);
int KPqxGetMaterialCount(const KPqxProperty &pProperty);
KPqxSurfaceMaterial *KPqxGetMaterial(const KPqxProperty &pProperty, int pIndex);
KPqxSurfaceMaterial *KPqxFindMaterial(const KPqxProperty &pProperty, const char *pName, int pStartIndex = 0);
int KPqxGetGeometryCount(const KPqxProperty &pProperty);
KPqxGeometry *KPqxGetGeometry(const KPqxProperty &pProperty, int pIndex);
int KPqxGetGenericNodeCount(const KPqxProperty &pProperty);
KPqxGenericNode *KPqxGetGenericNode(const KPqxProperty &pProperty, int pIndex);
KPqxGenericNode *KPqxFindGenericNode(const KPqxProperty &pProperty, const char *pName, int pStartIndex = 0);
int KPqxGetCharacterCount(const KPqxProperty &pProperty);
KPqxCharacter *KPqxGetCharacter(const KPqxProperty &pProperty, int pIndex);
int KPqxGetControlSetPlugCount(const KPqxProperty &pProperty);
KPqxControlSetPlug *KPqxGetControlSetPlug(const KPqxProperty &pProperty, int pIndex);
int KPqxGetCharacterPoseCount(const KPqxProperty &pProperty);
KPqxCharacterPose *KPqxGetCharacterPose(const KPqxProperty &pProperty, int pIndex);
int KPqxGetPoseCount(const KPqxProperty &pProperty);
KPqxPose *KPqxGetPose(const KPqxProperty &pProperty, int pIndex);
int KPqxGetNurbsSurfaceCount(const KPqxProperty &pProperty);
KPqxNurbsSurface *KPqxGetNurbsSurface(const KPqxProperty &pProperty, int pIndex);

} // namespace pqxsdk_2012_0
