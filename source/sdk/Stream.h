#pragma once
/// \file Stream.h
/// The versioned binary serialiser of the object model.

#include "Node.h"

#include <QtCore/QString>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kalvex {

/// Values that travel as their raw bytes: plain records, numbers and enumerations.
/// Pointers are node references and go through `ReadPointer`/`WritePointer` instead.
template <class T>
concept StreamPlainValue = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_const_v<T> &&
                           !std::is_array_v<T> && !std::is_same_v<T, bool>;

/// The serialiser through which every node writes and reads its data. A stream is in one of
/// two modes, storing or loading; each class has one `Serialize` that asks `IsStoring` and
/// writes or reads the same fields in the same order. Older files stay readable because the
/// stream knows the version of the file (`Version`, `IsOlderThan`) and of each class's data in
/// it (`ClassVersion`).
///
/// Values carry no tags, no alignment and no padding between them: plain values are their
/// little-endian bytes (bool one byte, 0 or 1), texts a 32-bit UTF-8 byte count and the bytes,
/// node references a 32-bit index, embedded files a 32-bit length and the bytes.
///
/// This class is the interface: each of its own operations raises "Pure virtual function %1 is
/// not overriden in derived class %2". The implementation is the file stream `XStream`, which
/// `CreateInstances` creates. Thread-safety: GUI thread only.
class Stream : public virtual Node
{
public:
    /// The current stream version, written into every new file.
    static constexpr int s_iCurrentVersion = 505;

    ~Stream() override;

    const ClassDesc *RuntimeClass() const override;                   // slot 15

    virtual QString FileName() const;                                 // slot 16
    /// Open on a file, holding data to read or storing, not newer than the current version, and
    /// with the error flag clear: content that failed to read or write, or that was skipped
    /// as of an unknown class, sets it.
    virtual bool IsValid();                                           // slot 17
    virtual bool IsOlderThan(int iVersion) const;                     // slot 18
    virtual bool IsNewerThan(int iVersion) const;                     // slot 19
    /// The file version recorded for the class; -1 when the stream records none for it.
    virtual int ClassVersion(const ClassDesc *pClass) const;          // slot 20
    virtual bool IsStoring() const;                                   // slot 21
    virtual void SetError(bool bError);                               // slot 22
    virtual int Version() const;                                      // slot 23
    virtual uint64_t CurrentPosition() const;                         // slot 24
    virtual void SetCurrentPosition(uint64_t iPosition);              // slot 25
    /// Logs the corrupt position and raises "Corrupt stream file %1 at %2".
    virtual void ReportCorruption();                                  // slot 26
    /// Binds the stream to a file; the size hint is in KiB.
    virtual void Open(const QString &sFileName, bool bStoring, int iSizeHint = 0, bool bShowProgress = false); // slot 27
    virtual void Reopen(bool bStoring);                               // slot 28
    /// Completes the file; false when a stored node failed to write or read.
    virtual bool Close();                                             // slot 29
    virtual bool Eof();                                               // slot 30
    /// Creates and reads every node a file stores; false (and the error flag set) when one
    /// failed to read or was skipped as of an unknown class.
    virtual bool ReadContents();                                      // slot 31
    /// Reads raw bytes; returns the count read.
    virtual uint64_t Read(void *pData, uint64_t iSize);               // slot 32
    /// Writes raw bytes; returns the count written.
    virtual uint64_t Write(const void *pData, uint64_t iSize);        // slot 33
    /// Copies an embedded file out of the stream into the named file.
    virtual void ReadToFile(const QString &sFileName);                // slot 34
    /// Embeds the named file (its length, then its bytes).
    virtual void WriteFromFile(const QString &sFileName);             // slot 35
    virtual Node *ReadPointer();                                      // slot 36
    virtual void WritePointer(Node *pNode);                           // slot 37

    /// Writes a text: its UTF-8 byte count (32 bits), then the bytes.
    Stream &operator<<(const QString &sText);
    /// Reads a text; a zero byte in the stored bytes ends the text (all bytes are consumed).
    Stream &operator>>(QString &sText);
    /// Reads 4 bytes as a 32-bit integer; 0 when nothing could be read.
    int ReadInt();
    /// Reports corruption unless the stream can still deliver iBytes bytes. Counts and lengths
    /// read from a file are checked with it before anything is allocated for them; a stream
    /// that cannot tell how much it holds accepts every count.
    void RequireBytes(uint64_t iBytes);

    template <StreamPlainValue T>
    Stream &operator<<(const T &tValue)
    {
        Write(&tValue, sizeof(T));
        return *this;
    }
    template <StreamPlainValue T>
    Stream &operator>>(T &tValue)
    {
        Read(&tValue, sizeof(T));
        return *this;
    }
    /// A flag is one byte, 0 or 1. (A template, so that texts and pointers never turn into flags.)
    template <std::same_as<bool> B>
    Stream &operator<<(B bValue)
    {
        const unsigned char iByte = bValue ? 1 : 0;
        Write(&iByte, 1);
        return *this;
    }
    /// A byte other than 0 or 1 is no flag: the stream is damaged there (`RefuseFlag`).
    template <std::same_as<bool> B>
    Stream &operator>>(B &bValue)
    {
        unsigned char iByte = bValue ? 1 : 0;
        Read(&iByte, 1);
        if (iByte > 1)
            RefuseFlag(iByte);
        bValue = iByte != 0;
        return *this;
    }
    template <std::derived_from<Node> T>
    Stream &operator<<(T *pNode)
    {
        WritePointer(pNode);
        return *this;
    }
    /// A referenced node of another class reads as null.
    template <std::derived_from<Node> T>
    Stream &operator>>(T *&pNode)
    {
        pNode = dynamic_cast<T *>(ReadPointer());
        return *this;
    }

    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    /// Creates file streams (`XStream`): one for a count below 2, otherwise an array.
    static Node *CreateInstances(unsigned iCount);

protected:
    Stream();

private:
    /// Reports the flag just read, a byte other than 0 or 1, as damage of the stream.
    void RefuseFlag(unsigned iByte);
};

/// The two-way operators: write when the stream is storing, read otherwise. They return the
/// stream, so several fields chain in one expression: `s == m_iCount == m_fWeight;`.
template <StreamPlainValue T>
Stream &operator==(Stream &cStream, T &tValue)
{
    if (cStream.IsStoring())
        cStream.Write(&tValue, sizeof(T));
    else
        cStream.Read(&tValue, sizeof(T));
    return cStream;
}

inline Stream &operator==(Stream &cStream, bool &bValue)
{
    return cStream.IsStoring() ? cStream << bValue : cStream >> bValue;
}

Stream &operator==(Stream &cStream, QString &sText);

/// Node references; a referenced node of another class than T reads as null.
template <std::derived_from<Node> T>
Stream &operator==(Stream &cStream, T *&pNode)
{
    if (cStream.IsStoring())
        cStream.WritePointer(pNode);
    else
        pNode = dynamic_cast<T *>(cStream.ReadPointer());
    return cStream;
}

/// Attributes store themselves through their own `Serialize`.
template <std::derived_from<Attribute> A>
Stream &operator==(Stream &cStream, A &cAttribute)
{
    cAttribute.Serialize(cStream);
    return cStream;
}

} // namespace kalvex

#include "StoreStream.h"
