#pragma once
/// \file KPqxCharacterReading.h
/// The parts of a character record the three native readers read alike: the lock flags, the
/// single-link blocks and link-group blocks with their "LINK" fields mapped onto character node
/// ids, and the name and offsets of a link record. What a link record becomes is the reader's:
/// each block is visited with the node id it stands for.

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxCharacter;
class KPqxCharacterLink;
class KPqxFile;

namespace KPqxCharacterReading {

/// A link-group block of a record and the group of the character node table it fills.
struct GroupBlock
{
    const char *mName;
    int mGroup;
};

/// The link groups in the order records hold them; a control set has all but the last.
inline constexpr GroupBlock cGroupBlocks[] = {
    {"BASE", 0},     {"AUXILIARY", 1}, {"SPINE", 2},     {"NECK", 9},       {"ROLL", 3},  {"SPECIAL", 4},
    {"LEFTHAND", 5}, {"RIGHTHAND", 6}, {"LEFTFOOT", 10}, {"RIGHTFOOT", 11}, {"PROPS", 7},
};
inline constexpr int cControlSetGroupCount = 10;
/// The group of the legacy layout's game-mode parent links.
inline constexpr GroupBlock cGameModeParentBlock{"GAMEMODEPARENT", 8};

/// Runs inside a link record's block with the node id the record is for.
using LinkVisit = std::function<void(int pNodeId)>;

/// The named field's block, when the field has one, visited as the link record of the id.
void ReadSingleLink(KPqxFile &pFile, const char *pName, int pNodeId, const LinkVisit &pVisit);
/// The "LINK" fields of the current group block. When the first one names a node (name-space
/// prefix removed), each is looked up by name in the groups up to the search group, which
/// starts as the group read and narrows to the group of each match; otherwise the i-th "LINK"
/// is member i of the group. Fields without a block, unknown names and members past the
/// group's size are skipped.
void ReadLinkGroup(KPqxFile &pFile, int pGroup, const LinkVisit &pVisit);
/// "REFERENCE", "LEFT_FLOOR", "RIGHT_FLOOR", "LEFT_HANDFLOOR" and "RIGHT_HANDFLOOR" as links
/// 67, 68, 69, 88 and 89, then the eleven link groups, each through the group reader.
void ReadLinkBlocks(KPqxFile &pFile, const LinkVisit &pLink, const std::function<void(int pGroup)> &pGroup);
/// With the flag "CHARACTERIZE" into "Characterize", then "LOCK_XFORM" into "LockXForm" and
/// "LOCK_PICK" into "LockPick": an absent field sets false; a property the character lacks is
/// left out.
void ReadLocks(KPqxFile &pFile, KPqxCharacter &pCharacter, bool pCharacterize);
/// "NAME" (kept when not empty) and the four offsets of the current link record; with the flag
/// also into the link's name and offset properties that are valid.
void ReadLinkFields(KPqxFile &pFile, KPqxCharacterLink &pLink, bool pSetProperties);

} // namespace KPqxCharacterReading
} // namespace pqxsdk_2012_0
