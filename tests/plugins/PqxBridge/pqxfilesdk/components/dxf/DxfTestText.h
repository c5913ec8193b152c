/*
 * Builds DXF text by joining strings, with no state kept between calls. Each helper returns whole
 * lines, a group code and then its value, so results can be joined in any order that the format
 * itself allows. Entity texts go into a block or straight into the file text, which wraps them in
 * sections and ends with the "EOF" record. Names and numbers are not checked, so tests can also
 * build faulty input.
 */
#pragma once
// Small DXF texts for the DXF reader's tests: pairs, sections, 3DFACEs, polyface POLYLINEs,
// layers, blocks and insertions.
#include <array>
#include <climits>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

using DxfCorner = std::array<double, 3>;

// Six digits follow the point: 2.25 gives "2.250000", and differences below half a millionth are
// lost.
inline std::string DxfNumber(double pValue)
{
    std::string lText = std::to_string(pValue);
    // std::to_string follows the process locale; the files always have a point.
    for (char &c : lText)
        if (c == ',')
            c = '.';
    return lText;
}

inline std::string DxfPair(int pCode, const std::string &pValue)
{
    return std::to_string(pCode) + "\n" + pValue + "\n";
}

// The axes lie ten codes apart: first code 11 writes x as 11, y as 21 and z as 31.
inline std::string DxfPoint(int pFirstCode, const DxfCorner &pPoint)
{
    return DxfPair(pFirstCode, DxfNumber(pPoint[0])) + DxfPair(pFirstCode + 10, DxfNumber(pPoint[1])) +
           DxfPair(pFirstCode + 20, DxfNumber(pPoint[2]));
}

inline std::string DxfSection(const std::string &pName, const std::string &pBody)
{
    return DxfPair(0, "SECTION") + DxfPair(2, pName) + pBody + DxfPair(0, "ENDSEC");
}

/// A whole file: the tables and blocks sections only when given.
inline std::string DxfFile(const std::string &pEntities, const std::string &pLayers = "", const std::string &pBlocks = "")
{
    std::string lText;
    // Layers and blocks precede the entities that refer to them by name.
    if (!pLayers.empty())
        lText += DxfSection("TABLES", DxfPair(0, "TABLE") + DxfPair(2, "LAYER") + pLayers + DxfPair(0, "ENDTAB"));
    if (!pBlocks.empty())
        lText += DxfSection("BLOCKS", pBlocks);
    return lText + DxfSection("ENTITIES", pEntities) + DxfPair(0, "EOF");
}

inline std::string DxfLayer(const std::string &pName, int pColor)
{
    return DxfPair(0, "LAYER") + DxfPair(2, pName) + DxfPair(70, "0") + DxfPair(62, std::to_string(pColor));
}

/// A 3DFACE; INT_MIN for the colour writes no code 62.
inline std::string DxfFace(const std::string &pLayer, const std::array<DxfCorner, 4> &pCorners, int pColor = INT_MIN)
{
    std::string lText = DxfPair(0, "3DFACE") + DxfPair(8, pLayer);
    // Corner 2 gets codes 12, 22 and 32.
    for (int c = 0; c < 4; ++c)
        lText += DxfPoint(10 + c, pCorners[size_t(c)]);
    // Zero, 256 and negative numbers are colour values that tests may want written, so none of
    // them can mean "no colour".
    if (pColor != INT_MIN)
        lText += DxfPair(62, std::to_string(pColor));
    return lText;
}

/// A polyface POLYLINE of the points and the faces (vertex numbers 71 to 74, from 1).
inline std::string DxfPolyface(const std::string &pLayer, const std::vector<DxfCorner> &pPoints,
                               const std::vector<std::array<int, 4>> &pFaces, int pColor = INT_MIN)
{
    std::string lText = DxfPair(0, "POLYLINE") + DxfPair(8, pLayer) + DxfPair(66, "1") + DxfPair(70, "64") +
                        DxfPair(71, std::to_string(pPoints.size())) + DxfPair(72, std::to_string(pFaces.size()));
    if (pColor != INT_MIN)
        lText += DxfPair(62, std::to_string(pColor));
    // All points precede the faces, because a face names a point by its position in this list.
    for (const DxfCorner &lPoint : pPoints)
        lText += DxfPair(0, "VERTEX") + DxfPair(8, pLayer) + DxfPoint(10, lPoint) + DxfPair(70, "192");
    for (const std::array<int, 4> &lFace : pFaces) {
        lText += DxfPair(0, "VERTEX") + DxfPair(8, pLayer) + DxfPoint(10, {0, 0, 0}) + DxfPair(70, "128");
        // Numbers are written as given: {1, 2, -3, 0} is a triangle, 0 meaning no fourth corner
        // and the minus sign an invisible edge.
        for (int i = 0; i < 4; ++i)
            lText += DxfPair(71 + i, std::to_string(lFace[size_t(i)]));
    }
    return lText + DxfPair(0, "SEQEND") + DxfPair(8, pLayer);
}

inline std::string DxfBlock(const std::string &pName, const DxfCorner &pBase, const std::string &pEntities)
{
    return DxfPair(0, "BLOCK") + DxfPair(8, "0") + DxfPair(2, pName) + DxfPair(70, "0") + DxfPoint(10, pBase) +
           pEntities + DxfPair(0, "ENDBLK");
}

inline std::string DxfInsert(const std::string &pBlock, const DxfCorner &pAt, const DxfCorner &pScale = {1, 1, 1},
                             double pRotation = 0.0)
{
    // The rotation is in degrees; the scale factors follow DXF's x, y and z.
    return DxfPair(0, "INSERT") + DxfPair(8, "0") + DxfPair(2, pBlock) + DxfPoint(10, pAt) +
           DxfPair(41, DxfNumber(pScale[0])) + DxfPair(42, DxfNumber(pScale[1])) + DxfPair(43, DxfNumber(pScale[2])) +
           DxfPair(50, DxfNumber(pRotation));
}

/// A unit triangle in DXF's xy plane, moved by the offset.
inline std::string DxfTriangle(const std::string &pLayer, const DxfCorner &pOffset = {0, 0, 0}, int pColor = INT_MIN)
{
    const double x = pOffset[0], y = pOffset[1], z = pOffset[2];
    // The third corner is repeated as the fourth, which is how a 3DFACE states a triangle.
    return DxfFace(pLayer, {{{x, y, z}, {x + 1, y, z}, {x, y + 1, z}, {x, y + 1, z}}}, pColor);
}

} // namespace pqxsdk_2012_0::test
