// A skin of an imported mesh as joint weights of the posing plug-in, with its pose baked in.
#include "SkinImporter.h"

#include "PqxImportData.h"
#include "VertexInfluences.h"

#include "Geometry.h"
#include "Matrix.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include "Rovez/Bone.h"
#include "Rovez/Displayer.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <QtCore/QCoreApplication>

#include <vector>

namespace kalvex {
namespace {

using pqxsdk_2012_0::KPqxCluster;
using pqxsdk_2012_0::KPqxSkin;

/// The joint made for the skeleton of the cluster's link node, or null.
Bone *ClusterJoint(const KPqxCluster &cCluster, PqxImportData &cData)
{
    pqxsdk_2012_0::KPqxNode *pLink = cCluster.GetLink();
    return pLink ? cData.JointBone(pLink->GetSkeleton()) : nullptr;
}

// One cluster without a linked skeleton rejects the whole skin, and Create then returns before it
// touches the mesh. A skin with no clusters passes.
bool ClustersLinkSkeletons(const KPqxSkin &cSkin)
{
    for (int c = 0; c < cSkin.GetClusterCount(); ++c)
    {
        const KPqxCluster *pCluster = cSkin.GetCluster(c);
        if (!pCluster || !pCluster->GetLink() || !pCluster->GetLink()->GetSkeleton())
            return false;
    }
    return true;
}

// Translates the text with its placeholders still in it; callers fill them in afterwards, so the
// lookup key stays constant whatever the skin is called.
QString SkinText(const char *pText)
{
    return QCoreApplication::translate("PqxImporter", pText);
}

// The node's global transform at infinite time, or a default-constructed matrix when the node or
// the evaluator is missing, so callers can multiply without a check.
pqxsdk_2012_0::KPqxAffineMatrix PqxGlobalTransform(pqxsdk_2012_0::KPqxNode *pNode, const PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    KPqxAnimEvaluator *pEvaluator = cData.m_pPqxScene ? cData.m_pPqxScene->GetEvaluator() : nullptr;
    if (!pNode || !pEvaluator)
        return KPqxAffineMatrix();
    return pEvaluator->GetNodeGlobalTransform(pNode, KTime(KTime::kInfinite));
}

} // namespace

Node *SkinImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    auto *pSkin = pqxsdk_2012_0::KPqxCast<KPqxSkin>(pSource);
    if (!pSkin || !ClustersLinkSkeletons(*pSkin))
        return nullptr;
    Mesh *pMesh = cData.ImportedMesh(m_pGeometry);
    Skeleton *pSkeleton = pMesh ? Skeleton::ByMesh(pMesh, true) : nullptr;
    if (!pSkeleton)
        return nullptr;
    // The order matters: the weights have to be complete before SetBindMatrices, which poses the
    // joints and finalizes the mesh with them.
    ImportWeights(*pSkin, *pSkeleton, *pMesh, cData);
    SmoothImportedWeights(pMesh);
    SetBindMatrices(*pSkin, *pMesh, cData);
    if (Skeleton::s_pDisplayer)
        Skeleton::s_pDisplayer->m_pLoopMesh[0].SetValue(pMesh, Attribute::tfSilent);
    kalvex::Geometry *pGeometry = pMesh->Geometry();
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    // Applies only when the mesh is a subdivision level and its geometry already has a skeleton
    // reference; otherwise the reference step is skipped and the import still succeeds.
    if (auto *pReference = pGeometry ? dynamic_cast<SkeletonReference *>(
                                           pGeometry->ChildByClass(SkeletonReference::StaticClass(), false))
                                     : nullptr;
        pReference && pLevel)
        pReference->SetLastModifiedLevelIndex(int(pLevel->Index()));
    return pSkeleton;
}

// Works in two stages because clusters list vertices per joint while the limit on influences holds
// per vertex: all clusters are first gathered into one record per vertex, and only then are the
// records normalized and written to the mesh.
void SkinImporter::ImportWeights(KPqxSkin &cSkin, Skeleton &cSkeleton, Mesh &cMesh, PqxImportData &cData)
{
    auto *pWeights = dynamic_cast<MeshBoneData *>(cMesh.ChildByClass(MeshBoneData::StaticClass(), true));
    if (!pWeights)
        return;
    const unsigned iVertices = cMesh.VertexCount();
    // Weights name their joint by a one-byte index, hence the narrowing here and in the final
    // write.
    const auto iOwnJoint = uint8_t(cSkeleton.m_iIndex);
    // Each vertex gets a zero weight for the skeleton's own index before any cluster weight is
    // stored, including vertices that no cluster mentions.
    for (unsigned v = 0; v < iVertices; ++v)
        pWeights->SetVertexWeight(v, iOwnJoint, 0.0f);
    std::vector<VertexInfluences> aInfluences(iVertices);
    const QString sSkin = QString::fromUtf8(cSkin.GetName());
    // These flags limit the two messages about vertices to one per skin, however many vertices are
    // affected. The message about a joint outside the skeleton comes once per cluster instead.
    bool bWarned = false, bOutside = false;
    for (int c = 0; c < cSkin.GetClusterCount(); ++c)
    {
        const KPqxCluster *pCluster = cSkin.GetCluster(c);
        if (!pCluster)
            continue;
        const KPqxCluster &cCluster = *pCluster;
        const Bone *pJoint = ClusterJoint(cCluster, cData);
        // A joint outside every skeleton's table (its node hangs below a node left out of the
        // skeleton) has no index a weight could name.
        if (!pJoint || pJoint->m_iIndex < 0)
        {
            cData.Report(SkinText("Skin Deformer %1 is bound to joint %2, which is not part of an imported "
                                  "skeleton; its weights were not imported.")
                             .arg(sSkin, cCluster.GetLink() ? QString::fromUtf8(cCluster.GetLink()->GetName())
                                                            : QString()) +
                         QLatin1Char('\n'));
            continue;
        }
        const int *pIndices = cCluster.GetControlPointIndices();
        const double *pValues = cCluster.GetControlPointWeights();
        // A cluster lacking either array contributes nothing, as the pointers are tested in the
        // loop condition.
        for (int k = 0; pIndices && pValues && k < cCluster.GetControlPointIndicesCount(); ++k)
        {
            // With 100 vertices the indices 0 to 99 are accepted, while -1 and 100 are skipped.
            // The sign is tested before the conversion to unsigned.
            if (pIndices[k] < 0 || unsigned(pIndices[k]) >= iVertices)
            {
                bOutside = true;
                continue;
            }
            VertexInfluences &cRecord = aInfluences[size_t(pIndices[k])];
            // Tested before the insertion, so a vertex that exactly fills its slots raises no
            // warning; the next influence to arrive does.
            if (cRecord.Count() == VertexInfluences::s_iSlots && !bWarned)
            {
                bWarned = true;
                cData.Report(SkinText("Skin Deformer %2 has more than %1 influences for some vertices. Kalvex only "
                                      "supports up to %1 joint influences per vertex. Only the %1 strongest "
                                      "influences will be imported into the Kalvex skeleton. Some parts of the mesh "
                                      "may not deform correctly.")
                                 .arg(VertexInfluences::s_iSlots)
                                 .arg(sSkin) +
                             QLatin1Char('\n'));
            }
            cRecord.Insert(pJoint->m_iIndex, pValues[k]);
        }
    }
    if (bOutside)
        cData.Report(SkinText("Skin Deformer %1 refers to control points outside its mesh; those weights were not "
                              "imported.")
                         .arg(sSkin) +
                     QLatin1Char('\n'));
    for (unsigned v = 0; v < iVertices; ++v)
    {
        VertexInfluences &cRecord = aInfluences[v];
        // Normalizing has to wait until every cluster has been gathered, since a later cluster
        // could still change which influences the vertex keeps.
        cRecord.Normalize();
        for (int j = 0; j < cRecord.Count(); ++j)
            pWeights->SetVertexWeight(v, uint8_t(cRecord.m_aJoints[j]), float(cRecord.m_aWeights[j]));
    }
    // A separate pass, run once all weights are in place.
    for (unsigned v = 0; v < iVertices; ++v)
        pWeights->ValidateVertex(v);
}

// Uses the joints as temporary carriers of the imported pose: each linked joint gets a live
// matrix, FinalizeMesh runs while these are set, and the second loop returns the joints to
// neutral.
void SkinImporter::SetBindMatrices(KPqxSkin &cSkin, Mesh &cMesh, PqxImportData &cData) const
{
    using namespace pqxsdk_2012_0;
    kalvex::Geometry *pGeometry = cMesh.Geometry();
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    Matrix cToWorld, cToLocal;
    cToWorld.SetIdentity();
    cToLocal.SetIdentity();
    if (pPlacement)
    {
        cToWorld = pPlacement->LocalToWorldMatrix();
        cToLocal = pPlacement->WorldToLocalMatrix();
    }
    // Computed once, as it is the same for all clusters. The geometry's first node stands for the
    // mesh's placement.
    const KPqxAffineMatrix cMeshInverse = PqxGlobalTransform(m_pGeometry ? m_pGeometry->GetNode(0) : nullptr, cData).Inverse();
    for (int c = 0; c < cSkin.GetClusterCount(); ++c)
    {
        const KPqxCluster *pCluster = cSkin.GetCluster(c);
        Bone *pJoint = pCluster ? ClusterJoint(*pCluster, cData) : nullptr;
        if (!pJoint)
            continue;
        const KPqxCluster &cCluster = *pCluster;
        KPqxAffineMatrix cBind, cBindLink;
        cCluster.GetTransformMatrix(cBind);
        cCluster.GetTransformLinkMatrix(cBindLink);
        // From the mesh's bind placement through the link's bind placement to the link's
        // placement now, in the mesh's space.
        const KPqxAffineMatrix cPose = (cMeshInverse * PqxGlobalTransform(cCluster.GetLink(), cData)) *
                                       (cBindLink.Inverse() * cBind);
        // The pose is expressed in the mesh's space, so it is wrapped in the two placement
        // matrices. If neither mesh nor link has moved since binding, cPose is the identity, the
        // placement matrices cancel out and the joint moves nothing.
        pJoint->m_mLive = cToLocal * Matrix(cPose.Buffer()) * cToWorld;
        pJoint->m_iTransformationMode = Bone::tmMatrix;
    }
    // Must stay between the two loops: earlier the joints have no pose yet, later it has been
    // cleared.
    if (Skeleton *pSkeleton = Skeleton::ByMesh(&cMesh, false))
        pSkeleton->FinalizeMesh(&cMesh);
    // Selects joints by the same test as the first loop, so each joint posed there is reset here.
    // A matrix left behind would still be set when another skin using the same joint is finalized.
    for (int c = 0; c < cSkin.GetClusterCount(); ++c)
        if (Bone *pJoint = cSkin.GetCluster(c) ? ClusterJoint(*cSkin.GetCluster(c), cData) : nullptr)
        {
            pJoint->m_mLive.SetIdentity();
            pJoint->m_iTransformationMode = Bone::tmNone;
            pJoint->AddGeometry(pGeometry);
        }
}

} // namespace kalvex
