#pragma once
// A stream over bytes in memory, for data that must not depend on a disk: it keeps what a
// node wrote so that the node can read it back later in the same run.

#include "Stream.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace kalvex::detail {

/// Stores and loads as the current stream version, with every class at its own file version,
/// like a new file. Node references are kept as indices into a table of the nodes written, so
/// they read back as the same objects (within the run). It has no file: `Open`, embedded files
/// and the contents table are not supported. A stored byte count beyond what is held reads as
/// far as there are bytes. Thread-safety: one thread at a time.
class MemoryStream : public Stream
{
public:
    /// Empty and storing.
    MemoryStream();
    ~MemoryStream() override;

    QString FileName() const override;
    bool IsValid() override;
    bool IsOlderThan(int iVersion) const override;
    bool IsNewerThan(int iVersion) const override;
    int ClassVersion(const ClassDesc *pClass) const override;
    bool IsStoring() const override;
    void SetError(bool bError) override;
    int Version() const override;
    uint64_t CurrentPosition() const override;
    void SetCurrentPosition(uint64_t iPosition) override;
    /// Raises "Corrupt memory stream at %1" with the position.
    void ReportCorruption() override;
    /// Switches the mode and moves to the start; the bytes stay.
    void Reopen(bool bStoring) override;
    bool Close() override;
    bool Eof() override;
    bool ReadContents() override;
    uint64_t Read(void *pData, uint64_t iSize) override;
    uint64_t Write(const void *pData, uint64_t iSize) override;
    Node *ReadPointer() override;
    void WritePointer(Node *pNode) override;

    /// The bytes written so far.
    const QByteArray &Bytes() const { return m_aBytes; }
    /// Set by SetError and by a write that could not be held.
    bool m_bError = false;

private:
    QByteArray m_aBytes;
    qsizetype m_iPosition = 0;
    bool m_bStoring = true;
    QVector<Node *> m_aNodes;
};

} // namespace kalvex::detail
