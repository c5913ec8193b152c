// Opening a document: the handle, and the parse of everything ahead of the pixel data.
#include "PSDFileHandle.h"
#include "PSDInput.h"

#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

namespace orvt::libPSD {

using detail::PSDInput;

namespace {

constexpr uint16_t s_iResolutionBlockId = 1005;
constexpr uint16_t s_iLayerStateBlockId = 1024;
constexpr uint16_t s_iVersionInfoBlockId = 1057;

// Opens a regular file for reading without blocking on special files (a FIFO would wait
// for a writer); null for anything else.
FILE *OpenRegularFile(const QString &sPath, uint64_t &outSize)
{
    const QByteArray aPath = QFile::encodeName(sPath);
    const int iDescriptor = ::open(aPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iDescriptor < 0)
        return nullptr;
    struct stat cStatus;
    // The type is checked on the open descriptor, so it holds for the very file that will be read.
    // Non-blocking mode was needed only for the open and is taken off again before the stream is
    // used.
    if (fstat(iDescriptor, &cStatus) != 0 || !S_ISREG(cStatus.st_mode) ||
        fcntl(iDescriptor, F_SETFL, fcntl(iDescriptor, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        ::close(iDescriptor);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    FILE *pStream = fdopen(iDescriptor, "rb");
    if (!pStream)
        ::close(iDescriptor);
    outSize = uint64_t(cStatus.st_size);
    return pStream;
}

// A count of UTF-16 code units and their raw big-endian bytes.
QByteArray ReadUtf16Bytes(PSDInput &cInput, uint32_t &outLength)
{
    const uint64_t iField = cInput.Position();
    outLength = cInput.U32();
    // Checked before allocating, so a damaged count cannot ask for more memory than the section
    // has bytes. The length is zeroed with it to agree with the empty result.
    if (uint64_t(outLength) * 2 > cInput.Left())
    {
        cInput.Fail(iField);
        outLength = 0;
        return QByteArray();
    }
    QByteArray aBytes(qsizetype(outLength) * 2, '\0');
    cInput.Read(aBytes.data(), uint64_t(aBytes.size()));
    return aBytes;
}

// Reads one block and appends it to the resources. Blocks with a known id are decoded into the
// metadata and listed with empty data; the others keep their raw bytes, pad byte included.
void ReadResourceBlock(PSDInput &cInput, PSDFileMeta &cMeta)
{
    ImageResource cBlock;
    cBlock.signature = cInput.U32();
    cBlock.id = cInput.U16();
    // Pascal name, length byte and characters padded to an even count.
    const uint8_t iNameLength = cInput.U8();
    std::string sName(iNameLength, '\0');
    cInput.Read(sName.data(), iNameLength);
    // A name of 4 characters takes 5 bytes and skips 1; one of 3 takes 4 and skips none.
    cInput.Skip((1 + iNameLength) % 2);
    // Passing a C string ends the name at its first zero byte.
    cBlock.name = sName.c_str();
    const uint64_t iSizeField = cInput.Position();
    const uint32_t iSize = cInput.U32();
    // An odd size takes its pad byte along, when the section still holds it.
    cBlock.size = iSize + ((iSize & 1u) && iSize < cInput.Left() && iSize != UINT32_MAX ? 1u : 0u);
    PSDInput::Section cData(cInput, cBlock.size, iSizeField);
    switch (cBlock.id)
    {
    case s_iResolutionBlockId:
    {
        ResolutionInfo cResolution;
        cResolution.hRes = cInput.U32();
        cResolution.hResUnit = cInput.U16();
        cResolution.widthUnit = cInput.U16();
        cResolution.vRes = cInput.U32();
        cResolution.vResUnit = cInput.U16();
        cResolution.heightUnit = cInput.U16();
        cMeta.resolution = cResolution;
        break;
    }
    case s_iLayerStateBlockId:
        cMeta.layerState = cInput.U16();
        break;
    case s_iVersionInfoBlockId:
    {
        PSDVersionInfo &cInfo = cMeta.versionInfo;
        cInfo.version = cInput.U32();
        // Only the value 1 counts as true.
        cInfo.hasMergedData = cInput.U8() == 1;
        cInfo.writerName = ReadUtf16Bytes(cInput, cInfo.writerNameLength);
        cInfo.readerName = ReadUtf16Bytes(cInput, cInfo.readerNameLength);
        cInfo.fileVersion = cInput.U32();
        break;
    }
    default:
        // The size comes from the file, so nothing is allocated for it once the input has failed.
        if (!cInput.Failed())
        {
            cBlock.data.resize(cBlock.size);
            cInput.Read(cBlock.data.data(), cBlock.size);
        }
        break;
    }
    // The decoded cases may read less than the block holds; this brings the input to the next
    // block whatever was taken.
    cData.Finish();
    cMeta.resources.push_back(std::move(cBlock));
}

// The layer info of length n at the input's position: the count, the records, and the
// check that the channel data of every record lies inside the section.
void ReadLayerInfo(PSDInput &cInput, PSDFile &cFile, uint32_t iLength, uint64_t iLengthField)
{
    PSDInput::Section cInfo(cInput, iLength, iLengthField);
    const int iStoredCount = cInput.I16();
    // A negative count stands for as many layers as its absolute value, so -3 reads 3 records. The
    // count is held in an int, where even -32768 can be negated.
    const unsigned iCount = unsigned(iStoredCount < 0 ? -iStoredCount : iStoredCount);
    uint32_t iConsumed = 0;
    for (unsigned i = 0; i < iCount && !cInput.Failed(); ++i)
    {
        auto pLayer = std::make_unique<PSDLayerMeta>();
        detail::PSDRecordAccess::ReadLayerRecord(*pLayer, cInput, iConsumed);
        cFile.m_aLayers.push_back(std::move(pLayer));
    }
    // Equals the number of stored layers unless the loop stopped on a failure, and then
    // ReadDocument resets both.
    cFile.m_cMeta.layerCount = iCount;
    // The channel data follows the last record directly. The start of a single channel is later
    // found by adding the lengths before it to this position, so layers and channels must stay in
    // file order.
    cFile.m_iChannelDataStart = cInput.Position();
    cFile.m_iChannelDataEnd = cInfo.End();
    uint64_t iChannelBytes = 0;
    for (const auto &pLayer : cFile.m_aLayers)
        for (const ChannelInfo &cChannel : pLayer->channels)
        {
            // Nothing is read in this loop, so the bytes left stay the same while the 64-bit sum
            // grows. Three channels of 20002 bytes need 60006 bytes behind the records.
            iChannelBytes += cChannel.dataLength;
            // Every channel starts with its compression word.
            if (cChannel.dataLength < 2 || iChannelBytes > cInput.Left())
                cInput.Fail(iLengthField);
        }
}

void ReadLayerAndMask(PSDInput &cInput, PSDFile &cFile)
{
    const uint64_t iSectionField = cInput.Position();
    cFile.m_iLayerAndMaskLength = cInput.U32();
    const uint64_t iSectionStart = cInput.Position();
    if (cFile.m_iLayerAndMaskLength == 0 || cInput.Failed())
    {
        // Without a layer section the merged image starts right behind the length field.
        cFile.m_iCompositePosition = iSectionStart;
        return;
    }
    PSDInput::Section cSection(cInput, cFile.m_iLayerAndMaskLength, iSectionField);
    const uint64_t iInfoField = cInput.Position();
    const uint32_t iInfoLength = cInput.U32();
    if (iInfoLength != 0)
        ReadLayerInfo(cInput, cFile, iInfoLength, iInfoField);
    else
    {
        // 16-bit documents keep their layers in a tagged block after the global mask.
        const uint64_t iMaskField = cInput.Position();
        const uint32_t iMaskLength = cInput.U32();
        // Opened and finished at once, just to step over the global mask.
        PSDInput::Section(cInput, iMaskLength, iMaskField).Finish();
        if (cInput.Left() >= 12 && cInput.NextIs(FourCC("8BIM")))
        {
            // Steps over the signature that was only peeked at, so that the next read yields the
            // key.
            cInput.U32();
            if (cInput.U32() == FourCC("Lr16"))
            {
                // Kept in a local because reading the length inside the call below moves the
                // input.
                const uint64_t iBlockField = cInput.Position();
                ReadLayerInfo(cInput, cFile, cInput.U32(), iBlockField);
            }
        }
    }
    // Taken from the section's end and not from the input, which still stands before the unread
    // channel data.
    cFile.m_iCompositePosition = cSection.End();
}

void ReadDocument(PSDFile &cFile)
{
    PSDInput cInput(cFile.m_pStream, cFile.m_iFileSize, 0);
    PSDFileHeader &cHeader = cFile.m_cMeta.header;
    const uint32_t iSignature = cInput.U32();
    const uint16_t iVersion = cInput.U16();
    // A file too short for these 6 bytes is also reported as not a PSD, not as corrupt, and gets
    // no error offset.
    if (cInput.Failed() || iSignature != FourCC("8BPS") || iVersion != 1)
    {
        cFile.m_eLastError = PSDErrNotPSD;
        return;
    }
    cHeader.signature = iSignature;
    cHeader.version = iVersion;
    cInput.Read(cHeader.reserved, sizeof(cHeader.reserved));
    cHeader.channels = cInput.U16();
    cHeader.rows = cInput.U32();
    cHeader.columns = cInput.U32();
    cHeader.depth = cInput.U16();
    cHeader.colorMode = cInput.U16();

    const uint64_t iColourField = cInput.Position();
    const uint32_t iColourLength = cInput.U32();
    // The length is compared with what is left before a buffer of that size is made.
    if (iColourLength > cInput.Left())
        cInput.Fail(iColourField);
    else if (iColourLength != 0)
    {
        cFile.m_cMeta.colorModeData = QByteArray(qsizetype(iColourLength), '\0');
        cFile.m_cMeta.colorModeDataLength = iColourLength;
        cInput.Read(cFile.m_cMeta.colorModeData.data(), iColourLength);
    }

    const uint64_t iResourcesField = cInput.Position();
    const int32_t iResourcesLength = cInput.I32();
    // A length of zero or below opens no section, and the layer section is read from here.
    if (iResourcesLength > 0)
    {
        PSDInput::Section cResources(cInput, uint32_t(iResourcesLength), iResourcesField);
        while (cInput.Left() >= 4 && cInput.NextIs(FourCC("8BIM")))
            ReadResourceBlock(cInput, cFile.m_cMeta);
        cResources.Finish();
    }

    ReadLayerAndMask(cInput, cFile);
    if (cInput.Failed())
    {
        // Nothing of a damaged file is handed out.
        cFile.m_aLayers.clear();
        // The count has to follow the emptied list. The zero position below makes the composite
        // readers refuse the handle.
        cFile.m_cMeta.layerCount = 0;
        cFile.m_iCompositePosition = 0;
        detail::MarkCorrupt(cFile, cInput.FailOffset());
    }
}

} // namespace

// The stream is null when opening failed, and fclose must not be given that.
PSDFile::~PSDFile()
{
    if (m_pStream)
        std::fclose(m_pStream);
}

// Keeps the offset of the first damage only: after one at 26, another at 400 leaves 26 in place.
// The flag is therefore tested before it is set. The pixel readers call this too, so a handle can
// become corrupt after it was opened.
void detail::MarkCorrupt(PSDFile &cFile, uint64_t iOffset)
{
    if (!cFile.m_bCorrupt)
        cFile.m_iErrorOffset = iOffset;
    cFile.m_bCorrupt = true;
    cFile.m_eLastError = PSDErrCorrupt;
}

// Answers null only when the handle itself cannot be allocated. A file that cannot be opened or
// parsed still yields a handle, which carries the error and must be given to PSDClose. Writing
// creates the file or empties an existing one, and nothing is parsed.
PSDFile *PSDOpen(const QString &sPath, bool bWrite)
{
    auto *pFile = new (std::nothrow) PSDFile;
    if (!pFile)
        return nullptr;
    if (bWrite)
        pFile->m_pStream = std::fopen(QFile::encodeName(sPath).constData(), "w+b");
    else
        pFile->m_pStream = OpenRegularFile(sPath, pFile->m_iFileSize);
    if (!pFile->m_pStream)
        pFile->m_eLastError = PSDErrCannotOpen;
    else if (!bWrite)
    {
        // Buffers and lists grow with the file's contents. Catching the exception here keeps the
        // handle from leaking and leaves it without layers or composite, as after damage.
        try
        {
            ReadDocument(*pFile);
        }
        catch (const std::bad_alloc &)
        {
            pFile->m_aLayers.clear();
            pFile->m_cMeta.layerCount = 0;
            pFile->m_iCompositePosition = 0;
            pFile->m_eLastError = PSDErrNoMemory;
        }
    }
    return pFile;
}

void PSDClose(PSDFile *pFile)
{
    // Closes the stream and frees the layers, so pointers obtained from the getters below end
    // here. Null is allowed.
    delete pFile;
}

PSDError PSDGetLastError(const PSDFile *pFile)
{
    return pFile ? pFile->m_eLastError : PSDErrNoFile;
}

uint64_t PSDGetErrorOffset(const PSDFile *pFile)
{
    return pFile ? pFile->m_iErrorOffset : 0;
}

const PSDFileMeta *PSDGetFileMeta(const PSDFile *pFile)
{
    // Points into the handle and is not a copy.
    return pFile ? &pFile->m_cMeta : nullptr;
}

const PSDLayerMeta *PSDGetLayerMeta(const PSDFile *pFile, unsigned iLayer)
{
    if (!pFile)
        return nullptr;
    if (iLayer >= pFile->m_aLayers.size())
    {
        // Written through a const handle, and it replaces whatever error was stored before.
        pFile->m_eLastError = PSDErrLayerIndex;
        return nullptr;
    }
    return pFile->m_aLayers[iLayer].get();
}

} // namespace orvt::libPSD
