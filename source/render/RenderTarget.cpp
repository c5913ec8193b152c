/*
 * Supplies the base behaviour of a render target: objects can be made and copied, but each target
 * operation, from attaching a texture to activating the target, goes straight to
 * ThrowNotOverridden with its own qualified name, so a usable target comes from a derived class
 * that overrides them.
 */
#include "RenderTarget.h"

namespace kalvex {

RenderTarget::RenderTarget() = default;

// Copies nothing from the source; the Node base is default-constructed.
RenderTarget::RenderTarget(const RenderTarget &) : Node()
{
}

// Leaves the assigned object as it was, its Node part included.
RenderTarget &RenderTarget::operator=(const RenderTarget &)
{
    return *this;
}

RenderTarget::~RenderTarget() = default;

Node *RenderTarget::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<RenderTarget>(iCount);
}

void RenderTarget::DrawTexture(const kalvex::Texture *)
{
    ThrowNotOverridden("kalvex::RenderTarget::DrawTexture");
}

bool RenderTarget::Attach(kalvex::Texture *, Slot)
{
    ThrowNotOverridden("kalvex::RenderTarget::Attach");
}

void RenderTarget::Detach(Slot)
{
    ThrowNotOverridden("kalvex::RenderTarget::Detach");
}

kalvex::Texture *RenderTarget::Texture(Slot) const
{
    ThrowNotOverridden("kalvex::RenderTarget::Texture");
}

unsigned RenderTarget::Width() const
{
    ThrowNotOverridden("kalvex::RenderTarget::Width");
}

unsigned RenderTarget::Height() const
{
    ThrowNotOverridden("kalvex::RenderTarget::Height");
}

void RenderTarget::SetSize(unsigned, unsigned)
{
    ThrowNotOverridden("kalvex::RenderTarget::SetSize");
}

void RenderTarget::Activate()
{
    ThrowNotOverridden("kalvex::RenderTarget::Activate");
}

void RenderTarget::Restore()
{
    ThrowNotOverridden("kalvex::RenderTarget::Restore");
}

void RenderTarget::SetMultisampling(bool)
{
    ThrowNotOverridden("kalvex::RenderTarget::SetMultisampling");
}

} // namespace kalvex
