// Writes the seed corpus of the characters target into the folder given as the first argument:
// for versions 5, 6 and 7 in both encodings, a container whose top-level fields hold character
// records with single links and named and positional link groups, legacy models naming
// children (one pair naming each other) and targets, and legacy "CHARACTER" blocks with
// inputs, filter sets and control sets. With "native" as the second argument it writes whole
// files with a character for the native read target instead, each after the first byte that
// chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

using namespace pqxsdk_2012_0::test;

namespace {

/// Lock flags, a reference link with offsets and rotation space, and a named and a positional
/// link group.
void FillCharacterRecord(PqxFixtureField &pRecord)
{
    pRecord.Field("CHARACTERIZE").Int(1);
    pRecord.Field("LOCK_XFORM").Int(1);
    pRecord.Field("LOCK_PICK").Int(0);
    PqxFixtureField &lReference = pRecord.Field("REFERENCE");
    lReference.Field("MODEL").String("Model::Hips");
    lReference.Field("NAME").String("Reference");
    lReference.Field("TOFFSETX").Double(1);
    lReference.Field("SOFFSETY").Double(2);
    lReference.Field("PARENTROFFSETZ").Double(90);
    lReference.Field("ROTATIONSPACE").Field("ORDER").Int(2);
    pRecord.Field("LEFT_FLOOR").Field("NAME").String("Floor");
    PqxFixtureField &lBase = pRecord.Field("BASE");
    lBase.Field("LINK").String("Character::Hips").Field("MODEL").String("Hips");
    lBase.Field("LINK").String("LeftHand").Field("MODEL").String("Model::LeftHand");
    lBase.Field("LINK").String("Tail");
    PqxFixtureField &lSpine = pRecord.Field("SPINE");
    for (int i = 0; i < 11; ++i)
        lSpine.Field("LINK").Field("NAME").String("S");
    pRecord.Field("GAMEMODEPARENT").Field("LINK").String("").Field("NAME").String("G");
}

/// A control set block with type, locks, links and effectors.
void FillControlSet(PqxFixtureField &pSet)
{
    pSet.Field("TYPE").Int(1);
    pSet.Field("LOCK_XFORM").Int(1);
    pSet.Field("REFERENCE").Field("MODEL").String("Hips");
    pSet.Field("BASE").Field("LINK").String("LeftHand").Field("MODEL").String("LeftHand");
    PqxFixtureField &lEffector = pSet.Field("EFFECTOR").Field("LINK");
    lEffector.Field("NAME").String("HipsEffector");
    lEffector.Field("MODEL").String("Model::Hips");
    lEffector.Field("TACTIVE").Int(1);
    PqxFixtureField &lAuxiliary = pSet.Field("EFFECTOR_AUX1").Field("LINK");
    lAuxiliary.Field("NAME").String("LeftWristEffector");
    lAuxiliary.Field("MODEL").String("Model::LeftHand");
}

/// Legacy "CHARACTER" blocks: unnamed and named, inputs by index (one naming itself), a filter
/// set and a control set.
void AddLegacyCharacters(PqxFixtureFile &pFile)
{
    PqxFixtureField &lFirst = pFile.Field("CHARACTER");
    FillCharacterRecord(lFirst);
    lFirst.Field("INPUTOUTPUTTYPE").Int(1);
    lFirst.Field("CHARACTERINDEX").Int(1);
    PqxFixtureField &lFilter = lFirst.Field("FILTERSET");
    PqxFixtureField &lParam = lFilter.Field("PARAM");
    lParam.Field("NAME").String("HipsTOffsetY");
    lParam.Field("VALUE0").Double(2.5);
    lParam.Field("MIN").Double(-10);
    lParam.Field("MAX").Double(10);
    PqxFixtureField &lMode = lFilter.Field("PARAM");
    lMode.Field("NAME").String("LeftUpLegRoll");
    lMode.Field("MODE").Int(1);
    lMode.Field("VALUE").Double(0.5);
    PqxFixtureField &lSecond = pFile.Field("CHARACTER");
    lSecond.Field("CONSTRAINT").String("Character::Hero");
    lSecond.Field("INPUTOUTPUTTYPE").Int(1);
    lSecond.Field("CHARACTERINDEX").Int(1);
    PqxFixtureField &lThird = pFile.Field("CHARACTER");
    lThird.Field("INPUTOUTPUTTYPE").Int(2);
    FillControlSet(lThird.Field("KN_CONTROLSET"));
}

/// Legacy models naming children, a pair that names each other, and targets.
void AddLegacyModels(PqxFixtureFile &pFile)
{
    const auto lModel = [&](const char *pName) -> PqxFixtureField & {
        PqxFixtureField &lRecord = pFile.Field("Model").String(pName);
        lRecord.Field("Version").Int(232);
        return lRecord;
    };
    lModel("Model::Root").Field("Children").String("Model::Hips").String("Missing");
    lModel("Model::Hips").Field("Children").String("LeftHand");
    lModel("Model::LeftHand").Field("LookAtModel").String("Model::Hips");
    lModel("Model::Ping").Field("Children").String("Pong");
    lModel("Model::Pong").Field("Children").String("Ping").String("Pong");
    lModel("Model::Aim").Field("UpVectorModel").String("Nowhere");
}

PqxFixtureFile RecordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    FillCharacterRecord(lFile.Field("Character"));
    AddLegacyModels(lFile);
    AddLegacyCharacters(lFile);
    return lFile;
}

/// A whole file of the version with a character linking a model.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    if (pVersion < 6000) {
        AddLegacyModels(lFile);
        AddLegacyCharacters(lFile);
        return lFile;
    }
    PqxFixtureField &lDefinitions = lFile.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("Constraint").Field("Count").Int(1);
    // Each top-level field is filled before the next is added, which may move it.
    PqxFixtureField &lObjects = lFile.Field("Objects");
    if (pVersion >= 7000) {
        lObjects.Field("Model").Long(1).String("Model::Hips").String("Null");
        FillCharacterRecord(lObjects.Field("Constraint").Long(2).String("Character::Hero").String("Character"));
        PqxFixtureField &lConnections = lFile.Field("Connections");
        lConnections.Field("C").String("OO").Long(1).Long(0);
        lConnections.Field("C").String("OP").Long(1).Long(2).String("HipsLink");
        return lFile;
    }
    lObjects.Field("Model").String("Model::Hips").String("Null");
    FillCharacterRecord(lObjects.Field("Constraint").String("Character::Hero").String("Character"));
    PqxFixtureField &lConnections = lFile.Field("Connections");
    lConnections.Field("Connect").String("OO").String("Model::Hips").String("Model::Scene");
    lConnections.Field("Connect").String("OP").String("Model::Hips").String("Character::Hero").String("HipsLink");
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    return fuzz::WriteRecordOrNativeSeeds(argc, argv, RecordsFile, NativeFile, ".characters");
}
