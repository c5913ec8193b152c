#pragma once
/// \file KPqxEvents.h
/// Typed events and their emitters: an event type gets one process-wide id from the registry
/// of event names on first use; an emitter keeps a list of listeners, each for one event type,
/// and delivers an event to the listeners of its type, in list order: the list is read under
/// its lock, the listeners run without it.
/// An emitter without listeners costs one null pointer.

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxCriticalSection.h"

#include <atomic>

namespace pqxsdk_2012_0 {

class KPqxEventBase
{
public:
    virtual ~KPqxEventBase() = default;
    virtual int GetTypeId() const = 0;
    virtual const char *GetEventName() const = 0;
};

/// The process-wide map of event names to ids (from 1), under its own lock.
class KPqxEventTypeRegistry
{
public:
    /// The id of the name, entered with a new id when it is new; 0 for null.
    static int GetTypeId(const char *pName);
};

/// The event base of type T, which names itself with a static `GetStaticName`.
template <typename T>
class KPqxEvent : public KPqxEventBase
{
public:
    int GetTypeId() const override { return GetStaticTypeId(); }
    /// Asks the registry once, under the event-type lock; later calls read the cached id
    /// without the lock (an atomic, so that a thread never reads it half made).
    static int GetStaticTypeId()
    {
        int lId = sTypeId.load(std::memory_order_acquire);
        if (lId == 0) {
            KPqxScopedLock lGuard(&EventTypeLock());
            lId = sTypeId.load(std::memory_order_relaxed);
            if (lId == 0) {
                lId = KPqxEventTypeRegistry::GetTypeId(T::GetStaticName());
                sTypeId.store(lId, std::memory_order_release);
            }
        }
        return lId;
    }

    /// The lock that serialises the first request of every event type's id.
    static KPqxCriticalSection &EventTypeLock();

private:
    static inline std::atomic<int> sTypeId{0};
};

/// The lock shared by every event type.
KPqxCriticalSection &KPqxEventTypeLock();

template <typename T>
KPqxCriticalSection &KPqxEvent<T>::EventTypeLock()
{
    return KPqxEventTypeLock();
}

/// A listener held by an emitter: the type of events it handles and the handling.
class KPqxEventListener
{
public:
    virtual ~KPqxEventListener() = default;
    virtual int GetHandlerEventType() const = 0;
    virtual void HandleEvent(const KPqxEventBase &pEvent) = 0;
};

/// A listener that calls a function with each event of type T.
template <typename T, typename Function>
class KPqxFunctionListener final : public KPqxEventListener
{
public:
    explicit KPqxFunctionListener(Function pFunction)
        : mFunction(pFunction)
    {
    }
    int GetHandlerEventType() const override { return T::GetStaticTypeId(); }
    void HandleEvent(const KPqxEventBase &pEvent) override { mFunction(static_cast<const T &>(pEvent)); }

private:
    Function mFunction;
};

class KPqxEmitter
{
public:
    KPqxEmitter() = default;
    KPqxEmitter(const KPqxEmitter &) = delete;
    KPqxEmitter &operator=(const KPqxEmitter &) = delete;
    /// Ends every listener still attached, under the lock.
    ~KPqxEmitter();

    /// The emitter owns the listener (made with `KPqxNew`) from now on; false without memory,
    /// when the listener is ended at once.
    bool Attach(KPqxEventListener *pListener);
    /// Ends the listener; false when it is not attached. A handler may detach listeners of
    /// the emitter that calls it: they receive nothing more and end when the delivery ends.
    bool Detach(KPqxEventListener *pListener);
    /// Delivers the event to every listener of its type attached when the delivery starts, in
    /// list order; the lock is not held while a listener runs.
    void Emit(const KPqxEventBase &pEvent) const;
    /// False while no listener was ever attached: an event made only to be emitted need not be
    /// made then.
    bool MayHaveListeners() const { return mList != nullptr; }
    int GetListenerCount() const;

private:
    struct Node
    {
        Node *mPrevious;
        Node *mNext;
        KPqxEventListener *mListener;
        /// Detached while events were being delivered: passed over, freed after the delivery.
        bool mDetached = false;
    };
    struct ListRecord
    {
        Node mHead;
        KPqxCriticalSection mLock;
        /// How many deliveries of this emitter are under way (handlers may emit again).
        int mDelivering = 0;
    };
    static void Unlink(Node *pNode);
    ListRecord *mList = nullptr;
};

/// A list of listeners of messages, delivered in list order.
class KPqxMessageSink
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// Receives a message; the sink answers the message's own result.
        virtual void Receive(const KPqxEventBase &pMessage) = 0;
    };

    KPqxMessageSink() = default;
    KPqxMessageSink(const KPqxMessageSink &) = delete;
    KPqxMessageSink &operator=(const KPqxMessageSink &) = delete;
    virtual ~KPqxMessageSink() = default;
    /// The listener's index; the sink does not own it.
    virtual int AddListener(Listener *pListener);
    virtual void RemoveListener(Listener *pListener);
    virtual int GetListenerCount() const;
    virtual Listener *GetListener(int pIndex) const;
    /// Delivers to every listener and answers true.
    virtual bool Emit(const KPqxEventBase &pMessage);

private:
    KPqxArray<Listener *> mListeners;
};

} // namespace pqxsdk_2012_0
