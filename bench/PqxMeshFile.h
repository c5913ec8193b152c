#pragma once
// A dense quad mesh the reader benchmarks write as a native file in memory: control points,
// polygon-vertex indices, normals by polygon vertex, one UV set by index to direct and one
// all-same material, in the "Geometry" block of a file of the version.

#include "PqxMemoryFile.h"

#include "fileio/KPqxFile.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace pqxbench {

using pqxsdk_2012_0::KPqxFile;

/// The mesh's arrays as a file stores them.
struct MeshArrays
{
    std::vector<double> mVertices;
    std::vector<int32_t> mPolygonVertices;
    std::vector<double> mNormals;
    std::vector<double> mUVs;
    std::vector<int32_t> mUVIndices;

    size_t Bytes() const
    {
        return mVertices.size() * 8 + mPolygonVertices.size() * 4 + mNormals.size() * 8 + mUVs.size() * 8 +
               mUVIndices.size() * 4;
    }
};

/// The arrays of a grid of side x side quads.
inline MeshArrays MakeMeshArrays(int pSide)
{
    MeshArrays a;
    const int lRow = pSide + 1;
    for (int y = 0; y <= pSide; ++y)
        for (int x = 0; x <= pSide; ++x) {
            a.mVertices.insert(a.mVertices.end(), {double(x), double(y), 0.25 * double((x * y) % 7)});
            a.mUVs.insert(a.mUVs.end(), {double(x) / pSide, double(y) / pSide});
        }
    for (int y = 0; y < pSide; ++y)
        for (int x = 0; x < pSide; ++x) {
            const int p = y * lRow + x;
            const int32_t lCorners[] = {p, p + 1, p + 1 + lRow, p + lRow};
            for (int k = 0; k < 4; ++k) {
                a.mPolygonVertices.push_back(k == 3 ? ~lCorners[k] : lCorners[k]);
                a.mUVIndices.push_back(lCorners[k]);
                a.mNormals.insert(a.mNormals.end(), {0.0, 0.0, 1.0});
            }
        }
    return a;
}

/// Writes an array field: one typed array in version 7, one value per item before.
template <typename T>
inline void WriteArray(KPqxFile &pFile, const char *pName, const std::vector<T> &pValues, bool pTyped)
{
    pFile.FieldWriteBegin(pName);
    if (pTyped) {
        if constexpr (std::is_same_v<T, double>)
            pFile.FieldWriteDoubleArray(int(pValues.size()), pValues.data());
        else
            pFile.FieldWriteIntArray(int(pValues.size()), pValues.data());
    } else {
        for (const T lValue : pValues) {
            if constexpr (std::is_same_v<T, double>)
                pFile.FieldWriteDouble(lValue);
            else
                pFile.FieldWriteInt(lValue);
        }
    }
    pFile.FieldWriteEnd();
}

inline void WriteElementHeader(KPqxFile &pFile, const char *pRecord, const char *pMapping, const char *pReference)
{
    pFile.FieldWriteBegin(pRecord);
    pFile.FieldWriteInt(0);
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", 101);
    pFile.FieldWriteStringField("Name", "");
    pFile.FieldWriteStringField("MappingInformationType", pMapping);
    pFile.FieldWriteStringField("ReferenceInformationType", pReference);
}

inline void WriteElementEnd(KPqxFile &pFile)
{
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// A file in memory holding the mesh block of the arrays as its "Geometry" field.
inline std::vector<unsigned char> MeshFile(const MeshArrays &a, int pVersion, bool pBinary)
{
    const bool lTyped = pVersion >= 7000;
    KPqxFile lFile;
    lFile.SetVersion7(lTyped);
    if (!CreateMemoryFile(lFile, pVersion, pBinary))
        return {};
    lFile.FieldWriteBegin("Geometry");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("GeometryVersion", 124);
    WriteArray(lFile, "Vertices", a.mVertices, lTyped);
    WriteArray(lFile, "PolygonVertexIndex", a.mPolygonVertices, lTyped);
    WriteElementHeader(lFile, "LayerElementNormal", "ByPolygonVertex", "Direct");
    WriteArray(lFile, "Normals", a.mNormals, lTyped);
    WriteElementEnd(lFile);
    WriteElementHeader(lFile, "LayerElementUV", "ByPolygonVertex", "IndexToDirect");
    WriteArray(lFile, "UV", a.mUVs, lTyped);
    WriteArray(lFile, "UVIndex", a.mUVIndices, lTyped);
    WriteElementEnd(lFile);
    WriteElementHeader(lFile, "LayerElementMaterial", "AllSame", "IndexToDirect");
    WriteArray(lFile, "Materials", std::vector<int32_t>{0}, lTyped);
    WriteElementEnd(lFile);
    lFile.FieldWriteBegin("Layer");
    lFile.FieldWriteInt(0);
    lFile.FieldWriteBlockBegin();
    for (const char *lType : {"LayerElementNormal", "LayerElementUV", "LayerElementMaterial"}) {
        lFile.FieldWriteBegin("LayerElement");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Type", lType);
        lFile.FieldWriteIntField("TypedIndex", 0);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return CloseMemoryFile(lFile);
}

} // namespace pqxbench
