#include "core/documents/KPqxDocumentInfo.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

/// The child of the parent of that name (empty label, an existing one reused), with the flags
/// touched and the default set when forced or new.
template <typename Member, typename Value>
void DefineChild(Member &pMember, const KPqxProperty &pParent, const KPqxDataType &pDataType, const char *pName,
                 bool pForceSet, const Value &pDefault)
{
    bool lFound = false;
    pMember = KPqxProperty::Create(pParent, pDataType, pName, "", true, &lFound);
    if (pForceSet || !lFound) {
        pMember.ModifyFlag(0, true);
        pMember.Set(pDefault);
    }
}

/// The six texts, in their order.
KString KPqxDocumentInfo::*const s_aTexts[] = {&KPqxDocumentInfo::mTitle,    &KPqxDocumentInfo::mSubject,
                                               &KPqxDocumentInfo::mAuthor,   &KPqxDocumentInfo::mKeywords,
                                               &KPqxDocumentInfo::mRevision, &KPqxDocumentInfo::mComment};

} // namespace

void KPqxDocumentInfo::DefineApplication(const KPqxProperty &pParent, Text &pVendor, Text &pName, Text &pVersion,
                                         Date &pDateTime, bool pForceSet)
{
    const KString lEmpty;
    DefineChild(pVendor, pParent, DTKString, "ApplicationVendor", pForceSet, lEmpty);
    DefineChild(pName, pParent, DTKString, "ApplicationName", pForceSet, lEmpty);
    DefineChild(pVersion, pParent, DTKString, "ApplicationVersion", pForceSet, lEmpty);
    DefineChild(pDateTime, pParent, DTDateTime, "DateTime_GMT", pForceSet, KPqxDateTime());
}

bool KPqxDocumentInfo::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    const KString lEmpty;
    DefineChild(DocumentUrl, RootProperty, DTUrl, "DocumentUrl", pForceSet, lEmpty);
    DefineChild(SrcDocumentUrl, RootProperty, DTUrl, "SrcDocumentUrl", pForceSet, lEmpty);
    Original = KPqxProperty::Create(RootProperty, DTCompound, "Original", "", true);
    DefineApplication(Original, Original_ApplicationVendor, Original_ApplicationName, Original_ApplicationVersion,
                      Original_DateTime_GMT, pForceSet);
    DefineChild(Original_FileName, Original, DTKString, "FileName", pForceSet, lEmpty);
    LastSaved = KPqxProperty::Create(RootProperty, DTCompound, "LastSaved", "", true);
    DefineApplication(LastSaved, LastSaved_ApplicationVendor, LastSaved_ApplicationName, LastSaved_ApplicationVersion,
                      LastSaved_DateTime_GMT, pForceSet);
    DefineChild(DocumentEmbeddedUrl, RootProperty, DTUrl, "DocumentEmbeddedUrl", pForceSet, lEmpty);
    if (DocumentEmbeddedUrl.IsValid())
        DocumentEmbeddedUrl.ModifyFlag(KPqxProperty::eNotSavable, true);
    return true;
}

void KPqxDocumentInfo::Clear()
{
    for (KString KPqxDocumentInfo::*lText : s_aTexts)
        this->*lText = KString();
    mSceneThumbnail = nullptr;
    const KString lEmpty;
    for (Text *lText : {&Original_ApplicationVendor, &Original_ApplicationName, &Original_ApplicationVersion,
                        &Original_FileName, &LastSaved_ApplicationVendor, &LastSaved_ApplicationName,
                        &LastSaved_ApplicationVersion, &DocumentEmbeddedUrl})
        lText->Set(lEmpty);
    Original_DateTime_GMT.Set(KPqxDateTime());
    LastSaved_DateTime_GMT.Set(KPqxDateTime());
}

KPqxObject &KPqxDocumentInfo::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const KPqxDocumentInfo &lOther = static_cast<const KPqxDocumentInfo &>(pOther);
    for (KString KPqxDocumentInfo::*lText : s_aTexts)
        this->*lText = lOther.*lText;
    mSceneThumbnail = lOther.mSceneThumbnail;
    return *this;
}

} // namespace pqxsdk_2012_0
