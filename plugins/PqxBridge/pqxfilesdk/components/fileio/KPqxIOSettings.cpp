#include "fileio/KPqxIOSettings.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOPluginRegistry.h"

namespace pqxsdk_2012_0 {

KPqxIOOptionRecord::KPqxIOOptionRecord()
{
    for (int i = 0; i < cLabelCount; ++i)
        mLabels.Add("");
}

KPqxIOSettings::~KPqxIOSettings()
{
    EndRecords();
}

bool KPqxIOSettings::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    RootProperty.ModifyFlag(eOptionGroup, true);
    RootProperty.ModifyFlag(eOptionHidden, true);
    KPqxSdkManager *lManager = GetPqxSdkManager();
    AddImportOptions(lManager, this);
    AddExportOptions(lManager, this);
    if (const KPqxIOPluginRegistry *lRegistry = lManager ? lManager->GetIOPluginRegistry() : nullptr) {
        lRegistry->AddReaderOptions(*this);
        lRegistry->AddWriterOptions(*this);
    }
    return true;
}

void KPqxIOSettings::AddImportOptions(KPqxSdkManager *, KPqxIOSettings *pSettings)
{
    if (pSettings)
        pSettings->AddOptionGroup("Import", DTCompound, "");
}

void KPqxIOSettings::AddExportOptions(KPqxSdkManager *, KPqxIOSettings *pSettings)
{
    if (pSettings)
        pSettings->AddOptionGroup("Export", DTCompound, "");
}

KPqxProperty KPqxIOSettings::MakeOption(const KPqxProperty &pParent, const char *pName,
                                        const KPqxDataType &pDataType, const char *pLabel)
{
    if (!pParent.IsValid())
        return KPqxProperty();
    return KPqxProperty::Create(pParent, pDataType, pName, pLabel ? pLabel : "", true);
}

void KPqxIOSettings::SetOptionFlags(KPqxProperty &pProperty, bool pShown, bool pSaved, bool pEnabled)
{
    pProperty.ModifyFlag(eOptionHidden, !pShown);
    pProperty.ModifyFlag(eOptionNotSaved, !pSaved);
    pProperty.ModifyFlag(eOptionDisabled, !pEnabled);
}

KPqxProperty KPqxIOSettings::AddOptionGroup(const char *pName, const KPqxDataType &pDataType, const char *pLabel)
{
    KPqxProperty lGroup = MakeOption(RootProperty, pName, pDataType, pLabel);
    if (lGroup.IsValid()) {
        lGroup.ModifyFlag(eOptionGroup, true);
        AttachOptionRecord(lGroup);
    }
    return lGroup;
}

KPqxProperty KPqxIOSettings::AddOption(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                                       const char *pLabel, bool pShown, bool pSaved, bool pEnabled)
{
    KPqxProperty lOption = MakeOption(pParent, pName, pDataType, pLabel);
    if (lOption.IsValid()) {
        lOption.ModifyFlag(eOptionGroup, true);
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

KPqxIOOptionRecord *KPqxIOSettings::GetOptionRecord(const KPqxProperty &pProperty) const
{
    auto *lRecord = pProperty.IsValid() ? static_cast<KPqxIOOptionRecord *>(pProperty.GetUserPointer()) : nullptr;
    return lRecord && mRecords.Find(lRecord) ? lRecord : nullptr;
}

void KPqxIOSettings::AttachOptionRecord(KPqxProperty &pProperty)
{
    if (!pProperty.IsValid())
        return;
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
    for (auto lRecord = mRecords.Begin(); lRecord != mRecords.End(); ++lRecord)
        KPqxDelete(*lRecord);
    mRecords.Clear();
}

void KPqxIOSettings::Destruct(bool pRecursive, bool pDependents)
{
    DetachOptionRecords(RootProperty);
    // Records whose properties went before the settings.
    EndRecords();
    KPqxObjectOf::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
