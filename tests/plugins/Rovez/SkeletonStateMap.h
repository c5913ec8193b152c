/*
 * Turns the state of a skeleton and its geometries into a map from readable field names to bytes,
 * and lists the names whose bytes differ between two such maps. A test calls SkeletonStateOf
 * before and after an operation and passes both maps to Differences, where an empty result means
 * nothing recorded has changed. Object links are stored as identifiers, indices or words instead
 * of addresses, so a rebuilt skeleton can compare equal to the one it replaces. The geometries
 * passed in must not be null.
 */
#pragma once
// Every piece of state a skeleton and its geometries hold, as named fields, found from the
// geometries (not from a skeleton pointer, which a rebuilt skeleton does not keep), so that a
// test names each field that differs between two moments.

#include "PosingFixture.h"

#include "Rovez/SkeletonReference.h"

#include <map>
#include <string>
#include <vector>

namespace kalvex::test {

using StateMap = std::map<std::string, QByteArray>;

// Order counts, and a null entry is written out, so a list holding A and null gives "A;<null>;"
// and differs from one holding A alone.
inline QByteArray IDs(const QVector<Geometry *> &aGeometries)
{
    QByteArray a;
    for (const Geometry *pGeometry : aGeometries)
        a += (pGeometry ? pGeometry->StringID().toUtf8() : QByteArray("<null>")) + ';';
    return a;
}

/// The skeleton of the first posed geometry, and every geometry's reference, levels and layers.
inline StateMap SkeletonStateOf(const std::vector<const Geometry *> &aGeometries)
{
    StateMap s;
    const Skeleton *pSkeleton = nullptr;
    for (const Geometry *pGeometry : aGeometries)
    {
        // The identifier prefixes each key of this geometry, so two geometries with the same
        // identifier would overwrite each other's fields.
        const std::string g = pGeometry->StringID().toStdString() + ' ';
        const SkeletonReference *pReference = ReferenceOf(pGeometry);
        if (pReference)
        {
            // The first skeleton found is the one described below. For later geometries only the
            // presence of a skeleton is noted here; whether they belong to this one shows in the
            // mesh list.
            if (!pSkeleton)
                pSkeleton = pReference->m_pSkeleton.Value();
            s[g + "reference"] = RawBytes(pReference->m_iTransformationStatus) + RawBytes(pReference->m_mSkeletonToMesh) +
                                 RawBytes(pReference->m_mMeshToSkeleton) + RawBytes(pReference->m_cSkeletonToMesh) +
                                 RawBytes(pReference->m_cMeshToSkeleton) +
                                 QByteArray(pReference->m_pSkeleton.Value() ? "skeleton" : "none") +
                                 QByteArray(pReference->m_pGeometry == pGeometry ? "geometry" : "other");
        }
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
        {
            const SubdivisionLevel *pLevel = pGeometry->Level(l);
            const std::string sLevel = g + "level " + std::to_string(l) + ' ';
            // A level without bone data gets none of these three keys, so gaining or losing the
            // data is reported even if its arrays are empty.
            if (const auto *pData = dynamic_cast<const MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u)))
            {
                s[sLevel + "joint slots"] = RawBytes(pData->m_aVertexData);
                s[sLevel + "colours"] = RawBytes(pData->m_aColors);
                QByteArray aParents;
                for (const MeshBoneData::ParentWeights &e : pData->m_aParentWeights)
                    aParents += RawBytes(e.m_iBone) + RawBytes(e.m_aWeights) + '|';
                s[sLevel + "parent weights"] = aParents;
            }
            QByteArray aPositions;
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                aPositions += RawBytes(pLevel->VertexPosition(v));
            s[sLevel + "positions"] = aPositions;
            // Vertices with a zero offset are skipped, so a layer that lists an unmoved vertex
            // equals one that does not list it. An active layer with no offsets still gets an
            // empty entry, which differs from having no active layer.
            if (LayerMeshData *pLayer = pLevel->ActiveLayer())
            {
                QByteArray aOffsets;
                for (unsigned k = 0; k < pLayer->VertexCount(); ++k)
                    if (const Vector d = pLayer->VertexDelta(k); d != Vector())
                        aOffsets += RawBytes(pLayer->MeshVertexIndex(k)) + RawBytes(d);
                s[sLevel + "layer offsets"] = aOffsets;
            }
        }
    }
    // The geometry fields alone are returned, so comparing with a later state that has a skeleton
    // reports all the skeleton's fields as new.
    if (!pSkeleton)
        return s;
    s["skeleton name"] = pSkeleton->StringID().toUtf8();
    s["skeleton flags"] = RawBytes(pSkeleton->m_bPosingActive) + RawBytes(pSkeleton->m_bMirrorColoring);
    const Transformation *pPlacement = pSkeleton->TransformationNode();
    s["skeleton placement"] = pPlacement ? RawBytes(pPlacement->LocalToWorldMatrix()) : QByteArray("none");
    s["selection"] = QByteArray::number(pSkeleton->m_pSelectedBone ? pSkeleton->m_pSelectedBone->m_iIndex : -1);
    s["mesh list"] = IDs(pSkeleton->m_aSkeletonGeometries);
    // Free slots at the end of the table are the same as none: the next joint takes the first.
    int iUsed = pSkeleton->BoneCount();
    // A table of skeleton, joint, null, null counts as 2, while skeleton, null, joint stays at 3
    // and records slot 1 as vacant.
    while (iUsed > 0 && !pSkeleton->m_aBones[iUsed - 1])
        --iUsed;
    s["joint table size"] = QByteArray::number(iUsed);
    for (int i = 0; i < iUsed; ++i)
    {
        const Bone *pBone = pSkeleton->m_aBones[i];
        const std::string j = "joint " + std::to_string(i) + ' ';
        if (!pBone)
        {
            s[j + "vacant"] = "yes";
            continue;
        }
        const auto *pParent = dynamic_cast<const Bone *>(pBone->Parent());
        // The parent is -1 for slot 0, whatever the skeleton hangs under, and for a joint whose
        // parent is not a bone.
        s[j + "name, index, parent"] = pBone->Name().toUtf8() + ' ' + QByteArray::number(pBone->m_iIndex) + ' ' +
                                       QByteArray::number(pParent && i > 0 ? pParent->m_iIndex : -1);
        s[j + "partner"] = QByteArray::number(pBone->m_iMirrorIndex);
        s[j + "pending"] = RawBytes(pBone->m_cRigidTransformation) + RawBytes(pBone->m_mLive) +
                           RawBytes(pBone->m_iTransformationMode);
        s[j + "accumulated"] = RawBytes(pBone->m_mAccumulated);
        s[j + "rest pivot"] = RawBytes(pBone->m_vPivot);
        s[j + "geometries"] = IDs(pBone->m_aGeometries);
        s[j + "empty"] = QByteArray::number(pBone->m_bEmpty);
        s[j + "skeleton"] = QByteArray(pBone->m_pSkeleton == pSkeleton ? "own" : "other");
    }
    return s;
}

/// The names of the fields that differ (or exist in one state only), or empty.
inline std::string Differences(const StateMap &a, const StateMap &b)
{
    // From {x=1, y=2} to {x=1, y=3, z=4} the result is "y; z (new); ". A key missing from the
    // second state is listed like a changed one, without a mark. Keys come in text order, so
    // "joint 10" precedes "joint 2".
    std::string sOut;
    for (const auto &[sKey, aValue] : a)
        if (auto it = b.find(sKey); it == b.end() || it->second != aValue)
            sOut += sKey + "; ";
    for (const auto &[sKey, aValue] : b)
        if (!a.count(sKey))
            sOut += sKey + " (new); ";
    return sOut;
}

} // namespace kalvex::test
