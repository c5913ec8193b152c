// Writes the seed corpus of the triangulation target into the folder given as the argument: the
// triangulator's test fixtures (square, L-shape, a square with a hole, an open polyline, collinear
// and repeated points, a clockwise loop) on the grid and as raw doubles.
#include "PqxTriangulateInput.h"

#include <filesystem>
#include <fstream>
#include <string>

using pqxsdk_2012_0::Vec2d;
using pqxsdk_2012_0::fuzz::TriangulateInput;

namespace {

// Takes the input by value because each pass rewrites its flags; stops at the first file that
// fails.
bool WriteSeed(const std::filesystem::path &pFolder, const std::string &pName, TriangulateInput pInput)
{
    for (uint8_t lRaw : {uint8_t(0), uint8_t(1)}) {
        // Replaces bit 0 alone, so the other flags survive: 6 gives 6 for the grid file and 7 for
        // the raw one.
        pInput.flags = uint8_t((pInput.flags & ~1u) | lRaw);
        const std::vector<uint8_t> lBytes = pqxsdk_2012_0::fuzz::EncodeTriangulateInput(pInput);
        std::ofstream lFile(pFolder / (pName + (lRaw ? "-raw" : "-grid")), std::ios::binary);
        lFile.write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
        if (!lFile)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::filesystem::create_directories(lFolder);
    // Coordinates must be whole numbers from -8 to 7 to survive the grid form: 8 would be stored
    // as 16 and decode as -8.
    const std::vector<Vec2d> lSquare{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Vec2d> lL{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    // A closed contour repeats its first index, hence size 5 for four corners.
    bool lWritten = WriteSeed(lFolder, "square", {2, lSquare, 4, {5}, {0, 1, 2, 3, 0}});
    // &= still calls WriteSeed after a failure, so one bad file does not stop the rest. Flag 4
    // tilts the plane: corner (4, 2) gets z = 1.5.
    lWritten &= WriteSeed(lFolder, "l-shape", {6, lL, 6, {7}, {0, 1, 2, 3, 4, 5, 0}});
    lWritten &= WriteSeed(lFolder, "hole", {2, {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}, {-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, 8, {5, 5},
                                            {0, 1, 2, 3, 0, 4, 5, 6, 7, 4}});
    // The second contour, 4 5 6, does not return to its start, which leaves it open.
    lWritten &= WriteSeed(lFolder, "polyline", {2, {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}, {-3, -2}, {0, 3}, {3, -1}}, 7, {5, 3},
                                                {0, 1, 2, 3, 0, 4, 5, 6}});
    lWritten &= WriteSeed(lFolder, "collinear", {2, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, {5}, {0, 1, 2, 3, 0}});
    // Points 4 and 5 repeat the coordinates of 2 and 0 under new indices.
    lWritten &= WriteSeed(lFolder, "repeated", {2, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 4}, {0, 0}}, 0, {5, 2}, {0, 1, 2, 3, 0, 4, 5}});
    lWritten &= WriteSeed(lFolder, "clockwise", {2, lSquare, 0, {5}, {0, 3, 2, 1, 0}});
    lWritten &= WriteSeed(lFolder, "co-circular", {0, {{0, 5}, {3, 4}, {4, 3}, {5, 0}, {4, -3}, {3, -4}, {0, -5}, {-3, -4}, {-4, -3}, {-5, 0}, {-4, 3}, {-3, 4}},
                                                   12, {13}, {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}});
    return lWritten ? 0 : 1;
}
