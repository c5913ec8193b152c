// Writes the seed corpus of the node-attributes target into the folder given as the first
// argument: for versions 5, 6 and 7 in both encodings, a container whose top-level fields are
// named after every kind keyword (and a few that name no kind), each holding the fields of
// nulls, markers (with and without a "Properties" block, legacy colour channels, IK reach
// values), skeletons and the version-6 sharing fields. With "native" as the second argument it
// writes whole files of those attributes for the native read target instead, each after the
// first byte that chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

const char *const cKeywords[] = {
    "CachedEffect", "LodGroup", "Null",     "Light",  "Camera", "CameraStereo", "CameraSwitcher",
    "Optical",      "Marker",   "OpticalMarker", "FKEffector", "IKEffector", "Root", "Limb", "LimbNode",
    "Effector",     "Mesh",     "Nurb",     "Patch",  "Subdiv", "Foo",          "null",
};

/// The fields every kind reader looks for, in one block.
void FillAttribute(PqxFixtureField &pBlock, bool pWithProperties)
{
    if (pWithProperties) {
        PqxFixtureField &lProperties = pBlock.Field("Properties");
        lProperties.Field("Look").Int(3);
        lProperties.Field("Size").Double(20);
        lProperties.Field("Color").Double(1).Double(0).Double(0);
        lProperties.Field("IKPivot").Double(1).Double(2).Double(3);
        lProperties.Field("ShowLabel").Int(1);
    } else {
        PqxFixtureField &lColor = pBlock.Field("Channel").String("Color");
        lColor.Field("Channel").String("X").Field("Default").Double(0.25);
        lColor.Field("Channel").String("Y");
        lColor.Field("Channel").String("W").Field("Default").Double(2);
        pBlock.Field("Channel").String("Color");
        pBlock.Field("Size").Double(0.25);
    }
    pBlock.Field("LimbLength").Double(2);
    pBlock.Field("IKReachTranslation").Double(0.5);
    pBlock.Field("IKReachRotation").Double(0.75);
    pBlock.Field("Version").Int(100);
    pBlock.Field("NodeAttributeName").String("NodeAttribute::Shared");
    PqxFixtureField &lUser = pBlock.Field("UserProperty");
    lUser.Field("Name").String("Extra");
    lUser.Field("Type").String("Number");
    lUser.Field("Value").Double(4);
}

PqxFixtureFile KeywordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    bool lWithProperties = true;
    for (const char *lKeyword : cKeywords) {
        PqxFixtureField &lField = lFile.Field(lKeyword);
        FillAttribute(lField, lWithProperties);
        // The kind of a version-5 model record.
        lField.Field("Type").String(lWithProperties ? "IKEffector" : "LimbNode");
        lWithProperties = !lWithProperties;
    }
    lFile.Field("NoBlock").String("x");
    return lFile;
}

/// A whole file of the version: a model of each kind, version 7 with its attribute records
/// connected to their models.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lVersion7 = pVersion >= 7000;
    PqxFixtureField &lDefinitions = lFile.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("NodeAttribute").Field("Count").Int(1);
    PqxFixtureField &lObjects = lFile.Field("Objects");
    PqxFixtureField &lConnections = lFile.Field("Connections");
    int64_t lId = 1;
    bool lWithProperties = true;
    for (const char *lKeyword : cKeywords) {
        std::string lName = "Model::";
        lName.append(lKeyword);
        PqxFixtureField &lModel = lObjects.Field("Model");
        if (lVersion7) {
            lModel.Long(lId).String(lName).String("Null").Field("Version").Int(232);
            PqxFixtureField &lAttribute =
                lObjects.Field("NodeAttribute").Long(lId + 1).String("NodeAttribute::A").String(lKeyword);
            FillAttribute(lAttribute, lWithProperties);
            lConnections.Field("C").String("OO").Long(lId).Long(0);
            lConnections.Field("C").String("OO").Long(lId + 1).Long(lId);
            lId += 2;
        } else {
            lModel.String(lName).String(pVersion >= 6000 ? lKeyword : "");
            FillAttribute(lModel, lWithProperties);
            lModel.Field("Type").String(lKeyword);
        }
        lWithProperties = !lWithProperties;
    }
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    const bool lNative = argc > 2 && std::strcmp(argv[2], "native") == 0;
    std::vector<std::vector<unsigned char>> lSeeds;
    const auto lAdd = [&](unsigned char pFirst, const std::vector<unsigned char> &pBytes) {
        if (pBytes.empty())
            return false;
        std::vector<unsigned char> lSeed{pFirst};
        lSeed.insert(lSeed.end(), pBytes.begin(), pBytes.end());
        lSeeds.push_back(std::move(lSeed));
        return true;
    };
    struct Version
    {
        int mVersion;
        unsigned char mNativeReader; // the native read target's byte for its reader
    };
    for (const Version lVersion : {Version{5800, 0}, Version{6100, 1}, Version{7100, 2}}) {
        const PqxFixtureFile lFile = lNative ? NativeFile(lVersion.mVersion) : KeywordsFile(lVersion.mVersion);
        const unsigned char lFirst = lNative ? lVersion.mNativeReader : (lVersion.mVersion >= 7000 ? 1 : 0);
        if (!lAdd(lFirst, lFile.Binary()) || !lAdd(lFirst, lFile.Text()))
            return 1;
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, lNative ? ".attributes" : "");
}
