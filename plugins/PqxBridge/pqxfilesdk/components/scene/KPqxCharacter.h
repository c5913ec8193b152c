#pragma once
/// \file KPqxCharacter.h
/// A character definition: maps the scene nodes of one skeleton onto the fixed table of 193
/// character nodes, carries the settings of a full-body solver as properties and owns the
/// control set that drives it. It may take its animation input from another character or from
/// a control-set plug. The SDK stores and copies the definition; nothing here solves.
///
/// Each character node has a link and a link property "<node name>Link" (user tag id + 1000):
/// a scene node connected as a source of the link property becomes the link's node. A linked
/// node carries the entry (character, 0, node id, 0) in its character-link list while it is
/// linked, and a node that ends takes itself out of the link.
///
/// The static functions read the constant tables behind every character: the node names and
/// versions, the 13 groups and the solver-parameter rows. Names are compared exactly; arguments
/// out of range find nothing and write no output.

#include "scene/KPqxCharacterLink.h"
#include "scene/KPqxCharacterProperties.h"
#include "scene/KPqxCharacterTables.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSet.h"

namespace pqxsdk_2012_0 {

class KPqxControlSetPlug;

/// Where a character takes its input from: the first source object of its "SourceObject".
enum ECharacterInputType : int
{
    eCharacterInputCharacter = 1,
    eCharacterInputControlSet = 2,
    eCharacterInputNone = 4
};

class KPqxCharacter : public KPqxObjectOf<KPqxCharacter, KPqxConstraint>
{
public:
    KPqxCharacter(KPqxSdkManager *pManager, const char *pName);

    /// The common construction, then the 193 link properties in node-id order and the table's
    /// properties in table order. An existing property of a name is reused and still gets the
    /// flags, default and entries ("SyncMode" keeps whatever value it has).
    bool Construct(const KPqxObject *pFrom) override;
    /// From another character: the base copy, its input, every link it has (node or name) and
    /// its control set's type, links, effectors with their flags and first auxiliary effectors.
    /// Links it lacks stay as they are here. Nothing from itself or another class.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// "Character".
    KStringList GetTypeFlags() const override;
    /// A second connection of one object as a source of the character is refused; a control-set
    /// plug or a character connected so becomes the input (a plug is first copied into the
    /// control set); a scene node connected to or disconnected from a link property sets or
    /// clears that link.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;

    int GetConstraintType() const override { return eCharacter; }

    // Links.
    /// False for an id outside 0 to 192. The old node loses its entry, the link takes the
    /// values of the given one (the property handles stay), the new node gets its entry; with
    /// the update flag the link property's sources are replaced by the new node (none for null).
    bool SetCharacterLink(int pNodeId, const KPqxCharacterLink &pLink, bool pUpdateLinkProperty = true);
    /// False for an id outside 0 to 192 and for a link with neither node nor name; otherwise
    /// copies the link into the output when one is given.
    bool GetCharacterLink(int pNodeId, KPqxCharacterLink *pLink = nullptr) const;
    /// The link of the id itself, for a reader filling its values in place; null outside 0 to
    /// 192. Its node is changed only through `SetCharacterLink`, which keeps the node's entries.
    KPqxCharacterLink *GetCharacterLinkInPlace(int pNodeId);
    /// For a node that is ending: empties the node of the link the id names when it is that
    /// node. The node's entries are left to it.
    void ForgetNode(const KPqxNode *pNode, int pNodeId);

    // Input.
    /// Makes the object the only source of "SourceObject" and of "Character" (type 1, the object
    /// a character) or "ControlSet" (type 2, a control-set plug). Nothing for a null object,
    /// another type or an object of another class.
    void SetInput(int pInputType, KPqxObject *pObject);
    ECharacterInputType GetInputType() const;
    /// The first source object of "SourceObject", or null.
    KPqxObject *GetInputObject() const;

    KPqxControlSet &GetControlSet() { return mControlSet; }
    const KPqxControlSet &GetControlSet() const { return mControlSet; }

    /// Empties the names, resets every link (its node losing its entry; the link property stays
    /// bound) and resets the control set.
    void Reset();

    /// The property of the table row; an invalid property out of range.
    KPqxProperty GetTableProperty(int pRow) const;

    /// Nothing sets it: 0 "internal error".
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    // Node table and groups.
    /// 0 for a group outside 0 to 12.
    static int GetGroupSize(int pGroup);
    /// The node id of the group's element; -1 out of range.
    static int GetGroupNodeId(int pGroup, int pIndex);
    /// Null out of range.
    static const char *GetGroupNodeName(int pGroup, int pIndex);
    /// 0 out of range.
    static int GetGroupVersion(int pGroup, int pIndex);
    /// The first element of that name, searching the groups in order and each in its order:
    /// with the limit flag groups 0 up to the group passed in (all 13 for a group above 12),
    /// else all. No match leaves group and index as they were.
    static bool FindGroupIndexByName(const char *pName, bool pLimitToGroup, int &pGroup, int &pIndex);
    /// The group and element of the id; false for 67 and ids outside the table.
    static bool FindGroupIndexByNodeId(int pNodeId, int &pGroup, int &pIndex);
    /// The name from the groups, "Reference" for 67; false for other ids.
    static bool GetNodeNameFromNodeId(int pNodeId, const char *&pName);
    /// The version from the groups, 4000 for 67; false for other ids.
    static bool GetNodeVersionFromNodeId(int pNodeId, int &pVersion);
    /// The id of the first group element of that name, else 67 for exactly "Reference".
    static bool GetNodeIdFromNodeName(const char *pName, int &pNodeId);

    // Solver parameters.
    static int GetParameterCount();
    /// The row's columns, a missing name as null; false outside 0 to 167.
    static bool GetParameter(int pRow, const char *&pName, const char *&pValueProperty, const char *&pModeProperty,
                             int &pComponent, int &pKind);
    /// The first row of that parameter name; false, with the outputs unchanged, when none.
    static bool FindParameterByName(const char *pName, const char *&pValueProperty, const char *&pModeProperty,
                                    int &pKind, int &pComponent);
    /// The first row whose value property has that name (rows without one skipped); false, with
    /// the outputs unchanged, when none.
    static bool FindParameterByPropertyName(const char *pValueProperty, const char *&pName, int &pKind);
    /// Null outside 0 to 167.
    static const KPqxCharacterParameter *GetParameterRow(int pRow);

protected:
    ~KPqxCharacter() override = default;
    /// Resets the character, so that its nodes lose their entries, then the base step.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The link takes the values; the old node's entry goes, the new node's comes.
    void StoreLink(int pNodeId, const KPqxCharacterLink &pLink);

    KPqxProperty mProperties[cCharacterPropertyCount];
    KPqxError mError;
    KPqxCharacterLink mLinks[eCharacterNodeCount];
    KPqxControlSet mControlSet;
};

} // namespace pqxsdk_2012_0
