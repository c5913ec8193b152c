// The COLLADA reader's controllers: a morph becomes a blend shape on its base geometry at
// once; a skin is recorded and bound once every node is read, as a skin deformer with a cluster
// per joint found, the weights of the joints, and a bind pose per node holding the geometry.
#include "collada/KPqxReaderCollada.h"

#include "animation/KPqxAnimCurves.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeIndexList.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeParse.h"
#include "collada/DaeSource.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KTime.h"

#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cDaeFullWeight = 100.0;

// Every number of a source's value array, in order.
std::vector<double> DaeAllNumbers(const xmlNode *pSource)
{
    std::vector<double> lNumbers;
    const DaeText lText(DaeFindChild(pSource, "float_array"));
    const char *lAt = lText.GetText();
    for (double lValue = 0.0; lAt && *lAt;) {
        const char *lEnd = lAt;
        if (DaeParseNumber(lValue, lAt, &lEnd))
            lNumbers.push_back(lValue);
        else if (lEnd == lAt)
            break;
        lAt = lEnd;
    }
    return lNumbers;
}

} // namespace

KPqxNodeAttribute *KPqxReaderCollada::GetController(const KString &pId, const SymbolList &pSymbols)
{
    const auto lEntry = mIdIndex.find(pId);
    if (lEntry == mIdIndex.end() || !DaeIsElement(lEntry->second.mElement, "controller"))
        return nullptr;
    if (lEntry->second.mObject)
        return KPqxCast<KPqxGeometry>(lEntry->second.mObject);
    // A controller deforming itself, directly or through others, would be read without end.
    if (mControllersReading.count(pId)) {
        ReportError(KString("Cyclic controller reference \"") + pId + "\"; skipped.");
        return nullptr;
    }
    mControllersReading.insert(pId);
    xmlNode *lController = lEntry->second.mElement;
    KPqxGeometry *lResult = nullptr;
    if (xmlNode *lMorph = DaeFindChild(lController, "morph")) {
        lResult = ReadMorph(lMorph, pSymbols);
    } else if (xmlNode *lSkin = DaeFindChild(lController, "skin")) {
        const KString lSource = DaeGetSourceId(lSkin);
        lResult = KPqxCast<KPqxGeometry>(GetController(lSource, pSymbols));
        // A skin over another controller deforms that controller's geometry and is not bound.
        if (!lResult) {
            lResult = KPqxCast<KPqxGeometry>(GetGeometry(lSource, pSymbols));
            if (lResult)
                mSkins[DaeGetAttribute(lController, "id")] = lSkin;
        }
    }
    mControllersReading.erase(pId);
    lEntry->second.mObject = lResult;
    return lResult;
}

KPqxGeometry *KPqxReaderCollada::ReadMorph(xmlNode *pMorph, const SymbolList &pSymbols)
{
    if (!DaeIsElement(pMorph, "morph"))
        return nullptr;
    const KString lBaseId = DaeGetSourceId(pMorph);
    if (KPqxGeometry *lDeformed = KPqxCast<KPqxGeometry>(GetController(lBaseId, pSymbols)))
        return lDeformed;
    KPqxGeometry *lBase = KPqxCast<KPqxGeometry>(GetGeometry(lBaseId, pSymbols));
    if (!lBase)
        return nullptr;
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "");
    if (!lBlendShape)
        return lBase;
    lBase->AddDeformer(lBlendShape);

    const xmlNode *lTargets = DaeFindChild(pMorph, "targets");
    DaeSource<KString> lNames(DaeFindInputSource(lTargets, "MORPH_TARGET", mSourceIndex));
    DaeSource<double> lWeights(DaeFindInputSource(lTargets, "MORPH_WEIGHT", mSourceIndex));
    KString lName;
    double lWeight = 0.0;
    for (int i = 0; i < lNames.GetCount() && i < lWeights.GetCount() && lNames.ReadToken(lName) &&
                    lWeights.ReadDouble(lWeight);
         ++i) {
        // A target that names no readable geometry has no shape to give: it goes with its weight.
        const KPqxGeometry *lTarget = KPqxCast<KPqxGeometry>(GetGeometry(lName, pSymbols));
        if (!lTarget)
            continue;
        KPqxShape *lShape = KPqxShape::Create(mScene, lTarget->GetName());
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "");
        if (!lShape || !lChannel)
            continue;
        const int lCount = lTarget->GetControlPointsCount();
        lShape->InitControlPoints(lCount);
        for (int p = 0; p < lCount; ++p)
            lShape->SetControlPointAt(lTarget->GetControlPointAt(p), p);
        lBlendShape->AddBlendShapeChannel(lChannel);
        lChannel->AddTargetShape(lShape, cDaeFullWeight);
        lChannel->DeformPercent.Set(lWeight * 100.0);
    }
    return lBase;
}

bool KPqxReaderCollada::BindSkin(xmlNode *pSkin)
{
    const xmlNode *lController = pSkin ? pSkin->parent : nullptr;
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "");
    if (!lSkin)
        return false;
    DaeSetObjectNameAndId(lSkin, DaeGetAttribute(lController, "name"), DaeGetAttribute(lController, "id"));
    const auto lEntry = mIdIndex.find(DaeGetSourceId(pSkin));
    KPqxGeometry *lGeometry = lEntry == mIdIndex.end() ? nullptr : KPqxCast<KPqxGeometry>(lEntry->second.mObject);
    if (!lGeometry)
        return false;

    // The joints: by node id from an IDREF_array, by node sid from a Name_array (with both, a
    // joint must be found both ways and the node of its sid is taken).
    const xmlNode *lJoints = DaeFindChild(pSkin, "joints");
    const xmlNode *lJointSource = DaeFindInputSource(lJoints, "JOINT", mSourceIndex);
    const bool lById = DaeFindChild(lJointSource, "IDREF_array");
    const bool lBySid = DaeFindChild(lJointSource, "Name_array");
    DaeSource<KString> lTokens(lJointSource);
    std::vector<KPqxCluster *> lClusters;
    std::vector<KString> lJointNames;
    KString lToken;
    for (int i = 0; i < lTokens.GetCount() && lTokens.ReadToken(lToken); ++i) {
        KPqxNode *lNode = nullptr;
        bool lFound = true;
        if (lById) {
            const auto lFoundById = mNodesById.find(lToken);
            lFound = lFoundById != mNodesById.end();
            if (lFound)
                lNode = lFoundById->second;
            else
                ReportError(KString("There is no joint element with ID \"") + lToken + "\"");
        }
        if (lBySid) {
            const auto lFoundBySid = mNodesBySid.find(lToken);
            const bool lHasSid = lFoundBySid != mNodesBySid.end();
            if (lHasSid)
                lNode = lFoundBySid->second;
            else
                ReportError(KString("There is no joint element with SID \"") + lToken + "\"");
            lFound = lFound && lHasSid;
        }
        KPqxCluster *lCluster = lFound && lNode ? KPqxCluster::Create(mScene, lToken.BufferConst()) : nullptr;
        if (lCluster) {
            lCluster->SetLinkMode(KPqxCluster::eNormal);
            lCluster->SetLink(lNode);
            lSkin->AddCluster(lCluster);
        }
        lClusters.push_back(lCluster);
        lJointNames.push_back(lToken);
    }

    // The weights: per control point a count of (joint, weight) index pairs. Lists shorter than
    // their counts end the reading; indices outside what they name are passed over.
    const xmlNode *lVertexWeights = DaeFindChild(pSkin, "vertex_weights");
    int lCount = 0;
    DaeGetIntAttribute(lVertexWeights, "count", lCount);
    const std::vector<double> lWeightValues = DaeAllNumbers(DaeFindInputSource(lVertexWeights, "WEIGHT", mSourceIndex));
    DaeIndexList lInfluences(DaeFindChild(lVertexWeights, "vcount"));
    DaeIndexList lPairs(DaeFindChild(lVertexWeights, "v"));
    const int lPoints = lGeometry->GetControlPointsCount();
    bool lMore = true;
    for (int i = 0, lInfluenceCount = 0; lMore && i < lCount && lInfluences.Next(lInfluenceCount); ++i)
        for (int k = 0; k < lInfluenceCount; ++k) {
            int lJoint = -1, lWeight = -1;
            if (!lPairs.Next(lJoint) || !lPairs.Next(lWeight)) {
                lMore = false;
                break;
            }
            if (lJoint < 0 || size_t(lJoint) >= lClusters.size() || !lClusters[size_t(lJoint)] || lWeight < 0 ||
                size_t(lWeight) >= lWeightValues.size() || i >= lPoints)
                continue;
            lClusters[size_t(lJoint)]->AddControlPointIndex(i, lWeightValues[size_t(lWeight)]);
        }
    lGeometry->AddDeformer(lSkin);

    // A bind pose per node holding the geometry: the node at the bind shape matrix times its
    // global transform, each joint at the inverse of its inverse bind matrix.
    const xmlNode *lBindShape = DaeFindChild(pSkin, "bind_shape_matrix");
    const xmlNode *lInverseBinds = DaeFindInputSource(lJoints, "INV_BIND_MATRIX", mSourceIndex);
    if (!lBindShape || !lInverseBinds || lSkin->GetClusterCount() == 0)
        return true;
    KPqxMatrix lBindShapeMatrix;
    DaeReadMatrix(lBindShape, lBindShapeMatrix);
    KPqxAffineMatrix lB;
    static_cast<KPqxMatrix &>(lB) = lBindShapeMatrix;
    for (int n = 0; n < lGeometry->GetNodeCount(); ++n) {
        KPqxNode *lNode = lGeometry->GetNode(n);
        KPqxPose *lPose = lNode ? KPqxPose::Create(mScene, "") : nullptr;
        if (!lPose)
            continue;
        lPose->SetIsBindPose(true);
        lPose->SetName(lNode->GetName());
        const KPqxAffineMatrix lG =
            mScene->GetEvaluator()->GetNodeGlobalTransform(lNode, KTime(KTime::kInfinite), ePqxSourcePivot);
        lPose->Add(lNode, lB * lG, false, true);
        DaeSource<KPqxMatrix> lMatrices(lInverseBinds);
        KPqxMatrix lInverseBind;
        for (int j = 0; j < lMatrices.GetCount() && size_t(j) < lClusters.size() && lMatrices.ReadMatrix(lInverseBind);
             ++j) {
            KPqxCluster *lCluster = lClusters[size_t(j)];
            if (!lCluster)
                continue;
            KPqxAffineMatrix lInverse;
            static_cast<KPqxMatrix &>(lInverse) = lInverseBind;
            const double lDeterminant = lInverseBind.Determinant();
            KPqxAffineMatrix lM;
            if (std::isfinite(lDeterminant) && std::fabs(lDeterminant) > 1e-10)
                lM = lInverse.Inverse();
            else
                ReportWarning(KString("Joint ") + lJointNames[size_t(j)] + " has a singular bind matrix.");
            lCluster->SetTransformMatrix(lB);
            lCluster->SetTransformLinkMatrix(lM);
            lPose->Add(lCluster->GetLink(), lM, false, true);
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
