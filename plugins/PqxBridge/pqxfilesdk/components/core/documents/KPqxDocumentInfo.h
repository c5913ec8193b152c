#pragma once
/// \file KPqxDocumentInfo.h
/// The information a document carries about itself: its URLs, the application and time that
/// first wrote it and that last saved it, six free texts and the scene thumbnail.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "core/values/KPqxDateTime.h"

namespace pqxsdk_2012_0 {

class KPqxThumbnail;

class KPqxDocumentInfo : public KPqxObjectOf<KPqxDocumentInfo, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The property values, the six texts and the scene thumbnail pointer (both then share it).
    KPqxObject &Copy(const KPqxObject &pOther) override;
    bool ConstructProperties(bool pForceSet) override;

    /// Not owned: the manager ends thumbnails like any object.
    KPqxThumbnail *GetSceneThumbnail() const { return mSceneThumbnail; }
    /// The previous thumbnail is neither destroyed nor disconnected.
    void SetSceneThumbnail(KPqxThumbnail *pThumbnail) { mSceneThumbnail = pThumbnail; }
    /// Back to the initial contents, except `DocumentUrl` and `SrcDocumentUrl`, which keep
    /// their values; the scene thumbnail is forgotten, not ended.
    virtual void Clear();

    using Text = KPqxTypedProperty<KString, ePqxString>;
    using Date = KPqxTypedProperty<KPqxDateTime, ePqxDateTime>;

    Text DocumentUrl;
    Text SrcDocumentUrl;
    /// A compound whose children say what first wrote the document.
    KPqxProperty Original;
    Text Original_ApplicationVendor;
    Text Original_ApplicationName;
    Text Original_ApplicationVersion;
    Text Original_FileName;
    Date Original_DateTime_GMT;
    /// A compound whose children say what last saved the document.
    KPqxProperty LastSaved;
    Text LastSaved_ApplicationVendor;
    Text LastSaved_ApplicationName;
    Text LastSaved_ApplicationVersion;
    Date LastSaved_DateTime_GMT;
    /// Not written to files (flag 32).
    Text DocumentEmbeddedUrl;

    /// The writers' "MetaData" fields "Title", "Subject", "Author", "Keywords", "Revision" and
    /// "Comment".
    KString mTitle;
    KString mSubject;
    KString mAuthor;
    KString mKeywords;
    KString mRevision;
    KString mComment;

protected:
    ~KPqxDocumentInfo() override = default;

private:
    /// The vendor, name, version and date children of the compound, in that order.
    static void DefineApplication(const KPqxProperty &pParent, Text &pVendor, Text &pName, Text &pVersion,
                                  Date &pDateTime, bool pForceSet);

    KPqxThumbnail *mSceneThumbnail = nullptr;
};

} // namespace pqxsdk_2012_0
