#pragma once
/// \file KPqxNameClashCollector.h
/// Walks a node tree and collects the nodes whose name, or the name of one of their materials,
/// textures or video clips, is taken already: by an object of the same kind met earlier in the
/// walks, or by one in the comparison scene when there is one. Names are compared exactly as
/// they are when the object is met. Each kind has a switch; with its switch off a kind is only
/// noted as seen. The lists grow across walks until `Clear`; nothing in them is owned.

#include "geometryconversion/KPqxNameIndex.h"
#include "scene/KPqxNodeCollector.h"

#include <unordered_map>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxGenericNode;
class KPqxGeometry;
class KPqxLayerContainer;
class KPqxScene;
class KPqxSurfaceMaterial;
class KPqxTexture;
class KPqxVideo;

class KPqxNameClashCollector : public KPqxNodeCollector
{
public:
    enum ESwitch
    {
        eNodes = 0,        ///< on by default
        eMaterials = 1,    ///< off by default
        eTextures = 2,     ///< off by default
        eVideos = 3,       ///< off by default
        eGenericNodes = 4, ///< on by default
        eSwitchCount = 5
    };

    /// Compares with the scene's objects too when one is given.
    explicit KPqxNameClashCollector(KPqxScene *pScene = nullptr);
    ~KPqxNameClashCollector() override;

    /// Empties the ten lists and the collected nodes.
    void Clear() override;
    /// Runs the node check and, for a node with a geometry, the material, texture and video
    /// checks on its default attribute; accepts the node when any of them found a clash.
    bool Test(KPqxNode *pNode) override;

    /// Indices outside 0 to 4 are ignored (and read as off).
    void SetSwitch(int pIndex, bool pOn);
    bool GetSwitch(int pIndex) const;
    /// Whether a generic node of the scene, or one of the generic nodes seen, has the name; the
    /// one found is added to the generic nodes clashing. False for a null name or with the
    /// generic-node switch off.
    bool CheckName(const char *pName);

    const KPqxArray<KPqxNode *> &GetNodesSeen() const { return mNodes.mSeen; }
    const KPqxArray<KPqxNode *> &GetNodesClashing() const { return mNodes.mClashing; }
    const KPqxArray<KPqxSurfaceMaterial *> &GetMaterialsSeen() const { return mMaterials.mSeen; }
    const KPqxArray<KPqxSurfaceMaterial *> &GetMaterialsClashing() const { return mMaterials.mClashing; }
    const KPqxArray<KPqxTexture *> &GetTexturesSeen() const { return mTextures.mSeen; }
    const KPqxArray<KPqxTexture *> &GetTexturesClashing() const { return mTextures.mClashing; }
    const KPqxArray<KPqxVideo *> &GetVideosSeen() const { return mVideos.mSeen; }
    const KPqxArray<KPqxVideo *> &GetVideosClashing() const { return mVideos.mClashing; }
    /// Nothing in the collector fills this list: the caller adds the generic nodes that
    /// `CheckName` compares with.
    KPqxArray<KPqxGenericNode *> &GetGenericNodesSeen() { return mGenericNodesSeen; }
    const KPqxArray<KPqxGenericNode *> &GetGenericNodesClashing() const { return mGenericNodesClashing; }

    /// A seen list with its objects indexed by name beside it, and its clashing list.
    template <typename T>
    struct Lists
    {
        KPqxArray<T *> mSeen;
        KPqxArray<T *> mClashing;
        /// The names seen, numbered; by number the first object seen under each, and for the
        /// few names that more objects share, the others.
        KPqxNameIndex mNames;
        std::vector<const T *> mFirstByName;
        std::unordered_map<int, std::vector<const T *>> mMoreByName;

        void Clear();
        /// Whether an object of the name was seen; then the object is listed as seen unless
        /// it is there already, or always with the repeat flag.
        bool NoteSeen(T *pObject, const char *pName, bool pRepeat = false);
        bool HasSeenName(const char *pName) const;
    };

private:
    bool CheckNode(KPqxNode *pNode);
    bool CheckMaterials(KPqxLayerContainer &pAttribute, KPqxNode *pNode);
    /// The textures of the texture elements, or with the clip flag their first video clips.
    bool CheckTextures(KPqxLayerContainer &pAttribute, bool pClips);

    KPqxScene *mScene;
    bool mSwitches[eSwitchCount] = {true, false, false, false, true};
    Lists<KPqxNode> mNodes;
    Lists<KPqxSurfaceMaterial> mMaterials;
    Lists<KPqxTexture> mTextures;
    Lists<KPqxVideo> mVideos;
    KPqxArray<KPqxGenericNode *> mGenericNodesSeen;
    KPqxArray<KPqxGenericNode *> mGenericNodesClashing;
};

} // namespace pqxsdk_2012_0
