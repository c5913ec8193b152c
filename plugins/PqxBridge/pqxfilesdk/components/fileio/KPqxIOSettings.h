#pragma once
/// \file KPqxIOSettings.h
/// The I/O settings object: every import and export option is a property below its root, and
/// every option property carries an option record (its six label texts) as its user pointer.
/// The settings own the records they made and no other pointer.

#include "core/memory/KPqxRedBlackTree.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KStringList.h"

namespace pqxsdk_2012_0 {

/// The labels of one option: text 0 is the default label.
struct KPqxIOOptionRecord
{
    static constexpr int cLabelCount = 6;
    KPqxIOOptionRecord();
    KStringList mLabels;
};

class KPqxIOSettings : public KPqxObjectOf<KPqxIOSettings, KPqxObject>
{
public:
    /// The flags the option operations set.
    enum EOptionFlags : uint32_t
    {
        eOptionNotSaved = 32,
        eOptionDisabled = 128,
        eOptionGroup = 256,
        eOptionHidden = 0x4000
    };

    using KPqxObjectOf::KPqxObjectOf;

    /// Marks the root as a hidden option, then builds the import tree, the export tree and the
    /// options of every reader and writer the manager's registry knows.
    bool ConstructProperties(bool pForceSet) override;

    /// The option trees' groups; the options below them come with the readers and writers.
    static void AddImportOptions(KPqxSdkManager *pManager, KPqxIOSettings *pSettings);
    static void AddExportOptions(KPqxSdkManager *pManager, KPqxIOSettings *pSettings);

    /// Each add answers the new property, or the existing child of that name with its flags set
    /// again and a fresh record; an invalid property for an invalid parent.
    KPqxProperty AddOptionGroup(const char *pName, const KPqxDataType &pDataType, const char *pLabel = "");
    KPqxProperty AddOption(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                           const char *pLabel = "", bool pShown = true, bool pSaved = true, bool pEnabled = true);
    KPqxProperty AddOptionWithValue(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                                    const char *pLabel, const void *pValue, EPqxType pValueType, bool pShown = true,
                                    bool pSaved = true, bool pEnabled = true);
    KPqxProperty AddOptionWithLimits(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                                     const char *pLabel, const void *pValue, EPqxType pValueType, const double *pMin,
                                     const double *pMax, bool pShown = true, bool pSaved = true,
                                     bool pEnabled = true);

    /// A fresh record with the property's label (its name when it has none) as text 0. A record
    /// of these settings is ended first; any other user pointer is replaced, not ended.
    void AttachOptionRecord(KPqxProperty &pProperty);
    /// Ends the property's record when it is one of these settings'.
    void DetachOptionRecord(KPqxProperty &pProperty);
    /// The same for the property and all its descendants.
    void DetachOptionRecords(KPqxProperty &pProperty);
    /// The record of the property when it is one of these settings'.
    KPqxIOOptionRecord *GetOptionRecord(const KPqxProperty &pProperty) const;

protected:
    ~KPqxIOSettings() override;
    /// Ends every option record before the properties go.
    void Destruct(bool pRecursive, bool pDependents) override;

    template <typename T>
    friend void KPqxDelete(T *);

private:
    KPqxProperty MakeOption(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                            const char *pLabel);
    void SetOptionFlags(KPqxProperty &pProperty, bool pShown, bool pSaved, bool pEnabled);
    void EndRecords();

    /// The records these settings made and have not ended.
    KPqxRedBlackTree<KPqxIOOptionRecord *> mRecords;
};

} // namespace pqxsdk_2012_0
