// Writes the seed corpus of the curve-node data type text target into the folder given as the
// argument: texts the kinds write for a few values, and broken brace lists and numbers.
#include "animation/KFCurveNodeType.h"

#include "PqxContentSeed.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

// The text goes out without its terminating NUL, since the length is counted up to it. A failed
// open, a short write and a failed close all give false.
bool WriteNodeTypeSeed(const std::string &pPath, const char *pText)
{
    std::FILE *lFile = std::fopen(pPath.c_str(), "wb");
    if (!lFile)
        return false;
    const size_t lLength = std::char_traits<char>::length(pText);
    const bool lOk = std::fwrite(pText, 1, lLength, lFile) == lLength;
    // The close comes first in the condition so that it also runs after a short write; with the
    // operands swapped, that path would leak the handle.
    return std::fclose(lFile) == 0 && lOk;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string lFolder = fuzz::PqxSeedFolder(argc, argv);
    if (lFolder.empty())
        return 1;
    double lValues[16];
    // Runs from -6.875 at index 0 to 13.75 at index 15, with zero at index 5; indices 1 and 2 are
    // then replaced.
    for (int i = 0; i < 16; ++i)
        lValues[i] = (i - 5) * 1.375;
    lValues[1] = std::numeric_limits<double>::infinity();
    lValues[2] = std::nan("");
    char lText[1024];
    bool lOk = true;
    int lIndex = 0;
    for (const KFCurveNodeType *lType :
         {KFCurveNodeTypeNumber, KFCurveNodeTypeVector, KFCurveNodeTypeVector4, KFCurveNodeTypeMatrix}) {
        lOk &= lType->ToText(lText, sizeof lText, lValues);
        // The index keeps counting into the broken seeds: written-0 to written-3, then broken-4 to
        // broken-13.
        lOk &= WriteNodeTypeSeed(lFolder + "/written-" + std::to_string(lIndex++) + ".txt", lText);
    }
    // Evaluated left to right, giving 69279237000; a bracketed 3 / 2 would truncate to 1.
    const int64_t lTicks = 46186158000ll * 3 / 2;
    lOk &= KFCurveNodeTypeTime->ToText(lText, sizeof lText, &lTicks);
    lOk &= WriteNodeTypeSeed(lFolder + "/time.txt", lText);
    const char *const lBroken[] = {"{1,2}", "{1;2;3}", "{1,2,3", " {1,2,3}", "{1,2,3}xyz", "abc", "-1e400",
                                   "{0x1p3,-inf,nan}", "  ---", "12(50)"};
    for (const char *lSeed : lBroken)
        lOk &= WriteNodeTypeSeed(lFolder + "/broken-" + std::to_string(lIndex++) + ".txt", lSeed);
    return lOk ? 0 : 1;
}
