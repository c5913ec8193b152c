#pragma once
// What is flattened: a child of the scene that exists exactly while the scene is flattened.

#include "TreeNode.h"
#include "UnwrapRecord.h"
#include "Vector.h"

#include <memory>
#include <vector>

namespace kalvex {

/// One record per flatten, in the order the flattens ran; an unflatten leaves its record in
/// place and the node goes away with the record of index 0. The camera placement saved by
/// the autofocus lives only in memory: it is not stored with the scene.
/// Thread-safety: GUI thread only.
class UnwrapStatus : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(UnwrapStatus)

public:
    UnwrapStatus();
    ~UnwrapStatus() override;

    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override { TreeNode::CheckValidity(eLevel); }
    /// The record count, each record (flat and source references, visible and locked bytes,
    /// offset x, scale x, offset y, scale y), then the tree-node part. A count that the
    /// stream cannot hold is reported as corruption before anything is allocated.
    void Serialize(Stream &cStream) override;

    unsigned RecordCount() const { return unsigned(m_aRecords.size()); }
    UnwrapRecord &Record(unsigned i) { return *m_aRecords[i]; }
    /// Appends a copy and returns its index.
    unsigned AddRecord(const UnwrapRecord &cRecord);

    std::vector<std::unique_ptr<UnwrapRecord>> m_aRecords;
    bool m_bOrthographic = false;
    Vector m_vPosition;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRoll = 0.0f;
    /// A saved camera placement waits to be restored.
    bool m_bFocusSaved = false;
};

} // namespace kalvex
