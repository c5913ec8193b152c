#pragma once
// Scoped holders of what a self-test case makes, so that a failed check's error, which leaves
// the case at once, still destroys every object.

#include "core/manager/KPqxSdkManager.h"

namespace kalvex::pqxselftest {

/// Holds one object and destroys it when it goes out of scope; `Reset` destroys the object held
/// before it takes the new one. Not copyable.
template <class T, class Destroyer>
class PqxHeld
{
public:
    explicit PqxHeld(T *pObject = nullptr) : m_pObject(pObject) {}
    ~PqxHeld() { Reset(); }
    PqxHeld(const PqxHeld &) = delete;
    PqxHeld &operator=(const PqxHeld &) = delete;

    void Reset(T *pObject = nullptr)
    {
        if (T *pOld = m_pObject)
        {
            m_pObject = nullptr;
            Destroyer()(pOld);
        }
        m_pObject = pObject;
    }
    /// Gives the object up without destroying it.
    T *Release()
    {
        T *pObject = m_pObject;
        m_pObject = nullptr;
        return pObject;
    }

    T *Get() const { return m_pObject; }
    T *operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T *m_pObject;
};

/// SDK objects (scenes, meshes) through their own destroy operation, without dependents.
struct PqxDestroySdkObject
{
    template <class T>
    void operator()(T *pObject) const
    {
        pObject->Destroy(false, false);
    }
};

/// The SDK manager through its own destroy operation, which also destroys what it still holds.
struct PqxDestroySdkManager
{
    void operator()(pqxsdk_2012_0::KPqxSdkManager *pManager) const { pManager->Destroy(); }
};

/// Framework nodes (meshes, materials) through their deleting destructor.
struct PqxDeleteNode
{
    template <class T>
    void operator()(T *pNode) const
    {
        delete pNode;
    }
};

template <class T>
using PqxHeldSdkObject = PqxHeld<T, PqxDestroySdkObject>;
using PqxHeldSdkManager = PqxHeld<pqxsdk_2012_0::KPqxSdkManager, PqxDestroySdkManager>;
template <class T>
using PqxHeldNode = PqxHeld<T, PqxDeleteNode>;

} // namespace kalvex::pqxselftest
