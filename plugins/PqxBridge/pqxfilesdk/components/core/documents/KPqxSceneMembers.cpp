// The scene's members by class, and the same queries over any root property.
#include "core/documents/KPqxScene.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxSceneObjects.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

namespace {

// Gives a scene its member lists without storing any: a material, node or pose is a member because
// it is connected as a source object of the scene's RootProperty. Counting, indexing and finding
// are class-filtered queries on those connections, while adding and removing connect and
// disconnect. Characters, control set plugs and character poses are instead made and destroyed
// through two shared templates that work by index. The free functions at the end run the same
// queries on a property the caller passes in, such as a node's RootProperty.
template <typename T>
void FillMembers(const KPqxProperty &pProperty, KPqxArray<T *> &pArray)
{
    // Clearing comes first so that a property without matching objects, or a failed SetCount,
    // leaves an empty array rather than the caller's old entries.
    pArray.Clear();
    const int lCount = pProperty.GetSrcObjectCount<T>();
    // The array is sized before the loop because SetAt writes to positions that must already
    // exist.
    if (lCount > 0 && pArray.SetCount(lCount))
        for (int i = 0; i < lCount; ++i)
            pArray.SetAt(i, pProperty.GetSrcObject<T>(i));
}

} // namespace

// Returns the new object's index among the sources of class T, or -1 when creation fails. The
// index is the count after connecting minus one, which relies on the new connection being the last
// of its class: with two characters present, the count becomes 3 and the result is 2.
template <typename T>
int KPqxScene::CreateMemberOf(const char *pName)
{
    T *lObject = T::Create(GetDocumentManager(), pName);
    if (!lObject)
        return -1;
    // Connecting must come before the count is read, since it is what makes the object a member
    // and includes it in that count.
    RootProperty.ConnectSrcObject(lObject);
    return RootProperty.GetSrcObjectCount<T>() - 1;
}

// An index that yields no object is ignored without any report to the caller. No disconnect is
// made here; the object's removal from the scene is left to Destroy.
template <typename T>
void KPqxScene::DestroyMemberOf(int pIndex)
{
    if (T *lObject = RootProperty.GetSrcObject<T>(pIndex))
        lObject->Destroy(false, false);
}

int KPqxScene::GetMaterialCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxSurfaceMaterial>();
}

// The index runs over the connected materials only, not over all sources of the scene, so it is
// meaningful only together with GetMaterialCount.
KPqxSurfaceMaterial *KPqxScene::GetMaterial(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxSurfaceMaterial>(pIndex);
}

KPqxSurfaceMaterial *KPqxScene::FindMaterial(const char *pName) const
{
    return RootProperty.FindSrcObject<KPqxSurfaceMaterial>(pName);
}

// Links the caller's object itself to the scene; no copy is made, and the result is that of the
// connection.
bool KPqxScene::AddMaterial(KPqxSurfaceMaterial *pMaterial)
{
    return RootProperty.ConnectSrcObject(pMaterial);
}

// Only breaks the connection. The material is not destroyed, unlike a character passed to
// DestroyCharacter, so it can still be used or connected elsewhere.
bool KPqxScene::RemoveMaterial(KPqxSurfaceMaterial *pMaterial)
{
    return RootProperty.DisconnectSrcObject(pMaterial);
}

int KPqxScene::GetTextureCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxTexture>();
}

KPqxTexture *KPqxScene::GetTexture(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxTexture>(pIndex);
}

KPqxTexture *KPqxScene::FindTexture(const char *pName) const
{
    return RootProperty.FindSrcObject<KPqxTexture>(pName);
}

bool KPqxScene::AddTexture(KPqxTexture *pTexture)
{
    return RootProperty.ConnectSrcObject(pTexture);
}

bool KPqxScene::RemoveTexture(KPqxTexture *pTexture)
{
    return RootProperty.DisconnectSrcObject(pTexture);
}

int KPqxScene::GetNodeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxNode>();
}

// Covers nodes connected to the scene's root property, in connection order; it does not descend
// through child nodes.
KPqxNode *KPqxScene::GetNode(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxNode>(pIndex);
}

bool KPqxScene::AddNode(KPqxNode *pNode)
{
    return RootProperty.ConnectSrcObject(pNode);
}

bool KPqxScene::RemoveNode(KPqxNode *pNode)
{
    return RootProperty.DisconnectSrcObject(pNode);
}

// Linear search that returns the first node whose name equals pName, so with duplicate names the
// lowest index wins. Gives null when nothing matches.
KPqxNode *KPqxScene::FindNodeByName(const KString &pName) const
{
    const int lCount = GetNodeCount();
    for (int i = 0; i < lCount; ++i)
        if (KPqxNode *lNode = GetNode(i); pName == lNode->GetName())
            return lNode;
    return nullptr;
}

// The geometry passes, such as ResolveMaterialIndices, walk the scene by this count and
// GetGeometry, so a geometry that is not connected here is not visited by them.
int KPqxScene::GetGeometryCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxGeometry>();
}

KPqxGeometry *KPqxScene::GetGeometry(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxGeometry>(pIndex);
}

bool KPqxScene::AddGeometry(KPqxGeometry *pGeometry)
{
    return RootProperty.ConnectSrcObject(pGeometry);
}

bool KPqxScene::RemoveGeometry(KPqxGeometry *pGeometry)
{
    return RootProperty.DisconnectSrcObject(pGeometry);
}

int KPqxScene::GetVideoCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxVideo>();
}

KPqxVideo *KPqxScene::GetVideo(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxVideo>(pIndex);
}

bool KPqxScene::AddVideo(KPqxVideo *pVideo)
{
    return RootProperty.ConnectSrcObject(pVideo);
}

bool KPqxScene::RemoveVideo(KPqxVideo *pVideo)
{
    return RootProperty.DisconnectSrcObject(pVideo);
}

int KPqxScene::GetGenericNodeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxGenericNode>();
}

KPqxGenericNode *KPqxScene::GetGenericNode(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxGenericNode>(pIndex);
}

KPqxGenericNode *KPqxScene::FindGenericNode(const char *pName) const
{
    return RootProperty.FindSrcObject<KPqxGenericNode>(pName);
}

bool KPqxScene::AddGenericNode(KPqxGenericNode *pGenericNode)
{
    return RootProperty.ConnectSrcObject(pGenericNode);
}

bool KPqxScene::RemoveGenericNode(KPqxGenericNode *pGenericNode)
{
    return RootProperty.DisconnectSrcObject(pGenericNode);
}

int KPqxScene::GetPoseCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxPose>();
}

KPqxPose *KPqxScene::GetPose(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxPose>(pIndex);
}

bool KPqxScene::AddPose(KPqxPose *pPose)
{
    return RootProperty.ConnectSrcObject(pPose);
}

bool KPqxScene::RemovePose(KPqxPose *pPose)
{
    return RootProperty.DisconnectSrcObject(pPose);
}

// Turns the index into a pointer and uses the overload above. Later poses move down after a
// removal: taking out index 0 of three leaves the former index 1 at 0, so a loop removing several
// should run from the last index to the first.
bool KPqxScene::RemovePose(int pIndex)
{
    return RemovePose(GetPose(pIndex));
}

int KPqxScene::GetCharacterCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxCharacter>();
}

KPqxCharacter *KPqxScene::GetCharacter(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxCharacter>(pIndex);
}

// The returned index fits GetCharacter and DestroyCharacter, but removing an earlier character
// makes it stale.
int KPqxScene::CreateCharacter(const char *pName)
{
    return CreateMemberOf<KPqxCharacter>(pName);
}

void KPqxScene::DestroyCharacter(int pIndex)
{
    DestroyMemberOf<KPqxCharacter>(pIndex);
}

int KPqxScene::GetControlSetPlugCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxControlSetPlug>();
}

KPqxControlSetPlug *KPqxScene::GetControlSetPlug(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxControlSetPlug>(pIndex);
}

int KPqxScene::CreateControlSetPlug(const char *pName)
{
    return CreateMemberOf<KPqxControlSetPlug>(pName);
}

void KPqxScene::DestroyControlSetPlug(int pIndex)
{
    DestroyMemberOf<KPqxControlSetPlug>(pIndex);
}

int KPqxScene::GetCharacterPoseCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxCharacterPose>();
}

KPqxCharacterPose *KPqxScene::GetCharacterPose(int pIndex) const
{
    return RootProperty.GetSrcObject<KPqxCharacterPose>(pIndex);
}

int KPqxScene::CreateCharacterPose(const char *pName)
{
    return CreateMemberOf<KPqxCharacterPose>(pName);
}

void KPqxScene::DestroyCharacterPose(int pIndex)
{
    DestroyMemberOf<KPqxCharacterPose>(pIndex);
}

// Adds up the nodes connected to the surfaces, not the surfaces themselves: three surfaces with 2,
// 0 and 1 nodes give 3. A node connected to two surfaces counts twice.
int KPqxScene::GetNurbsSurfaceNodeCount() const
{
    int lNodes = 0;
    const int lCount = RootProperty.GetSrcObjectCount<KPqxNurbsSurface>();
    for (int i = 0; i < lCount; ++i)
        lNodes += RootProperty.GetSrcObject<KPqxNurbsSurface>(i)->RootProperty.GetSrcObjectCount<KPqxNode>();
    return lNodes;
}

// The element type of the array selects the class to collect. Previous contents are replaced, and
// the pointers refer to the scene's own objects.
void KPqxScene::FillTextureArray(KPqxArray<KPqxTexture *> &pTextures) const
{
    FillMembers(RootProperty, pTextures);
}

void KPqxScene::FillMaterialArray(KPqxArray<KPqxSurfaceMaterial *> &pMaterials) const
{
    FillMembers(RootProperty, pMaterials);
}

void KPqxScene::FillNodeArray(KPqxArray<KPqxNode *> &pNodes) const
{
    FillMembers(RootProperty, pNodes);
}

void KPqxScene::FillPoseArray(KPqxArray<KPqxPose *> &pPoses) const
{
    FillMembers(RootProperty, pPoses);
}

// ----- over any root property -----

int KPqxGetTextureCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxTexture>();
}

KPqxTexture *KPqxGetTexture(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxTexture>(pIndex);
}

// Unlike KPqxScene::FindTexture, this lets the caller choose the start index handed to the search.
KPqxTexture *KPqxFindTexture(const KPqxProperty &pProperty, const char *pName, int pStartIndex)
{
    return pProperty.FindSrcObject<KPqxTexture>(pName, pStartIndex);
}

int KPqxGetMaterialCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxSurfaceMaterial>();
}

KPqxSurfaceMaterial *KPqxGetMaterial(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxSurfaceMaterial>(pIndex);
}

KPqxSurfaceMaterial *KPqxFindMaterial(const KPqxProperty &pProperty, const char *pName, int pStartIndex)
{
    return pProperty.FindSrcObject<KPqxSurfaceMaterial>(pName, pStartIndex);
}

int KPqxGetGeometryCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxGeometry>();
}

KPqxGeometry *KPqxGetGeometry(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxGeometry>(pIndex);
}

int KPqxGetGenericNodeCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxGenericNode>();
}

KPqxGenericNode *KPqxGetGenericNode(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxGenericNode>(pIndex);
}

KPqxGenericNode *KPqxFindGenericNode(const KPqxProperty &pProperty, const char *pName, int pStartIndex)
{
    return pProperty.FindSrcObject<KPqxGenericNode>(pName, pStartIndex);
}

int KPqxGetCharacterCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxCharacter>();
}

KPqxCharacter *KPqxGetCharacter(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxCharacter>(pIndex);
}

int KPqxGetControlSetPlugCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxControlSetPlug>();
}

KPqxControlSetPlug *KPqxGetControlSetPlug(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxControlSetPlug>(pIndex);
}

int KPqxGetCharacterPoseCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxCharacterPose>();
}

KPqxCharacterPose *KPqxGetCharacterPose(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxCharacterPose>(pIndex);
}

int KPqxGetPoseCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxPose>();
}

KPqxPose *KPqxGetPose(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxPose>(pIndex);
}

// Counts the surfaces themselves, whereas KPqxScene::GetNurbsSurfaceNodeCount totals the nodes
// connected to them.
int KPqxGetNurbsSurfaceCount(const KPqxProperty &pProperty)
{
    return pProperty.GetSrcObjectCount<KPqxNurbsSurface>();
}

KPqxNurbsSurface *KPqxGetNurbsSurface(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxNurbsSurface>(pIndex);
}

} // namespace pqxsdk_2012_0
