#pragma once
// The undo and redo stacks: operations serialised into a temporary file used as a stack.

#include "EventGate.h"
#include "objectmodel/XStream.h"

#include <QtCore/QList>

#include <functional>

namespace Operations {
class Operation;
}

namespace kalvex {

class Operation;

/// A stack of operation records in a file. The file position is the top of the stack:
/// records follow the 4-byte version from offset 4, each ending with its own total length, so
/// popping reads backwards and nothing is moved. Node references inside records are stable
/// identities (class name plus a scene identifier or the node's name), resolved against the
/// live scene when a record is read, since undo steps delete and recreate nodes.
/// Thread-safety: GUI thread only.
class OperationBuffer : public XStream
{
    Q_DECLARE_TR_FUNCTIONS(XStream)

public:
    /// Maps the exact class of a scene object to its stable identity and back.
    struct IdentityResolver
    {
        std::function<int32_t(const Node *)> m_fIdentity;
        std::function<Node *(int32_t)> m_fNode;
    };
    /// Creates an empty internal operation of a type code, or null; set by the interaction code.
    using OperationFactory = std::function<Operations::Operation *(int)>;
    /// What a record says before its data: its group flag, its type code (−1 for a class
    /// recorded by name) and, for −1, the class name; whether `Pop` could recreate it.
    struct RecordHeader
    {
        bool m_bJoined = false;
        int32_t m_iTypeCode = 0;
        QString m_sClassName;
        bool m_bCreatable = false;
    };

    /// Creates the file exclusively (an existing name or link is never followed) and leaves
    /// the buffer empty; without a file it stores nothing and pops nothing.
    explicit OperationBuffer(const QString &sFileName);
    ~OperationBuffer() override;

    /// Moves back to offset 4 when a file is open; triggers "clear" in any case.
    void Clear();
    /// Pushes a record and writes it out to the device; false (nothing kept, the top where it
    /// was) when no file is open, a write or the flush fell short, or a reference cannot be
    /// stored (that error is raised). Every record reported stored can be popped.
    /// A step is a record not joined and the joined ones after it: when one of its records
    /// cannot be written, the records of the step already stored are dropped too and its
    /// later joined records are refused, so that the steps before it undo exactly. The first
    /// failure of a streak tells the user that the change cannot be undone; the next store
    /// tries again, and a success ends the streak.
    bool Store(Operations::Operation *pOperation, bool bJoined);
    bool Store(kalvex::Operation *pOperation, bool bJoined);
    /// Pops the newest record and recreates its operation (null when none could be made; the
    /// record is removed either way). A damaged record length clears the buffer and raises
    /// the corruption error.
    Node *Pop(bool &outJoined);
    /// The headers of the records that one undo step pops, newest first, read without moving
    /// the top. A damaged record length clears the buffer and raises the corruption error, as
    /// `Pop` does.
    QList<RecordHeader> TopStepHeaders();
    /// Cuts the file at the position and releases it; the buffer then has no open file.
    virtual void Truncate(); // slot 38
    /// Truncates, then opens the file (renamed when a name is given) at its end.
    bool Restart(const QString &sFileName);

    bool IsEmpty() const { return !m_pDevice || CurrentPosition() <= 4; }
    bool HasFile() const { return m_pDevice != nullptr; }
    /// The file the buffer was made for, also when it could not be opened.
    const QString &Path() const { return m_sPath; }

    Node *ReadPointer() override;
    void WritePointer(Node *pNode) override;
    uint64_t Write(const void *pData, uint64_t iSize) override;

    static void SetIdentityResolver(const QString &sClassName, IdentityResolver cResolver);
    static void SetOperationFactory(OperationFactory fFactory);

    EventGate m_eClear{this, QStringLiteral("clear")};

private:
    bool StoreRecord(bool bJoined, const std::function<void()> &fWriteHead, Node &cOperation);
    /// Makes the record that starts at the position undone in the file: the top goes back there.
    void DropRecord(uint64_t iStart);
    /// Reads the length that ends at the top and checks it as `Pop` does: the record's start,
    /// 0 after a damaged length was reported.
    uint64_t RecordStart(uint64_t iTop);
    /// Tells the user once per failure streak that the change cannot be undone.
    void ReportStoreFailure();
    bool m_bShortWrite = false;
    bool m_bStoreFailing = false; ///< the last store failed: a failure streak is on
    bool m_bStepDropped = false;  ///< the current step lost a record: its joined records are refused
    uint64_t m_iStepStart = 0;    ///< where the current step's first record starts
    QString m_sPath;
};

} // namespace kalvex
