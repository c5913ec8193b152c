#pragma once
/// \file KPqxCharacter.h
/// A character definition: maps the scene nodes of one skeleton onto the fixed table of 193
/// character nodes and owns the control set that drives it. The static functions read the
/// constant tables behind every character: the node names and versions, the 13 groups and the
/// solver-parameter rows. Names are compared exactly; arguments out of range find nothing and
/// write no output.

#include "scene/KPqxCharacterTables.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSet.h"

namespace pqxsdk_2012_0 {

class KPqxCharacter : public KPqxObjectOf<KPqxCharacter, KPqxConstraint>
{
public:
    KPqxCharacter(KPqxSdkManager *pManager, const char *pName);

    int GetConstraintType() const override { return eCharacter; }

    KPqxControlSet &GetControlSet() { return mControlSet; }
    const KPqxControlSet &GetControlSet() const { return mControlSet; }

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
    /// Resets the control set, so that its nodes lose their entries, then the base step.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxControlSet mControlSet;
};

} // namespace pqxsdk_2012_0
