// The COLLADA writer's controllers: the skin of a mesh bound to joints, and its blend shapes as
// a morph whose targets become geometries of their own.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeSourceBuild.h"
#include "collada/DaeTextBuffer.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// The ids of the mesh's controllers and the references to its geometry are built on this name. A
// mesh held by several nodes goes by the first; without a node the name is empty.
KString ColladaMeshNodeName(const KPqxMesh &pMesh)
{
    const KPqxNode *lNode = pMesh.GetNode(0);
    return lNode ? KString(lNode->GetName()) : KString();
}

// The clusters of every skin of the mesh that have a link, in skin and cluster order: their
// position is their joint index.
std::vector<KPqxCluster *> ColladaLinkedClusters(KPqxWriterCollada &pWriter, const KPqxMesh &pMesh,
                                                 const KString &pNode)
{
    std::vector<KPqxCluster *> lLinked;
    bool lWarned = false;
    const int lSkinCount = pMesh.GetDeformerCount(KPqxDeformer::eSkin);
    for (int s = 0; s < lSkinCount; ++s) {
        const auto *lSkin = static_cast<const KPqxSkin *>(pMesh.GetDeformer(s, KPqxDeformer::eSkin));
        const int lClusterCount = lSkin ? lSkin->GetClusterCount() : 0;
        for (int c = 0; c < lClusterCount; ++c) {
            KPqxCluster *lCluster = lSkin->GetCluster(c);
            KPqxNode *lLink = lCluster ? lCluster->GetLink() : nullptr;
            // A skipped cluster leaves no gap in the joint indices: if the second of three has no
            // link, the third becomes joint 1.
            if (!lLink) {
                if (!lWarned)
                    pWriter.AddWarning(KString("Not able to export all links for mesh ") + pNode);
                lWarned = true;
                continue;
            }
            lLinked.push_back(lCluster);
            const KPqxCluster::ELinkMode lMode = lCluster->GetLinkMode();
            // An unsupported mode is only reported; the cluster is already in the list and is
            // exported like the others.
            if (lMode != KPqxCluster::eNormal && lMode != KPqxCluster::eTotal1) {
                pWriter.AddWarning(KString("link ") + lLink->GetName() +
                                   "'s mode is not supported. It will be treated as mode eTOTAL1.");
                lWarned = true;
            }
        }
    }
    return lLinked;
}

// The influences of every control point in joint order: each linked cluster's first position
// of the point, gathered in one pass over the clusters. Point v's influences are
// mJoints/mWeights[mFirst[v]] up to mFirst[v + 1].
struct ColladaSkinInfluences
{
    // Has one entry more than there are points, so that the last point has an end too: counts of
    // 2, 0 and 1 give 0, 2, 2, 3, and point 1's range is empty.
    std::vector<int> mFirst;
    std::vector<int> mJoints;
    std::vector<double> mWeights;

    // Runs over the clusters twice, first to count and then to fill, which lets the arrays be
    // sized once. Both runs must visit the same influences, or the second would write outside the
    // ranges; sharing lEachInfluence ensures it.
    ColladaSkinInfluences(const std::vector<KPqxCluster *> &pClusters, int pPointCount)
        : mFirst(size_t(pPointCount) + 1, 0)
    {
        // A point counts once per cluster however often the cluster lists it.
        std::vector<int> lSeenIn(size_t(pPointCount), -1);
        const auto lEachInfluence = [&](auto &&pVisit) {
            // The marks of the counting pass must go: a point influenced by cluster 0 alone would
            // still be marked 0 and be skipped in the filling pass.
            std::fill(lSeenIn.begin(), lSeenIn.end(), -1);
            for (size_t j = 0; j < pClusters.size(); ++j) {
                const int *lIndices = pClusters[j]->GetControlPointIndices();
                const double *lWeights = pClusters[j]->GetControlPointWeights();
                if (!lIndices || !lWeights)
                    continue;
                const int lCount = pClusters[j]->GetControlPointIndicesCount();
                for (int m = 0; m < lCount; ++m) {
                    const int v = lIndices[m];
                    // Drops indices outside the mesh and repeats within a cluster, so the first
                    // weight listed for a point wins.
                    if (v < 0 || v >= pPointCount || lSeenIn[size_t(v)] == int(j))
                        continue;
                    lSeenIn[size_t(v)] = int(j);
                    pVisit(v, int(j), lWeights[m]);
                }
            }
        };
        // Counting one place further on makes the running sum below turn mFirst[v] into the start
        // of point v.
        lEachInfluence([&](int v, int, double) { ++mFirst[size_t(v) + 1]; });
        for (size_t v = 0; v < size_t(pPointCount); ++v)
            mFirst[v + 1] += mFirst[v];
        mJoints.resize(size_t(mFirst.back()));
        mWeights.resize(size_t(mFirst.back()));
        // The next free slot of each point, moved on as it fills; a copy, since mFirst must keep
        // the starts.
        std::vector<int> lNext(mFirst.begin(), mFirst.end() - 1);
        lEachInfluence([&](int v, int j, double w) {
            const size_t k = size_t(lNext[size_t(v)]++);
            mJoints[k] = j;
            mWeights[k] = double(float(w));
        });
    }
};

// Room for the decimal texts of count values below the bound with a separator each.
size_t ColladaIndexTextRoom(size_t pCount, size_t pBound)
{
    // Every power of ten up to the bound adds a digit: a bound of 100 gives 3, so 8 values need 8
    // * 4 + 1 = 33 characters.
    size_t lDigits = 1;
    for (size_t lLimit = 10; lLimit <= pBound; lLimit *= 10)
        ++lDigits;
    return pCount * (lDigits + 1) + 1;
}

void ColladaAppendListed(DaeTextBuffer &ioText, int pValue)
{
    if (ioText.GetLength() > 0)
        ioText.AppendChar(' ');
    ioText.AppendInteger(pValue);
}

// Writes the number of influences of each point into vcount and the pairs themselves into v, joint
// first and weight second, as the input offsets 0 and 1 say. A point with joints 0 and 3 at
// influences 4 and 5 adds 2 to vcount and 0 5 3 6 to v.
void ColladaWriteVertexWeights(KPqxWriterCollada &pWriter, xmlNode *pSkin, const KString &pController,
                               const ColladaSkinInfluences &pInfluences, int pPointCount)
{
    xmlNode *lWeights = DaeAddElement(pSkin, "vertex_weights");
    DaeSetAttribute(lWeights, "count", KString(pPointCount).BufferConst());
    DaeAddInput(lWeights, "JOINT", (pController + cDaeJointsSuffix).BufferConst(), 0, -1);
    DaeAddInput(lWeights, "WEIGHT", (pController + cDaeSkinWeightsSuffix).BufferConst(), 1, -1);
    const size_t lPairs = pInfluences.mJoints.size();
    DaeTextBuffer lCounts(ColladaIndexTextRoom(size_t(pPointCount), 100));
    DaeTextBuffer lValues(ColladaIndexTextRoom(2 * lPairs, lPairs + 1));
    for (int v = 0; v < pPointCount; ++v) {
        const int lFirst = pInfluences.mFirst[size_t(v)];
        const int lEnd = pInfluences.mFirst[size_t(v) + 1];
        ColladaAppendListed(lCounts, lEnd - lFirst);
        for (int k = lFirst; k < lEnd; ++k) {
            ColladaAppendListed(lValues, pInfluences.mJoints[size_t(k)]);
            // The weight list starts with a 1.0 no pair refers to.
            ColladaAppendListed(lValues, k + 1);
        }
    }
    // Kept in a variable rather than tested in the condition, so that v is still added when vcount
    // fails.
    const bool lCountsWritten = lCounts.MoveIntoElement(DaeAddElement(lWeights, "vcount"));
    if (!lValues.MoveIntoElement(DaeAddElement(lWeights, "v")) || !lCountsWritten)
        pWriter.AddError(KString("Could not write the skin weights of ") + pController);
}

// The targets of a morph are geometry ids, which readers of the format take from an
// "IDREF_array" source.
void ColladaAddIdSource(xmlNode *pParent, const KString &pId, const KStringList &pIds)
{
    // The ids are joined by single spaces; an empty list still gives a source, with a count of 0.
    xmlNode *lSource = DaeAddElement(pParent, "source");
    DaeSetAttribute(lSource, "id", pId.BufferConst());
    KString lText;
    for (int i = 0; i < pIds.GetCount(); ++i)
        lText += (i > 0 ? KString(" ") : KString()) + pIds.GetStringAt(i);
    const KString lArrayId = pId + cDaeArraySuffix;
    DaeAddArray(lSource, "IDREF", lText.BufferConst(), lArrayId.BufferConst(), pIds.GetCount());
    DaeAddAccessor(DaeAddElement(lSource, "technique_common"), (KString("#") + lArrayId).BufferConst(),
                   pIds.GetCount(), 1, nullptr, "IDREF");
}

} // namespace

// Without a mesh there is nothing to write, which counts as success. Joint names, inverse bind
// matrices and influences all go by the order of lClusters, so a change to one must keep the
// others in step.
bool KPqxWriterCollada::WriteSkinController(KPqxMesh *pMesh)
{
    if (!pMesh)
        return true;
    const KString lNode = ColladaMeshNodeName(*pMesh);
    const KString lController = lNode + cDaeSkinSuffix;
    xmlNode *lLibrary = GetLibrary(eControllers);
    xmlNode *lElement = DaeAddElement(lLibrary, "controller");
    DaeSetAttribute(lElement, "id", lController.BufferConst());
    xmlNode *lSkin = DaeAddElement(lElement, "skin");
    // A mesh with shapes is morphed before it is skinned, so the skin takes the morph controller
    // as its source; otherwise it refers to the geometry itself. The morph id must match the one
    // WriteMorphController sets.
    const bool lMorphed = pMesh->GetShapeCount() > 0;
    DaeSetAttribute(lSkin, "source",
                    (KString("#") + lNode + (lMorphed ? cDaeMorphSuffix : cDaeGeometrySuffix)).BufferConst());

    const std::vector<KPqxCluster *> lClusters = ColladaLinkedClusters(*this, *pMesh, lNode);
    // The mesh's bind pose is the first linked cluster's, the identity without one.
    KPqxAffineMatrix lBindShape;
    if (!lClusters.empty())
        lClusters.front()->GetTransformMatrix(lBindShape);
    DaeAddElement(lSkin, "bind_shape_matrix", DaeMatrixToText(lBindShape).BufferConst());

    KStringList lJoints;
    KPqxArray<KPqxAffineMatrix> lInverseBinds;
    for (KPqxCluster *lCluster : lClusters) {
        lJoints.Add(lCluster->GetLink()->GetName());
        KPqxAffineMatrix lLink;
        // The format wants the inverse bind matrix, which takes a point from the bind pose into
        // the joint's own space, so the link's matrix is inverted.
        lInverseBinds.Add(lCluster->GetTransformLinkMatrix(lLink).Inverse());
    }
    DaeAddNameSource(lSkin, (lController + cDaeJointsSuffix).BufferConst(), lJoints, "name");
    DaeAddAffineMatrixSource(lSkin, (lController + cDaeMatricesSuffix).BufferConst(), lInverseBinds);

    const int lPointCount = std::max(0, pMesh->GetControlPointsCount());
    const ColladaSkinInfluences lInfluences(lClusters, lPointCount);
    KPqxArray<double> lWeights;
    // One more than there are influences, for the leading 1.0: weights 0.7 and 0.3 become 1.0 0.7
    // 0.3 and are referred to as 1 and 2. This shift and the k + 1 in ColladaWriteVertexWeights
    // must change together.
    lWeights.SetCount(int(lInfluences.mWeights.size()) + 1);
    if (double *lValues = lWeights.GetCount() > 0 ? lWeights.GetArray() : nullptr) {
        lValues[0] = 1.0;
        std::copy(lInfluences.mWeights.begin(), lInfluences.mWeights.end(), lValues + 1);
    }
    DaeAddFloatSource(lSkin, (lController + cDaeSkinWeightsSuffix).BufferConst(), KStringList(), lWeights);

    xmlNode *lJointInputs = DaeAddElement(lSkin, "joints");
    DaeAddInput(lJointInputs, "JOINT", (lController + cDaeJointsSuffix).BufferConst(), -1, -1);
    DaeAddInput(lJointInputs, "INV_BIND_MATRIX", (lController + cDaeMatricesSuffix).BufferConst(), -1, -1);
    ColladaWriteVertexWeights(*this, lSkin, lController, lInfluences, lPointCount);
    return true;
}

// Describes the morph first, then builds a mesh for each target shape and queues it as a geometry.
// A null mesh counts as success, as for the skin.
bool KPqxWriterCollada::WriteMorphController(KPqxMesh *pMesh)
{
    if (!pMesh)
        return true;
    const KString lNode = ColladaMeshNodeName(*pMesh);
    const KString lMorphId = lNode + cDaeMorphSuffix;
    xmlNode *lElement = DaeAddElement(GetLibrary(eControllers), "controller");
    DaeSetAttribute(lElement, "id", lMorphId.BufferConst());
    xmlNode *lMorph = DaeAddElement(lElement, "morph");
    DaeSetAttribute(lMorph, "source", (KString("#") + lNode + cDaeGeometrySuffix).BufferConst());
    DaeSetAttribute(lMorph, "method", "RELATIVE");

    // Each channel stands for its first target shape; a channel without one is left out.
    std::vector<KPqxShape *> lShapes;
    // lShapes, lTargets and lWeights grow together, one entry for each usable channel, so entry i
    // of one belongs to entry i of the others.
    KStringList lTargets;
    KPqxArray<double> lWeights;
    const int lBlendShapeCount = pMesh->GetDeformerCount(KPqxDeformer::eBlendShape);
    for (int b = 0; b < lBlendShapeCount; ++b) {
        const auto *lBlendShape = static_cast<const KPqxBlendShape *>(pMesh->GetDeformer(b, KPqxDeformer::eBlendShape));
        const int lChannelCount = lBlendShape ? lBlendShape->GetBlendShapeChannelCount() : 0;
        for (int c = 0; c < lChannelCount; ++c) {
            KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            KPqxShape *lShape = lChannel && lChannel->GetTargetShapeCount() > 0 ? lChannel->GetTargetShape(0) : nullptr;
            if (!lShape) {
                AddWarning(KString("Blend shape channel ") + KString(c) + " has no target; skipped.");
                continue;
            }
            lShapes.push_back(lShape);
            // The same text is the id under which the target's mesh is queued below; if the two
            // differed, the reference would lead nowhere.
            lTargets.Add((KString(lShape->GetName()) + cDaeGeometrySuffix).BufferConst());
            // The channel holds a percentage, the format a factor: 50 becomes 0.5.
            lWeights.Add(lChannel->DeformPercent.Get() / 100.0);
        }
    }
    ColladaAddIdSource(lMorph, lMorphId + cDaeTargetsSuffix, lTargets);
    KStringList lWeightNames;
    lWeightNames.Add("WEIGHT");
    DaeAddFloatSource(lMorph, (lMorphId + cDaeMorphWeightsSuffix).BufferConst(), lWeightNames, lWeights);
    xmlNode *lInputs = DaeAddElement(lMorph, "targets");
    DaeAddInput(lInputs, "MORPH_TARGET", (lMorphId + cDaeTargetsSuffix).BufferConst(), -1, -1);
    DaeAddInput(lInputs, "MORPH_WEIGHT", (lMorphId + cDaeMorphWeightsSuffix).BufferConst(), -1, -1);

    for (KPqxShape *lShape : lShapes) {
        KPqxMesh *lTarget = KPqxMesh::Create(&GetSdkManager(), "");
        if (!lTarget)
            continue;
        mTargetMeshes.push_back(lTarget);
        // The whole base mesh is copied before the shape is laid over it, because a morph matches
        // base and target vertex by vertex and both need the same points and polygons.
        CopyMeshGeometry(*lTarget, *pMesh);
        // The shape's positions and normals as far as it has them; the base mesh's stand for
        // the rest.
        KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
        lShape->GetNormals(&lNormals);
        const int lShapePoints = lShape->GetControlPointsCount();
        const int lShapeNormals = lNormals ? lNormals->GetCount() : 0;
        // With 8 points in the mesh and 6 in the shape, points 0 to 5 are replaced, and 6 and 7
        // stay as copied.
        const int lCount = std::min(lTarget->GetControlPointsCount(), lShapePoints);
        for (int k = 0; k < lCount; ++k)
            lTarget->SetControlPointAt(lShape->GetControlPointAt(k), k);
        // Limited by the mesh's control points, as the normals are set by control point; a shape
        // without normals gives 0 and changes none.
        const int lNormalCount = std::min(lTarget->GetControlPointsCount(), lShapeNormals);
        for (int k = 0; k < lNormalCount; ++k)
            lTarget->SetControlPointNormalAt(lNormals->GetAt(k), k);
        QueueTargetGeometry(KString(lShape->GetName()) + cDaeGeometrySuffix, lTarget);
    }
    return true;
}

// Expects a destination without polygons, since those of the source are appended to it. Layers go
// first, then points and normals, then the polygons that refer to the points.
void KPqxWriterCollada::CopyMeshGeometry(KPqxMesh &pDestination, const KPqxMesh &pSource)
{
    for (int l = 0; l < pSource.GetLayerCount(); ++l) {
        while (pDestination.GetLayerCount() <= l)
            if (pDestination.CreateLayer() < 0)
                return;
        if (const KPqxLayer *lLayer = pSource.GetLayer(l))
            pDestination.GetLayer(l)->Copy(*lLayer);
    }
    // The normals are set by control point, whatever mapping the source's layer has.
    const int lCount = std::max(0, pSource.GetControlPointsCount());
    pDestination.InitControlPoints(lCount);
    // Comes after the layer copy, so that the normals set up here are the ones that stay.
    pDestination.InitNormals();
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    pSource.GetNormals(&lNormals);
    const int lNormalCount = lNormals ? lNormals->GetCount() : 0;
    for (int k = 0; k < lCount; ++k) {
        pDestination.SetControlPointAt(pSource.GetControlPointAt(k), k);
        if (k < lNormalCount)
            pDestination.SetControlPointNormalAt(lNormals->GetAt(k), k);
    }
    // Polygons keep their order and size, so copied layer data that goes by polygon or polygon
    // vertex still lines up.
    for (int p = 0; p < pSource.GetPolygonCount(); ++p) {
        pDestination.BeginPolygon(-1, -1, -1, true);
        const int lSize = pSource.GetPolygonSize(p);
        for (int v = 0; v < lSize; ++v)
            pDestination.AddPolygon(pSource.GetPolygonVertex(p, v));
        pDestination.EndPolygon();
    }
}

} // namespace pqxsdk_2012_0
