#pragma once
/// \file KPqxSemanticEntryView.h
/// One side of a binding-table entry seen as a semantic ("TEXCOORD1"): the name of a shader
/// input that the COLLADA code binds effect parameters to, with an optional trailing index.

#include "core/string/KString.h"
#include "geometry/KPqxBindingTableEntry.h"

namespace pqxsdk_2012_0 {

class KPqxSemanticEntryView : public KPqxEntryView
{
public:
    static constexpr const char *cEntryType = "PqxSemanticEntry";

    /// With the create flag, a side not yet typed as a semantic is typed so.
    KPqxSemanticEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource = true, bool pCreate = false)
        : KPqxEntryView(pEntry, pAsSource, NoTyping{})
    {
        TypeWhenCreating(pCreate);
    }
    const char *EntryType() const override { return cEntryType; }

    /// Types the side as a semantic; false without an entry.
    bool Create() { return SetAsDefault(); }

    /// Writes the side's text (nothing without an entry).
    void SetSemantic(const char *pSemantic);
    /// The side's text; without the digits, the text less its trailing decimal digits, unless
    /// nothing or only its first byte is left before them ("TEXCOORD1" gives "TEXCOORD", "A1"
    /// and "12" stay whole).
    KString GetSemantic(bool pKeepDigits = true) const;
    /// The trailing digits that `GetSemantic` drops, as a number (saturated to 32 bits); 0
    /// without them.
    int GetSemanticIndex() const;
};

} // namespace pqxsdk_2012_0
