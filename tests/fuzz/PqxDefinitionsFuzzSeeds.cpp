// Writes the seed corpus of the definitions target into the folder given as the
// argument: files of every native version whose "Definitions" section declares
// counted and uncounted types, "Character" and duplicates, templates of known
// and unknown classes (two of one class) and types no class stands for, in both
// encodings, each after both mode bytes. The native read target takes them into
// its corpus too.
#include "support/pqx/PqxDefinitionsFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0::test;

int main(int argc, char **argv)
{
    const std::vector<TypeDecl> cTypes = {
        {"Model", 3, {{"KPqxNode", {{"Visibility", 0.25, "A"}}}, {"KPqxNode", {{"Visibility", 0.5, ""}}}}},
        {"Character", 1, {{"KPqxNull", {{"Size", 2.0, "U"}}}}},
        {"Geometry", std::nullopt, {{"NoSuchClass", {{"Visibility", 1.0, ""}}}}},
        {"Constraint", -1, {{"KPqxCamera", {}}}},
        {"Model", 2, {}},
        {"FooType", 1, {}},
        {"KPqxProceduralGeometry", 1, {}},
    };
    std::vector<std::vector<unsigned char>> lSeeds;
    for (const int lVersion : {5800, 6100, 7100, 7200}) {
        const PqxFixtureFile lFile = DefinitionsFile(lVersion, cTypes);
        for (const bool lBinary : {true, false}) {
            const std::vector<unsigned char> lBytes = lBinary ? lFile.Binary() : lFile.Text();
            if (lBytes.empty())
                return 1;
            for (const unsigned char lMode : {0, 1}) {
                std::vector<unsigned char> lSeed{lMode};
                lSeed.insert(lSeed.end(), lBytes.begin(), lBytes.end());
                lSeeds.push_back(std::move(lSeed));
            }
        }
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".definitions");
}
