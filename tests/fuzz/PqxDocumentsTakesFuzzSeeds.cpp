// Writes the seed corpus of the documents-and-takes target into the folder given as the
// argument: "Documents" sections with further scenes, documents and scene information,
// "References" sections of both path forms with their file locations, and header and main
// "Takes" blocks with take files, thumbnails and a current take, for each native version in
// both encodings, each after the first byte that chooses the matching reader. The native read
// target takes them into its corpus too.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

void Documents(PqxFixtureFile &pFile)
{
    PqxFixtureField &lDocuments = pFile.Field("Documents");
    lDocuments.Field("Count").Int(3);
    lDocuments.Field("Document").Long(5).String("Main").String("Scene").Field("Properties70");
    PqxFixtureField &lOther = lDocuments.Field("Document").Long(9).String("Other").String("Scene");
    lOther.Field("RootNode").Long(12);
    PqxFixtureField &lInfo = lOther.Field("SceneInfo").String("SceneInfo::GlobalInfo");
    lInfo.Field("Type").String("UserData");
    lInfo.Field("MetaData").Field("Title").String("title");
    lDocuments.Field("Document").Long(13).String("Assets").String("Document").Field("RootNode").Long(14);
    lDocuments.Field("Document").Long(15).String("NoBlock").String("Scene");
}

void References(PqxFixtureFile &pFile, bool pVersion7)
{
    PqxFixtureField &lReferences = pFile.Field("References");
    const auto lPath = [pVersion7](PqxFixtureField &pRecord) {
        if (pVersion7)
            pRecord.Field("DocumentPath").String("Lib").String("Sub");
        else
            pRecord.Field("Document").String("Lib").Field("Document").String("Sub").Block();
    };
    PqxFixtureField &lExternal = lReferences.Field("Reference").String("R1").String("External");
    lExternal.Field("Object").String("Model::Cube");
    lPath(lExternal);
    PqxFixtureField &lLocal = lReferences.Field("Reference").String("R2").String("Local");
    if (pVersion7)
        lLocal.Field("Object").Long(42).String("Model::Sphere");
    else
        lLocal.Field("Object").String("Model::Sphere");
    lReferences.Field("Reference").String("R3").String("External");
    PqxFixtureField &lLocation = lReferences.Field("FilePathUrl").String("lib.pqx");
    lLocation.Field("ObjectType").String("Scene");
    lPath(lLocation);
    lReferences.Field("FilePathUrl").String("alone.pqx");
}

void Takes(PqxFixtureFile &pFile)
{
    PqxFixtureField &lTakes = pFile.Field("Takes");
    lTakes.Field("Current").String("T2");
    PqxFixtureField &lFirst = lTakes.Field("Take").String("T1");
    lFirst.Field("Comments").String("first");
    lFirst.Field("LocalTime").Long(0).Long(46186158000);
    lFirst.Field("ReferenceTime").Long(0).Long(92372316000);
    PqxFixtureField &lThumbnail = lFirst.Field("Thumbnail");
    lThumbnail.Field("Version").Int(100);
    lThumbnail.Field("Size").Int(64);
    PqxFixtureField &lSecond = lTakes.Field("Take").String("T2");
    lSecond.Field("FileName").String("take2.pqx");
    lSecond.Field("Comments").String("second");
    lTakes.Field("Take").String("T1");
    lTakes.Field("Take").String("");
}

PqxFixtureFile SeedFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    Takes(lFile);
    if (pVersion >= 7000)
        Documents(lFile);
    References(lFile, pVersion >= 7000);
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<unsigned char>> lSeeds;
    // The first byte chooses the version's reader.
    if (!fuzz::AddSeedsInBothEncodings(lSeeds, {{5800, 2}, {6100, 1}, {7100, 4}}, SeedFile))
        return 1;
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".documents");
}
