#pragma once
/// \file KPqxPreviewGenerator.h
/// The base of preview generators, and the kinds of preview they make.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

/// A kind of preview: two texts, either of which may be missing. The kind keeps its own copies.
class KPqxPreviewKind
{
public:
    KPqxPreviewKind() = default;
    KPqxPreviewKind(const char *pCategory, const char *pName);
    KPqxPreviewKind(const KPqxPreviewKind &pOther);
    KPqxPreviewKind &operator=(const KPqxPreviewKind &pOther);
    ~KPqxPreviewKind() { Release(); }

    /// Null when missing.
    const char *GetCategory() const { return mCategory; }
    const char *GetName() const { return mName; }
    /// Both texts present and equal; a kind with a missing text equals no kind.
    bool operator==(const KPqxPreviewKind &pOther) const;
    bool operator!=(const KPqxPreviewKind &pOther) const { return !(*this == pOther); }
    /// Frees both texts; the kind is then missing both.
    void Release();

private:
    char *mCategory = nullptr;
    char *mName = nullptr;
};

/// The texts of the process-wide thumbnail preview kind.
inline constexpr const char *cThumbnailPreviewCategory = "KPqxPreview";
inline constexpr const char *cThumbnailPreviewName = "Thumbnail";
/// The process-wide kind of the thumbnails of objects.
const KPqxPreviewKind &KPqxThumbnailPreviewKind();

/// Makes a preview of its target object, which it does not own.
class KPqxPreviewGenerator : public KPqxObjectOf<KPqxPreviewGenerator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    KPqxObject *GetTargetObject() const { return mTarget; }
    void SetTargetObject(KPqxObject *pTarget) { mTarget = pTarget; }

    /// The preview of the target as a new object, or null.
    virtual KPqxObject *Generate() = 0;
    /// Whether the other generator makes the same previews; here only the generator itself.
    virtual bool IsEqual(const KPqxObject *pOther) const { return pOther == this; }
    /// Whether the generator can work now; always.
    virtual bool IsAvailable() const { return true; }

protected:
    ~KPqxPreviewGenerator() override = default;

private:
    KPqxObject *mTarget = nullptr;
};

} // namespace pqxsdk_2012_0
