/*
 * Gives a test an SDK manager of its own, with a small object class registered in it, on top of
 * the counting memory handlers. The fixture creates the manager, registers TestThing and keeps the
 * resulting id in a static member, which MakeThing uses to create objects. That id and the list of
 * recorded force flags are shared by all TestThing objects, so the fixture sets them up anew for
 * each test.
 */
#pragma once
// A manager for a test, with counting memory handlers, and a test class with two properties and
// their defaults: it records the force flag of each construction.
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"
#include "core/values/KPqxDataType.h"

#include "CountingMemory.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0::test {

class TestThing : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;
    static inline std::vector<bool> s_aForceSets;

    TestThing(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    KPqxClassId GetClassId() const override { return ClassId; }

    bool ConstructProperties(bool pForceSet) override
    {
        KPqxObject::ConstructProperties(pForceSet);
        s_aForceSets.push_back(pForceSet);
        bool lFound = false;
        Alpha = KPqxProperty::CreateOnObject(this, DTNumber, "Alpha", "", true, &lFound);
        // A default is written when the property is new or when the caller forces it. An Alpha
        // that already exists with the value 3.0 keeps it when pForceSet is false and goes back to
        // 1.5 when it is true.
        if (pForceSet || !lFound) {
            const double lDefault = 1.5;
            Alpha.Set(&lDefault, ePqxDouble);
        }
        Beta = KPqxProperty::CreateOnObject(this, DTInteger, "Beta", "", true, &lFound);
        if (pForceSet || !lFound) {
            const int lDefault = 7;
            Beta.Set(&lDefault, ePqxInt);
        }
        return true;
    }

    double GetAlpha() const { return Alpha.Get<double>(ePqxDouble); }

    KPqxProperty Alpha;
    KPqxProperty Beta;

protected:
    // The destructor is protected, so a plain delete from outside does not compile; KPqxDelete is
    // let in as a friend.
    ~TestThing() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

/// An object of the SDK's allocator, ended with `KPqxDelete`.
template <typename T>
struct Deleter
{
    void operator()(T *pObject) const { KPqxDelete(pObject); }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleter<T>>;

class ManagedObjects : public CountingMemory
{
protected:
    ManagedObjects()
        : mManager(KPqxSdkManager::Create())
    {
        // Registration needs a live manager and must come before the first MakeThing, which passes
        // this id on.
        TestThing::ClassId = mManager->RegisterClass("TestThing", KPqxObject::ClassId,
                                                     &KPqxAllocateObject<TestThing>, "TestThing", "");
        TestThing::s_aForceSets.clear();
    }
    ~ManagedObjects() override
    {
        // This body runs before the base destructor changes the handlers, so what the manager
        // frees here is still counted.
        if (mManager)
            mManager->Destroy();
        // The id came from the manager just destroyed, so it is reset and does not carry over to
        // the next test.
        TestThing::ClassId = KPqxClassId();
    }
    TestThing *MakeThing(const char *pName, KPqxObject *pContainer = nullptr)
    {
        return static_cast<TestThing *>(mManager->CreateObject(TestThing::ClassId, pName, pContainer));
    }
    /// Whether the manager lists the object (compared by address only).
    bool IsListed(const KPqxObject *pObject) const
    {
        // The pointer is never dereferenced, so an object that has already been destroyed can be
        // asked about as well.
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            if (mManager->GetObject(i) == pObject)
                return true;
        return false;
    }

    KPqxSdkManager *mManager;
};

} // namespace pqxsdk_2012_0::test
