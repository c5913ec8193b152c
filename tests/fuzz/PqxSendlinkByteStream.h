#pragma once
// A stream over bytes in memory for the Sendlink data node's fuzz target and its seeds: every
// class reads and writes at one class version, node references are 32-bit zeros that read as
// null, and a read past the end delivers what is left and reports corruption as an Error.
// The stream cannot bound the texts of the tree node part (only file streams check a length
// against the bytes left), so the target puts a well-formed tree node part before its bytes:
// what it reads from outside is the node's own data.
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "Error.h"
#include "Stream.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fuzz {

class PqxSendlinkByteStream : public kalvex::Stream
{
public:
    PqxSendlinkByteStream(int iClassVersion, bool bStoring, QByteArray aBytes = QByteArray())
        : m_iClassVersion(iClassVersion)
        , m_bStoring(bStoring)
        , m_aBytes(std::move(aBytes))
    {
    }

    bool IsStoring() const override { return m_bStoring; }
    int ClassVersion(const kalvex::ClassDesc *) const override { return m_iClassVersion; }
    int Version() const override { return s_iCurrentVersion; }
    bool IsOlderThan(int iVersion) const override { return s_iCurrentVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return s_iCurrentVersion > iVersion; }
    void SetError(bool) override {}
    uint64_t CurrentPosition() const override { return m_iAt; }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        const uint64_t iCount = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size()) - m_iAt);
        std::memcpy(pData, m_aBytes.constData() + m_iAt, size_t(iCount));
        m_iAt += iCount;
        return iCount;
    }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    kalvex::Node *ReadPointer() override
    {
        ReadInt();
        return nullptr;
    }
    void WritePointer(kalvex::Node *) override
    {
        const int32_t iNone = 0;
        Write(&iNone, sizeof(iNone));
    }
    void ReportCorruption() override
    {
        throw new kalvex::Error(QStringLiteral("corrupt"), kalvex::Error::ecGeneral, "fuzz", __FILE__, __LINE__);
    }

    const QByteArray &Bytes() const { return m_aBytes; }

private:
    int m_iClassVersion;
    bool m_bStoring;
    QByteArray m_aBytes;
    uint64_t m_iAt = 0;
};

/// The tree node part of a new data node as the stream stores it at the class version.
inline QByteArray PqxSendlinkTreeNodePart(int iClassVersion)
{
    kalvex::PqxSendlinkData cNode;
    PqxSendlinkByteStream cStream(iClassVersion, true);
    cNode.TreeNode::Serialize(cStream);
    return cStream.Bytes();
}

} // namespace fuzz
