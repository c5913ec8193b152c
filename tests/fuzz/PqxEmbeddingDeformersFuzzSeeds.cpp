// Writes the seed corpus of the embedding-and-deformers target into the folder given as the
// first argument: an "Embedding" section with files and consumers (names that climb, absolute
// names, control characters), a container with template contents, a stereo camera's content,
// and records with the skin, cluster, link, channel and cache fields, for versions 7, 6 and 5
// in both encodings. With "native" as the second argument the seeds start with the native read
// target's reader choice instead, and join its corpus.
#include "support/pqx/PqxFixtureFile.h"
#include "support/pqx/PqxFixtureNumbers.h"

#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

// Sixteen numbers of a 4x4 identity, except that the last four are 1, 2, 3, 1.
const Doubles cMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};

// Puts the fields of several record kinds into one record, because the target hands the same block
// to its skin, cluster, link and channel readers in turn. pArrays is passed on to AddNumbers,
// except inside the nested link.
void FillDeformerFields(PqxFixtureField &pRecord, bool pArrays)
{
    pRecord.Field("Version").Int(101);
    pRecord.Field("MultiLayer").Int(1);
    pRecord.Field("Link_DeformAcuracy").Double(30);
    pRecord.Field("SkinningType").String("Blend");
    pRecord.Field("Mode").String("Total1");
    pRecord.Field("UserData").String("id").String("data");
    // Three indexes stand against two weights, so the counts of the pair disagree on purpose of
    // coverage.
    AddNumbers(pRecord.Field("Indexes"), Ints{0, 2, 4}, pArrays);
    AddNumbers(pRecord.Field("Weights"), Doubles{0.5, 0.25}, pArrays);
    AddNumbers(pRecord.Field("BlendWeights"), Doubles{0.5, 0.25, 1, 1}, pArrays);
    // Only the first 12 of the 16 numbers are written, which gives the readers a matrix that ends
    // early.
    AddNumbers(pRecord.Field("Transform"), Doubles(cMatrix.begin(), cMatrix.begin() + 12), pArrays);
    AddNumbers(pRecord.Field("TransformLink"), cMatrix, pArrays);
    AddNumbers(pRecord.Field("AssociateModel").String("Model::Root").Field("Transform"), cMatrix, pArrays);
    AddNumbers(pRecord.Field("TransformParent"), cMatrix, pArrays);
    AddNumbers(pRecord.Field("FullWeights"), Doubles{100, 50}, pArrays);
    PqxFixtureField &lLink = pRecord.Field("Link").String("Model::Arm");
    lLink.Field("Mode").String("additive");
    // These two lists pass false for every version, so a version-7 seed holds both forms of
    // AddNumbers. Here two indexes meet three weights.
    AddNumbers(lLink.Field("Indexes"), Ints{1, 3}, false);
    AddNumbers(lLink.Field("Weights"), Doubles{0.5, 0.5, 9}, false);
    AddNumbers(lLink.Field("Transform"), cMatrix, pArrays);
    AddNumbers(lLink.Field("TransformLink"), cMatrix, pArrays);
    pRecord.Field("Link").String("Model::Bare");
}

// pCount is written as given and never compared with pBytes, so a caller can state a size that
// differs from the data.
void AddFile(PqxFixtureField &pEmbedding, const std::string &pStored, const std::string &pBytes, int pCount)
{
    PqxFixtureField &lFile = pEmbedding.Field("File");
    lFile.Field("Filename").String(pStored);
    lFile.Field("Content").Int(pCount).Field("BinaryData").Raw(pBytes);
    PqxFixtureField &lConsumers = lFile.Field("Consumers");
    lConsumers.Field("Consumer").Long(0).String("FileName").Int(0);
    // The target registers the root node under id 1, so this consumer finds an object there, while
    // 99 below is an id it does not register.
    lConsumers.Field("Consumer").Long(1).String("Refs|Inner").Int(1);
    lConsumers.Field("Consumer").Long(99).String("Missing").Int(-1);
}

PqxFixtureFile SeedFile(int pVersion)
{
    const bool lArrays = pVersion >= 7000;
    PqxFixtureFile lFile(pVersion);
    PqxFixtureField &lEmbedding = lFile.Field("Embedding");
    AddFile(lEmbedding, "textures/wood.png", "wood", 4);
    AddFile(lEmbedding, "/abs/x.png", "abs", 3);
    // The path enters one folder and climbs two, ending one level above where it started.
    AddFile(lEmbedding, "a/../../y.png", "climb", 5);
    // Repeats the first stored name with other bytes, so two entries compete for one file.
    AddFile(lEmbedding, "textures/wood.png", "again", 5);
    AddFile(lEmbedding, "lost.png", "abc", -1);
    // States 10 bytes where the data has 3; the entry before states -1.
    AddFile(lEmbedding, "short.png", "abc", 10);
    AddFile(lEmbedding, "folder/", "none", 4);
    PqxFixtureField &lContainer = lFile.Field("Container");
    lContainer.Field("Version").Int(100);
    lContainer.Field("Properties70")
        .Field("P")
        .String("containerTemplateName")
        .String("KString")
        .String("")
        .String("")
        .String("lib.shader.basic");
    // One Content field holds the template text, and one more follows for each of its two extends
    // elements.
    lContainer.Field("Content").Raw(
        "<templates><template><extends template=\"extra.part\"/><extends template=\"up./etc\"/></template></templates>");
    lContainer.Field("Content").Raw("PART");
    lContainer.Field("Content").Raw("REFUSED");
    lFile.Field("Camera").Field("PrecompFileContent").Raw("stereo");
    FillDeformerFields(lFile.Field("Rec"), lArrays);
    PqxFixtureField &lCache = lFile.Field("Cache");
    lCache.Field("Version").Int(100);
    lCache.Field("Properties70")
        .Field("P")
        .String("CacheFileName")
        .String("KString")
        .String("")
        .String("")
        .String("points.pc2");
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    const bool lNative = argc > 2 && std::string(argv[2]) == "native";
    std::vector<std::vector<unsigned char>> lSeeds;
    struct Version
    {
        int mVersion;
        unsigned char mOwnChoice;    // the container's version-7 mode
        unsigned char mNativeChoice; // the native read target's reader
    };
    for (const Version lVersion : {Version{7100, 1, 2}, Version{6100, 0, 1}, Version{5800, 0, 0}}) {
        const PqxFixtureFile lFile = SeedFile(lVersion.mVersion);
        // Each encoding is held by value, so the mode byte can be inserted and the bytes then
        // moved into the seed list.
        for (std::vector<unsigned char> lBytes : {lFile.Binary(), lFile.Text()}) {
            if (lBytes.empty())
                return 1;
            lBytes.insert(lBytes.begin(), lNative ? lVersion.mNativeChoice : lVersion.mOwnChoice);
            lSeeds.push_back(std::move(lBytes));
        }
    }
    // Passes on at most the folder argument, so "native" stays out of the writer's view; a missing
    // folder still shows as argc 1.
    return fuzz::WritePqxSeedFiles(argc > 2 ? 2 : argc, argv, lSeeds, ".embedding");
}
