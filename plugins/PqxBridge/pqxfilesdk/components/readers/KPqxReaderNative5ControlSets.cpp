// The control set block of a legacy character: type and locks, links and effectors, each
// model named resolved through the model table at once.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSet.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

namespace {

/// The model of the current effector record's "MODEL" when its "NAME" names an effector, whose
/// id is written; null otherwise.
KPqxNode *EffectorModel(KPqxReaderNative5 &pReader, KPqxFile &pFile, int &outId)
{
    outId = KPqxControlSet::GetEffectorNodeId(pFile.FieldReadStringField("NAME", "Unknown").BufferConst());
    return outId < 0 ? nullptr : pReader.FindLegacyModel(pFile.FieldReadStringField("MODEL", "").BufferConst());
}

} // namespace

void KPqxReaderNative5::ReadControlSet(KPqxControlSet *pControlSet)
{
    if (!mFile || !pControlSet)
        return;
    KPqxFile &lFile = *mFile;
    pControlSet->SetType(lFile.FieldReadIntField("TYPE", pControlSet->GetType()));
    pControlSet->SetLockTransform(lFile.FieldReadIntField("LOCK_XFORM", pControlSet->GetLockTransform()) != 0);
    pControlSet->SetLockPick(lFile.FieldReadIntField("LOCK_PICK", pControlSet->GetLockPick()) != 0);
    KPqxCharacterReading::ReadSingleLink(lFile, "REFERENCE", eCharacterReference,
                                         [&](int pNodeId) { ReadControlSetLink(pControlSet, pNodeId); });
    for (int i = 0; i < KPqxCharacterReading::cControlSetGroupCount; ++i) {
        const KPqxCharacterReading::GroupBlock &lBlock = KPqxCharacterReading::cGroupBlocks[i];
        KPqxFieldBlocks::InField(lFile, lBlock.mName, [&] { ReadControlSetLinkGroup(pControlSet, lBlock.mGroup); });
    }
    const auto lEachLink = [&](const char *pBlock, void (KPqxReaderNative5::*pRead)(KPqxControlSet *)) {
        KPqxFieldBlocks::InField(lFile, pBlock, [&] {
            while (lFile.FieldReadBegin("LINK")) {
                KPqxFieldBlocks::InBlock(lFile, [&] { (this->*pRead)(pControlSet); });
                lFile.FieldReadEnd();
            }
        });
    };
    lEachLink("EFFECTOR", &KPqxReaderNative5::ReadControlSetEffector);
    lEachLink("EFFECTOR_AUX1", &KPqxReaderNative5::ReadControlSetAuxEffector);
}

void KPqxReaderNative5::ReadControlSetLink(KPqxControlSet *pControlSet, int pNodeId)
{
    if (!mFile || !pControlSet)
        return;
    KPqxControlSetLink lLink;
    lLink.mNode = FindLegacyModel(mFile->FieldReadStringField("MODEL", "").BufferConst());
    lLink.mName = mFile->FieldReadStringField("NAME", "");
    if (!lLink.IsEmpty())
        pControlSet->SetControlSetLink(pNodeId, lLink);
}

void KPqxReaderNative5::ReadControlSetLinkGroup(KPqxControlSet *pControlSet, int pGroup)
{
    if (mFile)
        KPqxCharacterReading::ReadLinkGroup(*mFile, pGroup,
                                            [&](int pNodeId) { ReadControlSetLink(pControlSet, pNodeId); });
}

void KPqxReaderNative5::ReadControlSetEffector(KPqxControlSet *pControlSet)
{
    if (!mFile || !pControlSet)
        return;
    KPqxFile &lFile = *mFile;
    int lId = -1;
    KPqxNode *lModel = EffectorModel(*this, lFile, lId);
    if (!lModel)
        return;
    // An effector without a node starts from the defaults: shown, nothing active.
    KPqxControlSetEffector lEffector;
    pControlSet->GetEffector(lId, &lEffector);
    lEffector.mNode = lModel;
    const auto lFlag = [&](const char *pName, bool &pFlag) { pFlag = lFile.FieldReadIntField(pName, pFlag) != 0; };
    lFlag("SHOW", lEffector.mShow);
    lFlag("TACTIVE", lEffector.mTranslationActive);
    lFlag("RACTIVE", lEffector.mRotationActive);
    lFlag("CANDIDATE_TACTIVE", lEffector.mCandidateTranslationActive);
    lFlag("CANDIDATE_RACTIVE", lEffector.mCandidateRotationActive);
    pControlSet->SetEffector(lId, lEffector);
}

void KPqxReaderNative5::ReadControlSetAuxEffector(KPqxControlSet *pControlSet)
{
    if (!mFile || !pControlSet)
        return;
    int lId = -1;
    if (KPqxNode *lModel = EffectorModel(*this, *mFile, lId))
        pControlSet->SetEffectorAux(lId, lModel, 1);
}

} // namespace pqxsdk_2012_0
