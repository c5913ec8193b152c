// The I/O settings XML file: one element per saved option, named like the option, children in
// child order, attributes UIH, UID, UIG, UIBG, UIX, UIP, lbENU, dt and the value attributes in
// that order. Numbers are written and read in the "C" form whatever the process locale, since a
// file written under one locale is read under another.
#include "fileio/KPqxIOSettings.h"

#include "core/properties/KPqxProperty.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxXmlParsing.h"

#include <libxml/tree.h>

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

const xmlChar *SettingsXmlName(const char *pText)
{
    return reinterpret_cast<const xmlChar *>(pText);
}

bool SettingsXmlNameHasBlank(const char *pName)
{
    return !pName || std::strpbrk(pName, " \t\r\n") != nullptr;
}

/// "%g" in the "C" form.
std::string SettingsXmlNumber(double pValue)
{
    char lText[64];
    const std::to_chars_result lEnd = std::to_chars(lText, lText + sizeof lText, pValue, std::chars_format::general, 6);
    return std::string(lText, lEnd.ptr);
}

/// The leading number of the text as `atof` reads it in the "C" locale; 0 when there is none.
double SettingsXmlToDouble(const char *pText)
{
    while (std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    if (*pText == '+')
        ++pText;
    double lValue = 0.0;
    if (std::from_chars(pText, pText + std::strlen(pText), lValue).ec != std::errc())
        return 0.0;
    return lValue;
}

/// The leading integer of the text as `atoi` reads it, held to the range of int; 0 when there is
/// none.
int SettingsXmlToInt(const char *pText)
{
    while (std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    if (*pText == '+')
        ++pText;
    long long lValue = 0;
    const std::from_chars_result lEnd = std::from_chars(pText, pText + std::strlen(pText), lValue);
    if (lEnd.ec == std::errc::result_out_of_range)
        return *pText == '-' ? INT_MIN : INT_MAX;
    if (lEnd.ec != std::errc())
        return 0;
    return lValue < INT_MIN ? INT_MIN : lValue > INT_MAX ? INT_MAX : int(lValue);
}

/// The limit truncated toward zero and held to the range of int (a file may have given an
/// Integer option any number as its limit).
int SettingsXmlTruncate(double pLimit)
{
    if (std::isnan(pLimit))
        return 0;
    return pLimit <= double(INT_MIN) ? INT_MIN : pLimit >= double(INT_MAX) ? INT_MAX : int(pLimit);
}

void AddSettingsXmlFlag(xmlNode *pElement, const KPqxProperty &pOption, uint32_t pFlag, const char *pName)
{
    xmlNewProp(pElement, SettingsXmlName(pName), SettingsXmlName(pOption.GetFlag(pFlag) ? "1" : "0"));
}

/// Writes the bytes to "<file>.tmp", makes sure they reached the device, then renames that over
/// the file.
bool WriteSettingsXmlFile(const char *pPath, const xmlChar *pBytes, int pSize)
{
    const std::string lTemporary = std::string(pPath) + ".tmp";
    std::FILE *lFile = std::fopen(lTemporary.c_str(), "wb");
    if (!lFile)
        return false;
    bool lWritten = std::fwrite(pBytes, 1, size_t(pSize), lFile) == size_t(pSize) && std::fflush(lFile) == 0 &&
                    fsync(fileno(lFile)) == 0;
    lWritten = std::fclose(lFile) == 0 && lWritten;
    if (!lWritten || std::rename(lTemporary.c_str(), pPath) != 0) {
        std::remove(lTemporary.c_str());
        return false;
    }
    return true;
}

bool SaveSettingsXmlDocument(xmlDoc *pDocument, const KString &pPath)
{
    xmlChar *lBytes = nullptr;
    int lSize = 0;
    xmlDocDumpFormatMemoryEnc(pDocument, &lBytes, &lSize, "utf-8", 1);
    const bool lSaved = lBytes && lSize > 0 && !pPath.IsEmpty() && WriteSettingsXmlFile(pPath.BufferConst(), lBytes, lSize);
    xmlFree(lBytes);
    return lSaved;
}

} // namespace

bool KPqxIOSettings::GetAttribute(const _xmlNode *pElement, const char *pName, KString &pValue)
{
    xmlChar *lValue = pElement ? xmlGetProp(pElement, SettingsXmlName(pName)) : nullptr;
    if (!lValue)
        return false;
    pValue = reinterpret_cast<const char *>(lValue);
    xmlFree(lValue);
    return true;
}

bool KPqxIOSettings::GetElementText(const _xmlNode *pElement, KString &pText)
{
    const xmlNode *lChild = pElement ? pElement->children : nullptr;
    if (!lChild || lChild->type != XML_TEXT_NODE)
        return false;
    pText = reinterpret_cast<const char *>(lChild->content ? lChild->content : SettingsXmlName(""));
    return true;
}

_xmlNode *KPqxIOSettings::FindChildElement(const _xmlNode *pElement, const char *pName)
{
    if (!pElement || !pName)
        return nullptr;
    for (xmlNode *lChild = pElement->children; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(lChild->name), pName) == 0)
            return lChild;
    return nullptr;
}

_xmlNode *KPqxIOSettings::AddChildElement(_xmlNode *pParent, const char *pName, const char *pText)
{
    if (!pParent || SettingsXmlNameHasBlank(pName))
        return nullptr;
    return xmlNewTextChild(pParent, nullptr, SettingsXmlName(pName), pText ? SettingsXmlName(pText) : nullptr);
}

_xmlAttr *KPqxIOSettings::AddAttribute(_xmlNode *pElement, const char *pName, const char *pValue)
{
    if (!pElement || SettingsXmlNameHasBlank(pName))
        return nullptr;
    return xmlNewProp(pElement, SettingsXmlName(pName), SettingsXmlName(pValue ? pValue : ""));
}

_xmlNode *KPqxIOSettings::PropertyToXmlElement(const KPqxProperty &pProperty) const
{
    const KString lName = pProperty.GetName();
    xmlNode *lElement = xmlNewNode(nullptr, SettingsXmlName(lName.BufferConst()));
    if (!lElement)
        return nullptr;
    const KPqxDataType lType = pProperty.GetPropertyDataType();
    const bool lGroup = pProperty.GetFlag(UIG);
    AddSettingsXmlFlag(lElement, pProperty, UIH, "UIH");
    AddSettingsXmlFlag(lElement, pProperty, UID, "UID");
    AddSettingsXmlFlag(lElement, pProperty, UIG, "UIG");
    if (lType == DTBool)
        AddSettingsXmlFlag(lElement, pProperty, UIBG, "UIBG");
    if (lGroup || pProperty.GetFlag(UIBG))
        AddSettingsXmlFlag(lElement, pProperty, UIX, "UIX");
    if (lGroup)
        AddSettingsXmlFlag(lElement, pProperty, UIP, "UIP");
    AddAttribute(lElement, "lbENU", pProperty.GetLabel(true).BufferConst());
    if (lGroup)
        return lElement;
    AddAttribute(lElement, "dt", lType.GetName().BufferConst());

    const auto lLimits = [&](auto pFormat) {
        if (pProperty.HasMinLimit())
            AddAttribute(lElement, "min", pFormat(pProperty.GetMinLimit()).c_str());
        if (pProperty.HasMaxLimit())
            AddAttribute(lElement, "max", pFormat(pProperty.GetMaxLimit()).c_str());
    };
    if (lType == DTBool) {
        bool lValue = false;
        if (pProperty.Get(&lValue, ePqxBool))
            AddAttribute(lElement, "v", lValue ? "1" : "0");
    } else if (lType == DTInteger) {
        int lValue = 0;
        if (pProperty.Get(&lValue, ePqxInt)) {
            AddAttribute(lElement, "v", std::to_string(lValue).c_str());
            lLimits([](double pLimit) { return std::to_string(SettingsXmlTruncate(pLimit)); });
        }
    } else if (lType == DTNumber) {
        double lValue = 0.0;
        if (pProperty.Get(&lValue, ePqxDouble)) {
            AddAttribute(lElement, "v", SettingsXmlNumber(lValue).c_str());
            lLimits(SettingsXmlNumber);
        }
    } else if (lType == DTTime) {
        KTime lValue;
        if (pProperty.Get(&lValue, ePqxTime))
            AddAttribute(lElement, "v", lValue.GetTimeString().BufferConst());
    } else if (lType == DTKString || lType == DTWarning) {
        KString lValue;
        if (pProperty.Get(&lValue, ePqxString))
            AddAttribute(lElement, "v", lValue.BufferConst());
    } else if (lType == DTEnum || lType == DTAlias) {
        int lIndex = -1;
        // Only a selection that names an item is written.
        if (pProperty.Get(&lIndex, ePqxEnum) && lIndex >= 0 && lIndex < pProperty.GetEnumCount()) {
            AddAttribute(lElement, "enumSelected", pProperty.GetEnumValue(lIndex).BufferConst());
            AddAttribute(lElement, "v", std::to_string(lIndex).c_str());
        }
        for (int i = 0; i < pProperty.GetEnumCount(); ++i)
            AddAttribute(lElement, ("enumItem_" + std::to_string(i)).c_str(), pProperty.GetEnumValue(i).BufferConst());
    }
    return lElement;
}

void KPqxIOSettings::WritePropertySubtree(const KPqxProperty &pProperty, _xmlNode *pParent, _xmlDoc *pDocument) const
{
    // A name that is no XML name would make the whole file unreadable: such an option is left out.
    if (!pProperty.IsValid() || pProperty.GetFlag(NotSaved) ||
        !xmlValidateNameValue(SettingsXmlName(pProperty.GetName().BufferConst())))
        return;
    xmlNode *lElement = PropertyToXmlElement(pProperty);
    if (!lElement)
        return;
    if (pParent)
        xmlAddChild(pParent, lElement);
    else
        xmlDocSetRootElement(pDocument, lElement);
    for (KPqxProperty lChild = pProperty.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling())
        WritePropertySubtree(lChild, lElement, pDocument);
}

bool KPqxIOSettings::SaveXmlFile(const KString &pPath)
{
    return SaveSubtreeToXmlFile(pPath, "IOSRoot");
}

bool KPqxIOSettings::SaveSubtreeToXmlFile(const KString &pPath, const char *pOptionPath)
{
    const KPqxProperty lOption = GetProperty(pOptionPath);
    if (!lOption.IsValid())
        return false;
    xmlDoc *lDocument = xmlNewDoc(SettingsXmlName("1.0"));
    if (!lDocument)
        return false;
    WritePropertySubtree(lOption, nullptr, lDocument);
    const bool lSaved = SaveSettingsXmlDocument(lDocument, pPath);
    xmlFreeDoc(lDocument);
    return lSaved;
}

void KPqxIOSettings::ReadXmlElement(const _xmlNode *pNode, const KPqxProperty &pParent)
{
    if (!pNode || pNode->type != XML_ELEMENT_NODE || !pParent.IsValid())
        return;
    KPqxProperty lOption = pParent.Find(reinterpret_cast<const char *>(pNode->name), true);
    if (!lOption.IsValid())
        return;
    KString lText;
    if (GetAttribute(pNode, "lbENU", lText))
        if (KPqxIOOptionRecord *lLabels = GetOptionRecord(lOption))
            lLabels->mLabels.SetStringAt(0, lText.BufferConst());

    KString lKind = "KString";
    if (GetAttribute(pNode, "dt", lText)) {
        for (const char *lName : {"Bool", "Number", "KString", "Enum", "Integer", "Time", "Presets", "Statistics",
                                  "Units", "Warning"})
            if (lText == lName)
                lKind = lName;
        if (lText == "Alias")
            lKind = "Enum";
    }
    const std::pair<uint32_t, const char *> lFlags[] = {{UIG, "UIG"}, {UIBG, "UIBG"}, {UID, "UID"},
                                                         {UIH, "UIH"}, {UIX, "UIX"},   {UIP, "UIP"}};
    for (const auto &[lFlag, lName] : lFlags)
        if (GetAttribute(pNode, lName, lText))
            lOption.ModifyFlag(lFlag, lText == "1");

    KString lValue;
    if (GetAttribute(pNode, "v", lValue)) {
        if (lKind == "KString" || lKind == "Warning") {
            lOption.Set(&lValue, ePqxString, true);
        } else if (lKind == "Integer") {
            const int lNumber = SettingsXmlToInt(lValue.BufferConst());
            lOption.Set(&lNumber, ePqxInt, true);
            if (GetAttribute(pNode, "min", lText))
                lOption.SetMinLimit(double(SettingsXmlToInt(lText.BufferConst())));
            if (GetAttribute(pNode, "max", lText))
                lOption.SetMaxLimit(double(SettingsXmlToInt(lText.BufferConst())));
        } else if (lKind == "Number") {
            const double lNumber = SettingsXmlToDouble(lValue.BufferConst());
            lOption.Set(&lNumber, ePqxDouble, true);
            if (GetAttribute(pNode, "min", lText))
                lOption.SetMinLimit(SettingsXmlToDouble(lText.BufferConst()));
            if (GetAttribute(pNode, "max", lText))
                lOption.SetMaxLimit(SettingsXmlToDouble(lText.BufferConst()));
        } else if (lKind == "Bool") {
            const bool lSwitch = lValue == "1";
            lOption.Set(&lSwitch, ePqxBool, true);
        } else if (lKind == "Time") {
            KTime lTime;
            lTime.SetTimeString(lValue.BufferConst());
            lOption.Set(&lTime, ePqxTime, true);
        } else if (lKind == "Enum") {
            for (int i = 0; GetAttribute(pNode, ("enumItem_" + std::to_string(i)).c_str(), lText); ++i)
                if (!IsEnumExist(lOption, lText))
                    lOption.AddEnumValue(lText.BufferConst());
            int lIndex = 0;
            lOption.Set(&lIndex, ePqxEnum, true);
            // A stored index selects only an item that exists.
            lIndex = SettingsXmlToInt(lValue.BufferConst());
            if (lIndex >= 0 && lIndex < lOption.GetEnumCount())
                lOption.Set(&lIndex, ePqxEnum, true);
            if (GetAttribute(pNode, "enumSelected", lText)) {
                lIndex = GetEnumIndex(lOption, lText, false);
                if (lIndex >= 0)
                    lOption.Set(&lIndex, ePqxEnum, true);
            }
        }
    }
    for (const xmlNode *lChild = pNode->children; lChild; lChild = lChild->next)
        ReadXmlElement(lChild, lOption);
}

bool KPqxIOSettings::LoadXmlFile(const KString &pPath)
{
    if (!KPqxFileExist(pPath.BufferConst()))
        return false;
    xmlDoc *lDocument = KPqxXmlReadFile(pPath.BufferConst());
    const xmlNode *lRoot = lDocument ? xmlDocGetRootElement(lDocument) : nullptr;
    if (!lRoot) {
        if (lDocument)
            xmlFreeDoc(lDocument);
        return false;
    }
    const KPqxProperty lOption = GetProperty(reinterpret_cast<const char *>(lRoot->name));
    KString lLabel;
    if (lOption.IsValid() && GetAttribute(lRoot, "lbENU", lLabel))
        if (KPqxIOOptionRecord *lLabels = GetOptionRecord(lOption))
            lLabels->mLabels.SetStringAt(0, lLabel.BufferConst());
    for (const xmlNode *lChild = lRoot->children; lChild; lChild = lChild->next)
        ReadXmlElement(lChild, lOption);
    xmlFreeDoc(lDocument);
    return true;
}

bool KPqxIOSettings::LoadXmlFileFromDocuments(const KString &pSubfolder, const KString &pFileName)
{
    return LoadXmlFile(GetMyDocumentsFolder() + pSubfolder + "//" + pFileName);
}

bool KPqxIOSettings::SaveSubtreeToDocuments(const KString &pSubfolder, const KString &pFileName,
                                            const char *pOptionPath)
{
    return SaveSubtreeToXmlFile(GetMyDocumentsFolder() + pSubfolder + "//" + pFileName, pOptionPath);
}

} // namespace pqxsdk_2012_0
