#include "PqxSendlinkData.h"

#include "Stream.h"

#include <cstring>

namespace kalvex {

PqxSendlinkData::PqxSendlinkData() : Node(QStringLiteral("PqxSendlinkData"), QString())
{
    SetName(QStringLiteral("PqxSendlinkData"));
    // A node made before an import fills it would otherwise store undefined bytes.
    m_cParentMatrix.SetIdentity();
}

PqxSendlinkData::~PqxSendlinkData() = default;

void PqxSendlinkData::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
    constexpr uint64_t iMatrixBytes = 16 * sizeof(float);
    static_assert(sizeof(Matrix) == iMatrixBytes);
    // Files of class version 0 were written before the flags existed.
    const bool bFlags = cStream.ClassVersion(StaticClass()) > 0;
    unsigned char aFlags[2] = {static_cast<unsigned char>(m_bZUp ? 1 : 0),
                               static_cast<unsigned char>(m_bRootParent ? 1 : 0)};
    const uint64_t iFlagBytes = bFlags ? sizeof(aFlags) : 0;
    if (cStream.IsStoring())
    {
        cStream.Write(static_cast<const float *>(m_cParentMatrix), iMatrixBytes);
        if (bFlags)
            cStream.Write(aFlags, iFlagBytes);
        return;
    }
    // Read into locals first, so that data cut short changes nothing.
    float aMatrix[16];
    cStream.RequireBytes(iMatrixBytes + iFlagBytes);
    if (cStream.Read(aMatrix, iMatrixBytes) != iMatrixBytes ||
        (bFlags && cStream.Read(aFlags, iFlagBytes) != iFlagBytes))
    {
        cStream.ReportCorruption();
        return;
    }
    std::memcpy(static_cast<float *>(m_cParentMatrix), aMatrix, iMatrixBytes);
    if (!bFlags)
        return;
    m_bZUp = aFlags[0] != 0;
    m_bRootParent = aFlags[1] != 0;
}

} // namespace kalvex
