#pragma once
/// \file KPqxBindingTableEntry.h
/// One entry of a binding table: a source and a destination text, each typed by a short entry
/// type name that says what the text names, and a pointer free for the caller. Entry views read
/// and write one side of an entry as one kind of thing.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxBindingTableEntry
{
public:
    /// Empty texts, both sides typed "PqxUnknownEntry", no user data.
    KPqxBindingTableEntry();
    KPqxBindingTableEntry(const KPqxBindingTableEntry &) = default;
    KPqxBindingTableEntry &operator=(const KPqxBindingTableEntry &) = default;

    void SetSource(const char *pSource) { mSource = pSource; }
    const char *GetSource() const { return mSource.BufferConst(); }
    void SetDestination(const char *pDestination) { mDestination = pDestination; }
    const char *GetDestination() const { return mDestination.BufferConst(); }

    /// The source side's type for true, the destination side's for false.
    void SetEntryType(const char *pType, bool pAsSource);
    const char *GetEntryType(bool pAsSource) const;

    /// Never owned, freed or read by the entry or its table; copies share the pointer.
    void *GetUserDataPtr() { return mUserData; }
    const void *GetUserDataPtr() const { return mUserData; }
    void SetUserDataPtr(void *pData) { mUserData = pData; }

private:
    KString mSource;
    KString mDestination;
    KString mSourceType;
    KString mDestinationType;
    void *mUserData = nullptr;
};

/// One side of an entry seen as one kind: valid while that side carries the view's type name.
class KPqxEntryView
{
public:
    static constexpr const char *cEntryType = "PqxUnknownEntry";

    /// With the create flag, a non-null entry's side is typed "PqxUnknownEntry".
    KPqxEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource = true, bool pCreate = false);
    virtual ~KPqxEntryView() = default;

    /// Whether the side's type is the view's type name.
    virtual bool IsValid() const;
    /// Types the side with the view's type name; false without an entry.
    virtual bool SetAsDefault();
    virtual const char *EntryType() const { return cEntryType; }

    KPqxBindingTableEntry *GetBindingTableEntry() const { return mEntry; }
    bool IsSource() const { return mAsSource; }

protected:
    struct NoTyping
    {
    };
    /// For a derived view, which types the side itself once its type name is known.
    KPqxEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource, NoTyping)
        : mEntry(pEntry)
        , mAsSource(pAsSource)
    {
    }
    /// With the create flag, types the side with `EntryType` unless the view is valid already.
    void TypeWhenCreating(bool pCreate);
    /// The side's text while the view is valid, else "".
    const char *GetName() const;
    /// Writes the side's text only while the view is valid.
    void SetName(const char *pName);

private:
    KPqxBindingTableEntry *mEntry;
    bool mAsSource;
};

/// A side that names a property of the bound object, as a "|" path below its root.
class KPqxPropertyEntryView : public KPqxEntryView
{
public:
    static constexpr const char *cEntryType = "KPqxPropertyEntry";

    KPqxPropertyEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource = true, bool pCreate = false)
        : KPqxEntryView(pEntry, pAsSource, NoTyping{})
    {
        TypeWhenCreating(pCreate);
    }
    const char *EntryType() const override { return cEntryType; }

    const char *GetProperty() const { return GetName(); }
    void SetProperty(const char *pName) { SetName(pName); }
};

/// A side that names a constant of the shading implementation.
class KPqxConstantEntryView : public KPqxEntryView
{
public:
    static constexpr const char *cEntryType = "KPqxConstantEntry";

    KPqxConstantEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource = true, bool pCreate = false)
        : KPqxEntryView(pEntry, pAsSource, NoTyping{})
    {
        TypeWhenCreating(pCreate);
    }
    const char *EntryType() const override { return cEntryType; }

    const char *GetConstant() const { return GetName(); }
    void SetConstant(const char *pName) { SetName(pName); }
};

/// A side that names a binding operator of the implementation by its target name.
class KPqxOperatorEntryView : public KPqxEntryView
{
public:
    static constexpr const char *cEntryType = "KPqxOperatorEntry";

    KPqxOperatorEntryView(KPqxBindingTableEntry *pEntry, bool pAsSource = true, bool pCreate = false)
        : KPqxEntryView(pEntry, pAsSource, NoTyping{})
    {
        TypeWhenCreating(pCreate);
    }
    const char *EntryType() const override { return cEntryType; }

    const char *GetOperator() const { return GetName(); }
    void SetOperator(const char *pName) { SetName(pName); }
};

} // namespace pqxsdk_2012_0
