#pragma once
// The undo record of face visibility on subdivision levels.

#include "Store.h"
#include "objectmodel/InternalOperation.h"

#include <QtCore/QCoreApplication>

namespace kalvex {
class Stream;
}

namespace Operations {

/// Shows and hides faces of levels. The wanted visibility of each face lives in its level's
/// pending face-visibility list ("mesh face visibility"), which the creator fills before the
/// first execution; the record itself keeps only the levels, by identifier. Executing applies
/// each listed level's pending list, leaves the previous visibility in it (so executing again
/// undoes the change), keeps the hidden-face count and the list of visible faces, and shows or
/// hides the geometry and steps its active level away from levels without a visible face.
/// Entries whose face the level does not have are skipped.
/// Thread-safety: GUI thread only.
class HideFaceOperation : public Operation
{
    Q_DECLARE_TR_FUNCTIONS(Operations::HideFaceOperation)

public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 10;

    HideFaceOperation();
    ~HideFaceOperation() override;

    void AddLevel(int iLevelID);
    const kalvex::Store<int> &LevelIDs() const { return m_aLevelIDs; }

    /// Always true.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// [level count: int32][level ids: int32 each], then per level its pending list:
    /// [record count: int32][records: 8 bytes each]. Reading replaces each level's list; the
    /// records of a level that no longer exists are read past.
    void Serialize(kalvex::Stream &cStream) override;

private:
    kalvex::Store<int> m_aLevelIDs{"hide face operation"};
};

} // namespace Operations
