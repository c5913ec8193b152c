// Writes the seeds of the mesh import fuzz target into the folder given: the meshes of the mesh
// import tests after the byte 0 (triangle with UVs, quad with a -1 UV index, hexagon, triangle
// and quad, degenerate and out-of-range polygons, no polygons, indexed UVs, normals by corner),
// and stored Sendlink data nodes of class versions 0 and 1 after the byte 1.
#include "PqxMeshConvertBytes.h"
#include "PqxSeedFiles.h"
#include "PqxSendlinkByteStream.h"

#include "geometry/KPqxLayerElement.h"

#include <vector>

using pqxsdk_2012_0::KPqxLayerElement;
using pqxsdk_2012_0::fuzz::PqxMeshConvertSeed;
using pqxsdk_2012_0::fuzz::PqxMeshConvertSeedElement;

int main(int argc, char **argv)
{
    using Element = PqxMeshConvertSeedElement;
    constexpr int eNormal = pqxsdk_2012_0::fuzz::ePqxFuzzNormal, eUV = pqxsdk_2012_0::fuzz::ePqxFuzzUV;
    constexpr int eByPoint = KPqxLayerElement::eBY_VERTICE, eByCorner = KPqxLayerElement::eBY_POLYGON_VERTEX;
    constexpr int eDirect = KPqxLayerElement::eDIRECT, eIndexed = KPqxLayerElement::eINDEX_TO_DIRECT;
    const std::vector<std::vector<int>> aHexagon{{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 2, 0}, {-1, 1, 0}, {0, 0, 0}};
    const std::vector<std::vector<int>> aTriangle(aHexagon.begin(), aHexagon.begin() + 3);
    const std::vector<std::vector<int>> aQuad(aHexagon.begin(), aHexagon.begin() + 4);
    const std::vector<PqxMeshConvertSeed> aMeshes = {
        {aTriangle, {{0, 1, 2}}, 0, {{Element{eUV, eByCorner, eDirect, 3, {}}}}},
        {aQuad, {{0, 1, 2, 3}}, 0, {{Element{eUV, eByCorner, eIndexed, 3, {0, -1, 2, 2}}}}},
        {aHexagon, {{0, 1, 2, 3, 4, 5}}, 0, {}},
        {aHexagon, {{0, 1, 2}, {2, 3, 4, 5}}, 0, {{Element{eNormal, eByPoint, eDirect, 6, {}}}}},
        {aHexagon, {{0, 1, 2}, {0, 1, 2, 3, 4, 5}, {0, 1}}, 0, {}},
        {aTriangle, {{0, 2, 7}}, 0, {}},
        {aTriangle, {}, 0, {}},
        {aQuad, {{0, 1, 2, 3}}, 0, {{Element{eUV, eByPoint, eIndexed, 2, {0, 1, 1, 0}}}}},
        {aQuad, {{0, 1, 2, 3}}, 0, {{Element{eNormal, eByCorner, eDirect, 4, {}}}, {Element{eUV, eByCorner, eDirect, 4, {}}}}},
    };
    std::vector<std::vector<unsigned char>> aSeeds;
    for (const PqxMeshConvertSeed &cMesh : aMeshes)
    {
        const std::vector<uint8_t> aBytes = cMesh.Bytes();
        fuzz::AddPrefixedSeed(aSeeds, 0, std::vector<unsigned char>(aBytes.begin(), aBytes.end()));
    }
    for (const int iVersion : {0, 1})
    {
        kalvex::PqxSendlinkData cNode;
        cNode.m_bZUp = true;
        fuzz::PqxSendlinkByteStream cStream(iVersion, true);
        cNode.Serialize(cStream);
        // The node's own data, after the tree node part that the target puts first.
        const QByteArray aOwn = cStream.Bytes().mid(fuzz::PqxSendlinkTreeNodePart(iVersion).size());
        std::vector<unsigned char> aBytes{static_cast<unsigned char>(iVersion)};
        aBytes.insert(aBytes.end(), aOwn.begin(), aOwn.end());
        fuzz::AddPrefixedSeed(aSeeds, 1, aBytes);
    }
    return fuzz::WritePqxSeedFiles(argc, argv, aSeeds);
}
