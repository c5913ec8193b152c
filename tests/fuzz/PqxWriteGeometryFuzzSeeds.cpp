// Writes the seed corpus of the geometry writer target into the folder given as the argument:
// a triangle and a quad with normals, UVs, materials and a texture element; a grid NURBS asking
// for a flip with a shape of the mesh's point count; the same with an index outside the points
// and a shape of another count.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteGeometrySeed(const std::filesystem::path &pFolder, const std::string &pName, const std::vector<uint8_t> &pBytes)
{
    std::ofstream lFile(pFolder / pName, std::ios::binary);
    lFile.write(reinterpret_cast<const char *>(pBytes.data()), std::streamsize(pBytes.size()));
    return bool(lFile);
}

/// Index bytes are stored 2 above their value.
uint8_t GeometrySeedIndex(int pValue) { return uint8_t(pValue + 2); }

std::vector<uint8_t> GeometrySeedScene(int pBadIndex, uint8_t pFlags)
{
    std::vector<uint8_t> b;
    b.push_back(5); // points
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c)
            b.push_back(GeometrySeedIndex(i + c));
    b.push_back(2); // polygons: a triangle and a quad
    b.push_back(0);
    for (int v : {0, 1, 2})
        b.push_back(GeometrySeedIndex(v));
    b.push_back(1);
    for (int v : {2, 1, 3, pBadIndex})
        b.push_back(GeometrySeedIndex(v));
    b.push_back(4); // elements: normals, UVs, materials, a diffuse texture
    for (const std::vector<uint8_t> &lElement : std::vector<std::vector<uint8_t>>{
             {1 - 1, 0, 0, 2, 0, 3, 5, 6, 7, 0},
             {14 - 1, 1, 0, 2, 2, 2, 4, 5, 7, 2, 3, 4, 2, 3, 4, 5},
             {4 - 1, 0, 0, 3, 2, 0, 2, 2, 3},
             {14 - 1, 0, 0, 3, 2, 2, 4, 3, 3, 2, 3, 1, 7}}) {
        b.insert(b.end(), lElement.begin(), lElement.end());
    }
    b.push_back(2); // smoothness
    b.push_back(pFlags);
    b.insert(b.end(), {1, 2, 2, 3, 2, 0});
    for (int i = 0; i < 6; ++i)
        b.push_back(GeometrySeedIndex(i));
    b.push_back(3); // shape points when not the mesh's
    for (int i = 0; i < 5; ++i)
        b.push_back(GeometrySeedIndex(i % 2));
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::filesystem::create_directories(lFolder);
    bool lWritten = WriteGeometrySeed(lFolder, "mesh-nurb-shape", GeometrySeedScene(4, 1 | 4 | 8));
    lWritten &= WriteGeometrySeed(lFolder, "bad-index-short-shape", GeometrySeedScene(9, 2 | 4));
    lWritten &= WriteGeometrySeed(lFolder, "empty", {});
    return lWritten ? 0 : 1;
}
