// Writes the seed corpus of the models-and-connections target into the folder given as the
// argument: model records with every field group and connection sections with every kind (loops
// included) for each native version in both encodings, and a legacy version-5 model section in
// text, each after the first byte that chooses the matching reader. The native read target takes
// them into its corpus too.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

/// The field groups every model reader reads, and the version-5 ones.
void FillModel(PqxFixtureField &pRecord, bool pVersion5)
{
    pRecord.Field("Version").Int(231);
    pRecord.Field("Hidden").String("True");
    pRecord.Field("Shading").Char('Y');
    pRecord.Field("Culling").String("CullingOnCW");
    pRecord.Field("PostTargetRotation").Double(1).Double(2).Double(3);
    // Two values where the field above has three, so a reader also meets a shorter vector.
    pRecord.Field("UpTargetRotation").Double(0).Double(1);
    pRecord.Field("MultiLayer").Bool(false);
    pRecord.Field("MultiTake").Int(1);
    // Records for versions 6 and 7 end here; the rest goes into the 5800 records of ModelsFile and
    // the named records of LegacyFile.
    if (!pVersion5)
        return;
    pRecord.Field("LookAtModel").String("Model::B");
    pRecord.Field("UpVectorModel").String("Model::C");
    // Each record gets this same list, so Model::B and Model::C name themselves and one another as
    // children, which makes loops out of child names alone. The empty name sits between two real
    // ones, so a reader has to get past it to reach Model::C.
    pRecord.Field("Children").String("Model::B").String("").String("Model::C");
    PqxFixtureField &lLimits = pRecord.Field("Limits");
    lLimits.Field("RAuto").Int(0);
    lLimits.Field("TEnable").Int(1);
    lLimits.Field("RType").Int(0);
    lLimits.Field("TXDefault").Double(1);
    PqxFixtureField &lPivots = pRecord.Field("Pivots");
    lPivots.Field("Version").Int(1);
    lPivots.Field("Package").Field("PivotEnabled").Int(1);
    lPivots.Field("File").Field("RotationPivot").Double(1).Double(2).Double(3);
    // Channels nest here: T holds X, Y and Z, each with its own Default, while Visibility below
    // carries its Default directly.
    PqxFixtureField &lChannel = pRecord.Field("Channel").String("T");
    lChannel.Field("Channel").String("X").Field("Default").Double(1);
    lChannel.Field("Channel").String("Y").Field("Default").Double(2);
    lChannel.Field("Channel").String("Z").Field("Default").Double(3);
    pRecord.Field("Channel").String("Visibility").Field("Default").Double(0.5);
}

PqxFixtureFile ModelsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lVersion7 = pVersion >= 7000;
    // Of the versions main passes, only 5800 gets this section.
    if (pVersion < 6000)
        lFile.Field("Definitions").Field("Version").Int(100);
    PqxFixtureField &lObjects = lFile.Field("Objects");
    const char *cNames[] = {"Model::A", "Model::B", "Model::C"};
    int64_t lId = 1;
    for (const char *lName : cNames) {
        PqxFixtureField &lRecord = lObjects.Field("Model");
        // The id goes before the name because the target's ReadVersion7 reads a long first. A, B
        // and C get 1, 2 and 3, the numbers the connections below rely on; no record has the id 0.
        if (lVersion7)
            lRecord.Long(lId++);
        lRecord.String(lName).String("Null");
        FillModel(lRecord, pVersion < 6000);
    }
    PqxFixtureField &lConnections = lFile.Field("Connections");
    // Hands back the new field so that each call appends its own endpoints: ids for version 7,
    // names before it.
    const auto lRecord = [&](const char *pKind) -> PqxFixtureField & {
        return lConnections.Field(lVersion7 ? "C" : "Connect").String(pKind);
    };
    if (lVersion7) {
        lRecord("OO").Long(1).Long(0);
        // Closes a loop with the next line: 2 is connected to 1, then 1 to 2.
        lRecord("OO").Long(2).Long(1);
        lRecord("OO").Long(1).Long(2);
        lRecord("OD").Long(3).Long(3);
        lRecord("OP").Long(3).Long(1).String("Visibility");
        // No model record has the id 99, so this end of the connection matches none of them.
        lRecord("PO").Long(99).String("Visibility").Long(1);
        lRecord("PP").Long(1).String("Lcl Rotation").Long(2).String("Lcl Scaling");
        lRecord("EP").Long(2).String("Visibility");
        lRecord("OOX").Long(1).Long(0);
    } else {
        lRecord("OO").String("Model::B").String("Model::A");
        lRecord("OO").String("Model::A").String("Model::B");
        lRecord("OD").String("Model::C").String("Model::C");
        lRecord("OP").String("Model::C").String("Model::A").String("Background Texture");
        lRecord("PO").String("Model::Missing").String("Visibility").String("Model::A");
        lRecord("PP").String("Model::A").String("Lcl Rotation").String("Model::B").String("Lcl Scaling");
        lRecord("EP").String("x").String("Model::B").String("Visibility");
        // Differs from the OO kind only in case, as OOX in the version-7 list differs by one added
        // letter.
        lRecord("oo").String("Model::A").String("Model::B");
    }
    return lFile;
}

// Puts the Model records at the top level instead of inside Objects. FillModel still refers to
// Model::C, which has no record here, so those references name a missing model.
PqxFixtureFile LegacyFile()
{
    PqxFixtureFile lFile(5000);
    for (const char *lName : {"Model::A", "Model::B", ""}) {
        FillModel(lFile.Field("Model").String(lName), true);
    }
    lFile.Field("Model").String("Model::NoBlock");
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    // The target takes the byte modulo 3: 2 gives the version-5 reader, 1 version 6, and 6 gives
    // 0, version 7, while 6 & 4 also turns on the version-7 mode.
    std::vector<std::vector<unsigned char>> lSeeds;
    // The first byte chooses the version's reader.
    if (!fuzz::AddSeedsInBothEncodings(lSeeds, {{5800, 2}, {6100, 1}, {7100, 6}}, ModelsFile))
        return 1;
    if (!fuzz::AddPrefixedSeed(lSeeds, 2, LegacyFile().Text()))
        return 1;
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".models");
}
