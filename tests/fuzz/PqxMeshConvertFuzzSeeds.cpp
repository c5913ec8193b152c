// Writes the seeds of the mesh conversion fuzz target into the folder given: the meshes of the
// conversion tests (cube, L-shaped hexagon, quad with materials, triangle fan, a mesh with
// polygons that cannot be cut) with layers in several modes.
#include "PqxMeshConvertBytes.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0::fuzz;

namespace {

void WriteMeshSeed(const std::string &pFolder, const std::string &pName, const PqxMeshConvertSeed &pSeed)
{
    const std::vector<uint8_t> lBytes = pSeed.Bytes();
    std::ofstream(pFolder + "/" + pName, std::ios::binary)
        .write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
}

} // namespace

int main(int pArgc, char **pArgv)
{
    if (pArgc < 2)
        return 1;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    const std::vector<std::vector<int>> lCube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<std::vector<int>> lL{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    using Element = PqxMeshConvertSeedElement;
    WriteMeshSeed(lFolder, "cube_smooth.mesh",
                  {lCube,
                   {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
                   1,
                   {{Element{ePqxFuzzSmoothing, 4, 0, 12, {}}, Element{ePqxFuzzNormal, 1, 0, 8, {}}}}});
    WriteMeshSeed(lFolder, "lshape_layers.mesh",
                  {lL,
                   {{0, 1, 2, 3, 4, 5}},
                   1,
                   {{Element{ePqxFuzzNormal, 2, 0, 6, {}}, Element{ePqxFuzzMaterial, 3, 0, 1, {}},
                     Element{ePqxFuzzUV, 2, 2, 3, {0, 1, 2, 0, 1, 2}}},
                    {Element{ePqxFuzzColour, 2, 0, 6, {}}, Element{ePqxFuzzMaterial, 3, 2, 1, {0}}}}});
    WriteMeshSeed(lFolder, "quad_groups.mesh",
                  {lL,
                   {{0, 1, 2, 3}, {0, 3, 4, 5}},
                   2,
                   {{Element{ePqxFuzzSmoothing, 3, 0, 2, {}}, Element{ePqxFuzzGroup, 3, 0, 2, {}},
                     Element{ePqxFuzzNormal, 2, 2, 2, {0, 1, 0, 1, 0, 1, 0, 1}}}}});
    WriteMeshSeed(lFolder, "fan.mesh",
                  {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}},
                   1,
                   {{Element{ePqxFuzzSmoothing, 4, 0, 8, {}}, Element{ePqxFuzzBinormal, 2, 0, 12, {}}}}});
    WriteMeshSeed(lFolder, "dropped.mesh",
                  {lL, {{0, 1, 2, 3}, {0, 1}, {0, 1, 40}, {}, {0, 3, 4, 5}}, 1,
                   {{Element{ePqxFuzzNormal, 2, 0, 13, {}}, Element{ePqxFuzzGroup, 3, 1, 5, {4, 3, 2, 1, 0}}}}});
    // Materials by polygon, one without material and one past the node's, with normals per
    // polygon vertex to unshare; the second has its materials on layer 1.
    WriteMeshSeed(lFolder, "cube_materials.mesh",
                  {lCube,
                   {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
                   1,
                   {{Element{ePqxFuzzNormal, 2, 0, 24, {}}, Element{ePqxFuzzMaterial, 3, 2, 0, {0, 1, -1, 1, 7, 0}},
                     Element{ePqxFuzzUV, 3, 2, 3, {0, 1, 2, 0, 1, 2}}, Element{ePqxFuzzColour, 1, 0, 8, {}}}},
                   2});
    WriteMeshSeed(lFolder, "materials_layer1.mesh",
                  {lL,
                   {{0, 1, 2, 3}, {0, 3, 4, 5}},
                   1,
                   {{Element{ePqxFuzzNormal, 2, 0, 8, {}}}, {Element{ePqxFuzzMaterial, 3, 2, 0, {1, 0}}}},
                   3});
    return 0;
}
