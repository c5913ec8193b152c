// The stored form of the flatten records.
#include "UnwrapStatus.h"

#include "Stream.h"

namespace kalvex {

namespace {

/// The least a stored record takes: two node references of 4 bytes, two flag bytes and four
/// floats.
constexpr uint64_t s_iMinimumRecordBytes = 4 + 4 + 1 + 1 + 4 * 4;

} // namespace

UnwrapStatus::UnwrapStatus() = default;

UnwrapStatus::~UnwrapStatus() = default;

unsigned UnwrapStatus::AddRecord(const UnwrapRecord &cRecord)
{
    m_aRecords.push_back(std::make_unique<UnwrapRecord>(cRecord));
    return unsigned(m_aRecords.size() - 1);
}

void UnwrapStatus::Serialize(Stream &cStream)
{
    uint32_t iCount = uint32_t(m_aRecords.size());
    cStream == iCount;
    if (!cStream.IsStoring())
    {
        cStream.RequireBytes(uint64_t(iCount) * s_iMinimumRecordBytes);
        m_aRecords.clear();
        m_aRecords.reserve(iCount);
        for (uint32_t i = 0; i < iCount; ++i)
            m_aRecords.push_back(std::make_unique<UnwrapRecord>());
    }
    for (const std::unique_ptr<UnwrapRecord> &pRecord : m_aRecords)
    {
        UnwrapRecord &r = *pRecord;
        cStream == r.m_pFlat;
        cStream == r.m_pSource;
        cStream == r.m_bVisible;
        cStream == r.m_bLocked;
        for (float *p : {&r.m_fOffsetX, &r.m_fScaleX, &r.m_fOffsetY, &r.m_fScaleY})
            cStream == *p;
    }
    TreeNode::Serialize(cStream);
}

} // namespace kalvex
