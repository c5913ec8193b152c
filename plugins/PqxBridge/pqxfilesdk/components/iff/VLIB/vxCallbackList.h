#pragma once
/// \file vxCallbackList.h
/// Callback lists of the cache library: the handlers to call when something happens, in a list
/// that survives handlers removing themselves or others while it is being called.
///
/// A node is made linked with a use count of 0. Destroying it while a caller holds it (a
/// count above 0) only marks it pending; the `release` that brings the count back to 0 frees
/// it. A node may be tied to a peer in another list (a tracked connection and its tracker
/// node): destroying either destroys both. Not thread-safe: the use count guards against
/// removal from within a call, not against other threads.

#include <cstdint>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// Virtual slots in order: destructor, `accepts`, `matches`.
class CallbackHandler
{
public:
    virtual ~CallbackHandler();
    /// False here.
    virtual bool accepts(const void *pKey) const;
    /// False here.
    virtual bool matches(const void *pTarget) const;
};

/// Adds slot 3, `invoke`.
class InvokableHandler : public CallbackHandler
{
public:
    virtual void invoke(void *pFirst, void *pSecond, void *pThird) = 0;
};

/// Calls a plain function with its data and the three arguments; matches its data.
class FunctionHandler : public InvokableHandler
{
public:
    using Function = void (*)(void *pData, void *pFirst, void *pSecond, void *pThird);

    FunctionHandler(Function pFunction, void *pData) : function(pFunction), data(pData) {}
    bool matches(const void *pTarget) const override;
    void invoke(void *pFirst, void *pSecond, void *pThird) override;

    Function function;
    void *data;
};

struct CallbackList;

/// One connection, fields in this order.
struct CallbackNode
{
    /// The following node, null at the end.
    CallbackNode *next;
    /// Owned; may be null.
    CallbackHandler *handler;
    /// The list the node is linked into.
    CallbackList *owner;
    /// The node tied to this one in another list, or null.
    CallbackNode *peer;
    /// Callers using the node at the moment.
    uint16_t refCount;
    /// Destroyed while in use: freed by the last `release`.
    bool deletePending;
    /// In `owner`'s chain.
    bool linked;
};

/// The first node, null when empty; new nodes go to the front.
struct CallbackList
{
    CallbackNode *first;
};

void init(CallbackList &pList);
uint32_t count(const CallbackList &pList);
bool isEmpty(const CallbackList &pList);

/// A new node at the front owning the handler.
CallbackNode *connect(CallbackList &pList, CallbackHandler *pHandler);
CallbackNode *connectFunction(CallbackList &pList, FunctionHandler::Function pFunction, void *pData);
/// Connects the handler to pList and ties it to a new node of pTracker that removes it when
/// pTracker is called with its own address as first argument.
CallbackNode *connectTracked(CallbackList &pList, CallbackHandler *pHandler, CallbackList &pTracker);
/// Destroys every node of pList tied to a node linked into pTracker, with that node.
void removeTrackedBy(CallbackList &pList, CallbackList *pTracker);

/// The first node whose handler accepts the key, or null.
CallbackNode *findAccepting(const CallbackList &pList, const void *pKey);
/// The first node not pending deletion whose handler matches the target, or null.
CallbackNode *findMatching(const CallbackList &pList, const void *pTarget);
/// Destroys the node when it is in the list.
void disconnect(CallbackList &pList, CallbackNode *pNode);
/// Destroys every matching node; ends even when a matching node is in use.
void disconnectMatching(CallbackList &pList, const void *pTarget);
/// Empties the list at once, then destroys every former node.
void disconnectAll(CallbackList &pList);

void retain(CallbackNode *pNode);
void release(CallbackNode *pNode);
/// Destroys the peer, then frees the node, or only marks it pending while it is in use.
void destroyNode(CallbackNode *pNode);

/// Calls every node from the front: each is held while its handler runs, so that a handler may
/// remove itself or others; the walk goes on with whatever follows the node afterwards. A node
/// destroyed while held is not called.
void call(const CallbackList &pList, void *pFirst, void *pSecond, void *pThird);

} // namespace vxUtil
} // namespace pqxsdk_2012_0
