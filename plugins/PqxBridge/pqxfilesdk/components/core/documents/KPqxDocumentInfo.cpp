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

} // namespace

bool KPqxDocumentInfo::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    const KString lEmpty;
    const KPqxDateTime lZero;
    DefineChild(DocumentUrl, RootProperty, DTUrl, "DocumentUrl", pForceSet, lEmpty);
    DefineChild(SrcDocumentUrl, RootProperty, DTUrl, "SrcDocumentUrl", pForceSet, lEmpty);
    Original = KPqxProperty::Create(RootProperty, DTCompound, "Original", "", true);
    DefineChild(Original_ApplicationVendor, Original, DTKString, "ApplicationVendor", pForceSet, lEmpty);
    DefineChild(Original_ApplicationName, Original, DTKString, "ApplicationName", pForceSet, lEmpty);
    DefineChild(Original_ApplicationVersion, Original, DTKString, "ApplicationVersion", pForceSet, lEmpty);
    DefineChild(Original_DateTime_GMT, Original, DTDateTime, "DateTime_GMT", pForceSet, lZero);
    DefineChild(Original_FileName, Original, DTKString, "FileName", pForceSet, lEmpty);
    LastSaved = KPqxProperty::Create(RootProperty, DTCompound, "LastSaved", "", true);
    DefineChild(LastSaved_ApplicationVendor, LastSaved, DTKString, "ApplicationVendor", pForceSet, lEmpty);
    DefineChild(LastSaved_ApplicationName, LastSaved, DTKString, "ApplicationName", pForceSet, lEmpty);
    DefineChild(LastSaved_ApplicationVersion, LastSaved, DTKString, "ApplicationVersion", pForceSet, lEmpty);
    DefineChild(LastSaved_DateTime_GMT, LastSaved, DTDateTime, "DateTime_GMT", pForceSet, lZero);
    DefineChild(DocumentEmbeddedUrl, RootProperty, DTUrl, "DocumentEmbeddedUrl", pForceSet, lEmpty);
    if (DocumentEmbeddedUrl.IsValid())
        DocumentEmbeddedUrl.ModifyFlag(KPqxProperty::eNotSavable, true);
    return true;
}

void KPqxDocumentInfo::Clear()
{
    for (KString *lText : {&mTitle, &mSubject, &mAuthor, &mKeywords, &mRevision, &mComment})
        *lText = KString();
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
    mTitle = lOther.mTitle;
    mSubject = lOther.mSubject;
    mAuthor = lOther.mAuthor;
    mKeywords = lOther.mKeywords;
    mRevision = lOther.mRevision;
    mComment = lOther.mComment;
    mSceneThumbnail = lOther.mSceneThumbnail;
    return *this;
}

} // namespace pqxsdk_2012_0
