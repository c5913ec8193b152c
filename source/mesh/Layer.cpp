/*
 * Gives the layer interface bodies that throw with the name of the method called. Transparency,
 * tree links and container must come from a subclass; a missing override shows up only when the
 * method is called.
 */
#include "Layer.h"

namespace kalvex {

Layer::Layer() = default;

Layer::~Layer() = default;

float Layer::Transparency() const
{
    ThrowNotOverridden("kalvex::Layer::Transparency");
}

void Layer::SetTransparency(float)
{
    ThrowNotOverridden("kalvex::Layer::SetTransparency");
}

Layer *Layer::Children() const
{
    ThrowNotOverridden("kalvex::Layer::Children");
}

Layer *Layer::Next() const
{
    ThrowNotOverridden("kalvex::Layer::Next");
}

Layer *Layer::Prev() const
{
    ThrowNotOverridden("kalvex::Layer::Prev");
}

LayerContainer *Layer::Container() const
{
    ThrowNotOverridden("kalvex::Layer::Container");
}

} // namespace kalvex
