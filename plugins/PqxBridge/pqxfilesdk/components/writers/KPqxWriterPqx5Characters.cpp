// The version-5 writer's characters with their links, solver parameters and control sets, the
// constraints section that declares them, and the scene's poses with the scenes of its
// character poses.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "writers/KPqxPoseSceneWrite.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The single links of a character record and the character node each stands for.
struct Pqx5SingleLink
{
    const char *mName;
    int mNodeId;
};
// WriteCharacters opens a block for each of these whether the character has the link or not.
constexpr Pqx5SingleLink cPqx5SingleLinks[] = {
    {"REFERENCE", 67}, {"LEFT_FLOOR", 68}, {"RIGHT_FLOOR", 69}, {"LEFT_HANDFLOOR", 88}, {"RIGHT_HANDFLOOR", 89}};
constexpr int cPqx5ReferenceNodeId = 67;
/// Members of this version number or older get their link record even without a link.
constexpr int cPqx5ForcedVersion = 4000;

// A null node counts as outside, and so does a node of another scene, so the links below name as
// models only nodes that belong to the scene being written.
bool Pqx5InScene(const KPqxNode *pNode, const KPqxScene &pScene)
{
    return pNode && pNode->GetScene() == &pScene;
}

// Leaves the field and its block open; Pqx5CloseBlock must follow once for each call, and nested
// blocks close from the inside out.
void Pqx5OpenBlock(KPqxFile &pFile, const char *pName)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteBlockBegin();
}

void Pqx5CloseBlock(KPqxFile &pFile)
{
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

// The name is the field's own value and so has to be written before the block is opened.
// Pqx5CloseBlock closes this form too.
void Pqx5OpenNamedBlock(KPqxFile &pFile, const char *pField, const KString &pName)
{
    pFile.FieldWriteBegin(pField);
    pFile.FieldWriteString(pName);
    pFile.FieldWriteBlockBegin();
}

/// "MODEL" for a node of the scene and "NAME" when not empty.
void Pqx5ModelAndName(KPqxFile &pFile, const KPqxNode *pNode, const KString &pName, const KPqxScene &pScene)
{
    // The two tests are independent: a link can write both fields, one of them or none.
    if (Pqx5InScene(pNode, pScene))
        pFile.FieldWriteStringField("MODEL", pNode->GetNameWithPrefix());
    if (!pName.IsEmpty())
        pFile.FieldWriteStringField("NAME", pName);
}

/// The number a property holds as "MODE" or "VALUE0" read it: integers, bools, numbers and
/// enumerations as they are, a vector's component, 0 for anything else.
double Pqx5ParameterValue(const KPqxProperty &pProperty, int pComponent)
{
    // Callers pass an empty property when a parameter has no name for its mode or value, and it
    // reads as 0.
    if (!pProperty.IsValid())
        return 0.0;
    switch (pProperty.GetPropertyDataType().GetType()) {
    case ePqxBool:
        return pProperty.Get<bool>(ePqxBool) ? 1.0 : 0.0;
    case ePqxInt:
    case ePqxEnum:
        return pProperty.Get<int>(ePqxInt);
    case ePqxFloat:
    case ePqxDouble:
        return pProperty.Get<double>(ePqxDouble);
    case ePqxDouble3: {
        const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
        // The component matters only for vectors. With (2, 5, 9), component 1 gives 5, and
        // component 3 is out of range and gives 0.
        return pComponent >= 0 && pComponent < 3 ? lValue[pComponent] : 0.0;
    }
    default:
        return 0.0;
    }
}

} // namespace

// A link is usable when its node is in the scene or it has a name, so one to a foreign node still
// counts if named. When a link exists it is copied to outLink even if the answer is false; when
// none exists outLink is left alone. Null is allowed for callers that want only the answer.
bool KPqxWriterPqx5::IsCharacterLinkUsable(const KPqxCharacter &pCharacter, int pNodeId, const KPqxScene &pScene,
                                           KPqxCharacterLink *outLink)
{
    KPqxCharacterLink lLink;
    if (!pCharacter.GetCharacterLink(pNodeId, &lLink))
        return false;
    if (outLink)
        *outLink = lLink;
    return Pqx5InScene(lLink.mNode, pScene) || !lLink.mName.IsEmpty();
}

// Writes into the block the caller has open. pForceOffsets does two things: it has the offsets
// written even without a usable link, and it has them written twice.
void KPqxWriterPqx5::WriteCharacterLink(const KPqxCharacter &pCharacter, int pNodeId, const KPqxScene &pScene,
                                        bool pForceOffsets)
{
    KPqxFile &lFile = *mFile;
    KPqxCharacterLink lLink;
    const bool lUsable = IsCharacterLinkUsable(pCharacter, pNodeId, pScene, &lLink);
    if (lUsable)
        Pqx5ModelAndName(lFile, lLink.mNode, lLink.mName, pScene);
    if (!lUsable && !pForceOffsets)
        return;
    // Without a usable link the offsets are the neutral ones: no translation, no rotation and a
    // scale of 1. The values of a link that was found but is not usable are not taken.
    const KPqxVector4 lT = lUsable ? lLink.mOffsetT : KPqxVector4(0, 0, 0);
    const KPqxVector4 lR = lUsable ? lLink.mOffsetR : KPqxVector4(0, 0, 0);
    const KPqxVector4 lS = lUsable ? lLink.mOffsetS : KPqxVector4(1, 1, 1);
    // One turn writes nine fields, translation, rotation and scaling with three axes each; a
    // forced record gets two turns and so eighteen.
    for (int lTurn = 0; lTurn < (pForceOffsets ? 2 : 1); ++lTurn)
        for (const auto &[lKind, lValue] : {std::pair<char, const KPqxVector4 *>{'T', &lT}, {'R', &lR}, {'S', &lS}})
            for (int c = 0; c < 3; ++c)
                lFile.FieldWriteDoubleField((std::string(1, lKind) + "OFFSET" + char('X' + c)).c_str(), (*lValue)[c]);
}

void KPqxWriterPqx5::WriteCharacterGroup(const KPqxCharacter &pCharacter, int pGroup, const KPqxScene &pScene,
                                         bool pForce)
{
    KPqxFile &lFile = *mFile;
    for (int i = 0; i < KPqxCharacter::GetGroupSize(pGroup); ++i) {
        const int lNodeId = KPqxCharacter::GetGroupNodeId(pGroup, i);
        // With pForce set, a member of version 4000 gets its record regardless, while one of
        // version 4001 needs a usable link.
        const bool lForced = pForce && KPqxCharacter::GetGroupVersion(pGroup, i) <= cPqx5ForcedVersion;
        if (!lForced && !IsCharacterLinkUsable(pCharacter, lNodeId, pScene, nullptr))
            continue;
        Pqx5OpenNamedBlock(lFile, "LINK", KPqxCharacter::GetGroupNodeName(pGroup, i));
        // Passes on the member's own lForced and not pForce, so a newer member with a link gets
        // its offsets once.
        WriteCharacterLink(pCharacter, lNodeId, pScene, lForced);
        Pqx5CloseBlock(lFile);
    }
}

// The character class keeps a table of parameters; each row it accepts becomes one "PARAM" block,
// and rows it refuses are skipped.
void KPqxWriterPqx5::WriteCharacterParameters(const KPqxCharacter &pCharacter)
{
    KPqxFile &lFile = *mFile;
    for (int lRow = 0; lRow < KPqxCharacter::GetParameterCount(); ++lRow) {
        const char *lName = nullptr;
        const char *lValueName = nullptr;
        const char *lModeName = nullptr;
        int lComponent = 0;
        int lKind = 0;
        if (!KPqxCharacter::GetParameter(lRow, lName, lValueName, lModeName, lComponent, lKind))
            continue;
        const KPqxProperty lMode = lModeName ? pCharacter.FindProperty(lModeName) : KPqxProperty();
        const KPqxProperty lValue = lValueName ? pCharacter.FindProperty(lValueName) : KPqxProperty();
        Pqx5OpenBlock(lFile, "PARAM");
        lFile.FieldWriteStringField("NAME", lName ? lName : "");
        // The cast cuts off any fraction, so a mode held as 2.7 is written as 2.
        lFile.FieldWriteIntField("MODE", int(Pqx5ParameterValue(lMode, 0)));
        // A missing property or a missing limit is written as 0, so a 0 here can mean either a
        // limit of 0 or none.
        lFile.FieldWriteDoubleField("MIN", lValue.IsValid() && lValue.HasMinLimit() ? lValue.GetMinLimit() : 0.0);
        lFile.FieldWriteDoubleField("MAX", lValue.IsValid() && lValue.HasMaxLimit() ? lValue.GetMaxLimit() : 0.0);
        lFile.FieldWriteDoubleField("VALUE0", Pqx5ParameterValue(lValue, lComponent));
        Pqx5CloseBlock(lFile);
    }
}

// Writes the three settings, the reference, the member groups and then the effectors with their
// auxiliary ones. The blocks around the links are written even when they stay empty.
void KPqxWriterPqx5::WriteControlSet(const KPqxControlSet &pControlSet, const KPqxScene &pScene, bool pForce)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("TYPE", pControlSet.GetType());
    lFile.FieldWriteIntField("LOCK_XFORM", pControlSet.GetLockTransform() ? 1 : 0);
    lFile.FieldWriteIntField("LOCK_PICK", pControlSet.GetLockPick() ? 1 : 0);
    KPqxControlSetLink lLink;
    Pqx5OpenBlock(lFile, "REFERENCE");
    if (pControlSet.GetControlSetLink(cPqx5ReferenceNodeId, &lLink))
        Pqx5ModelAndName(lFile, lLink.mNode, lLink.mName, pScene);
    Pqx5CloseBlock(lFile);
    // Only the first entries of the shared group table belong to a control set; WriteCharacters
    // goes through the whole table.
    for (int g = 0; g < KPqxCharacterReading::cControlSetGroupCount; ++g) {
        const KPqxCharacterReading::GroupBlock &lGroup = KPqxCharacterReading::cGroupBlocks[g];
        Pqx5OpenBlock(lFile, lGroup.mName);
        for (int i = 0; i < KPqxCharacter::GetGroupSize(lGroup.mGroup); ++i) {
            // The same link object serves every member, so it is reset to drop the node and name
            // of the one before.
            lLink.Reset();
            const bool lFound = pControlSet.GetControlSetLink(KPqxCharacter::GetGroupNodeId(lGroup.mGroup, i), &lLink);
            const bool lUsable = lFound && (Pqx5InScene(lLink.mNode, pScene) || !lLink.mName.IsEmpty());
            const bool lForced = pForce && KPqxCharacter::GetGroupVersion(lGroup.mGroup, i) <= cPqx5ForcedVersion;
            if (!lUsable && !lForced)
                continue;
            Pqx5OpenNamedBlock(lFile, "LINK", KPqxCharacter::GetGroupNodeName(lGroup.mGroup, i));
            // A forced member without a usable link leaves an empty "LINK" block with its name.
            // Control set links have no offsets, unlike those of the character itself.
            if (lUsable)
                Pqx5ModelAndName(lFile, lLink.mNode, lLink.mName, pScene);
            Pqx5CloseBlock(lFile);
        }
        Pqx5CloseBlock(lFile);
    }
    Pqx5OpenBlock(lFile, "EFFECTOR");
    for (int e = 0; e < KPqxControlSet::cEffectorCount; ++e) {
        KPqxControlSetEffector lEffector;
        // Effectors are never forced, and a name alone is not enough: the node must be in the
        // scene, which also makes it non-null for the "MODEL" field below.
        if (!pControlSet.GetEffector(e, &lEffector) || !Pqx5InScene(lEffector.mNode, pScene))
            continue;
        Pqx5OpenBlock(lFile, "LINK");
        lFile.FieldWriteStringField("NAME", KPqxControlSet::GetEffectorNodeName(e));
        lFile.FieldWriteStringField("MODEL", lEffector.mNode->GetNameWithPrefix());
        lFile.FieldWriteIntField("SHOW", lEffector.mShow ? 1 : 0);
        lFile.FieldWriteIntField("TACTIVE", lEffector.mTranslationActive ? 1 : 0);
        lFile.FieldWriteIntField("RACTIVE", lEffector.mRotationActive ? 1 : 0);
        lFile.FieldWriteIntField("CANDIDATE_TACTIVE", lEffector.mCandidateTranslationActive ? 1 : 0);
        lFile.FieldWriteIntField("CANDIDATE_RACTIVE", lEffector.mCandidateRotationActive ? 1 : 0);
        Pqx5CloseBlock(lFile);
    }
    Pqx5CloseBlock(lFile);
    Pqx5OpenBlock(lFile, "EFFECTOR_AUX1");
    for (int e = 0; e < KPqxControlSet::cEffectorCount; ++e) {
        KPqxNode *lNode = nullptr;
        // Asks for the auxiliary effector of index 1 only, the one the block's name refers to, and
        // writes just its name and model.
        if (!pControlSet.GetEffectorAux(e, &lNode, 1) || !Pqx5InScene(lNode, pScene))
            continue;
        Pqx5OpenBlock(lFile, "LINK");
        lFile.FieldWriteStringField("NAME", KPqxControlSet::GetEffectorNodeName(e));
        lFile.FieldWriteStringField("MODEL", lNode->GetNameWithPrefix());
        Pqx5CloseBlock(lFile);
    }
    Pqx5CloseBlock(lFile);
}

// Writes one "CHARACTER" block for each character of the scene. "CONSTRAINT" holds the same
// prefixed name that WriteConstraints gives the character's constraint, so the two must stay equal
// to match up.
void KPqxWriterPqx5::WriteCharacters(KPqxScene &pScene)
{
    KPqxFile &lFile = *mFile;
    for (int c = 0; c < pScene.GetCharacterCount(); ++c) {
        const KPqxCharacter *lCharacter = pScene.GetCharacter(c);
        if (!lCharacter)
            continue;
        Pqx5OpenBlock(lFile, "CHARACTER");
        lFile.FieldWriteBoolField("CHARACTERIZE", true);
        lFile.FieldWriteBoolField("LOCK_XFORM", false);
        lFile.FieldWriteBoolField("LOCK_PICK", false);
        lFile.FieldWriteStringField("CONSTRAINT", lCharacter->GetNameWithPrefix());
        const int lInput = lCharacter->GetInputType();
        lFile.FieldWriteIntField("INPUTOUTPUTTYPE", lInput);
        // An input type of 0 writes neither index field. For any other type both are there, and
        // "CHARACTERINDEX" stays -1 unless the input is a character found in this scene.
        if (lInput != 0) {
            lFile.FieldWriteIntField("ACTORINDEX", -1);
            int lIndex = -1;
            if (lInput == eCharacterInputCharacter)
                for (int i = 0; i < pScene.GetCharacterCount() && lIndex < 0; ++i)
                    if (pScene.GetCharacter(i) == lCharacter->GetInputObject())
                        lIndex = i;
            lFile.FieldWriteIntField("CHARACTERINDEX", lIndex);
        }
        for (const Pqx5SingleLink &lLink : cPqx5SingleLinks) {
            Pqx5OpenBlock(lFile, lLink.mName);
            WriteCharacterLink(*lCharacter, lLink.mNodeId, pScene, true);
            Pqx5CloseBlock(lFile);
        }
        for (const KPqxCharacterReading::GroupBlock &lGroup : KPqxCharacterReading::cGroupBlocks) {
            Pqx5OpenBlock(lFile, lGroup.mName);
            WriteCharacterGroup(*lCharacter, lGroup.mGroup, pScene, true);
            Pqx5CloseBlock(lFile);
        }
        Pqx5OpenBlock(lFile, "FILTERSET");
        WriteCharacterParameters(*lCharacter);
        Pqx5CloseBlock(lFile);
        // This group is not part of the loop above; it has its own block, placed after the
        // parameters.
        Pqx5OpenBlock(lFile, KPqxCharacterReading::cGameModeParentBlock.mName);
        WriteCharacterGroup(*lCharacter, KPqxCharacterReading::cGameModeParentBlock.mGroup, pScene, true);
        Pqx5CloseBlock(lFile);
        Pqx5OpenBlock(lFile, "KN_CONTROLSET");
        WriteControlSet(lCharacter->GetControlSet(), pScene, true);
        Pqx5CloseBlock(lFile);
        Pqx5CloseBlock(lFile);
    }
}

// A scene without characters gets no section. Otherwise all constraints lie in a single group, in
// the order of the scene's characters and with the same empty slots skipped as in WriteCharacters.
void KPqxWriterPqx5::WriteConstraints(KPqxScene &pScene)
{
    if (pScene.GetCharacterCount() <= 0)
        return;
    KPqxFile &lFile = *mFile;
    Pqx5OpenBlock(lFile, "Constraints");
    lFile.FieldWriteDoubleField("Version", 4.0);
    Pqx5OpenNamedBlock(lFile, "Group", "Constraint Group");
    for (int c = 0; c < pScene.GetCharacterCount(); ++c) {
        const KPqxCharacter *lCharacter = pScene.GetCharacter(c);
        if (!lCharacter)
            continue;
        Pqx5OpenNamedBlock(lFile, "Constraint", lCharacter->GetNameWithPrefix());
        lFile.FieldWriteStringField("Type", "Character");
        lFile.FieldWriteBoolField("MultiLayer", true);
        lFile.FieldWriteStringField("Flags", "Active");
        lFile.FieldWriteStringField("Description", "Character");
        Pqx5CloseBlock(lFile);
    }
    Pqx5CloseBlock(lFile);
    Pqx5CloseBlock(lFile);
}

void KPqxWriterPqx5::WriteSceneGenericPersistence(KPqxScene &pScene)
{
    // Character poses count only while characters are written, so with that option off they can't
    // open the section by themselves.
    const bool lCharacterPoses = GetOption("Character", true) && pScene.GetCharacterPoseCount() > 0;
    if (pScene.GetPoseCount() <= 0 && !pScene.GetDocumentInfo() && !lCharacterPoses)
        return;
    KPqxFile &lFile = *mFile;
    Pqx5OpenBlock(lFile, "SceneGenericPersistence");
    // The flag in the loop condition makes the loop run zero times when character poses are not
    // wanted.
    for (int p = 0; lCharacterPoses && p < pScene.GetCharacterPoseCount(); ++p) {
        KPqxCharacterPose *lPose = pScene.GetCharacterPose(p);
        if (!lPose)
            continue;
        Pqx5OpenNamedBlock(lFile, "Pose", lPose->GetNameWithPrefix());
        lFile.FieldWriteStringField("Type", "CharacterPose");
        Pqx5OpenBlock(lFile, "PoseScene");
        KPqxPoseSceneWrite lWrite(mIOSettings, lFile, *lPose, mWarnings);
        // The block around the nested scene is opened before this test, so a pose whose scene is
        // not allowed leaves an empty "PoseScene". The outcome of the nested export goes to
        // Report, and the loop carries on with the next pose.
        if (lWrite.IsAllowed())
            lWrite.Report(KPqxExportNestedScene(*mManager, mIOSettings, *lPose->GetPoseScene(), lFile,
                                                lWrite.GetErrorText(), lWrite.GetNestedWarnings()));
        Pqx5CloseBlock(lFile);
        Pqx5CloseBlock(lFile);
    }
    for (int p = 0; p < pScene.GetPoseCount(); ++p) {
        const KPqxPose *lPose = pScene.GetPose(p);
        if (!lPose)
            continue;
        Pqx5OpenNamedBlock(lFile, "Pose", lPose->GetNameWithPrefix());
        // There are only two texts: every pose that is not a bind pose is a "RestPose".
        lFile.FieldWriteStringField("Type", lPose->IsBindPose() ? "BindPose" : "RestPose");
        lFile.FieldWriteIntField("NbPoseNodes", lPose->GetCount());
        for (int i = 0; i < lPose->GetCount(); ++i) {
            Pqx5OpenBlock(lFile, "PoseNode");
            const KPqxNode *lNode = lPose->GetNode(i);
            // A null node gets an empty name rather than being skipped, so the number of
            // "PoseNode" blocks agrees with "NbPoseNodes".
            lFile.FieldWriteStringField("Node", lNode ? lNode->GetNameWithPrefix() : KString());
            lFile.FieldWriteBegin("Matrix");
            // Sixteen numbers in one field, row by row: element (1, 2) is the seventh, at position
            // 1 * 4 + 2 counted from 0.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    lFile.FieldWriteDouble(lPose->GetMatrix(i).Get(r, c));
            lFile.FieldWriteEnd();
            // Only rest poses say whether the matrix is local; a bind pose leaves the field out.
            if (!lPose->IsBindPose())
                lFile.FieldWriteBoolField("Local", lPose->IsLocalMatrix(i));
            Pqx5CloseBlock(lFile);
        }
        Pqx5CloseBlock(lFile);
    }
    // The document info can be null here, since poses alone are enough to open the section.
    WriteSceneInfo(pScene.GetDocumentInfo());
    Pqx5CloseBlock(lFile);
}

} // namespace pqxsdk_2012_0
