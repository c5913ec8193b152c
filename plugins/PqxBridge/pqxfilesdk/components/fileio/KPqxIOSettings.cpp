/*
 * Builds the tree of import and export options below one root property and gives typed access to
 * it by path. The add methods share MakeOption, then set flags and hang an option record on the
 * property as its user pointer. Getters and setters resolve the path through GetProperty first and
 * then read or write with a type code. The set mRecords is the shared state: a user pointer counts
 * as a record only while the set holds it, so attaching and detaching change both. Destruct has to
 * detach the records before the base class takes the properties away.
 */
#include "fileio/KPqxIOSettings.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "system/KPqxRegistryKey.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pqxsdk_2012_0 {

KPqxIOOptionRecord::KPqxIOOptionRecord()
{
    // Every language slot gets an empty text, so indices 0 to 5 exist before SetStringAt or
    // GetStringAt is called with one of them.
    for (int i = 0; i < cLabelCount; ++i)
        mLabels.Add("");
}

// The motion records receive this while mRecords, declared after them, is not yet constructed, so
// their constructors must not reach code that adds or looks up an option record. The options come
// later, from ConstructProperties.
KPqxIOSettings::KPqxIOSettings(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mImportMotionInfo(this)
    , mExportMotionInfo(this)
{
}

KPqxIOSettings::~KPqxIOSettings()
{
    // After Destruct the set is already empty and this does nothing; if Destruct did not run, the
    // records end here. It works from the set alone and touches no property.
    EndRecords();
}

bool KPqxIOSettings::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    RootProperty.ModifyFlag(UIG, true);
    RootProperty.ModifyFlag(UIH, true);
    // Both default trees must stand before the manager's readers and writers add theirs, since the
    // format options go below the FileFormat groups made here. Without a manager the default trees
    // are the whole result.
    AddDefaultOptions(0);
    AddDefaultOptions(1);
    if (KPqxSdkManager *lManager = GetPqxSdkManager()) {
        lManager->FillReaderOptions(*this);
        lManager->FillWriterOptions(*this);
    }
    return true;
}

// An invalid parent yields an invalid option instead of an error, so each add method tests the
// result before it touches flags or records. A null label becomes an empty one.
KPqxProperty KPqxIOSettings::MakeOption(const KPqxProperty &pParent, const char *pName,
                                        const KPqxDataType &pDataType, const char *pLabel)
{
    if (!pParent.IsValid())
        return KPqxProperty();
    return KPqxProperty::Create(pParent, pDataType, pName, pLabel ? pLabel : "", true);
}

// The arguments are positive while the flag bits are negative, hence the inversions: shown, not
// saved, enabled clears UIH, sets NotSaved and clears UID. All three bits are written either way,
// so a repeated add also undoes changes made to them since.
void KPqxIOSettings::SetOptionFlags(KPqxProperty &pProperty, bool pShown, bool pSaved, bool pEnabled)
{
    pProperty.ModifyFlag(UIH, !pShown);
    pProperty.ModifyFlag(NotSaved, !pSaved);
    pProperty.ModifyFlag(UID, !pEnabled);
}

// The parent is the root in every case; a group deeper in the tree goes through AddOption. The
// shown, saved and enabled bits are left as they are.
KPqxProperty KPqxIOSettings::AddOptionGroup(const char *pName, const KPqxDataType &pDataType, const char *pLabel)
{
    KPqxProperty lGroup = MakeOption(RootProperty, pName, pDataType, pLabel);
    if (lGroup.IsValid()) {
        lGroup.ModifyFlag(UIG, true);
        AttachOptionRecord(lGroup);
    }
    return lGroup;
}

// Marks the new property as a group with UIG, which AddOptionWithValue and AddOptionWithLimits do
// not do.
KPqxProperty KPqxIOSettings::AddOption(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                                       const char *pLabel, bool pShown, bool pSaved, bool pEnabled)
{
    KPqxProperty lOption = MakeOption(pParent, pName, pDataType, pLabel);
    if (lOption.IsValid()) {
        lOption.ModifyFlag(UIG, true);
        SetOptionFlags(lOption, pShown, pSaved, pEnabled);
        AttachOptionRecord(lOption);
    }
    return lOption;
}

KPqxProperty KPqxIOSettings::AddOptionWithValue(const KPqxProperty &pParent, const char *pName,
                                                const KPqxDataType &pDataType, const char *pLabel,
                                                const void *pValue, EPqxType pValueType, bool pShown, bool pSaved,
                                                bool pEnabled)
{
    return AddOptionWithLimits(pParent, pName, pDataType, pLabel, pValue, pValueType, nullptr, nullptr, pShown,
                               pSaved, pEnabled);
}

KPqxProperty KPqxIOSettings::AddOptionWithLimits(const KPqxProperty &pParent, const char *pName,
                                                 const KPqxDataType &pDataType, const char *pLabel,
                                                 const void *pValue, EPqxType pValueType, const double *pMin,
                                                 const double *pMax, bool pShown, bool pSaved, bool pEnabled)
{
    KPqxProperty lOption = MakeOption(pParent, pName, pDataType, pLabel);
    if (!lOption.IsValid())
        return lOption;
    // The type code must describe what the untyped pointer refers to. A null value or limit skips
    // its call, so an existing option keeps what it had there.
    if (pValue)
        lOption.Set(pValue, pValueType, true);
    if (pMin)
        lOption.SetMinLimit(*pMin);
    if (pMax)
        lOption.SetMaxLimit(*pMax);
    SetOptionFlags(lOption, pShown, pSaved, pEnabled);
    AttachOptionRecord(lOption);
    return lOption;
}

// The user pointer may belong to someone else, so it is only compared with the entries of mRecords
// and not dereferenced until the set has confirmed it.
KPqxIOOptionRecord *KPqxIOSettings::GetOptionRecord(const KPqxProperty &pProperty) const
{
    auto *lRecord = pProperty.IsValid() ? static_cast<KPqxIOOptionRecord *>(pProperty.GetUserPointer()) : nullptr;
    return lRecord && mRecords.Find(lRecord) ? lRecord : nullptr;
}

void KPqxIOSettings::AttachOptionRecord(KPqxProperty &pProperty)
{
    if (!pProperty.IsValid())
        return;
    // The old record has to go while the user pointer still leads to it; once the pointer is
    // overwritten, only EndRecords could find that record.
    DetachOptionRecord(pProperty);
    KPqxIOOptionRecord *lRecord = KPqxNew<KPqxIOOptionRecord>();
    if (lRecord && !mRecords.Insert(lRecord).mFirst) {
        KPqxDelete(lRecord);
        lRecord = nullptr;
    }
    // Without a record the property keeps none, whatever it pointed at before.
    pProperty.SetUserPointer(lRecord);
    if (lRecord)
        lRecord->mLabels.SetStringAt(0, pProperty.GetLabel(true).BufferConst());
}

void KPqxIOSettings::DetachOptionRecord(KPqxProperty &pProperty)
{
    KPqxIOOptionRecord *lRecord = GetOptionRecord(pProperty);
    if (!lRecord)
        return;
    // Leaves the set before it is deleted, so the set holds no dangling entry, and the user
    // pointer is cleared for the same reason.
    mRecords.Remove(lRecord);
    KPqxDelete(lRecord);
    pProperty.SetUserPointer(nullptr);
}

void KPqxIOSettings::DetachOptionRecords(KPqxProperty &pProperty)
{
    DetachOptionRecord(pProperty);
    for (KPqxProperty lChild = pProperty.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling())
        DetachOptionRecords(lChild);
}

void KPqxIOSettings::EndRecords()
{
    // Between this loop and Clear the set holds pointers to deleted records, so no lookup may come
    // in between.
    for (auto lRecord = mRecords.Begin(); lRecord != mRecords.End(); ++lRecord)
        KPqxDelete(*lRecord);
    mRecords.Clear();
}

void KPqxIOSettings::Destruct(bool pRecursive, bool pDependents)
{
    // Needs the property tree intact, because it walks from the root through children and
    // siblings. The base call comes last for that reason.
    DetachOptionRecords(RootProperty);
    // Records whose properties went before the settings.
    EndRecords();
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

KPqxProperty KPqxIOSettings::GetProperty(const char *pPath) const
{
    if (!pPath)
        return KPqxProperty();
    // The root answers to this fixed name, which is not looked up among its children.
    // "IOSRoot|Import" loses its first 8 characters and continues as "Import".
    if (std::strcmp(pPath, "IOSRoot") == 0)
        return RootProperty;
    // "IOSRoot|" alone keeps its prefix and so leads nowhere.
    if (std::strlen(pPath) > 8 && std::strncmp(pPath, "IOSRoot|", 8) == 0)
        pPath += 8;
    return GetProperty(RootProperty, pPath);
}

KPqxProperty KPqxIOSettings::GetProperty(const KPqxProperty &pParent, const char *pPath) const
{
    if (!pPath)
        return KPqxProperty();
    KPqxProperty lProperty = pParent;
    // Each round takes one name up to the next bar and descends one level. "Import|AdvOptGrp"
    // takes two rounds; "Import|" finds Import, then reads an empty name and ends invalid. An
    // empty path fails in the first round.
    for (const char *lStart = pPath; lProperty.IsValid();) {
        const char *lEnd = std::strchr(lStart, '|');
        const KString lName = lEnd ? KString(lStart, size_t(lEnd - lStart)) : KString(lStart);
        lProperty = lName.IsEmpty() ? KPqxProperty() : lProperty.Find(lName.BufferConst(), true);
        if (!lEnd)
            break;
        lStart = lEnd + 1;
    }
    return lProperty;
}

// The type code must match T, because Get receives only an untyped address. The body is visible in
// this source file alone, so a use elsewhere would need an explicit instantiation here.
template <typename T>
T KPqxIOSettings::GetValue(const char *pPath, EPqxType pType, const T &pDefault, const T &pUnreadable) const
{
    const KPqxProperty lProperty = GetProperty(pPath);
    if (!lProperty.IsValid())
        return pDefault;
    T lValue{};
    return lProperty.Get(&lValue, pType) ? lValue : pUnreadable;
}

template <typename T>
bool KPqxIOSettings::SetValue(const char *pPath, EPqxType pType, const T &pValue)
{
    KPqxProperty lProperty = GetProperty(pPath);
    return lProperty.IsValid() && lProperty.Set(&pValue, pType, true);
}

bool KPqxIOSettings::GetBoolProp(const char *pPath, bool pDefault) const
{
    return GetValue(pPath, ePqxBool, pDefault, pDefault);
}

bool KPqxIOSettings::SetBoolProp(const char *pPath, bool pValue)
{
    return SetValue(pPath, ePqxBool, pValue);
}

int KPqxIOSettings::GetIntProp(const char *pPath, int pDefault) const
{
    return GetValue(pPath, ePqxInt, pDefault, pDefault);
}

bool KPqxIOSettings::SetIntProp(const char *pPath, int pValue)
{
    return SetValue(pPath, ePqxInt, pValue);
}

double KPqxIOSettings::GetDoubleProp(const char *pPath, double pDefault) const
{
    return GetValue(pPath, ePqxDouble, pDefault, pDefault);
}

bool KPqxIOSettings::SetDoubleProp(const char *pPath, double pValue)
{
    return SetValue(pPath, ePqxDouble, pValue);
}

KTime KPqxIOSettings::GetTimeProp(const char *pPath, KTime pDefault) const
{
    return GetValue(pPath, ePqxTime, pDefault, KTime(0));
}

bool KPqxIOSettings::SetTimeProp(const char *pPath, KTime pValue)
{
    return SetValue(pPath, ePqxTime, pValue);
}

KString KPqxIOSettings::GetStringProp(const char *pPath, const KString &pDefault) const
{
    return GetValue(pPath, ePqxString, pDefault, KString());
}

void KPqxIOSettings::SetStringProp(const char *pPath, const KString &pValue)
{
    SetValue(pPath, ePqxString, pValue);
}

// An enumeration is read as an int, so this returns the raw index without checking it against the
// items; the text overload does check.
int KPqxIOSettings::GetEnumProp(const char *pPath, int pDefault) const
{
    return GetValue(pPath, ePqxEnum, pDefault, pDefault);
}

KString KPqxIOSettings::GetEnumProp(const char *pPath, const KString &pDefault) const
{
    const KPqxProperty lProperty = GetProperty(pPath);
    int lIndex = -1;
    // Selected indices come from settings files: one past the items selects nothing.
    if (!lProperty.IsValid() || !lProperty.Get(&lIndex, ePqxEnum) || lIndex < 0 || lIndex >= lProperty.GetEnumCount())
        return pDefault;
    return lProperty.GetEnumValue(lIndex);
}

bool KPqxIOSettings::SetEnumProp(const char *pPath, int pIndex)
{
    return SetValue(pPath, ePqxEnum, pIndex);
}

void KPqxIOSettings::SetEnumProp(const char *pPath, const KString &pText)
{
    KPqxProperty lProperty = GetProperty(pPath);
    const int lIndex = GetEnumIndex(lProperty, pText, true);
    // With no matching item the index is -1 and the write is skipped, so the previous selection
    // stays.
    if (lIndex >= 0)
        lProperty.Set(&lIndex, ePqxEnum, true);
}

int KPqxIOSettings::GetEnumIndex(const char *pPath, const KString &pText) const
{
    return GetEnumIndex(GetProperty(pPath), pText, false);
}

int KPqxIOSettings::GetEnumIndex(const KPqxProperty &pProperty, const KString &pText, bool pIgnoreCase) const
{
    for (int i = 0; i < pProperty.GetEnumCount(); ++i) {
        const KString lItem = pProperty.GetEnumValue(i);
        if (pIgnoreCase ? lItem.CompareNoCase(pText.BufferConst()) == 0 : lItem == pText)
            return i;
    }
    return -1;
}

bool KPqxIOSettings::IsEnumExist(const KPqxProperty &pProperty, const KString &pText) const
{
    return GetEnumIndex(pProperty, pText, true) >= 0;
}

bool KPqxIOSettings::EmptyEnumProp(const char *pPath)
{
    KPqxProperty lProperty = GetProperty(pPath);
    if (!lProperty.IsValid())
        return false;
    // Removes from the back, so the remaining indices do not shift: three items go as 2, 1, 0.
    // Index 0 is then selected in an empty list, and the text getter gives its default until items
    // are added.
    while (lProperty.GetEnumCount() > 0)
        lProperty.RemoveEnumValue(lProperty.GetEnumCount() - 1);
    const int lFirst = 0;
    return lProperty.Set(&lFirst, ePqxEnum, true);
}

void KPqxIOSettings::RemoveEnumPropValue(const char *pPath, const KString &pText)
{
    KPqxProperty lProperty = GetProperty(pPath);
    const int lIndex = GetEnumIndex(lProperty, pText, true);
    if (lIndex < 0)
        return;
    lProperty.RemoveEnumValue(lIndex);
    // Index 0 is written whatever was selected before.
    if (lIndex == 0) {
        const int lFirst = 0;
        lProperty.Set(&lFirst, ePqxEnum, true);
    }
}

bool KPqxIOSettings::SetFlag(const char *pPath, uint32_t pFlags, bool pValue)
{
    KPqxProperty lProperty = GetProperty(pPath);
    if (!lProperty.IsValid())
        return false;
    lProperty.ModifyFlag(pFlags, pValue);
    return true;
}

void KPqxIOSettings::SetPropVisible(const KPqxProperty &pProperty, bool pRecursive, bool pVisible)
{
    if (!pProperty.IsValid())
        return;
    // ModifyFlag needs a non-const handle; the copy refers to the same option, so the change
    // reaches the tree.
    KPqxProperty lProperty = pProperty;
    lProperty.ModifyFlag(UIH, !pVisible);
    if (pRecursive)
        for (KPqxProperty lChild = pProperty.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling())
            SetPropVisible(lChild, true, pVisible);
}

KString KPqxIOSettings::GetLanguageLabel(const KPqxProperty &pProperty) const
{
    const KPqxIOOptionRecord *lRecord = GetOptionRecord(pProperty);
    if (!lRecord)
        return pProperty.GetLabel(true);
    // SetLanguageIndex keeps the index within 0 to 5, which the record always has. With index 2
    // and no French text, text 0 is returned.
    const char *lLabel = lRecord->mLabels.GetStringAt(mLanguageIndex);
    return lLabel && *lLabel ? lLabel : lRecord->mLabels.GetStringAt(0);
}

// Both places are written so that GetLanguageLabel and the property's own label agree in English;
// without a record only the property changes.
void KPqxIOSettings::SetEnglishLabel(KPqxProperty &pProperty, const KString &pText)
{
    if (KPqxIOOptionRecord *lRecord = GetOptionRecord(pProperty))
        lRecord->mLabels.SetStringAt(0, pText.BufferConst());
    pProperty.SetLabel(pText);
}

bool KPqxIOSettings::SetLanguageIndex(int pIndex)
{
    if (pIndex < 0 || pIndex >= cPqxUILanguageCount)
        return false;
    mLanguageIndex = pIndex;
    return true;
}

int KPqxIOSettings::GetRegisteredLanguage(const KString &pKeyPath) const
{
    KPqxRegistryKey lKey;
    if (!lKey.Connect(KPqxRegistryKey::eLocalMachine))
        return 0;
    // The key's existence is the whole test. For index 0 the path tried is the key path followed
    // by "\QUADREL-1:409".
    const auto lOpens = [&](int pLanguage) {
        const KString lPath = pKeyPath + "\\QUADREL-1:" + cPqxUILanguages[pLanguage].mCode;
        return lKey.OpenKey(lPath.BufferConst(), KPqxRegistryKey::eAllAccess);
    };
    int lLanguage = 0;
    // An English key wins over every other; among the others the last one found does.
    if (!lOpens(0))
        for (int i = 1; i < cPqxUILanguageCount; ++i)
            if (lOpens(i))
                lLanguage = i;
    lKey.Close();
    return lLanguage;
}

const char *KPqxIOSettings::GetMergeModeDescription(int pMergeMode)
{
    // The order has to follow the items of the MergeMode option, whose index selects the text. The
    // bound 3 below must change together with this list.
    static const char *const s_aMergeModeDescriptions[] = {
        "Adds content to the scene.",
        "Adds new content and updates only animation on matching objects in the scene.",
        "Updates only animation on matching objects in the scene."};
    return pMergeMode >= 0 && pMergeMode < 3 ? s_aMergeModeDescriptions[pMergeMode] : "";
}

KString KPqxIOSettings::GetMyDocumentsFolder()
{
    const char *lDocuments = std::getenv("XDG_DOCUMENTS_DIR");
    // The variable is taken as it stands, without testing that the folder exists; only the
    // fallback below the home folder is tested.
    if (lDocuments && *lDocuments)
        return lDocuments;
    const char *lHome = std::getenv("HOME");
    if (!lHome || !*lHome)
        return KString();
    const std::filesystem::path lFolder = std::filesystem::path(lHome) / "Documents";
    // With an error code is_directory reports failure as false instead of throwing, so an
    // unreadable folder gives the empty text.
    std::error_code lError;
    return std::filesystem::is_directory(lFolder, lError) ? KString(lFolder.string().c_str()) : KString();
}

} // namespace pqxsdk_2012_0
