/*
 * Provides the base for classes that hold a stack of layers. Access to the stack and changes to it
 * throw unless a subclass overrides them, while the index search, the base layer and serialization
 * have working defaults. The search is built on LayerCount and Layer, so it works once those two
 * are overridden.
 */
#include "LayerContainer.h"

#include "Layer.h"
#include "Stream.h"

namespace kalvex {

LayerContainer::LayerContainer() = default;

LayerContainer::~LayerContainer() = default;

unsigned LayerContainer::LayerCount() const
{
    ThrowNotOverridden("kalvex::LayerContainer::LayerCount");
}

kalvex::Layer *LayerContainer::Layer(unsigned) const
{
    ThrowNotOverridden("kalvex::LayerContainer::Layer");
}

unsigned LayerContainer::LayerIndex(kalvex::Layer *pLayer) const
{
    // The count is asked again on every step: an implementation may change while it answers.
    for (unsigned i = 0; i < LayerCount(); ++i)
        if (Layer(i) == pLayer)
            return i;
    // All bits set means not found, so callers must test for it before using the result as an
    // index.
    return ~0u;
}

void LayerContainer::UnlinkLayer(kalvex::Layer *)
{
    ThrowNotOverridden("kalvex::LayerContainer::UnlinkLayer");
}

void LayerContainer::AddLayer(kalvex::Layer *)
{
    ThrowNotOverridden("kalvex::LayerContainer::AddLayer");
}

kalvex::Layer *LayerContainer::CreateLayer()
{
    ThrowNotOverridden("kalvex::LayerContainer::CreateLayer");
}

kalvex::Layer *LayerContainer::ActiveLayer() const
{
    ThrowNotOverridden("kalvex::LayerContainer::ActiveLayer");
}

void LayerContainer::SetActiveLayer(kalvex::Layer *)
{
    ThrowNotOverridden("kalvex::LayerContainer::SetActiveLayer");
}

void LayerContainer::MoveLayer(kalvex::Layer *, kalvex::Layer *, bool)
{
    ThrowNotOverridden("kalvex::LayerContainer::MoveLayer");
}

void LayerContainer::ReparentLayer(kalvex::Layer *, kalvex::Layer *)
{
    ThrowNotOverridden("kalvex::LayerContainer::ReparentLayer");
}

kalvex::Layer *LayerContainer::BaseLayer() const
{
    // Null rather than a throw: a container without a base layer needs no override, but callers
    // must expect null.
    return nullptr;
}

void LayerContainer::Serialize(Stream &cStream)
{
    // Streams of version 346 and below hold only the Node part, those from 347 on the TreeNode
    // part. The layers themselves are not written here.
    if (cStream.IsOlderThan(347))
        Node::Serialize(cStream);
    else
        TreeNode::Serialize(cStream);
}

} // namespace kalvex
