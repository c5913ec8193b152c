/*
 * The fixture registers BoundThing with its manager, MakeBound creates objects through that
 * registration, and each new object builds its set of properties in ConstructProperties. A test
 * then sets values by path, binds operator arguments to them with the Bind helpers, and keeps each
 * result in a HandedValue that releases it. The class id is static and valid only while the
 * fixture's manager lives.
 */
#pragma once
// A manager with a test class whose objects hold a property of every kind a binding reads, and
// helpers that bind an operator's arguments to properties, constants and other operators.
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxTypedValue.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxImplementation.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <utility>

namespace pqxsdk_2012_0::test {

class BoundThing : public KPqxObject
{
public:
    // Shared by all objects of the class and assigned anew by each fixture, because the
    // registration belongs to one manager.
    static inline KPqxClassId ClassId;

    BoundThing(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    KPqxClassId GetClassId() const override { return ClassId; }

    bool ConstructProperties(bool pForceSet) override
    {
        // The base class builds its own properties first; the ones of this class are added after
        // them.
        KPqxObject::ConstructProperties(pForceSet);
        const std::pair<const char *, const KPqxDataType *> lProperties[] = {
            {"Float", &DTFloat},       {"Number", &DTNumber}, {"Integer", &DTInteger},     {"Bool", &DTBool},
            {"Text", &DTKString},      {"Distance", &DTDistance}, {"Vector", &DTVector},   {"Vector4", &DTVector4},
            {"Enum", &DTEnum},         {"Blob", &DTBlob},     {"Reference", &DTReference}, {"Link", &DTKString},
            {"Group", &DTCompound},    {"Url", &DTXRefUrl}};
        for (const auto &[lName, lType] : lProperties)
            KPqxProperty::CreateOnObject(this, *lType, lName, "", true);
        // Placed below "Group" and not on the object itself, so there is a nested property for
        // lookups that take a path.
        KPqxProperty::Create(FindProperty("Group"), DTFloat, "Inner", "", true);
        return true;
    }

protected:
    // Keeps objects off the stack and away from plain delete; KPqxDelete reaches the destructor as
    // a friend.
    ~BoundThing() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

class BindingObjects : public ManagedObjects
{
protected:
    BindingObjects()
    {
        BoundThing::ClassId = mManager->RegisterClass("BoundThing", KPqxObject::ClassId,
                                                      &KPqxAllocateObject<BoundThing>, "BoundThing", "");
    }
    ~BindingObjects() override
    {
        // The objects of the class end with the manager, while the class id still names it.
        if (mManager)
            mManager->Destroy();
        // The base destructor runs after this one and finds null here, not a pointer to a
        // destroyed manager.
        mManager = nullptr;
        BoundThing::ClassId = KPqxClassId();
    }

    BoundThing *MakeBound(const char *pName = "thing")
    {
        // The cast holds because the class was registered with the allocator for BoundThing.
        return static_cast<BoundThing *>(mManager->CreateObject(BoundThing::ClassId, pName, nullptr));
    }

    // The value is passed by address with a separate type, so pType must describe T exactly: a
    // double goes with the double type. A failed ASSERT leaves only this helper, and the calling
    // test runs on.
    template <typename T>
    static void SetValue(const KPqxObject *pObject, const char *pPath, EPqxType pType, const T &pValue)
    {
        KPqxProperty lProperty = pObject->FindPropertyHierarchical(pPath, true);
        ASSERT_TRUE(lProperty.IsValid()) << pPath;
        ASSERT_TRUE(lProperty.Set(&pValue, pType, false)) << pPath;
    }

    /// An argument of the operator bound to a source of the given entry type.
    static void Bind(KPqxBindingOperator *pOperator, const char *pArgument, const char *pSourceType,
                     const char *pSource)
    {
        // Each call adds a new entry, so binding the same argument twice leaves two entries and
        // does not replace the first.
        KPqxBindingTableEntry &lEntry = pOperator->AddNewEntry();
        lEntry.SetDestination(pArgument);
        lEntry.SetSource(pSource);
        lEntry.SetEntryType(pSourceType, true);
    }
    static void BindProperty(KPqxBindingOperator *pOperator, const char *pArgument, const char *pProperty)
    {
        Bind(pOperator, pArgument, KPqxPropertyEntryView::cEntryType, pProperty);
    }
    static void BindConstant(KPqxBindingOperator *pOperator, const char *pArgument, const char *pConstant)
    {
        Bind(pOperator, pArgument, KPqxConstantEntryView::cEntryType, pConstant);
    }
    static void BindOperator(KPqxBindingOperator *pOperator, const char *pArgument, const char *pTarget)
    {
        Bind(pOperator, pArgument, KPqxOperatorEntryView::cEntryType, pTarget);
    }
};

/// A value an operator handed out, ended with `DeleteTypedValue` when the holder goes.
struct HandedValue
{
    HandedValue() = default;
    HandedValue(const HandedValue &) = delete;
    HandedValue &operator=(const HandedValue &) = delete;
    ~HandedValue() { Reset(); }
    // May be called early to reuse the holder; a second call finds null and does nothing. mType
    // must still be the type the value was handed out with, as it tells DeleteTypedValue what to
    // release.
    void Reset()
    {
        if (mValue) {
            EXPECT_TRUE(DeleteTypedValue(mType, mValue));
        }
        mValue = nullptr;
        mType = ePqxUndefined;
    }
    // An unchecked cast: T has to match mType, and mValue must not be null.
    template <typename T>
    const T &As() const
    {
        return *static_cast<const T *>(mValue);
    }

    EPqxType mType = ePqxUndefined;
    void *mValue = nullptr;
};

} // namespace pqxsdk_2012_0::test
