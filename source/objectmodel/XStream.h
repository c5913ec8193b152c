#pragma once
// The file stream: the one implementation of Stream and the container of scene files,
// settings files and undo buffers.

#include "Store.h"
#include "Stream.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class QFileDevice;

namespace kalvex {

/// A stream bound to one file at a time. The container holds, besides what the nodes write,
/// the stream version, a table of the registered classes with their file versions and, from
/// version 503 on, a contents table of every stored node (class name, position, length), so
/// that nodes refer to each other by entry index and a reader creates all nodes before any
/// of them reads its data: references may point forward and form cycles.
///
/// Layout by version (little-endian):
/// - 505 and above: 0 version (i32), 4 contents-table position (i64), 12 thumbnail position
///   (i64), 20 header word (i32), 24–267 unused (zero), 268 class table, data, contents table;
/// - 503, 504: 0 version, 4 table position, 12 class table, data, contents table;
/// - 502: 0 version, 4 class table, data (references carry class names, no contents table);
/// - 501 and below: 0 version, 4 data.
/// Class table: i32 count, then per class its name (text) and file version (i32). Contents
/// table: i32 count, then per entry class name (text), position (i64), length (i64).
///
/// Every count, length and position read from a file is checked against what the file can
/// still hold before anything is allocated or sought; a failed check is reported as corruption.
///
/// The members that owners read and set directly are public, as the owners (scene, settings,
/// undo buffer, subdivision levels, welcome dialog) use them after a checked down-cast.
/// Thread-safety: GUI thread only (progress and messages are GUI elements).
class XStream : public Stream
{
    Q_DECLARE_TR_FUNCTIONS(XStream)
    KALVEX_DECLARE_CLASS(XStream)

public:
    /// One stored node: entry indices are the node references of the file.
    struct ContentsEntry
    {
        QString m_sClassName;   ///< registered name of the node's class
        int64_t m_iPosition = 0; ///< file offset of the node's data
        int64_t m_iLength = 0;   ///< byte count of the node's data
        Node *m_pNode = nullptr; ///< null when loading an entry of an unregistered class
    };

    /// Transfers at least this large, with progress on, go in chunks of this size.
    static constexpr uint64_t s_iProgressChunk = 8388608;
    /// Embedded files move in chunks of this size.
    static constexpr uint64_t s_iFileChunk = 1048576;

    XStream();
    ~XStream() override;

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
    void ReportCorruption() override;
    /// Logs the position and raises "Corrupt stream file %1 at %2" with a second line that
    /// says what is damaged ("The file is damaged: <what>.").
    [[noreturn]] void ReportDamage(const QString &sWhat);
    /// A fresh open for storing starts an empty file (in safe-save mode a temporary sibling).
    void Open(const QString &sFileName, bool bStoring, int iSizeHint = 0, bool bShowProgress = false) override;
    /// Releases the file without completing it and opens the same name in the given mode,
    /// keeping the contents table and the file's bytes.
    void Reopen(bool bStoring) override;
    bool Close() override;
    bool Eof() override;
    bool ReadContents() override;
    uint64_t Read(void *pData, uint64_t iSize) override;
    uint64_t Write(const void *pData, uint64_t iSize) override;
    void ReadToFile(const QString &sFileName) override;
    void WriteFromFile(const QString &sFileName) override;
    Node *ReadPointer() override;
    void WritePointer(Node *pNode) override;

    /// Appends a node to the node table of files of versions 300 to 502; returns its index.
    int RegisterNode(Node *pNode);
    /// Empties the node table and the map from nodes to entry indices.
    void ResetNodeTables();
    /// The nodes that references of a file of versions 300 to 502 created (inline nodes) since
    /// the stream was opened, in the order they were made; the reader owns them, and some may
    /// have been deleted by their owners meanwhile.
    const QVector<Node *> &InlineNodes() const { return m_aInlineNodes; }
    /// Bytes between the position and the end of the file being read (0 when storing or closed).
    uint64_t RemainingBytes() const;
    /// The contents table: the entries written so far, or those read from the file.
    const QVector<ContentsEntry> &Contents() const { return m_aContents; }
    /// For a file whose body was read up to iBodyEnd: reports corruption unless its contents
    /// table lies at or after that place and ends the file, as a sound file's does. Files of
    /// versions before the table pass. The position is kept.
    void RequireContentsTableFrom(uint64_t iBodyEnd);
    /// The class names of the entries that were skipped because no registered class answers
    /// them (plug-in classes not loaded), one name per skipped entry.
    QStringList SkippedClasses() const;

    /// A paint layer read from the file whose image is missing (`NoteMissingLayerImage`).
    struct MissingImage
    {
        QString m_sLayer;
        QString m_sFile;         ///< the file looked for, or the stored name that was refused
        bool m_bRefused = false; ///< the stored name names no file inside the scene's files folder
    };
    /// The paint layers read since the file was opened that have no image.
    QVector<MissingImage> m_aMissingImages;

    /// Set by Open; an owner may clear it before serialising (subdivision levels consult it).
    bool m_bSceneFile = false;
    /// Set by SetError and by the first failed write; while set, failed writes are not reported again.
    bool m_bError = false;
    /// Size in KiB: the caller's hint when storing, the file's size when loading.
    int64_t m_iSizeHint = 0;
    /// Set by the scene loader when the file is merged into the open scene.
    bool m_bMerging = false;
    /// Header field: file position of the scene's preview image.
    int64_t m_iThumbnailPosition = 0;
    /// Header field: a word the owner may set before the file is completed; not interpreted.
    int32_t m_iHeaderWord = 0;
    /// Set by a scene loader before Open: the class table may list no class twice nor a
    /// version above what this program writes, the preview lies inside the file, every entry
    /// names a class of the class table and lies before the contents table, which ends the
    /// file, no two entries' data ranges share a byte, and every node reads its data to
    /// exactly its recorded length without failing. A file that breaks any of these is
    /// reported as corrupt, with what is damaged.
    bool m_bCheckStructure = false;
    /// Delete the file when it is closed (undo buffers).
    bool m_bRemoveOnClose = false;
    /// Storing writes a temporary sibling of the file, which replaces the file only when Close
    /// succeeds with no failed write; otherwise the previous file stays as it was.
    bool m_bSafeSave = false;

protected:
    /// Writes to a device; the first short write of the stream sets the error flag and tells the
    /// user once that the disk may be full. Returns the count written.
    uint64_t WriteChecked(QFileDevice &cDevice, const void *pData, uint64_t iSize);
    /// Writes pending bytes of the open file to the disk; a failure counts as a short write.
    void FlushChecked();
    void ReportShortWrite();
    /// Opens the bound name in the current mode; a storing open truncates when asked.
    void OpenDevice(bool bTruncate);
    /// Reads the header fields and the class table, or writes them when storing.
    void TransferHeader();
    /// Refuses the file being opened for the cause: "The file %1 cannot be read." and the cause.
    [[noreturn]] void RefuseFile(const QString &sCause);
    /// Checks one class-table entry read from a file, with pClass null for an unknown name;
    /// the entry's index and position go into the refusal.
    void CheckClassTableEntry(const ClassDesc *pClass, const QString &sName, int iFileVersion, int iIndex, uint64_t iEntryPosition);
    /// Refuses a contents table two of whose entries' data ranges share a byte.
    void CheckEntriesApart(const QVector<ContentsEntry> &aEntries);
    /// Checks that the preview's recorded position and length lie inside the file.
    void CheckThumbnail();
    /// Whether the class table read lists the name.
    bool ListsClass(const QString &sName) const;
    /// Releases the device; an unfinished safe-save temporary is discarded.
    void ReleaseDevice();
    /// Cuts the links of the nodes the contents table holds, deletes them and empties the table.
    void DiscardLoadedNodes();
    /// Reads and checks the contents table into the given vector.
    QVector<ContentsEntry> ReadContentsTable();
    /// Chunked transfer with progress for large blocks.
    uint64_t TransferWithProgress(char *pRead, const char *pWrite, uint64_t iSize);
    void WriteInt(int32_t iValue) { Write(&iValue, sizeof(iValue)); }
    void WriteInt64(int64_t iValue) { Write(&iValue, sizeof(iValue)); }
    int64_t ReadInt64();

    int32_t m_iVersion = 0;
    /// The node table of files of versions 300 to 502.
    Store<Node *> m_aNodeTable{"unknown"};
    bool m_bProgress = false;
    QVector<ContentsEntry> m_aContents;
    QHash<const ClassDesc *, int> m_mClassVersions;
    /// Names of the class table read that no registered class answers.
    QSet<QString> m_aUnknownClasses;
    QHash<const Node *, int> m_mNodeIndices;
    QString m_sFileName;
    bool m_bStoring = false;
    QFileDevice *m_pDevice = nullptr;
    /// The size of the file being read, taken when it is opened.
    int64_t m_iFileSize = 0;
    /// The nodes made for inline references (files older than 503).
    QVector<Node *> m_aInlineNodes;
    /// How many nodes stored inline (files older than 503) are being read inside each other.
    int m_iInlineDepth = 0;
    /// Where the data of the file being read begins, after the header and the class table.
    uint64_t m_iDataStart = 0;
    /// What the last damage report said was damaged, for the report of the node it was in.
    QString m_sLastDamage;
};

} // namespace kalvex
