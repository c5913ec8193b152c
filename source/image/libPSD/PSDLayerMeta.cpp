/*
 * Turns the stored fields of a layer record into the values callers work with and back, and parses
 * one record from the input. The accessors work directly on the opacity, flags and key that the
 * parse fills in, so a value read and a value set are held in the same form. Parsing runs strictly
 * forward, and nested lengths open nested sections, each finished before the next field is read.
 * The input remembers a failure, so the parse mostly reads on and reports it once at the end.
 */
#include "PSDLayerMeta.h"

#include "PSDInput.h"

#include <algorithm>
#include <climits>

namespace orvt::libPSD {

namespace {

// The keys of PSDBlendNormal to PSDBlendDivide, by number.
constexpr uint32_t s_aBlendKeys[PSDBlendOther] = {
    FourCC("norm"), FourCC("mul "), FourCC("dark"), FourCC("diff"), FourCC("smud"), FourCC("hLit"), FourCC("div "),
    FourCC("lite"), FourCC("scrn"), FourCC("idiv"), FourCC("over"), FourCC("hue "), FourCC("sat "), FourCC("lum "),
    FourCC("colr"), FourCC("diss"), FourCC("sLit"), FourCC("lddg"), FourCC("vLit"), FourCC("lbrn"), FourCC("lLit"),
    FourCC("pLit"), FourCC("hMix"), FourCC("dkCl"), FourCC("lgCl"), FourCC("fsub"), FourCC("fdiv")};

constexpr uint8_t s_iFlagProtected = 0x01;
// A set bit means hidden, so the visibility accessors work with the inverse of it.
constexpr uint8_t s_iFlagHidden = 0x02;

// Joins two bytes per code unit, high byte first: 0x00 0x41 becomes U+0041. The uninitialized text
// is filled completely because both bounds ignore an odd last byte.
QString FromUtf16BigEndian(const std::vector<uint8_t> &aBytes)
{
    QString sText(qsizetype(aBytes.size() / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < aBytes.size(); i += 2)
        sText[qsizetype(i / 2)] = QChar(char16_t(aBytes[i] << 8 | aBytes[i + 1]));
    return sText;
}

// Takes 16 bytes in the order top, left, bottom, right. The reads stay separate statements because
// each one advances the input.
LRect ReadRect(detail::PSDInput &cInput)
{
    LRect cRect;
    cRect.top = cInput.I32();
    cRect.left = cInput.I32();
    cRect.bottom = cInput.I32();
    cRect.right = cInput.I32();
    return cRect;
}

} // namespace

float PSDLayerMeta::getOpacity() const
{
    return float(opacity) / 255.0f;
}

void PSDLayerMeta::setOpacity(float fOpacity)
{
    const float fClamped = std::clamp(fOpacity, 0.0f, 1.0f);
    // NaN passes through the clamp and is the one value unequal to itself; it becomes 0 here, as
    // converting it to an integer is undefined. The product is truncated, so 0.5 gives 127.5, is
    // stored as 127 and reads back as about 0.498.
    opacity = uint8_t(fClamped == fClamped ? fClamped * 255.0f : 0.0f);
}

bool PSDLayerMeta::getVisibility() const
{
    return (flags & s_iFlagHidden) == 0;
}

void PSDLayerMeta::setVisibility(bool bVisible)
{
    // Only the hidden bit changes; the other flags of the record stay as they were read.
    flags = uint8_t(bVisible ? flags & ~s_iFlagHidden : flags | s_iFlagHidden);
}

bool PSDLayerMeta::getTransparencyProtected() const
{
    return (flags & s_iFlagProtected) != 0;
}

void PSDLayerMeta::setTransparencyProtected(bool bProtected)
{
    flags = uint8_t(bProtected ? flags | s_iFlagProtected : flags & ~s_iFlagProtected);
}

void PSDLayerMeta::setLayerRect(int iTop, int iLeft, int iBottom, int iRight)
{
    rect.top = iTop;
    rect.left = iLeft;
    rect.bottom = iBottom;
    rect.right = iRight;
    // The differences are taken in 64 bits so that far-apart edges cannot overflow an int. Edges
    // 10, 20, 110, 220 give width 200, height 100 and area 20000. The record parser checks that
    // all three fit before it calls this.
    width = int32_t(int64_t(iRight) - iLeft);
    height = int32_t(int64_t(iBottom) - iTop);
    area = int32_t(int64_t(width) * height);
}

PSDBlendMode PSDLayerMeta::getBlendingType() const
{
    const uint32_t *pEnd = s_aBlendKeys + PSDBlendOther;
    const uint32_t *pFound = std::find(s_aBlendKeys, pEnd, blendKey);
    // The position in the table is the mode's number, so the table must keep the order of the
    // enum. A key that is not found leaves the search at the end, which is PSDBlendOther.
    return PSDBlendMode(pFound - s_aBlendKeys);
}

void PSDLayerMeta::setBlendingType(PSDBlendMode eMode)
{
    // PSDBlendOther and numbers outside the table have no key of their own and are stored as
    // normal.
    blendKey = eMode > PSDBlendNormal && eMode < PSDBlendOther ? s_aBlendKeys[eMode] : FourCC("norm");
}

// Needs channelCount and the layer rectangle set beforehand; a count that differs from
// channelCount, or is neither 3 nor 4, changes nothing. Four channels get the ids -1, 0, 1, 2 and
// three get 0, 1, 2.
void PSDLayerMeta::setChannelInfo(CompressionMethod eMethod, uint16_t iCount)
{
    if (iCount != channelCount || (iCount != 3 && iCount != 4))
        return;
    // One byte per pixel plus the 2-byte compression word: 64 by 32 pixels give 2050.
    const uint32_t iLength = uint32_t(int64_t(width) * height + 2);
    for (int i = 0; i < iCount; ++i)
    {
        ChannelInfo cChannel;
        cChannel.id = int16_t(iCount == 4 ? i - 1 : i);
        cChannel.dataLength = iLength;
        cChannel.compression = eMethod;
        channels.push_back(cChannel);
    }
}

void PSDLayerMeta::AssignFrom(const PSDLayerMeta *pSource)
{
    // The assignment below replaces every member, so this layer's channels are set aside first and
    // the source's are put behind them: two own and three copied channels make five. The source
    // must not be null.
    std::vector<ChannelInfo> aOwn = std::move(channels);
    *this = *pSource;
    aOwn.insert(aOwn.end(), channels.begin(), channels.end());
    channels = std::move(aOwn);
}

// Expects a fresh object, since channels, range pairs and blocks are appended to. The record's
// size is added to ioConsumed, not stored over it, so one counter can run across several records.
bool PSDLayerMeta::readEachLayerRecord(detail::PSDInput &cInput, uint32_t &ioConsumed)
{
    const uint64_t iStart = cInput.Position();
    const LRect cRect = ReadRect(cInput);
    // A rectangle turned inside out, or one whose area does not fit 32 bits, is damage.
    const int64_t iWidth = int64_t(cRect.right) - cRect.left;
    const int64_t iHeight = int64_t(cRect.bottom) - cRect.top;
    // Both sides are limited before they are multiplied, so the product cannot overflow 64 bits.
    if (iWidth < 0 || iHeight < 0 || iWidth > INT_MAX || iHeight > INT_MAX || iWidth * iHeight > INT_MAX)
        cInput.Fail(iStart);
    else
        setLayerRect(cRect.top, cRect.left, cRect.bottom, cRect.right);

    channelCount = cInput.U16();
    // The count comes from the file, so the loop also ends on failure instead of adding up to
    // 65535 empty entries.
    for (unsigned i = 0; i < channelCount && !cInput.Failed(); ++i)
    {
        ChannelInfo cChannel;
        cChannel.id = cInput.I16();
        cChannel.dataLength = cInput.U32();
        channels.push_back(cChannel);
    }
    blendSignature = cInput.U32();
    if (blendSignature == FourCC("8BIM"))
        blendKey = cInput.U32();
    opacity = cInput.U8();
    clipping = cInput.U8();
    flags = cInput.U8();
    filler = cInput.U8();
    // Taken before the length is read, so it names the length field itself; the size at the end is
    // counted from 4 bytes behind it.
    const uint64_t iExtraField = cInput.Position();
    const uint32_t iExtraLength = cInput.U32();
    {
        detail::PSDInput::Section cExtra(cInput, iExtraLength, iExtraField);

        const uint64_t iMaskField = cInput.Position();
        maskDataLength = cInput.U32();
        {
            detail::PSDInput::Section cMask(cInput, maskDataLength, iMaskField);
            if (maskDataLength != 0)
            {
                maskRect = ReadRect(cInput);
                maskDefaultColor = cInput.U8();
                maskFlags = cInput.U8();
                // 20 bytes end with 2 pad bytes; the longer form carries the real mask.
                if (maskDataLength >= 36)
                {
                    // The rectangle and two bytes above took 18 bytes; these two and the second
                    // rectangle take 18 more, which makes the 36.
                    realMaskFlags = cInput.U8();
                    realUserMaskBackground = cInput.U8();
                    realMaskRect = ReadRect(cInput);
                }
            }
            cMask.Finish();
        }

        const uint64_t iRangesField = cInput.Position();
        blendingRangesLength = cInput.U32();
        {
            detail::PSDInput::Section cRanges(cInput, blendingRangesLength, iRangesField);
            // Only whole pairs: the first is the composite grey pair, the rest per channel.
            const uint32_t iPairs = blendingRangesLength / 8;
            // A length of 40 gives 5 pairs: the composite one and 4 for the list. Bytes short of a
            // pair are left to Finish.
            if (iPairs > 0)
            {
                compositeGreyBlendSource = cInput.U32();
                compositeGreyBlendDestination = cInput.U32();
                for (uint32_t i = 1; i < iPairs && !cInput.Failed(); ++i)
                {
                    // Two locals keep the file order, as the order in which call arguments are
                    // evaluated is not fixed.
                    const uint32_t iSource = cInput.U32();
                    const uint32_t iDestination = cInput.U32();
                    blendingRangePairs.emplace_back(iSource, iDestination);
                }
            }
            cRanges.Finish();
        }

        // The Pascal name, length byte and characters padded to a multiple of 4.
        const uint8_t iNameLength = cInput.U8();
        QByteArray aName(iNameLength, '\0');
        cInput.Read(aName.data(), iNameLength);
        // A name of 5 characters takes 6 bytes and skips 2. With 3 characters the inner result is
        // 4, which the outer remainder turns into 0.
        cInput.Skip((4 - (1 + iNameLength) % 4) % 4);
        name = QString::fromLocal8Bit(aName);

        // Signature, key and length take 12 bytes. The first thing that is not such a block ends
        // the loop, and Finish passes over the rest.
        while (cInput.Left() >= 12 && cInput.NextIs(FourCC("8BIM")))
        {
            AdditionalLayerInfo cBlock;
            cBlock.signature = cInput.U32();
            cBlock.key = cInput.U32();
            const uint64_t iLengthField = cInput.Position();
            const uint32_t iLength = cInput.U32();
            // The pad byte of an odd length is taken only when the section still holds it.
            cBlock.length = iLength + ((iLength & 1u) && iLength < cInput.Left() && iLength != UINT32_MAX ? 1u : 0u);
            // The section spans the padded length, so a block of 5 bytes with more behind it is
            // passed as 6.
            detail::PSDInput::Section cBlockData(cInput, cBlock.length, iLengthField);
            if (cBlock.key == FourCC("lsct"))
            {
                sectionDividerType = cInput.U32();
                if (iLength >= 12)
                {
                    sectionDividerSignature = cInput.U32();
                    sectionDividerKey = cInput.U32();
                }
            }
            else if (cBlock.key == FourCC("lyid"))
                layerId = cInput.U32();
            else if (cBlock.key == FourCC("luni"))
            {
                const uint64_t iCountField = cInput.Position();
                const uint32_t iCount = cInput.U32();
                // Multiplied in 64 bits, since a count of 0x80000000 would wrap to 0 in 32.
                // Checking before the allocation keeps the buffer within the bytes that are there.
                if (uint64_t(iCount) * 2 > cInput.Left())
                    cInput.Fail(iCountField);
                else
                {
                    std::vector<uint8_t> aText(size_t(iCount) * 2);
                    // Replaces the Pascal name read earlier, and only when the whole text was
                    // read.
                    if (cInput.Read(aText.data(), aText.size()))
                        name = FromUtf16BigEndian(aText);
                }
            }
            else if (cBlock.length <= cInput.Left())
            {
                cBlock.data.resize(cBlock.length);
                cInput.Read(cBlock.data.data(), cBlock.length);
            }
            cBlockData.Finish();
            // Blocks decoded into members above are listed too, but with empty data.
            additionalInfo.push_back(std::move(cBlock));
        }
        additionalInfoCount = uint32_t(additionalInfo.size());
        cExtra.Finish();
    }
    // Counted from where the input really stands, not copied from the length field.
    extraDataLength = uint32_t(cInput.Position() - (iExtraField + 4));
    ioConsumed += uint32_t(cInput.Position() - iStart);
    return !cInput.Failed();
}

} // namespace orvt::libPSD
