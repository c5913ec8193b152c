#pragma once
// The undo record of selecting or deselecting every face.

#include "mesh/FaceRun.h"
#include "objectmodel/InternalOperation.h"

#include <QtCore/QVector>

#include <cstdint>
#include <vector>

namespace kalvex {
class Stream;
}

namespace Operations {

/// Selects (or deselects) every visible face of every level of every scene geometry. The
/// first execution records, per level identifier, only the faces whose state changed;
/// afterwards each execution inverts the target and replays those faces, so one record
/// serves undo and redo. Levels whose faces are all hidden, or (when selecting) all already
/// selected, are left out.
/// Thread-safety: GUI thread only.
class SelectAllOperation : public Operation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 29;

    struct Entry
    {
        int32_t m_iLevelID = -1;
        /// The faces in recorded order, as runs of consecutive faces (a level whose faces all
        /// changed is one run).
        QVector<FaceRun> m_aRuns;

        /// How many faces the runs hold.
        uint64_t FaceCount() const;
    };

    explicit SelectAllOperation(bool bSelect = true);
    ~SelectAllOperation() override;

    /// Always true (apart from a creator's already-applied mark, which it only clears).
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// [target: 1 byte][entry count: int32], per entry [level id: int32][face count: int32]
    /// [faces: int32 each]. Reading appends the entries; both directions mark it recorded.
    void Serialize(kalvex::Stream &cStream) override;

    bool Target() const { return m_bTarget; }
    const std::vector<Entry> &Entries() const { return m_aEntries; }

private:
    void Replay();
    void Record();

    bool m_bTarget;
    bool m_bRecorded = false;
    std::vector<Entry> m_aEntries;
};

} // namespace Operations
