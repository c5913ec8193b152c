#pragma once
// Zip archives of the framework: compressed scene files and the archives plug-ins make.

#include <QtCore/QString>

namespace kalvex {

/// A zip archive at one path, written or read through minizip. Entries are deflated at
/// level 9 and dated with their file's time; they carry no attributes, extra fields or
/// comments.
///
/// Writing never touches the file at the path until it succeeded: the archive is built in a
/// sibling file, which a successful `Close` moves over the path. A failed `AddFile` spoils
/// the pending archive, and `Close` then discards it and answers false, so the previous file
/// at the path stays as it was.
///
/// Extraction writes only inside the target folder: absolute names, names with a ".."
/// component and names that reach outside through a link are skipped, and no link is
/// followed when a file is written.
///
/// No operation throws or shows a message; results are booleans and null strings.
/// Thread-safety: an object belongs to the thread that uses it.
class ArchiveFile
{
public:
    ArchiveFile();
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    /// Starts a new, empty archive for the path (relative paths from the working folder).
    bool Create(const QString &sPath);
    /// Opens an existing archive for reading; false when the file is no zip archive.
    bool Open(const QString &sPath);
    /// Appends the file's bytes as an entry named sEntryName. False when the archive cannot
    /// be written or the file cannot be opened or read.
    bool AddFile(const QString &sFile, const QString &sEntryName);
    /// The name of the entry at the zero-based index, or a null string.
    QString EntryName(int iIndex);
    /// Whether every entry would land inside a target folder: a relative name without a
    /// ".." component and no symbolic link. False when the archive cannot be read.
    bool EntriesStayInside();
    /// Writes every entry into the folder, making the folders of its files. False when the
    /// archive cannot be read, when it would expand beyond 4 GiB or the folder's free space
    /// less a margin, or one entry far beyond its packed size (nothing is written then), or
    /// when an entry is damaged or cannot be written (the partial file of that entry is
    /// removed; earlier entries stay). `Failure` then says why.
    bool ExtractAll(const QString &sFolder);
    /// Why the last `ExtractAll` failed, naming the entry; empty when it did not or when
    /// the archive itself could not be read.
    QString Failure() const;
    /// Closes whichever side is open; a pending archive is completed and moved into place.
    /// False when completing or moving it failed, or when an earlier `AddFile` failed.
    bool Close();

private:
    /// Fresh: start an empty archive even when the path holds one; otherwise add to it.
    bool OpenForWriting(const QString &sPath, bool bFresh = false);
    bool OpenForReading(const QString &sPath);
    /// Closes the writer and either moves its file over the path or removes it.
    bool CloseWriter(bool bKeep);
    /// Checks the recorded sizes of every entry against the limits of extraction into the
    /// folder; false (with `m_sFailure` when a limit is passed) to refuse the archive.
    bool CheckExpansion(const QString &sFolder);

    void *m_pZip = nullptr;   ///< minizip writer, on m_sPendingFile
    void *m_pUnzip = nullptr; ///< minizip reader, on m_sPath
    QString m_sPath;
    QString m_sPendingFile;   ///< sibling file the open writer builds
    bool m_bWriteFailed = false;
    bool m_bEmptyArchive = false; ///< open for reading an archive without entries
    QString m_sFailure;           ///< why the last extraction failed
};

} // namespace kalvex
