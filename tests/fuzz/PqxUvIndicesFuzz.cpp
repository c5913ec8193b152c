// The UV helpers of the interchange mesh import over arbitrary bytes: an SDK mesh with one UV
// element of any mapping, reference and array lengths, a framework mesh with any texture
// coordinates, and affine matrices of any doubles. Every corner of every polygon (and corners
// and polygons beyond) is asked for its UV index, the framework mesh for its UV tiles and each
// matrix turned into a framework matrix. Every answer is allowed as long as a UV index is -1 or
// an item of the direct array; nothing may crash, read outside an array or leak.
//
//   points        n, then n x (x, y, z) signed bytes
//   polygons      m, then per polygon a size byte (0 .. 15) and that many control-point bytes
//                 (value - 8)
//   UV element    mapping (0 .. 5), reference (0 .. 2), direct count, index count, then the
//                 index items as two bytes each (a signed 16-bit value)
//   mesh          a byte whose low bit chooses quads, a face count (0 .. 15), then per corner a
//                 coordinate selector and two signed bytes (u, v) / 16; selector 1 puts NaN, 2
//                 an infinity, 3 the largest float in place of u
//   matrices      the rest, 72 bytes (nine doubles: translation, rotation, scaling) each
#include "FuzzHarness.h"

#include "PqxBridge/Importers/MatrixFromPqx.h"
#include "PqxBridge/Importers/MeshImporter.h"

#include "TC.h"
#include "subdivision/XSubdivisionLevel.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// The input read one byte at a time; past the end every byte reads 0.
class PqxUvFuzzReader
{
public:
    PqxUvFuzzReader(const uint8_t *pData, size_t iSize) : m_pData(pData), m_iSize(iSize) {}
    int Byte() { return m_iAt < m_iSize ? m_pData[m_iAt++] : 0; }
    int Signed() { return int(int8_t(uint8_t(Byte()))); }
    size_t Position() const { return m_iAt; }

private:
    const uint8_t *m_pData;
    size_t m_iSize;
    size_t m_iAt = 0;
};

KPqxMesh *PqxUvFuzzMesh(KPqxSdkManager *pManager, PqxUvFuzzReader &cIn)
{
    KPqxMesh *pMesh = KPqxMesh::Create(pManager, "fuzz");
    const int iPoints = cIn.Byte();
    pMesh->InitControlPoints(iPoints);
    for (int i = 0; i < iPoints; ++i)
    {
        const double x = cIn.Signed(), y = cIn.Signed(), z = cIn.Signed();
        pMesh->SetControlPointAt(KPqxVector4(x, y, z), i);
    }
    const int iPolygons = cIn.Byte();
    for (int p = 0; p < iPolygons; ++p)
    {
        const int iSize = cIn.Byte() % 16;
        std::vector<int> aCorners;
        for (int k = 0; k < iSize; ++k)
            aCorners.push_back(cIn.Byte() - 8);
        pMesh->AppendPolygonVertices(aCorners.data(), iSize);
    }
    return pMesh;
}

KPqxLayerElementUV *PqxUvFuzzElement(KPqxMesh *pMesh, PqxUvFuzzReader &cIn)
{
    KPqxLayerElementUV *pUVs = KPqxLayerElementUV::Create(pMesh, "uvs");
    pUVs->SetMappingMode(cIn.Byte() % 6);
    pUVs->SetReferenceMode(cIn.Byte() % 3);
    const int iDirect = cIn.Byte(), iIndices = cIn.Byte();
    for (int i = 0; i < iDirect; ++i)
        pUVs->GetDirectArray().Add(KPqxVector2(i, 0.5));
    for (int i = 0; i < iIndices; ++i)
    {
        const int iLow = cIn.Byte(), iHigh = cIn.Byte();
        pUVs->GetIndexArray().Add(int(int16_t(uint16_t(iLow | (iHigh << 8)))));
    }
    return pUVs;
}

void PqxUvFuzzIndices(const KPqxMesh *pMesh, const KPqxLayerElementUV *pUVs)
{
    const int iDirect = pUVs->GetDirectArray().GetCount();
    for (int p = -1; p <= pMesh->GetPolygonCount(); ++p)
        for (int k = -1; k <= pMesh->GetPolygonSize(p) + 1; ++k)
        {
            const int iIndex = kalvex::MeshImporter::UVIndex(pMesh, pUVs, p, k);
            if (iIndex < -1 || iIndex >= iDirect)
                std::abort();
        }
}

float PqxUvFuzzCoordinate(int iSelector, int iValue)
{
    switch (iSelector % 4)
    {
    case 1:
        return std::numeric_limits<float>::quiet_NaN();
    case 2:
        return iValue < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    case 3:
        return iValue < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    default:
        return float(iValue) / 16.0f;
    }
}

void PqxUvFuzzTiles(PqxUvFuzzReader &cIn)
{
    const bool bQuads = (cIn.Byte() & 1) != 0;
    const unsigned iFaces = unsigned(cIn.Byte() % 16), iSides = bQuads ? 4u : 3u;
    XSubdivisionLevel cLevel(iFaces, iFaces * iSides, 0u, 0u, bQuads);
    if (iFaces != 0)
        cLevel.SetTCCount(iFaces * iSides);
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            const int iSelector = cIn.Byte();
            const float u = PqxUvFuzzCoordinate(iSelector, cIn.Signed());
            const float v = float(cIn.Signed()) / 16.0f;
            const unsigned t = f * iSides + k;
            cLevel.VertexTC(t) = kalvex::TC(u, v);
            if (bQuads)
                cLevel.SetQuadTCI(f, k, t);
            else
                cLevel.SetTriangleTCI(f, k, t);
        }
    (void)kalvex::MeshImporter::UVsWithinTiles(&cLevel);
}

void PqxUvFuzzMatrices(const uint8_t *pData, size_t iSize)
{
    for (size_t iAt = 0; iAt + 72 <= iSize; iAt += 72)
    {
        double aValues[9];
        std::memcpy(aValues, pData + iAt, sizeof(aValues));
        const KPqxAffineMatrix cMatrix(KPqxVector4(aValues[0], aValues[1], aValues[2], 0),
                                       KPqxVector4(aValues[3], aValues[4], aValues[5], 0),
                                       KPqxVector4(aValues[6], aValues[7], aValues[8], 0));
        (void)kalvex::MatrixFromPqx(cMatrix);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-pqx-uv-indices-%2"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    // One manager for the process: making one per input would be most of the run's time.
    static KPqxSdkManager *s_pManager = KPqxSdkManager::Create();
    PqxUvFuzzReader cIn(pData, iSize);
    KPqxMesh *pMesh = PqxUvFuzzMesh(s_pManager, cIn);
    KPqxLayerElementUV *pUVs = PqxUvFuzzElement(pMesh, cIn);
    PqxUvFuzzIndices(pMesh, pUVs);
    pUVs->Destroy();
    pMesh->Destroy();
    PqxUvFuzzTiles(cIn);
    const size_t iUsed = std::min(iSize, cIn.Position());
    PqxUvFuzzMatrices(pData + iUsed, iSize - iUsed);
    return 0;
}
