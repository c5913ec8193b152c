#pragma once
/// \file DaeWrappers.h
/// Small wrappers of COLLADA elements that the readers and writers build on: an element's text
/// with a read cursor and an element with its id and asset unit read on demand.

#include "core/string/KString.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

class KPqxSystemUnit;

/// The text content of one element, owned, with a read cursor that starts at its first byte.
/// The text is null for a null element (or when the content cannot be allocated).
class DaeText
{
public:
    DaeText() = default;
    explicit DaeText(const xmlNode *pElement);
    DaeText(const DaeText &) = delete;
    DaeText &operator=(const DaeText &) = delete;
    virtual ~DaeText();

    const char *GetText() const { return reinterpret_cast<const char *>(mText); }
    /// Where the next parse starts; a parser's end position is put back with `SetCursor`.
    const char *GetCursor() const { return mCursor; }
    void SetCursor(const char *pCursor) { mCursor = pCursor; }

protected:
    const xmlChar *mText = nullptr;
    const char *mCursor = nullptr;
    /// Whether the text is a copy of the element's own (released with the object) or the
    /// document's (kept by the document).
    bool mOwned = false;
};

/// An element with its "id" and the unit of its own "asset", each read once and kept.
class DaeElement
{
public:
    DaeElement() = default;
    DaeElement(const DaeElement &) = delete;
    DaeElement &operator=(const DaeElement &) = delete;
    virtual ~DaeElement();

    void SetElement(xmlNode *pElement) { mElement = pElement; }
    xmlNode *GetElement() const { return mElement; }

    /// The element's id, read at the first call and kept from then on (a later change of the
    /// element is not seen); empty without element or attribute. Without memory for the kept
    /// copy: an empty string, and the next call tries again.
    const KString &GetId();
    /// The unit of the element's "asset"/"unit" child (scale factor = "meter" x 100,
    /// multiplier 1; "meter" absent counts as 1). Null while the element has no such child,
    /// and the next call looks again; once found it is kept. Null without memory.
    const KPqxSystemUnit *GetUnit();

private:
    xmlNode *mElement = nullptr;
    KString *mId = nullptr;
    KPqxSystemUnit *mUnit = nullptr;
};

} // namespace pqxsdk_2012_0
