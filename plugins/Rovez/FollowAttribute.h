#pragma once
// Connecting a node-pointer attribute of ours to one of another node, so that it follows it.

#include "AttributePointer.h"

namespace kalvex::detail {

/// Makes the link a target of the source: it takes the source's node now and every later one.
/// The link is given the source's node before it is connected, since a pointer attribute
/// handed another node registers with that node instead and would drop the connection.
template <class T, class S>
void FollowAttribute(AttributePointer<T> &cLink, AttributePointer<S> &cSource)
{
    cLink.SetValue(dynamic_cast<T *>(cSource.Value()), Attribute::tfSilent);
    cLink.Connect(cSource);
}

} // namespace kalvex::detail
