/*
 * Holds the description of a cache in memory and converts it to and from an XML document with
 * libxml2. write builds a tree from the members and saves it under mFileName; read parses that
 * file and walks the root's children, stopping with false at the first element it refuses. Values
 * applied before such a stop remain, and channels and extras are appended to those already held.
 * The channel getters share channelAt for their bounds check, and the helpers at the top handle
 * attributes and strict number parsing for both directions.
 */
#include "vxCache/vxCacheDescription.h"

#include "system/KPqxXmlParsing.h"
#include "vxCache/vxCacheTypeName.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

const xmlChar *VxXml(const char *pText)
{
    return reinterpret_cast<const xmlChar *>(pText);
}

// The null test comes first because strcmp needs two real strings.
bool VxNamed(const xmlNode *pNode, const char *pName)
{
    return pNode->name && std::strcmp(reinterpret_cast<const char *>(pNode->name), pName) == 0;
}

/// The white space between elements, which the reader passes over.
bool VxIsSpacing(const xmlNode *pNode)
{
    // libxml2 gives text nodes the name "text", so the type and the name are both checked.
    return pNode->type == XML_TEXT_NODE && VxNamed(pNode, "text");
}

/// An attribute's value; empty optional when it is missing.
struct VxAttribute
{
    // xmlGetProp returns an allocated copy, which the unique_ptr frees. The lambda is needed
    // because xmlFree is a function pointer variable in libxml2, not a plain function.
    VxAttribute(const xmlNode *pNode, const char *pName)
        : mValue(xmlGetProp(pNode, VxXml(pName)), [](xmlChar *pText) { xmlFree(pText); })
    {
    }
    explicit operator bool() const { return mValue != nullptr; }
    const char *text() const { return reinterpret_cast<const char *>(mValue.get()); }
    std::unique_ptr<xmlChar, void (*)(xmlChar *)> mValue;
};

/// A decimal integer in range at pText, advancing past it.
bool VxScanInt(const char *&pText, int &pValue)
{
    // strtol would skip leading white space without complaint, so it is refused here along with an
    // empty text.
    if (!*pText || std::strchr(" \t\n\r\f\v", *pText))
        return false;
    char *lEnd = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a new one.
    errno = 0;
    const long lValue = std::strtol(pText, &lEnd, 10);
    // Where long has 64 bits, a value such as 3000000000 parses without ERANGE, and only the
    // INT_MAX comparison refuses it.
    if (lEnd == pText || errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX)
        return false;
    pValue = int(lValue);
    pText = lEnd;
    return true;
}

// The whole attribute must be the number, so "25x" fails at the final test. A missing attribute
// gives a null text, which is why pAttribute is tested before scanning.
bool VxReadInt(const VxAttribute &pAttribute, int &pValue)
{
    const char *lText = pAttribute.text();
    return pAttribute && VxScanInt(lText, pValue) && *lText == '\0';
}

/// "start-end", either of them negative.
bool VxReadRange(const VxAttribute &pAttribute, int &pStart, int &pEnd)
{
    const char *lText = pAttribute.text();
    // The scan stops at the first character that cannot continue the number, which makes the
    // separator distinct from a sign: "-10--5" reads -10, skips one '-', then reads -5. "0-100"
    // gives 0 and 100.
    return pAttribute && VxScanInt(lText, pStart) && *lText++ == '-' && VxScanInt(lText, pEnd) && *lText == '\0';
}

// All seven attributes are required: four are tested here and the three numbers inside VxReadInt.
// On failure pInfo may be partly filled.
bool VxReadChannel(const xmlNode *pNode, vxCacheChannelInfo &pInfo)
{
    const VxAttribute lType(pNode, "ChannelType"), lInterpretation(pNode, "ChannelInterpretation"),
        lName(pNode, "ChannelName"), lSampling(pNode, "SamplingType"), lRate(pNode, "SamplingRate"),
        lStart(pNode, "StartTime"), lEnd(pNode, "EndTime");
    if (!lType || !lInterpretation || !lName || !lSampling)
        return false;
    pInfo.dataType = vxCacheTypeFromName(lType.text());
    pInfo.interpretation = vxUtil::WString(lInterpretation.text(), vxUtil::EncodingUtf8);
    pInfo.name = vxUtil::WString(lName.text(), vxUtil::EncodingUtf8);
    // Any text other than exactly "Regular" counts as irregular.
    pInfo.samplingType = std::strcmp(lSampling.text(), "Regular") == 0 ? 0 : 1;
    return VxReadInt(lRate, pInfo.samplingRate) && VxReadInt(lStart, pInfo.startTime) && VxReadInt(lEnd, pInfo.endTime);
}

xmlNodePtr VxAddElement(xmlNodePtr pParent, const char *pName)
{
    return xmlNewChild(pParent, nullptr, VxXml(pName), nullptr);
}

void VxSetAttribute(xmlNodePtr pNode, const char *pName, const char *pValue)
{
    xmlNewProp(pNode, VxXml(pName), VxXml(pValue));
}

void VxSetNumber(xmlNodePtr pNode, const char *pName, int pValue)
{
    // The temporary string lives until the end of the call, and xmlNewProp copies the value.
    VxSetAttribute(pNode, pName, std::to_string(pValue).c_str());
}

} // namespace

vxCacheDescription::vxCacheDescription(const vxUtil::WString &pFileName) : mFileName(pFileName) {}

// Also makes write emit the time element, which is left out until a range has been set or read.
void vxCacheDescription::setTimeRange(int pStart, int pEnd)
{
    mRangeStart = pStart;
    mRangeEnd = pEnd;
    mRangePresent = true;
}

// An index out of range leaves pExtra as it was.
void vxCacheDescription::extra(int pIndex, vxUtil::WString &pExtra) const
{
    if (pIndex >= 0 && pIndex < extraCount())
        pExtra = mExtras[size_t(pIndex)];
}

void vxCacheDescription::addChannel(const vxUtil::WString &pName, int pDataType, const vxUtil::WString &pInterpretation,
                                    int pSamplingType, int pSamplingRate, int pStart, int pEnd)
{
    // The values follow the member order of vxCacheChannelInfo. The last four are plain ints, so a
    // swapped pair would still compile.
    mChannels.push_back({pName, pDataType, pInterpretation, pSamplingType, pSamplingRate, pStart, pEnd});
}

// The pointer goes into mChannels and is invalid once a channel is added.
const vxCacheChannelInfo *vxCacheDescription::channelAt(int pIndex) const
{
    return pIndex >= 0 && pIndex < channelCount() ? &mChannels[size_t(pIndex)] : nullptr;
}

bool vxCacheDescription::channelName(int pIndex, vxUtil::WString &pName) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    if (lInfo)
        pName = lInfo->name;
    return lInfo != nullptr;
}

bool vxCacheDescription::channelInterpretation(int pIndex, vxUtil::WString &pInterpretation) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    if (lInfo)
        pInterpretation = lInfo->interpretation;
    return lInfo != nullptr;
}

bool vxCacheDescription::channelDataType(int pIndex, int &pType) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    if (lInfo)
        pType = lInfo->dataType;
    return lInfo != nullptr;
}

int vxCacheDescription::channelSamplingType(int pIndex) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    // An unknown index is reported as irregular.
    return lInfo ? lInfo->samplingType : 1;
}

int vxCacheDescription::channelSamplingRate(int pIndex) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    return lInfo ? lInfo->samplingRate : -1;
}

// Times may be negative, so -1 can also be a channel's real start; check the index against
// channelCount to tell the two apart.
int vxCacheDescription::channelStartTime(int pIndex) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    return lInfo ? lInfo->startTime : -1;
}

int vxCacheDescription::channelEndTime(int pIndex) const
{
    const vxCacheChannelInfo *lInfo = channelAt(pIndex);
    return lInfo ? lInfo->endTime : -1;
}

bool vxCacheDescription::write() const
{
    // The cache type and the sampling types are checked before anything is built, so a refused
    // description leaves an existing file untouched.
    if (mCacheType != 1 && mCacheType != 2)
        return false;
    for (const vxCacheChannelInfo &lInfo : mChannels)
        if (lInfo.samplingType != 0 && lInfo.samplingType != 1)
            return false;
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> lDocument(xmlNewDoc(VxXml("1.0")), xmlFreeDoc);
    xmlNodePtr lRoot = xmlNewNode(nullptr, VxXml("Orvantis_Cache_File"));
    // The document owns the root and all nodes added below it from here on, so xmlFreeDoc releases
    // the whole tree.
    xmlDocSetRootElement(lDocument.get(), lRoot);
    VxSetAttribute(VxAddElement(lRoot, "cacheType"), "Type", mCacheType == 1 ? "OneFile" : "OneFilePerFrame");
    // A range of -10 to 50 is written as "-10-50", which VxReadRange splits again.
    if (mRangePresent)
        VxSetAttribute(VxAddElement(lRoot, "time"), "Range",
                       (std::to_string(mRangeStart) + "-" + std::to_string(mRangeEnd)).c_str());
    VxSetNumber(VxAddElement(lRoot, "cacheTimePerFrame"), "TimePerFrame", mTimePerFrame);
    VxSetAttribute(VxAddElement(lRoot, "cacheVersion"), "Version", mVersion.toLocal());
    // xmlNewTextChild escapes characters such as '&' in the content, which xmlNewChild would treat
    // as the start of an entity reference.
    for (const vxUtil::WString &lExtra : mExtras)
        xmlNewTextChild(lRoot, nullptr, VxXml("extra"), VxXml(lExtra.toUtf8()));
    xmlNodePtr lChannels = VxAddElement(lRoot, "Channels");
    for (size_t i = 0; i < mChannels.size(); ++i) {
        const vxCacheChannelInfo &lInfo = mChannels[i];
        // The number in the element name is the channel's index. read ignores these names and
        // numbers channels by their order in the file.
        xmlNodePtr lChannel = VxAddElement(lChannels, ("channel" + std::to_string(i)).c_str());
        VxSetAttribute(lChannel, "ChannelName", lInfo.name.toUtf8());
        VxSetAttribute(lChannel, "ChannelType", vxCacheTypeName(lInfo.dataType));
        VxSetAttribute(lChannel, "ChannelInterpretation", lInfo.interpretation.toUtf8());
        VxSetAttribute(lChannel, "SamplingType", lInfo.samplingType == 0 ? "Regular" : "Irregular");
        VxSetNumber(lChannel, "SamplingRate", lInfo.samplingRate);
        VxSetNumber(lChannel, "StartTime", lInfo.startTime);
        VxSetNumber(lChannel, "EndTime", lInfo.endTime);
    }
    // The format argument of 1 indents only while this libxml2 setting is nonzero. The white space
    // it adds is what VxIsSpacing passes over in read.
    xmlIndentTreeOutput = 1;
    // xmlSaveFormatFile returns the number of bytes written, or -1 on failure.
    return xmlSaveFormatFile(mFileName.toUtf8(), lDocument.get(), 1) >= 0;
}

bool vxCacheDescription::read()
{
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> lDocument(KPqxXmlReadFile(mFileName.toUtf8()), xmlFreeDoc);
    if (!lDocument)
        return false;
    const xmlNode *lRoot = xmlDocGetRootElement(lDocument.get());
    // Two root names are accepted, while write produces only the first.
    if (!lRoot || (!VxNamed(lRoot, "Orvantis_Cache_File") && !VxNamed(lRoot, "Vorlane_Cache_File")))
        return false;
    bool lTimePerFrameGiven = false;
    for (const xmlNode *lNode = lRoot->children; lNode; lNode = lNode->next) {
        // Comments and other nodes that are not elements are passed over, and an element with an
        // unfamiliar name matches no branch below and is ignored.
        if (VxIsSpacing(lNode) || lNode->type != XML_ELEMENT_NODE)
            continue;
        if (VxNamed(lNode, "cacheType")) {
            const VxAttribute lType(lNode, "Type");
            if (!lType)
                return false;
            if (std::strcmp(lType.text(), "OneFilePerFrame") == 0)
                mCacheType = 2;
            else if (std::strcmp(lType.text(), "OneFile") == 0)
                mCacheType = 1;
            else
                return false;
        } else if (VxNamed(lNode, "cacheVersion")) {
            const VxAttribute lVersion(lNode, "Version");
            if (!lVersion)
                return false;
            // Decoded with the locale's encoding to match the toLocal call in write; the other
            // texts are UTF-8.
            mVersion = vxUtil::WString(lVersion.text(), vxUtil::EncodingLocale);
        } else if (VxNamed(lNode, "Channels")) {
            for (const xmlNode *lChannel = lNode->children; lChannel; lChannel = lChannel->next) {
                if (VxIsSpacing(lChannel))
                    continue;
                vxCacheChannelInfo lInfo;
                if (!VxReadChannel(lChannel, lInfo))
                    return false;
                // Appended only after the channel has been read completely, so a refused one
                // leaves no partial entry.
                mChannels.push_back(lInfo);
            }
        } else if (VxNamed(lNode, "time")) {
            int lStart = 0, lEnd = 0;
            if (!VxReadRange(VxAttribute(lNode, "Range"), lStart, lEnd))
                return false;
            setTimeRange(lStart, lEnd);
        } else if (VxNamed(lNode, "cacheTimePerFrame")) {
            int lTicks = 0;
            // The time per frame divides times into frames: it must be positive.
            if (!VxReadInt(VxAttribute(lNode, "TimePerFrame"), lTicks) || lTicks <= 0)
                return false;
            mTimePerFrame = lTicks;
            lTimePerFrameGiven = true;
        } else if (VxNamed(lNode, "extra")) {
            // xmlNodeGetContent returns an allocated copy that has to be freed. A null result
            // still adds an empty entry, so the extras keep their positions.
            std::unique_ptr<xmlChar, void (*)(xmlChar *)> lText(xmlNodeGetContent(lNode), [](xmlChar *pText) { xmlFree(pText); });
            mExtras.emplace_back(lText ? reinterpret_cast<const char *>(lText.get()) : "", vxUtil::EncodingUtf8);
        }
    }
    // Without the element the default replaces whatever value the object held before reading.
    if (!lTimePerFrameGiven)
        mTimePerFrame = kDefaultTimePerFrame;
    return true;
}

} // namespace pqxsdk_2012_0
