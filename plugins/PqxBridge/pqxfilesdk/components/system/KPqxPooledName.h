#pragma once
/// \file KPqxPooledName.h
/// The process-wide pool of names: equal texts give one pointer, so that names are compared
/// and copied as pointers. The first SDK manager creates the pool, the last destroys it; its
/// strings are never freed one by one before that. Managers used on other threads share the
/// pool: it is searched and changed under its own lock.

namespace pqxsdk_2012_0 {

/// A name field: a plain pointer to a pool string (null when unset). Copying copies the
/// pointer; nothing counts references.
using KPqxPooledName = const char *;

/// Creates the empty pool when there is none.
void KPqxStringPoolCreate();
/// Frees every pooled string and the pool itself.
void KPqxStringPoolDestroy();

/// The pool's string equal to the text, added when absent; null without a pool, for a null
/// text, or when memory runs out.
KPqxPooledName MakePooledName(const char *pName);
/// Stores the pooled form of the text in the field, or null for a null text.
void SetPooledName(KPqxPooledName &pField, const char *pName);

} // namespace pqxsdk_2012_0
