/*
 * Walks the link blocks of a character record and hands each one, as a node id, to a callback that
 * runs while the file stands inside that block. ReadLinkBlocks finds the single links and the
 * groups; its group callback gets the group number that ReadLinkGroup needs to map "LINK" fields
 * to ids. Inside a link's block, ReadLinkFields can then read name and offsets. The calls depend
 * on the file's current block, so they must be made from within the right callback.
 */
#include "readers/KPqxCharacterReading.h"

#include "core/objects/KPqxObject.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCharacter.h"

namespace pqxsdk_2012_0::KPqxCharacterReading {

namespace {

/// The three fields, each its default when absent, as the first components of a vector.
KPqxVector4 ReadOffset(KPqxFile &pFile, const char *const pNames[3], double pDefault)
{
    // The fourth component stays 0; only the first three have fields.
    KPqxVector4 lValue(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lValue[i] = pFile.FieldReadDoubleField(pNames[i], pDefault);
    return lValue;
}

void SetOffsetProperty(KPqxProperty &pProperty, const KPqxVector4 &pValue)
{
    // A link may lack the property; its offset then lives in the link's own member only.
    if (!pProperty.IsValid())
        return;
    const pqxDouble3 lValue{{pValue[0], pValue[1], pValue[2]}};
    pProperty.Set(&lValue, ePqxDouble3);
}

void SetBoolProperty(KPqxCharacter &pCharacter, const char *pName, bool pValue)
{
    KPqxProperty lProperty = pCharacter.FindProperty(pName);
    if (lProperty.IsValid())
        lProperty.Set(&pValue, ePqxBool);
}

/// The current "LINK" field's name without its name-space prefix.
KString LinkName(KPqxFile &pFile)
{
    return KPqxObject::StripPrefix(pFile.FieldReadString());
}

} // namespace

void ReadSingleLink(KPqxFile &pFile, const char *pName, int pNodeId, const LinkVisit &pVisit)
{
    KPqxFieldBlocks::InField(pFile, pName, [&] { pVisit(pNodeId); });
}

void ReadLinkGroup(KPqxFile &pFile, int pGroup, const LinkVisit &pVisit)
{
    KString lFirst;
    // A look ahead: the first "LINK" decides whether the whole group is read by name or by
    // position. The reset lets the loop below meet that same field again.
    if (pFile.FieldReadBegin("LINK")) {
        lFirst = LinkName(pFile);
        pFile.FieldReadEnd();
        pFile.FieldReadResetPosition();
    }
    const bool lNamed = !lFirst.IsEmpty();
    const int lSize = KPqxCharacter::GetGroupSize(pGroup);
    int lSearchGroup = pGroup;
    for (int i = 0; pFile.FieldReadBegin("LINK"); ++i) {
        int lNodeId = -1;
        if (lNamed) {
            // The lookup takes the group to start from and gives back the group found. Working on
            // a copy keeps the search group unchanged when a name is unknown.
            int lGroup = lSearchGroup;
            int lIndex = 0;
            const KString lName = LinkName(pFile);
            if (KPqxCharacter::FindGroupIndexByName(lName.BufferConst(), true, lGroup, lIndex)) {
                lSearchGroup = lGroup;
                lNodeId = KPqxCharacter::GetGroupNodeId(lGroup, lIndex);
            }
        } else if (i < lSize) {
            // Without names the position counts: the third "LINK", i = 2, is member 2 of the
            // group.
            lNodeId = KPqxCharacter::GetGroupNodeId(pGroup, i);
        }
        if (lNodeId >= 0)
            KPqxFieldBlocks::InBlock(pFile, [&] { pVisit(lNodeId); });
        // Closed for skipped links as well, or the loop could not go on to the next "LINK".
        pFile.FieldReadEnd();
    }
}

void ReadLinkBlocks(KPqxFile &pFile, const LinkVisit &pLink, const std::function<void(int pGroup)> &pGroup)
{
    ReadSingleLink(pFile, "REFERENCE", eCharacterReference, pLink);
    ReadSingleLink(pFile, "LEFT_FLOOR", eCharacterLeftFloorContact, pLink);
    ReadSingleLink(pFile, "RIGHT_FLOOR", eCharacterRightFloorContact, pLink);
    ReadSingleLink(pFile, "LEFT_HANDFLOOR", eCharacterLeftHandFloorContact, pLink);
    ReadSingleLink(pFile, "RIGHT_HANDFLOOR", eCharacterRightHandFloorContact, pLink);
    // The callback runs inside the group's block with the table's number, which need not follow
    // the order: "NECK" comes fourth but is group 9.
    for (const GroupBlock &lBlock : cGroupBlocks)
        KPqxFieldBlocks::InField(pFile, lBlock.mName, [&] { pGroup(lBlock.mGroup); });
}

void ReadLocks(KPqxFile &pFile, KPqxCharacter &pCharacter, bool pCharacterize)
{
    // Without the flag the field is not even read, and the character's "Characterize" stays as it
    // was.
    if (pCharacterize)
        SetBoolProperty(pCharacter, "Characterize", pFile.FieldReadBoolField("CHARACTERIZE", false));
    SetBoolProperty(pCharacter, "LockXForm", pFile.FieldReadBoolField("LOCK_XFORM", false));
    SetBoolProperty(pCharacter, "LockPick", pFile.FieldReadBoolField("LOCK_PICK", false));
}

void ReadLinkFields(KPqxFile &pFile, KPqxCharacterLink &pLink, bool pSetProperties)
{
    const KString lName = pFile.FieldReadStringField("NAME", "");
    // An empty name leaves both the link's name and its property alone.
    if (!lName.IsEmpty()) {
        pLink.mName = lName;
        if (pSetProperties && pLink.mNameProperty.IsValid())
            pLink.mNameProperty.Set(&lName, ePqxString);
    }
    static const char *const cT[3] = {"TOFFSETX", "TOFFSETY", "TOFFSETZ"};
    static const char *const cR[3] = {"ROFFSETX", "ROFFSETY", "ROFFSETZ"};
    static const char *const cS[3] = {"SOFFSETX", "SOFFSETY", "SOFFSETZ"};
    static const char *const cP[3] = {"PARENTROFFSETX", "PARENTROFFSETY", "PARENTROFFSETZ"};
    pLink.mOffsetT = ReadOffset(pFile, cT, 0.0);
    pLink.mOffsetR = ReadOffset(pFile, cR, 0.0);
    // Scaling defaults to 1, where translation and rotation default to 0, so a link without offset
    // fields changes nothing.
    pLink.mOffsetS = ReadOffset(pFile, cS, 1.0);
    pLink.mParentOffsetR = ReadOffset(pFile, cP, 0.0);
    // The link's own members are filled by now; the flag only decides whether the properties
    // follow.
    if (!pSetProperties)
        return;
    SetOffsetProperty(pLink.mOffsetTProperty, pLink.mOffsetT);
    SetOffsetProperty(pLink.mOffsetRProperty, pLink.mOffsetR);
    SetOffsetProperty(pLink.mOffsetSProperty, pLink.mOffsetS);
    SetOffsetProperty(pLink.mParentOffsetRProperty, pLink.mParentOffsetR);
}

} // namespace pqxsdk_2012_0::KPqxCharacterReading
