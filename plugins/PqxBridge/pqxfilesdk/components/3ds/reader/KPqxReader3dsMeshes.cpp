// The 3DS reader's meshes: a named object's triangles brought from the file's world space into
// the object's own space and the reader's axes, split along smoothing-group borders, with
// their materials, textures, UVs and per-control-point normals. Counts and indices come from
// the file unchecked, so every index is tested against its array before it is used.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsObjects.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTexture.h"
#include "system/KPqxNameTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The control points of a mesh as copies of its vertices: every vertex has its own entry,
/// and a vertex shared by faces whose smoothing groups have no group in common gets one more
/// copy per such set of faces. The copies of a vertex are chained in list order, so finding
/// one takes as long as the vertex has copies, not as long as the list.
class SmoothingSplit3ds
{
public:
    explicit SmoothingSplit3ds(int pVertexCount)
        : mEntries(size_t(pVertexCount))
        , mLastCopy(size_t(pVertexCount))
    {
        for (int i = 0; i < pVertexCount; ++i)
            mLastCopy[size_t(i)] = i;
    }

    int GetCount() const { return int(mEntries.size()); }

    /// A face of the mask uses the vertex: the first copy sharing a group with the mask takes
    /// the mask's groups, else a new copy is made. Faces without groups share one copy among
    /// themselves.
    void Visit(int pVertex, uint32_t pMask)
    {
        Entry &lFirst = mEntries[size_t(pVertex)];
        if (!lFirst.mUsed) {
            lFirst.mUsed = true;
            lFirst.mMask = pMask;
            return;
        }
        for (int k = pVertex; k >= 0; k = mEntries[size_t(k)].mNext) {
            if (Matches(mEntries[size_t(k)], pMask)) {
                mEntries[size_t(k)].mMask |= pMask;
                return;
            }
        }
        const int lCopy = GetCount();
        Entry lEntry;
        lEntry.mUsed = true;
        lEntry.mMask = pMask;
        mEntries.push_back(lEntry);
        mEntries[size_t(mLastCopy[size_t(pVertex)])].mNext = lCopy;
        mLastCopy[size_t(pVertex)] = lCopy;
    }

    /// The control point a corner of a face of the mask uses: the first copy of the vertex
    /// sharing a group with the mask, or without groups for a mask without groups; the vertex
    /// itself when there is none.
    int ControlPoint(int pVertex, uint32_t pMask) const
    {
        if (!mEntries[size_t(pVertex)].mUsed)
            return pVertex;
        for (int k = pVertex; k >= 0; k = mEntries[size_t(k)].mNext)
            if (Matches(mEntries[size_t(k)], pMask))
                return k;
        return pVertex;
    }

private:
    struct Entry
    {
        bool mUsed = false;
        uint32_t mMask = 0;
        int mNext = -1;
    };

    static bool Matches(const Entry &pEntry, uint32_t pMask)
    {
        return pMask == 0 ? pEntry.mMask == 0 : (pEntry.mMask & pMask) != 0;
    }

    std::vector<Entry> mEntries;
    std::vector<int> mLastCopy;
};

/// The inverse of a mesh's object matrix, which takes the object's own space to the file's
/// world space (row vectors: three rotation rows, then the translation row). A matrix whose
/// rotation part has (almost) no volume counts as the identity.
class ObjectSpace3ds
{
public:
    explicit ObjectSpace3ds(const float pMatrix[12])
    {
        double lRows[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                lRows[i][j] = pMatrix[3 * i + j];
            mTranslation[i] = pMatrix[9 + i];
        }
        const double lDeterminant = lRows[0][0] * (lRows[1][1] * lRows[2][2] - lRows[1][2] * lRows[2][1]) -
                                    lRows[0][1] * (lRows[1][0] * lRows[2][2] - lRows[1][2] * lRows[2][0]) +
                                    lRows[0][2] * (lRows[1][0] * lRows[2][1] - lRows[1][1] * lRows[2][0]);
        // The threshold is the single-precision 1e-6 the files' matrices are written with.
        if (!(std::fabs(lDeterminant) >= double(1e-6f))) {
            for (int i = 0; i < 3; ++i) {
                mTranslation[i] = 0.0;
                for (int j = 0; j < 3; ++j)
                    mInverse[i][j] = i == j ? 1.0 : 0.0;
            }
            return;
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The cofactor of (j, i) over the determinant.
                const int j1 = (j + 1) % 3, j2 = (j + 2) % 3, i1 = (i + 1) % 3, i2 = (i + 2) % 3;
                mInverse[i][j] = (lRows[j1][i1] * lRows[j2][i2] - lRows[j1][i2] * lRows[j2][i1]) / lDeterminant;
            }
        }
    }

    /// The point in the object's own space.
    void Apply(const Tk3dsPoint &pPoint, double outPoint[3]) const
    {
        const double lMoved[3] = {pPoint.mX - mTranslation[0], pPoint.mY - mTranslation[1],
                                  pPoint.mZ - mTranslation[2]};
        for (int j = 0; j < 3; ++j)
            outPoint[j] = lMoved[0] * mInverse[0][j] + lMoved[1] * mInverse[1][j] + lMoved[2] * mInverse[2][j];
    }

private:
    double mInverse[3][3];
    double mTranslation[3];
};

/// The user-data key under which a mesh keeps its material list: the mesh itself.
uint64_t MaterialListKey3ds(const KPqxMesh &pMesh)
{
    return uint64_t(reinterpret_cast<uintptr_t>(&pMesh));
}

/// A layer element mapped and referenced as given, set on the layer by the setter.
template <typename Element>
Element *NewLayerElement3ds(KPqxMesh &pMesh, int pMapping)
{
    Element *lElement = Element::Create(&pMesh, "");
    if (lElement) {
        lElement->SetMappingMode(pMapping);
        lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    }
    return lElement;
}

/// Sizes the element's index array to one item per polygon and writes the items.
void WritePolygonIndices3ds(KPqxLayerElement *pElement, KPqxLayerElementArrayTemplate<int> &pIndices,
                            const std::vector<int> &pItems)
{
    if (!pElement || (pElement->GetMappingMode() != KPqxLayerElement::eBY_POLYGON &&
                      pElement->GetReferenceMode() != KPqxLayerElement::eINDEX_TO_DIRECT))
        return;
    pIndices.Resize(int(pItems.size()));
    if (int *lItems = pIndices.GetLocked(KPqxLayerElementArray::eLOCK_WRITE)) {
        std::copy(pItems.begin(), pItems.end(), lItems);
        void *lBuffer = lItems;
        pIndices.Release(&lBuffer);
    }
}

} // namespace

KPqxArray<KPqxSurfaceMaterial *> *KPqxReader3ds::MeshMaterialList(const KPqxMesh &pMesh)
{
    return static_cast<KPqxArray<KPqxSurfaceMaterial *> *>(pMesh.GetUserDataPtr(MaterialListKey3ds(pMesh)));
}

void KPqxReader3ds::FreeMeshMaterialList(KPqxMesh &pMesh)
{
    if (KPqxArray<KPqxSurfaceMaterial *> *lList = MeshMaterialList(pMesh)) {
        KPqxDelete(lList);
        pMesh.SetUserDataPtr(MaterialListKey3ds(pMesh), nullptr);
    }
}

bool KPqxReader3ds::BuildMesh(const Tk3dsMesh *pRecord, KPqxMesh *pMesh)
{
    if (!pRecord || !pMesh)
        return true;
    const Tk3dsMesh &lRecord = *pRecord;
    // An array the record lacks counts as empty, whatever its count says.
    const int lVertexCount = lRecord.mVertices ? lRecord.mVertexCount : 0;
    const int lTexVertCount = lRecord.mTexVerts ? lRecord.mTexVertCount : 0;
    const int lFaceCount = lRecord.mFaces ? lRecord.mFaceCount : 0;
    const bool lSmoothing = mOptions.mSmoothgroup && lRecord.mSmoothGroups;
    const auto lMask = [&](int pFace) { return lSmoothing ? lRecord.mSmoothGroups[pFace] : 0u; };
    const auto lCorners = [&](int pFace) {
        const Tk3dsFace &lFace = lRecord.mFaces[pFace];
        return std::array<int, 3>{lFace.mV1, lFace.mV2, lFace.mV3};
    };

    // Faces naming a vertex beyond the vertices are left out.
    int lSkipped = 0;
    std::vector<int> lFaces;
    lFaces.reserve(size_t(lFaceCount));
    int lUVSlots = 0;
    for (int f = 0; f < lFaceCount; ++f) {
        const std::array<int, 3> lFace = lCorners(f);
        if (std::max({lFace[0], lFace[1], lFace[2]}) >= lVertexCount) {
            ++lSkipped;
            continue;
        }
        lFaces.push_back(f);
        lUVSlots = std::max({lUVSlots, lFace[0] + 1, lFace[1] + 1, lFace[2] + 1});
    }

    SmoothingSplit3ds lSplit(lVertexCount);
    if (lSmoothing)
        for (const int f : lFaces)
            for (const int v : lCorners(f))
                lSplit.Visit(v, lMask(f));

    pMesh->InitControlPoints(lSplit.GetCount());
    pMesh->InitNormals();
    pMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
    pMesh->InitTextureIndices(KPqxLayerElement::eBY_POLYGON, KPqxLayerElement::eDIFFUSE_TEXTURES);
    pMesh->InitTextureUVIndices(KPqxLayerElement::eBY_POLYGON_VERTEX, KPqxLayerElement::eDIFFUSE_TEXTURES);
    const ObjectSpace3ds lObjectSpace(lRecord.mMeshMatrix);

    // The material and the first and second texture of every face, from the material groups.
    std::vector<int> lFaceMaterial(size_t(lFaceCount), 0), lFaceFirst(size_t(lFaceCount), 0),
        lFaceSecond(size_t(lFaceCount), 0);
    bool lSecondTextures = false;
    const int lGroupCount = lRecord.mMatGroups ? lRecord.mMatGroupCount : 0;
    for (int g = 0; g < lGroupCount; ++g) {
        const Tk3dsMatGroup &lGroup = lRecord.mMatGroups[g];
        const KString lName = FieldText(lGroup.mMaterialName, kTk3dsMatGroupNameSize);
        int lMaterialIndex = 0, lFirstIndex = 0, lSecondIndex = 0;
        KPqxSurfaceMaterial *lMaterial = mOptions.mMaterial ? FindMaterialByName(lName.BufferConst()) : nullptr;
        if (lMaterial) {
            KPqxArray<KPqxSurfaceMaterial *> *lList = MeshMaterialList(*pMesh);
            if (!lList) {
                lList = KPqxNew<KPqxArray<KPqxSurfaceMaterial *>>();
                pMesh->SetUserDataPtr(MaterialListKey3ds(*pMesh), lList);
            }
            if (lList) {
                lMaterialIndex = lList->Find(lMaterial);
                if (lMaterialIndex < 0)
                    lMaterialIndex = std::max(lList->Add(lMaterial), 0);
            }
            const Tk3dsMaterial *lMaterialRecord = mMaterialRecords.empty() ? nullptr : mMaterialRecords.front();
            for (const Tk3dsMaterial *lCandidate : mMaterialRecords) {
                if (FieldText(lCandidate->mName, kTk3dsMaterialNameSize) == lName) {
                    lMaterialRecord = lCandidate;
                    break;
                }
            }
            const auto *lPair = lTexVertCount > 0 && lMaterialRecord &&
                                        lMaterialRecord->mMaps[kTk3dsTextureMap].mName[0] && mOptions.mTexture &&
                                        mTextureTable
                                    ? static_cast<const TexturePair *>(mTextureTable->Find(lName.BufferConst()))
                                    : nullptr;
            if (lPair && lPair->mFirst)
                lFirstIndex = pMesh->AddTexture(lPair->mFirst, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
            if (lPair && lPair->mSecond) {
                lSecondIndex = pMesh->AddTexture(lPair->mSecond, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
                lSecondTextures = true;
            }
        }
        const int lListed = lGroup.mFaces ? lGroup.mFaceCount : 0;
        for (int k = 0; k < lListed; ++k) {
            const int lFace = lGroup.mFaces[k];
            if (lFace >= lFaceCount) {
                ++lSkipped;
                continue;
            }
            lFaceMaterial[size_t(lFace)] = lMaterialIndex;
            lFaceFirst[size_t(lFace)] = lFirstIndex;
            lFaceSecond[size_t(lFace)] = lSecondIndex;
        }
    }

    // The second layer holds the first textures of faces whose material has two.
    KPqxLayer *lSecondLayer = nullptr;
    if (lSecondTextures) {
        while (pMesh->GetLayerCount() < 2 && pMesh->CreateLayer() >= 0) {
        }
        lSecondLayer = pMesh->GetLayer(1);
    }
    if (lSecondLayer) {
        if (!lSecondLayer->GetMaterials())
            lSecondLayer->SetMaterials(
                NewLayerElement3ds<KPqxLayerElementMaterial>(*pMesh, KPqxLayerElement::eBY_POLYGON));
        if (!lSecondLayer->GetUVs())
            lSecondLayer->SetUVs(NewLayerElement3ds<KPqxLayerElementUV>(*pMesh, KPqxLayerElement::eBY_POLYGON_VERTEX));
        if (!lSecondLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES)) {
            auto *lTextures = NewLayerElement3ds<KPqxLayerElementTexture>(*pMesh, KPqxLayerElement::eBY_POLYGON);
            if (lTextures)
                lTextures->SetBlendMode(1);
            lSecondLayer->SetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES, lTextures);
        }
    }

    // UVs by vertex index: a vertex beyond the texture vertices, or a mesh without them, has
    // (0, 0).
    KPqxLayerElementUV *lUVs = pMesh->GetLayer(0) ? pMesh->GetLayer(0)->GetUVs() : nullptr;
    if (lUVs && lUVSlots > 0) {
        lUVs->GetDirectArray().Resize(lUVSlots);
        if (KPqxVector2 *lItems = lUVs->GetDirectArray().GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE)) {
            for (const int f : lFaces)
                for (const int v : lCorners(f))
                    if (v < lTexVertCount)
                        lItems[v] = KPqxVector2(lRecord.mTexVerts[v].mU, lRecord.mTexVerts[v].mV);
            void *lBuffer = lItems;
            lUVs->GetDirectArray().Release(&lBuffer);
        }
    }

    const double lScale = mOptions.mReferenceNode ? 1.0 : mScale;
    pMesh->ReservePolygons(int(lFaces.size()), 3 * int(lFaces.size()));
    KPqxVector4 *lPoints = pMesh->GetControlPoints();
    std::vector<int> lSecondMaterials, lSecondLayerTextures;
    for (const int f : lFaces) {
        const int lMaterialIndex = mOptions.mMaterial && lFaceMaterial[size_t(f)] >= 0 ? lFaceMaterial[size_t(f)] : 0;
        int lTextureIndex = mOptions.mTexture && lFaceFirst[size_t(f)] >= 0 ? lFaceFirst[size_t(f)] : 0;
        int lSecondLayerTexture = 0;
        if (mOptions.mTexture && lFaceSecond[size_t(f)] > 0) {
            lSecondLayerTexture = lTextureIndex;
            lTextureIndex = lFaceSecond[size_t(f)];
        }
        pMesh->BeginPolygon(lMaterialIndex, lTextureIndex, -1, true);
        lSecondMaterials.push_back(lMaterialIndex);
        lSecondLayerTextures.push_back(lSecondLayerTexture);
        for (const int v : lCorners(f)) {
            double lPoint[3];
            lObjectSpace.Apply(lRecord.mVertices[v], lPoint);
            const int c = lSmoothing ? lSplit.ControlPoint(v, lMask(f)) : v;
            if (lPoints)
                lPoints[c] = KPqxVector4(lPoint[0] * lScale, lPoint[2] * lScale, -lPoint[1] * lScale);
            pMesh->AddPolygon(c, v);
        }
        pMesh->EndPolygon();
    }
    if (lSecondLayer) {
        if (KPqxLayerElementMaterial *lMaterials = lSecondLayer->GetMaterials())
            WritePolygonIndices3ds(lMaterials, lMaterials->GetIndexArray(), lSecondMaterials);
        if (KPqxLayerElementTexture *lTextures = lSecondLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES))
            WritePolygonIndices3ds(lTextures, lTextures->GetIndexArray(), lSecondLayerTextures);
        KPqxLayerElementUV *lSecondUVs = lSecondLayer->GetUVs();
        if (lUVs && lSecondUVs && lSecondUVs->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX &&
            lSecondUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
            *lSecondUVs = *lUVs;
    }

    // Every face adds its unnormalised normal to its corners' control points.
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    if (lPoints && pMesh->GetNormals(&lNormals) && lNormals->GetCount() == pMesh->GetControlPointsCount()) {
        std::vector<double> lSums(3 * size_t(pMesh->GetControlPointsCount()), 0.0);
        const int *lVertices = pMesh->GetPolygonVertices();
        for (int p = 0; lVertices && p < pMesh->GetPolygonCount(); ++p) {
            const int *c = lVertices + pMesh->GetPolygonVertexStart(p);
            const KPqxVector4 lNormal = (lPoints[c[2]] - lPoints[c[1]]).CrossProduct(lPoints[c[0]] - lPoints[c[1]]);
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a)
                    lSums[3 * size_t(c[k]) + size_t(a)] += lNormal[a];
        }
        if (KPqxVector4 *lItems = lNormals->GetLocked(KPqxLayerElementArray::eLOCK_WRITE)) {
            for (int i = 0; i < pMesh->GetControlPointsCount(); ++i) {
                KPqxVector4 lNormal(lSums[3 * size_t(i)], lSums[3 * size_t(i) + 1], lSums[3 * size_t(i) + 2]);
                lNormal.Normalize();
                lItems[i] = lNormal;
            }
            void *lBuffer = lItems;
            lNormals->Release(&lBuffer);
        }
    }

    if (lSkipped > 0)
        mMessageText += "Mesh " + FieldText(lRecord.mName, kTk3dsObjectNameSize) + ": " +
                        std::to_string(lSkipped).c_str() + " faces with invalid indices skipped.\n";
    return true;
}

} // namespace pqxsdk_2012_0
