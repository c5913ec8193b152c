// Writes the seed corpus of the objects target into the folder given as the argument: files of
// every native version whose "Definitions" list the types of their "Objects" records (every row
// of the dispatch tables, unknown types, records with references, documents and no block), in
// both encodings, each after the first bytes that choose the matching reader. The native read
// target takes them into its corpus too.
#include "support/pqx/PqxDefinitionsFile.h"

#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

struct RecordDecl
{
    const char *mType;
    const char *mSubType;
};

const RecordDecl cRecords[] = {
    {"PluginParameters", "1.0"}, {"SceneInfo", "UserData"},    {"Model", "Mesh"},
    {"Model", ""},               {"NodeAttribute", "Null"},    {"Geometry", "Mesh"},
    {"Geometry", "Shape"},       {"Geometry", "Subdiv"},       {"Geometry", "Odd"},
    {"Material", "Phong"},       {"Material", "Phong"},        {"Texture", ""},
    {"Thumbnail", ""},           {"Video", "Clip"},            {"Container", ""},
    {"Deformer", "Skin"},        {"Deformer", "Cluster"},      {"Deformer", "BlendShape"},
    {"Deformer", "BlendShapeChannel"}, {"Deformer", "Odd"},    {"Pose", "CharacterPose"},
    {"Pose", "BindPose"},        {"Pose", "RestPose"},         {"GenericNode", ""},
    {"Constraint", "Character"}, {"Constraint", "Aim"},        {"Constraint", "Odd"},
    {"ControlSetPlug", "ControlSetPlug"}, {"Cache", "Point"},  {"GlobalSettings", ""},
    {"ExposureControl", ""},     {"Implementation", ""},       {"BindingTable", ""},
    {"BindingOperator", ""},     {"SelectionNode", ""},        {"Collection", "SelectionSet"},
    {"Collection", ""},          {"Document", ""},             {"LayeredTexture", ""},
    {"ProceduralTexture", ""},   {"ObjectMetaData", ""},       {"AnimationStack", ""},
    {"AnimationLayer", ""},      {"AnimationCurveNode", ""},   {"AnimationCurve", ""},
    {"SceneReference", ""},      {"Foo", "Bar"},
};

PqxFixtureFile ObjectsFile(int pVersion)
{
    std::vector<TypeDecl> lTypes;
    for (const RecordDecl &lRecord : cRecords)
        lTypes.push_back({lRecord.mType, 1, {}});
    lTypes.push_back({"Model", 1, {{"KPqxNode", {{"Visibility", 0.25, ""}}}}});
    PqxFixtureFile lFile = DefinitionsFile(pVersion, lTypes);
    PqxFixtureField &lObjects = lFile.Field("Objects");
    int64_t lId = 10;
    for (const RecordDecl &lRecord : cRecords) {
        PqxFixtureField &lField = lObjects.Field(lRecord.mType);
        if (pVersion >= 7000)
            lField.Long(lId);
        std::string lName = lRecord.mType;
        lName.append("::A");
        lField.String(lName).String(lRecord.mSubType);
        if (lId % 3 == 0)
            lField.String("ReferenceTo").String("R");
        if (pVersion >= 7000 && lId % 4 == 0)
            lField.String("Doc").Long(lId - 1);
        PqxFixtureField &lBlock = lField.Field(pVersion >= 7000 ? "Properties70" : "Properties60");
        PqxFixtureField &lP = lBlock.Field(pVersion >= 7000 ? "P" : "Property");
        lP.String("Extra").String("double");
        if (pVersion >= 7000)
            lP.String("Number");
        lP.String("U").Double(1.5);
        ++lId;
    }
    // A record without block.
    lObjects.Field("Model").Long(1).String("Model::NoBlock").String("Mesh");
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<unsigned char>> lSeeds;
    struct Version
    {
        int mVersion;
        unsigned char mReader; // the first byte that chooses its reader
    };
    for (const Version lVersion : {Version{5800, 2}, Version{6100, 1}, Version{7100, 6}, Version{7200, 6}}) {
        const PqxFixtureFile lFile = ObjectsFile(lVersion.mVersion);
        for (const bool lBinary : {true, false}) {
            const std::vector<unsigned char> lBytes = lBinary ? lFile.Binary() : lFile.Text();
            if (lBytes.empty())
                return 1;
            std::vector<unsigned char> lSeed{lVersion.mReader};
            lSeed.insert(lSeed.end(), lBytes.begin(), lBytes.end());
            lSeeds.push_back(std::move(lSeed));
        }
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".objects");
}
