#pragma once
// The undo record of removing faces from subdivision levels and bringing them back.

#include "Store.h"
#include "objectmodel/InternalOperation.h"

#include <QtCore/QCoreApplication>

class XSubdivisionLevel;

namespace kalvex {
class Stream;
}

namespace Operations {

/// Removes faces from levels and brings them back. The faces of each level live in that
/// level's pending face list ("mesh face visibility"), which the creator fills before the
/// first execution: a record with its flag clear names a face to remove; a set flag marks a
/// face that the previous execution removed and the next one brings back. Executing inverts
/// every flag, so the record alternates between removing and restoring the same faces.
///
/// A removed face swaps places with the level's last face and the count shrinks, so removed
/// faces stay in the storage just beyond the face count, where bringing the count back up
/// finds them; their links to neighbours are kept marked (top bit set) and linked again both
/// ways when they return. Removals run in decreasing face order, so a face still to be
/// removed never moves. A level is left alone (and logged) when it keeps a generic polygon
/// list, when a face to remove lies beyond its face count or is listed twice, when faces to
/// bring back lie beyond its face storage, or when its list mixes the two.
/// Thread-safety: GUI thread only.
class DeleteFaceOperation : public Operation
{
    Q_DECLARE_TR_FUNCTIONS(Operations::DeleteFaceOperation)

public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 11;

    DeleteFaceOperation();
    ~DeleteFaceOperation() override;

    void AddLevel(int iLevelID);
    const kalvex::Store<int> &LevelIDs() const { return m_aLevelIDs; }

    /// Always true.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// The layout of the face visibility record: [level count: int32][level ids: int32
    /// each], then per level its pending list: [record count: int32][records: 8 bytes each].
    void Serialize(kalvex::Stream &cStream) override;

private:
    kalvex::Store<int> m_aLevelIDs{"delete faces operation"};
};

} // namespace Operations
