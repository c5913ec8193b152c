#pragma once
/// \file NodeEventType.h
/// The kinds of attribute events passed to Node::OnNodeEvent.

namespace kalvex {

enum NodeEventType
{
    etValueChanged = 0,      ///< the value changed, or an event gate fired
    etSourceChanged = 1,     ///< the attribute got or lost its source
    etTargetsChanged = 2,    ///< a target was added or taken away
    etContentChanged = 3,    ///< the referenced node announced a change of its content
    etNodeDestroyed = 4,     ///< the referenced node is being destroyed
    etConstChanged = 5,      ///< the const flag was set
    etParametersChanged = 6, ///< a presentation parameter of an attribute of the node was set
    etDeferred = 7           ///< delivery of a deferred event request
};

} // namespace kalvex
