#pragma once
/// \file KPqxTakeAnimation.h
/// What the version-5 and version-6 readers share while they read the animation of one take:
/// the take's time-warp nodes and their installation as the thread's current set, the file the
/// take's body lies in, the import offset, and the merge of a property's animation layers.

#include "animation/KFCurveTimeWarpSet.h"
#include "core/string/KString.h"
#include "system/KTime.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KFCurveNode;
class KFCurve;
class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxError;
class KPqxFile;
class KPqxObject;
class KPqxScene;
class KPqxTakeInfo;
class KPqxThumbnail;
struct KPqxTimeWarpSet;

/// The time-warp nodes read for one take, by id. The set holds one count on each node (the
/// curve nodes that use a warp hold their own), so a node ends once the set and every user let
/// go of it.
class KPqxTakeTimeWarpNodes
{
public:
    KPqxTakeTimeWarpNodes() = default;
    KPqxTakeTimeWarpNodes(const KPqxTakeTimeWarpNodes &) = delete;
    KPqxTakeTimeWarpNodes &operator=(const KPqxTakeTimeWarpNodes &) = delete;
    ~KPqxTakeTimeWarpNodes() { Clear(); }

    /// Holds the node under the id; nothing for null.
    void Add(int pId, KFCurveNode *pNode);
    /// Lets go of every node (destroying those nobody else holds) and empties the set.
    void Clear();
    KFCurveTimeWarpSet &GetSet() { return mSet; }
    /// The id of the node; false when the set does not hold it.
    bool FindId(const KFCurveNode *pNode, int &pOutId) { return pNode && mSet.Find(pNode, pOutId); }

private:
    KFCurveTimeWarpSet mSet;
    std::vector<KFCurveNode *> mNodes;
};

/// Makes a set the thread's current time-warp set for the life of the guard and clears it on
/// every way out of a take body, so that no later read resolves ids to nodes of an ended take.
class KPqxCurrentTimeWarpGuard
{
public:
    explicit KPqxCurrentTimeWarpGuard(KFCurveTimeWarpSet *pSet) { SetCurrentTimeWarpSet(pSet); }
    KPqxCurrentTimeWarpGuard(const KPqxCurrentTimeWarpGuard &) = delete;
    KPqxCurrentTimeWarpGuard &operator=(const KPqxCurrentTimeWarpGuard &) = delete;
    ~KPqxCurrentTimeWarpGuard() { SetCurrentTimeWarpSet(nullptr); }
};

/// The file a take's body is read from: the main file, or the take file its "FileName" names
/// (relative to the main file's folder), opened at its main section and closed with the object.
/// A take file that does not open falls back to the take's own block in files of version 2000
/// or later; in older files the body is not read and the error says why. Only regular files are
/// opened: a name of a pipe or a device would hang the read.
class KPqxTakeBodyFile
{
public:
    /// Reads (and ends) "FileName" of the current block of the main file.
    explicit KPqxTakeBodyFile(KPqxFile &pMainFile);
    KPqxTakeBodyFile(const KPqxTakeBodyFile &) = delete;
    KPqxTakeBodyFile &operator=(const KPqxTakeBodyFile &) = delete;
    ~KPqxTakeBodyFile();

    /// The file to read the body from; null when it cannot be read.
    KPqxFile *GetFile() const { return mBody; }
    /// The reader error of a body that cannot be read: code 0, 3 or 9 with the take file's text.
    void SetReaderError(KPqxError &pError) const;

private:
    KPqxFile *mTakeFile = nullptr;
    KPqxFile *mBody = nullptr;
};

/// The union of the animation intervals of the scene's nodes in the stack's layer 0, from the
/// empty interval (start at the largest time, stop at the smallest).
KTimeSpan KPqxNodeAnimationInterval(KPqxScene &pScene, KPqxAnimStack *pStack);
/// The shift of a take: its import offset for type 1, else the offset less the start of the
/// interval; 0 for an interval without keys, which has nothing to move.
KTime KPqxTakeImportShift(int pOffsetType, KTime pOffset, const KTimeSpan &pInterval);
/// Moves every key of the curves that animate the scene's nodes in the stack by the shift.
void KPqxShiftNodeCurves(KPqxScene &pScene, KPqxAnimStack *pStack, KTime pShift);
/// The span moved by the shift.
KTimeSpan KPqxShiftedSpan(const KTimeSpan &pSpan, KTime pShift);
/// The take's shift for the interval (`KPqxTakeImportShift`), applied to the curves of the
/// scene's nodes in the stack and to the take's local span; the shift (0: nothing moved).
KTime KPqxShiftTake(KPqxScene &pScene, KPqxAnimStack *pStack, KPqxTakeInfo &pTakeInfo, const KTimeSpan &pInterval);

/// The thumbnail the reader's scene information reader reads at the current block of the file,
/// which stands in for the reader's own file meanwhile (a take body may lie in a take file).
template <typename Reader>
KPqxThumbnail *KPqxReadThumbnailFrom(Reader &pReader, KPqxFile *pFile)
{
    KPqxFile *lOwn = pReader.mFile;
    pReader.mFile = pFile;
    KPqxThumbnail *lThumbnail = pReader.ReadSceneThumbnail();
    pReader.mFile = lOwn;
    return lThumbnail;
}

/// The most sampling periods a layer merge takes; a longer interval leaves the layers as read.
inline constexpr int64_t cMaxLayerMergePeriods = 10000000;

/// Merges the node's layer chain into its own curves: the chain is sampled (through the warp
/// when given) over the warp's key interval, or the node's own, every layer merge period, the
/// samples replace the keys of the node's curves and the import rotation filter runs over them.
/// False, nothing changed, without further layer, without keys, or for an interval of more than
/// `cMaxLayerMergePeriods` periods.
bool KPqxMergeCurveNodeLayers(KFCurveNode &pNode, KFCurveNode *pTimeWarp);

/// Merges, property by property, the layers of the base layer's stack into the base layer, for
/// each property of the object that another layer animates: its curve nodes' mirrors are
/// chained (with the take's time-warp curve connected to the base curve node, when the set
/// holds one), merged into the base layer's curves, the other layers' curve nodes and the warp
/// connection removed, and, while the import key reduction is on, the key reducer runs.
void KPqxMergeObjectLayers(KPqxObject &pObject, KPqxAnimLayer &pBaseLayer, const KPqxTimeWarpSet *pTakeTimeWarps);

} // namespace pqxsdk_2012_0
