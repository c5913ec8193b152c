// The stream interface: the not-overridden bodies of its operations and the text form.
#include "Stream.h"

#include "objectmodel/XStream.h"

#include <QtCore/QByteArray>

#include <bit>
#include <cstring>

namespace kalvex {

// Plain values are stored as their bytes in memory; the file format is little-endian.
static_assert(std::endian::native == std::endian::little, "the stream format stores the bytes of little-endian values");

// The interface does no opening or closing itself, so both of these are left to the default.
Stream::Stream() = default;

Stream::~Stream() = default;

const ClassDesc *Stream::RuntimeClass() const
{
    return &s_cMyClass;
}

Node *Stream::CreateInstances(unsigned iCount)
{
    // The instances are XStream objects, since a plain Stream would throw on its first read or
    // write.
    return CreateInstancesOf<XStream>(iCount);
}

QString Stream::FileName() const
{
    // No return statement follows here or in the similar bodies below, so they rely on
    // ThrowNotOverridden never returning.
    ThrowNotOverridden("kalvex::Stream::FileName");
}

bool Stream::IsValid()
{
    ThrowNotOverridden("kalvex::Stream::IsValid");
}

bool Stream::IsOlderThan(int) const
{
    ThrowNotOverridden("kalvex::Stream::IsOlderThan");
}

bool Stream::IsNewerThan(int) const
{
    ThrowNotOverridden("kalvex::Stream::IsNewerThan");
}

int Stream::ClassVersion(const ClassDesc *) const
{
    ThrowNotOverridden("kalvex::Stream::ClassVersion");
}

bool Stream::IsStoring() const
{
    ThrowNotOverridden("kalvex::Stream::IsStoring");
}

void Stream::SetError(bool)
{
    ThrowNotOverridden("kalvex::Stream::SetError");
}

int Stream::Version() const
{
    ThrowNotOverridden("kalvex::Stream::Version");
}

uint64_t Stream::CurrentPosition() const
{
    ThrowNotOverridden("kalvex::Stream::CurrentPosition");
}

void Stream::SetCurrentPosition(uint64_t)
{
    ThrowNotOverridden("kalvex::Stream::SetCurrentPosition");
}

void Stream::ReportCorruption()
{
    ThrowNotOverridden("kalvex::Stream::ReportCorruption");
}

void Stream::Open(const QString &, bool, int, bool)
{
    ThrowNotOverridden("kalvex::Stream::Open");
}

void Stream::Reopen(bool)
{
    ThrowNotOverridden("kalvex::Stream::Reopen");
}

bool Stream::Close()
{
    ThrowNotOverridden("kalvex::Stream::Close");
}

bool Stream::Eof()
{
    ThrowNotOverridden("kalvex::Stream::Eof");
}

bool Stream::ReadContents()
{
    ThrowNotOverridden("kalvex::Stream::ReadContents");
}

// An override has to return the number of bytes really delivered: operator>> compares it with the
// size it asked for and cuts a text to it.
uint64_t Stream::Read(void *, uint64_t)
{
    ThrowNotOverridden("kalvex::Stream::Read");
}

uint64_t Stream::Write(const void *, uint64_t)
{
    ThrowNotOverridden("kalvex::Stream::Write");
}

void Stream::ReadToFile(const QString &)
{
    ThrowNotOverridden("kalvex::Stream::ReadToFile");
}

void Stream::WriteFromFile(const QString &)
{
    ThrowNotOverridden("kalvex::Stream::WriteFromFile");
}

Node *Stream::ReadPointer()
{
    ThrowNotOverridden("kalvex::Stream::ReadPointer");
}

void Stream::WritePointer(Node *)
{
    ThrowNotOverridden("kalvex::Stream::WritePointer");
}

// A text is stored as a 32-bit byte count and then its UTF-8 bytes, with no closing zero. The
// count is of bytes, not characters: "Größe" has 5 characters but 7 bytes, so 7 is written first.
Stream &Stream::operator<<(const QString &sText)
{
    const QByteArray aBytes = sText.toUtf8();
    const uint32_t iCount = uint32_t(aBytes.size());
    Write(&iCount, sizeof(iCount));
    // An empty text is the count 0 alone; operator>> then reads nothing more.
    if (iCount)
        Write(aBytes.constData(), iCount);
    return *this;
}

Stream &Stream::operator>>(QString &sText)
{
    uint32_t iCount = 0;
    // A count that cannot be read whole gives an empty text, just as a stored 0 does.
    if (Read(&iCount, sizeof(iCount)) != sizeof(iCount) || iCount == 0)
    {
        sText.clear();
        return *this;
    }
    // Has to come before the buffer is made: a damaged count could otherwise ask for up to 4 GB.
    RequireBytes(iCount);
    QByteArray aBytes(qsizetype(iCount), Qt::Uninitialized);
    const uint64_t iRead = Read(aBytes.data(), iCount);
    const char *pBytes = aBytes.constData();
    // The text ends at its first zero byte, as a C string would.
    const void *pZero = std::memchr(pBytes, 0, size_t(iRead));
    // Only the iRead bytes delivered are searched and decoded, because the rest of the buffer is
    // uninitialized. The bytes a, b, 0, c, d give "ab".
    const qsizetype iLength = pZero ? qsizetype(static_cast<const char *>(pZero) - pBytes) : qsizetype(iRead);
    sText = QString::fromUtf8(pBytes, iLength);
    return *this;
}

int Stream::ReadInt()
{
    // Starts at zero so that a read which delivers nothing gives 0.
    int32_t iValue = 0;
    Read(&iValue, sizeof(iValue));
    return iValue;
}

void Stream::RefuseFlag(unsigned iByte)
{
    // The flag byte has already been read, so the position is one past it: at position 41 the
    // message names byte 40. Streams of other classes get the general report alone.
    if (auto *pFile = dynamic_cast<XStream *>(this))
        pFile->ReportDamage(XStream::tr("a flag at byte %1 holds %2, which is neither 0 nor 1")
                                .arg(pFile->CurrentPosition() - 1)
                                .arg(iByte));
    ReportCorruption();
}

void Stream::RequireBytes(uint64_t iBytes)
{
    // Only an XStream can be asked for its remaining bytes; for other streams this check lets any
    // count through.
    if (XStream *pFile = dynamic_cast<XStream *>(this); pFile && iBytes > pFile->RemainingBytes())
        ReportCorruption();
}

Stream &operator==(Stream &cStream, QString &sText)
{
    // One expression serves both loading and saving, and the returned stream lets further texts be
    // chained.
    return cStream.IsStoring() ? cStream << sText : cStream >> sText;
}

} // namespace kalvex
