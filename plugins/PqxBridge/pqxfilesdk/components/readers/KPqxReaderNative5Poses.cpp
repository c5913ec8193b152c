// Version-5 poses, character poses and constraints: the object records of the layout with
// definitions, and the legacy "Pose" fields of older files.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxPoseReading.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include <cstring>

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadPose(KPqxDocument *, KPqxPose *pPose, bool pBindPose)
{
    if (!mFile)
        return true;
    KPqxPoseReading::ReadPoseNodes(*mFile, pPose, pBindPose, false, [this](KPqxFile &pFile) -> KPqxNode * {
        const KString lName = pFile.FieldReadStringField("Node", "");
        // Objects of the later layout are recorded by their full names, the models of older
        // files by their names.
        if (KPqxObject *lObject = mObjectNameMap.Find(lName.BufferConst()))
            return KPqxCast<KPqxNode>(lObject);
        return KPqxCast<KPqxNode>(mNodeMap.Find(KPqxObject::StripPrefix(lName).BufferConst()));
    });
    return true;
}

bool KPqxReaderNative5::ReadCharacterPose(KPqxCharacterPose *pPose)
{
    if (!pPose || !mFile)
        return false;
    // The importer takes the reader's own settings, so that the options it switches off are
    // the ones the embedded read consults.
    return KPqxPoseReading::ImportEmbeddedScene(*mManager, mIOSettings, mIOSettings, *mFile, pPose->GetPoseScene(),
                                                false);
}

bool KPqxReaderNative5::ReadConstraint(KPqxConstraint *pConstraint)
{
    if (!KPqxNativeReadSteps::Option(mIOSettings, KPqxNativeReadSteps::cConstraintKey))
        return false;
    if (!pConstraint || !mFile)
        return true;
    ReadProperties(pConstraint);
    ReadUserProperties(pConstraint);
    KPqxPoseReading::ReadParentChildOffset(*mFile, *pConstraint, true);
    return true;
}

int KPqxReaderNative5::GetConstraintTypeFromName(const char *pName)
{
    static constexpr const char *cNames[] = {"Position From Positions", "Rotation From Rotations", "Scale From Scales",
                                             "Parent-Child", "Single Chain IK", "Aim", "Character"};
    for (int i = 0; i < 7; ++i)
        if (pName && std::strcmp(pName, cNames[i]) == 0)
            return i + 1;
    return 0;
}

int KPqxReaderNative5::ReadPoseSection(KPqxScene *pScene)
{
    return ReadLegacyPoses(pScene, true);
}

void KPqxReaderNative5::ReadBindAndRestPoses(KPqxScene *pScene)
{
    ReadLegacyPoses(pScene, false);
}

int KPqxReaderNative5::ReadLegacyPoses(KPqxScene *pScene, bool pCharacterPoses)
{
    int lResult = 1;
    if (!mFile || !pScene)
        return lResult;
    while (mFile->FieldReadBegin("Pose")) {
        const KString lName = KPqxObject::StripPrefix(mFile->FieldReadString());
        KPqxFieldBlocks::InBlock(*mFile, [&] {
            const KString lType = mFile->FieldReadStringField("Type", "");
            if (lType == "CharacterPose") {
                if (!pCharacterPoses)
                    return;
                KPqxFieldBlocks::InField(*mFile, "PoseScene", [&] {
                    const int lIndex = pScene->CreateCharacterPose(lName.BufferConst());
                    if (lIndex != -1 && !ReadCharacterPose(pScene->GetCharacterPose(lIndex)))
                        pScene->DestroyCharacterPose(lIndex);
                });
            } else if (lType == "BindPose" || lType == "RestPose") {
                const bool lBind = lType == "BindPose";
                if (KPqxPose *lPose = KPqxPose::Create(mManager, lName.BufferConst())) {
                    lPose->SetIsBindPose(lBind);
                    if (ReadPose(pScene, lPose, lBind))
                        pScene->GetRootProperty().ConnectSrcObject(lPose);
                    else
                        lPose->Destroy();
                }
                lResult = 0;
            }
        });
        mFile->FieldReadEnd();
    }
    return lResult;
}

} // namespace pqxsdk_2012_0
