/*
 * Holds a document's header, colour mode data and image resources, and keeps the resource list in
 * step with the typed fields. The setters change only fields such as resolution and layerState;
 * the matching resource blocks stay stale until Synch rebuilds them and recounts the section
 * length. Synch therefore has to run after the last setter and before the list or its length is
 * used for writing.
 */
#include "PSDFileMeta.h"

#include "PSDPascalString.h"

#include <cmath>

namespace orvt::libPSD {

namespace {

constexpr uint16_t s_iResolutionId = 1005;
constexpr uint16_t s_iLayerStateId = 1024;

void PutU16(std::vector<uint8_t> &aBytes, uint16_t iValue)
{
    aBytes.push_back(uint8_t(iValue >> 8));
    aBytes.push_back(uint8_t(iValue));
}

void PutU32(std::vector<uint8_t> &aBytes, uint32_t iValue)
{
    PutU16(aBytes, uint16_t(iValue >> 16));
    PutU16(aBytes, uint16_t(iValue));
}

// Builds the 16 bytes of the block in file order, high byte first, field by field, so neither the
// struct's padding nor the machine's byte order gets in.
std::vector<uint8_t> FileForm(const ResolutionInfo &cResolution)
{
    std::vector<uint8_t> aBytes;
    PutU32(aBytes, cResolution.hRes);
    PutU16(aBytes, cResolution.hResUnit);
    PutU16(aBytes, cResolution.widthUnit);
    PutU32(aBytes, cResolution.vRes);
    PutU16(aBytes, cResolution.vResUnit);
    PutU16(aBytes, cResolution.heightUnit);
    return aBytes;
}

std::vector<uint8_t> FileForm(uint16_t iLayerState)
{
    std::vector<uint8_t> aBytes;
    PutU16(aBytes, iLayerState);
    return aBytes;
}

ImageResource Block(uint16_t iId, std::vector<uint8_t> aData)
{
    ImageResource cBlock;
    cBlock.signature = FourCC("8BIM");
    cBlock.id = iId;
    // Taken before the move below, which leaves aData without its bytes.
    cBlock.size = uint32_t(aData.size());
    cBlock.data = std::move(aData);
    return cBlock;
}

// 16.16 fixed point, truncated toward zero; negative values store 0.
uint32_t FixedPoint(float fValue)
{
    // Computed in double, since a float could not hold every 32-bit result. 72.5 becomes 4751360,
    // and the getters divide by 65536 to return 72.5. Values too large are held at the maximum.
    const double dFixed = std::trunc(double(fValue) * 65536.0);
    return dFixed <= 0.0 ? 0u : dFixed >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(dFixed);
}

} // namespace

bool PSDFileMeta::SetFileHeaderStruct(unsigned iWidth, unsigned iHeight, uint16_t iDepth, uint16_t iChannels)
{
    header.signature = FourCC("8BPS");
    header.version = 1;
    header.columns = iWidth;
    header.rows = iHeight;
    header.depth = iDepth;
    header.channels = iChannels;
    header.colorMode = 3;
    return false;
}

void PSDFileMeta::SetXResolution(float fPixelsPerUnit)
{
    // The first setter called creates the whole record, so the remaining fields start from their
    // defaults.
    if (!resolution)
        resolution.emplace();
    resolution->hRes = FixedPoint(fPixelsPerUnit);
}

void PSDFileMeta::SetYResolution(float fPixelsPerUnit)
{
    if (!resolution)
        resolution.emplace();
    resolution->vRes = FixedPoint(fPixelsPerUnit);
}

float PSDFileMeta::GetXResolution() const
{
    // 0 also stands for a document without resolution information.
    return resolution ? float(double(resolution->hRes) / 65536.0) : 0.0f;
}

float PSDFileMeta::GetYResolution() const
{
    return resolution ? float(double(resolution->vRes) / 65536.0) : 0.0f;
}

void PSDFileMeta::SetResUnit(uint16_t iUnit)
{
    if (!resolution)
        resolution.emplace();
    resolution->hResUnit = iUnit;
    resolution->vResUnit = iUnit;
    resolution->widthUnit = 1;
    resolution->heightUnit = 1;
}

uint16_t PSDFileMeta::GetResUnit() const
{
    // Only the vertical unit is answered; SetResUnit stores the same unit for both directions.
    return resolution ? resolution->vResUnit : 0;
}

void PSDFileMeta::SetLayerState(uint16_t iTargetLayer)
{
    layerState = iTargetLayer;
}

bool PSDFileMeta::LayerStateValid() const
{
    return layerState.has_value();
}

uint16_t PSDFileMeta::GetLayerState() const
{
    return layerState.value_or(0);
}

bool PSDFileMeta::SetColorModeData(const void *pData, unsigned iLength)
{
    // Empty input is refused and leaves earlier data in place.
    if (iLength == 0 || !pData)
        return false;
    // This constructor copies the bytes, so the caller's buffer may go afterwards.
    colorModeData = QByteArray(static_cast<const char *>(pData), qsizetype(iLength));
    colorModeDataLength = iLength;
    return true;
}

// Rewrites the resolution and layer state blocks from their fields, drops blocks without their
// bytes and adds blocks that are still missing. The length starts again from 0 and added blocks
// are found by id next time, so repeated calls neither count nor add twice.
void PSDFileMeta::Synch()
{
    resourceSectionLength = 0;
    bool bHadResolution = false;
    bool bHadLayerState = false;
    std::vector<ImageResource> aKept;
    aKept.reserve(resources.size());
    for (ImageResource &cBlock : resources)
    {
        if (cBlock.id == s_iResolutionId)
        {
            cBlock = Block(s_iResolutionId, FileForm(resolution.value_or(ResolutionInfo())));
            bHadResolution = true;
        }
        else if (cBlock.id == s_iLayerStateId)
        {
            cBlock = Block(s_iLayerStateId, FileForm(GetLayerState()));
            bHadLayerState = true;
        }
        else if (cBlock.data.size() != cBlock.size)
        {
            // A block whose content the reader parsed into fields (version information)
            // has no bytes left to write.
            continue;
        }
        // The converted name is stored back, so that the length counted below belongs to the name
        // the list now holds.
        const QByteArray aName = detail::PascalText(QByteArray::fromStdString(cBlock.name));
        cBlock.name = aName.toStdString();
        // Signature, id, padded name, size field and data. An unnamed resolution block takes 4 + 2
        // + 2 + 4 + 16 = 28 bytes and a layer state block 14, the amounts added below.
        resourceSectionLength += 4 + 2 + uint32_t(detail::PascalWrittenLength(aName, 2)) + 4 + cBlock.size;
        aKept.push_back(std::move(cBlock));
    }
    resources = std::move(aKept);
    if (!bHadResolution && resolution)
    {
        resources.push_back(Block(s_iResolutionId, FileForm(*resolution)));
        resourceSectionLength += 28;
    }
    if (!bHadLayerState && layerState)
    {
        resources.push_back(Block(s_iLayerStateId, FileForm(*layerState)));
        resourceSectionLength += 14;
    }
}

// Merges rather than replaces: resolution, layer state and colour mode data survive when the
// source has none, and the source's resources are appended to those present. The self check
// matters because inserting a vector's own range into itself is not allowed.
PSDFileMeta &PSDFileMeta::operator=(const PSDFileMeta &cSource)
{
    if (this == &cSource)
        return *this;
    if (cSource.resolution)
        resolution = cSource.resolution;
    if (cSource.layerState)
        layerState = cSource.layerState;
    if (!cSource.colorModeData.isEmpty())
    {
        colorModeData = cSource.colorModeData;
        colorModeDataLength = cSource.colorModeDataLength;
    }
    header = cSource.header;
    resourceSectionLength = cSource.resourceSectionLength;
    layerCount = cSource.layerCount;
    resources.insert(resources.end(), cSource.resources.begin(), cSource.resources.end());
    return *this;
}

} // namespace orvt::libPSD
