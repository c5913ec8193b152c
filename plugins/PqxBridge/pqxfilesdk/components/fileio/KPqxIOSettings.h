#pragma once
/// \file KPqxIOSettings.h
/// The I/O settings object: every import and export option is a property below its root,
/// addressed by a path of option names joined by "|" ("Import|AdvOptGrp|UnitsGrp|UnitsSelector");
/// every option property carries an option record (its six label texts, one per user-interface
/// language) as its user pointer. The settings own the records they made and no other pointer.
/// A path that leads nowhere is no error: getters give the caller's default, setters false or
/// nothing. The object takes no lock; one writer at a time.

#include "core/memory/KPqxRedBlackTree.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KStringList.h"
#include "fileio/KPqxMotionInfo.h"

struct _xmlAttr;
struct _xmlDoc;
struct _xmlNode;

namespace pqxsdk_2012_0 {

/// A user-interface language: its id and its language code, as text in hexadecimal.
struct KPqxUILanguage
{
    const char *mId;
    const char *mCode;
};
/// The languages by language index.
inline constexpr int cPqxUILanguageCount = 6;
inline constexpr KPqxUILanguage cPqxUILanguages[cPqxUILanguageCount] = {
    {"ENU", "409"}, {"DEU", "407"}, {"FRA", "40C"}, {"JPN", "411"}, {"KOR", "412"}, {"CHS", "804"}};

/// The labels of one option by language index: text 0 is the English label, the others are
/// empty until set.
struct KPqxIOOptionRecord
{
    static constexpr int cLabelCount = cPqxUILanguageCount;
    KPqxIOOptionRecord();
    KStringList mLabels;
};

class KPqxIOSettings : public KPqxObjectOf<KPqxIOSettings, KPqxObject>
{
public:
    /// The option flags. An option is shown while `UIH` is clear, saved while `NotSaved` is
    /// clear and enabled while `UID` is clear.
    enum EOptionFlags : uint32_t
    {
        NotSaved = 0x20, ///< left out of settings files, with its subtree
        UID = 0x80,      ///< disabled
        UIG = 0x100,     ///< a group
        UIBG = 0x200,    ///< a Bool option that is also the group of its children
        UIX = 0x400,     ///< display hint of groups
        UIP = 0x1000,    ///< a group shown as a panel
        UIH = 0x4000     ///< hidden
    };

    /// Language index 0; both motion records read and write these settings' options.
    KPqxIOSettings(KPqxSdkManager *pManager, const char *pName);

    /// Marks the root as a hidden group, then builds the default import tree, the default
    /// export tree and the options of every reader and writer the manager's registry knows.
    /// Run again, it adds no option twice and applies the initial values and flags again.
    bool ConstructProperties(bool pForceSet) override;
    /// The default tree of one direction (0 import, 1 export): its groups, its options, then
    /// the empty group the formats' own options go to.
    void AddDefaultOptions(int pDirection);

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

    /// The option at the path. "IOSRoot" is the root whatever the object's name, and a leading
    /// "IOSRoot|" is dropped; each component must name a direct child exactly (case counts), so
    /// an empty component ("Import|") leads nowhere.
    KPqxProperty GetProperty(const char *pPath) const;
    /// The option at the path below the given property, without the "IOSRoot" rules.
    KPqxProperty GetProperty(const KPqxProperty &pParent, const char *pPath) const;

    /// Typed access. A getter gives the default when the path leads nowhere or the value cannot
    /// be read, except that an unreadable time gives zero and an unreadable text "". A setter
    /// answers false when the path leads nowhere, else whether the value was written (the
    /// option converts it to its data type).
    bool GetBoolProp(const char *pPath, bool pDefault) const;
    bool SetBoolProp(const char *pPath, bool pValue);
    int GetIntProp(const char *pPath, int pDefault) const;
    bool SetIntProp(const char *pPath, int pValue);
    double GetDoubleProp(const char *pPath, double pDefault) const;
    bool SetDoubleProp(const char *pPath, double pValue);
    KTime GetTimeProp(const char *pPath, KTime pDefault) const;
    bool SetTimeProp(const char *pPath, KTime pValue);
    KString GetStringProp(const char *pPath, const KString &pDefault) const;
    void SetStringProp(const char *pPath, const KString &pValue);
    /// The selected index of an enumeration.
    int GetEnumProp(const char *pPath, int pDefault) const;
    /// The text of the selected item; the default also when no item is selected or the index
    /// lies outside the items.
    KString GetEnumProp(const char *pPath, const KString &pDefault) const;
    bool SetEnumProp(const char *pPath, int pIndex);
    /// Selects the first item equal to the text ignoring case; nothing when none is.
    void SetEnumProp(const char *pPath, const KString &pText);

    /// The index of the first item equal to the text (case counts); -1 for none.
    int GetEnumIndex(const char *pPath, const KString &pText) const;
    int GetEnumIndex(const KPqxProperty &pProperty, const KString &pText, bool pIgnoreCase = false) const;
    /// Whether an item equals the text ignoring case.
    bool IsEnumExist(const KPqxProperty &pProperty, const KString &pText) const;
    /// Removes every item and selects index 0; whether that selection was written, false when
    /// the path leads nowhere.
    bool EmptyEnumProp(const char *pPath);
    /// Removes the first item equal to the text ignoring case. Removing item 0 selects index 0;
    /// otherwise the selected index stays as it is.
    void RemoveEnumPropValue(const char *pPath, const KString &pText);

    /// Sets or clears the flag bits; false when the path leads nowhere.
    bool SetFlag(const char *pPath, uint32_t pFlags, bool pValue);
    /// Clears `UIH` when visible, sets it otherwise; recursive: on every descendant too.
    void SetPropVisible(const KPqxProperty &pProperty, bool pRecursive, bool pVisible);

    /// The option's labels, owned by the settings; null when it has none of these settings'.
    KPqxIOOptionRecord *GetLanguageLabels(const KPqxProperty &pProperty) const { return GetOptionRecord(pProperty); }
    /// The label of the current language, the English one when that is empty; the property's
    /// own label (or name) for an option that carries no labels.
    KString GetLanguageLabel(const KPqxProperty &pProperty) const;
    /// Sets the English label and the property's own label.
    void SetEnglishLabel(KPqxProperty &pProperty, const KString &pText);
    /// The current user-interface language (an index of `cPqxUILanguages`); 0 after
    /// construction. False, and nothing changed, for an index out of range.
    int GetLanguageIndex() const { return mLanguageIndex; }
    bool SetLanguageIndex(int pIndex);
    /// The language of a product installed under the machine-wide key path: 0 when its English
    /// key exists, else the index of the last language key found, 0 for none. The current
    /// language stays as it is.
    int GetRegisteredLanguage(const KString &pKeyPath) const;
    /// The description of an import merge mode 0 to 2; "" for any other.
    static const char *GetMergeModeDescription(int pMergeMode);
    /// The user's documents folder: `XDG_DOCUMENTS_DIR` when set, else "Documents" in the
    /// home folder when that exists; "" when there is none.
    static KString GetMyDocumentsFolder();

    /// The state the motion-capture readers and writers share.
    KPqxMotionInfo &GetImportMotionInfo() { return mImportMotionInfo; }
    KPqxMotionInfo &GetExportMotionInfo() { return mExportMotionInfo; }

    /// Applies a settings file to the existing options (values, limits, items, flags and
    /// English labels; no option is created or removed). The root element names the option the
    /// file starts at ("IOSRoot", "Import" or "Export"); elements that name no option are
    /// skipped with everything below them. False, and nothing changed, when the file is missing,
    /// does not parse or has no root element.
    virtual bool LoadXmlFile(const KString &pPath);
    /// Writes the whole tree to a settings file, every option but those flagged `NotSaved` and
    /// their subtrees. The file is written beside as "<file>.tmp" and renamed over the old one,
    /// so a failed save (false) leaves the old file whole.
    virtual bool SaveXmlFile(const KString &pPath);
    /// The same for the option at the path and its subtree; false when the path leads nowhere.
    bool SaveSubtreeToXmlFile(const KString &pPath, const char *pOptionPath);
    /// The file documents folder + subfolder + "//" + file name.
    bool LoadXmlFileFromDocuments(const KString &pSubfolder, const KString &pFileName);
    bool SaveSubtreeToDocuments(const KString &pSubfolder, const KString &pFileName, const char *pOptionPath);

protected:
    ~KPqxIOSettings() override;
    /// Ends every option record before the properties go.
    void Destruct(bool pRecursive, bool pDependents) override;

    template <typename T>
    friend void KPqxDelete(T *);

private:
    void AddImportGroups();
    void AddImportOptions();
    void AddImportFileFormatGroup();
    void AddExportGroups();
    void AddExportOptions();
    void AddExportFileFormatGroup();
    void AddDirectionGroup(const char *pName);
    void AddFileFormatGroup(const char *pAdvancedPath);

    /// The option's element with its attributes, not yet linked.
    _xmlNode *PropertyToXmlElement(const KPqxProperty &pProperty) const;
    /// The option and its saved descendants below the parent element, or as the document's
    /// root element without one.
    void WritePropertySubtree(const KPqxProperty &pProperty, _xmlNode *pParent, _xmlDoc *pDocument) const;
    /// Applies an element and its descendants to the parent's child of the element's name.
    void ReadXmlElement(const _xmlNode *pNode, const KPqxProperty &pParent);
    /// The attribute's value; false when the element has none of that name.
    static bool GetAttribute(const _xmlNode *pElement, const char *pName, KString &pValue);
    /// The text of an element whose first child is text; false for any other.
    static bool GetElementText(const _xmlNode *pElement, KString &pText);
    static _xmlNode *FindChildElement(const _xmlNode *pElement, const char *pName);
    /// Nothing, and null, when the name holds a blank.
    static _xmlNode *AddChildElement(_xmlNode *pParent, const char *pName, const char *pText);
    static _xmlAttr *AddAttribute(_xmlNode *pElement, const char *pName, const char *pValue);

    KPqxProperty MakeOption(const KPqxProperty &pParent, const char *pName, const KPqxDataType &pDataType,
                            const char *pLabel);
    void SetOptionFlags(KPqxProperty &pProperty, bool pShown, bool pSaved, bool pEnabled);
    void EndRecords();
    /// The value at the path read with the value code: the default when the path leads
    /// nowhere, the unreadable value when the read fails.
    template <typename T>
    T GetValue(const char *pPath, EPqxType pType, const T &pDefault, const T &pUnreadable) const;
    template <typename T>
    bool SetValue(const char *pPath, EPqxType pType, const T &pValue);

    int mLanguageIndex = 0;
    KPqxMotionInfo mImportMotionInfo;
    KPqxMotionInfo mExportMotionInfo;
    /// The records these settings made and have not ended.
    KPqxRedBlackTree<KPqxIOOptionRecord *> mRecords;
};

} // namespace pqxsdk_2012_0
