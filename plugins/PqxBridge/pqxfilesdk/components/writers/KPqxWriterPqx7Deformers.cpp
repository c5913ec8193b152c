// The version-7 writer's blocks of deformers, caches, binding tables, binding operators and
// implementations: header, "Version", the property block, the kind's own fields, close.
#include "writers/KPqxWriterPqx7.h"

#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx7State.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Skins carry their skinning type and blend lists since this version.
constexpr int cPqx7SkinVersion = 101;
// The version of every block kind here except skins.
constexpr int cPqx7BlockVersion = 100;

/// The header and "Version", the property block, then the kind's own fields and the close;
/// false, with nothing written, when the header cannot be written.
template <typename Fields>
bool Pqx7WriteVersioned(KPqxWriterPqx7 &pWriter, KPqxObject *pObject, const char *pBlockName, int pVersion,
                        const Fields &pFields)
{
    const char *lTypeName = pObject->GetTypeName();
    // The header leaves its field open, which the last FieldWriteEnd below closes. The type name
    // may be null and is then written as an empty string.
    if (!pWriter.WriteObjectHeader(pObject, pBlockName, lTypeName ? lTypeName : ""))
        return false;
    KPqxFile &lFile = *pWriter.GetState().mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", pVersion);
    pWriter.WriteObjectProperties(pObject);
    // Runs inside the open block. A return within the kind's function only ends its own fields;
    // the block and the field are still closed here, so such functions may leave early but must
    // close whatever they open themselves.
    pFields(lFile);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// The array must hold at least the given number of values; nothing is checked here, so callers
// test their counts first.
void Pqx7WriteInts(KPqxFile &pFile, const char *pName, const int *pValues, int pCount)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteIntArray(pCount, pValues);
    pFile.FieldWriteEnd();
}

void Pqx7WriteDoubles(KPqxFile &pFile, const char *pName, const double *pValues, int pCount)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteDoubleArray(pCount, pValues);
    pFile.FieldWriteEnd();
}

// Writes the 16 values in the order in which the matrix stores them.
void Pqx7WriteMatrix(KPqxFile &pFile, const char *pName, const KPqxAffineMatrix &pMatrix)
{
    Pqx7WriteDoubles(pFile, pName, pMatrix.Buffer(), 16);
}

// Null stands for a type without a name in the file; WriteSkinBlock then leaves the field out
// rather than writing an empty one.
const char *Pqx7SkinningTypeName(int pType)
{
    switch (pType) {
    case KPqxSkin::eLinear:
        return "Linear";
    case KPqxSkin::eDualQuaternion:
        return "DualQuaternion";
    case KPqxSkin::eBlend:
        return "Blend";
    default:
        return nullptr;
    }
}

// Only these two modes are named. For others WriteClusterBlock writes no "Mode" field.
const char *Pqx7LinkModeName(int pMode)
{
    switch (pMode) {
    case KPqxCluster::eAdditive:
        return "Additive";
    case KPqxCluster::eTotal1:
        return "Total1";
    default:
        return nullptr;
    }
}

} // namespace

// Serves kinds that have no fields of their own: the block ends after the properties.
bool KPqxWriterPqx7::WriteVersionedBlock(KPqxObject *pObject, const char *pBlockName)
{
    return Pqx7WriteVersioned(*this, pObject, pBlockName, cPqx7BlockVersion, [](KPqxFile &) {});
}

bool KPqxWriterPqx7::WriteSkinBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lSkin = KPqxCast<KPqxSkin>(pObject);
    // An object of another class is refused before the header, so nothing of it reaches the file.
    if (!lSkin)
        return false;
    // Only this exact version string brings the skinning type, indices and blend weights. For
    // other versions the block stops after the accuracy, while its "Version" remains that of the
    // skins.
    const bool lWithBlend = mExportVersion == "PQX201200";
    return Pqx7WriteVersioned(*this, pObject, pBlockName, cPqx7SkinVersion, [&](KPqxFile &pFile) {
        pFile.FieldWriteDoubleField("Link_DeformAcuracy", lSkin->GetDeformAccuracy());
        if (!lWithBlend)
            return;
        const char *lType = Pqx7SkinningTypeName(lSkin->GetSkinningType());
        if (lType)
            pFile.FieldWriteStringField("SkinningType", lType);
        const int lCount = lSkin->GetControlPointIndicesCount();
        if (lCount <= 0)
            return;
        Pqx7WriteInts(pFile, "Indexes", lSkin->GetControlPointIndices(), lCount);
        // The weights share the count of "Indexes", so weight i belongs to the control point at
        // index i. They are written for the blend type only, and only if the skin has them.
        if (lSkin->GetSkinningType() == KPqxSkin::eBlend && lSkin->GetControlPointBlendWeights())
            Pqx7WriteDoubles(pFile, "BlendWeights", lSkin->GetControlPointBlendWeights(), lCount);
    });
}

bool KPqxWriterPqx7::WriteClusterBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lCluster = KPqxCast<KPqxCluster>(pObject);
    if (!lCluster)
        return false;
    return Pqx7WriteVersioned(*this, pObject, pBlockName, cPqx7BlockVersion, [&](KPqxFile &pFile) {
        if (const char *lMode = Pqx7LinkModeName(lCluster->GetLinkMode()))
            pFile.FieldWriteStringField("Mode", lMode);
        // Written even when both strings are empty, so each cluster block has this field.
        pFile.FieldWriteBegin("UserData");
        pFile.FieldWriteString(lCluster->GetUserDataID());
        pFile.FieldWriteString(lCluster->GetUserData());
        pFile.FieldWriteEnd();
        const int lCount = lCluster->GetControlPointIndicesCount();
        // Indices and weights run in parallel and share one count. A cluster without control
        // points gets neither field.
        if (lCount > 0) {
            Pqx7WriteInts(pFile, "Indexes", lCluster->GetControlPointIndices(), lCount);
            Pqx7WriteDoubles(pFile, "Weights", lCluster->GetControlPointWeights(), lCount);
        }
        // The bind matrices are stored relative to the link: a reader multiplies them by
        // "TransformLink" again.
        KPqxAffineMatrix lTransform, lLink;
        lCluster->GetTransformMatrix(lTransform);
        lCluster->GetTransformLinkMatrix(lLink);
        // Worked out once, for the cluster's own matrix and for the associate model's.
        const KPqxAffineMatrix lLinkInverse = lLink.Inverse();
        // The inverse stands on the left, so multiplying by the link from the left undoes it. With
        // plain shifts along x, a link at 5 and a transform at 8 store 3, and 5 plus 3 gives 8
        // again. Swapping the factors would break this once rotations are involved.
        Pqx7WriteMatrix(pFile, "Transform", lLinkInverse * lTransform);
        Pqx7WriteMatrix(pFile, "TransformLink", lLink);
        // The associate matrix is written only when a node is connected as the reference model,
        // and it is made relative to the link in the same way.
        if (lCluster->SrcModelReference.GetSrcObjectCountOfClass(KPqxNode::ClassId) > 0) {
            KPqxAffineMatrix lAssociate;
            lCluster->GetTransformAssociateModelMatrix(lAssociate);
            pFile.FieldWriteBegin("AssociateModel");
            pFile.FieldWriteBlockBegin();
            Pqx7WriteMatrix(pFile, "Transform", lLinkInverse * lAssociate);
            pFile.FieldWriteBlockEnd();
            pFile.FieldWriteEnd();
        }
        if (lCluster->IsTransformParentSet()) {
            KPqxAffineMatrix lParent;
            lCluster->GetTransformParentMatrix(lParent);
            Pqx7WriteMatrix(pFile, "Transform", lParent);
        }
    });
}

bool KPqxWriterPqx7::WriteBlendShapeChannelBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lChannel = KPqxCast<KPqxBlendShapeChannel>(pObject);
    if (!lChannel)
        return false;
    return Pqx7WriteVersioned(*this, pObject, pBlockName, cPqx7BlockVersion, [&](KPqxFile &pFile) {
        pFile.FieldWriteDoubleField("DeformPercent", lChannel->DeformPercent.Get());
        // One weight per target; the stored list may be shorter than the targets.
        const int lTargets = lChannel->GetTargetShapeCount();
        if (lTargets <= 0)
            return;
        // Starting from zeros fills the places the stored list does not reach: 3 targets with
        // stored weights 50 and 100 give 50, 100, 0. Stored weights beyond the last target are
        // dropped, and a null list leaves zeros throughout.
        std::vector<double> lWeights(size_t(lTargets), 0.0);
        const double *lStored = lChannel->GetTargetShapeFullWeights();
        for (int i = 0; lStored && i < lTargets && i < lChannel->GetFullWeightsCount(); ++i)
            lWeights[size_t(i)] = lStored[i];
        Pqx7WriteDoubles(pFile, "FullWeights", lWeights.data(), lTargets);
    });
}

bool KPqxWriterPqx7::WriteBindingBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lTable = KPqxCast<KPqxBindingTableBase>(pObject);
    if (!lTable)
        return false;
    return Pqx7WriteVersioned(*this, pObject, pBlockName, cPqx7BlockVersion, [&](KPqxFile &pFile) {
        for (size_t i = 0; i < lTable->GetEntryCount(); ++i) {
            const KPqxBindingTableEntry &lEntry = lTable->GetEntry(i);
            // The argument picks the side of the entry: true for the source, false for the
            // destination.
            const char *lSourceType = lEntry.GetEntryType(true);
            const char *lDestinationType = lEntry.GetEntryType(false);
            pFile.FieldWriteBegin("Entry");
            pFile.FieldWriteString(lEntry.GetSource());
            // A missing type becomes an empty string so that an entry keeps its four values in
            // place: source, its type, destination, its type.
            pFile.FieldWriteString(lSourceType ? lSourceType : "");
            pFile.FieldWriteString(lEntry.GetDestination());
            pFile.FieldWriteString(lDestinationType ? lDestinationType : "");
            pFile.FieldWriteEnd();
        }
    });
}

} // namespace pqxsdk_2012_0
