/*
 * Supplies the fallback behaviour of a texture mixer: objects can be created and initialized,
 * while each blend, layer and mixing method ends in ThrowNotOverridden with its own qualified
 * name, so a working mixer has to come from a subclass.
 */
#include "TextureMixer.h"

namespace kalvex {

TextureMixer::TextureMixer() = default;

TextureMixer::TextureMixer(const TextureMixer &) : Node()
{
}

// Copies nothing: the target keeps its own state, just as the copy constructor starts from a fresh
// Node.
TextureMixer &TextureMixer::operator=(const TextureMixer &)
{
    return *this;
}

TextureMixer::~TextureMixer() = default;

Node *TextureMixer::CreateInstances(unsigned iCount)
{
    // A count of 0 still yields one object. From 2 upwards the result points at the first element
    // of a new[] array, so it must be released as an array.
    if (iCount < 2)
    {
        TextureMixer *pMixer = new TextureMixer();
        pMixer->Initialize();
        return pMixer;
    }
    TextureMixer *pMixers = new TextureMixer[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pMixers[i].Initialize();
    return pMixers;
}

unsigned TextureMixer::BlendModeCount() const
{
    ThrowNotOverridden("kalvex::TextureMixer::BlendModeCount");
}

QString TextureMixer::BlendModeDisplayName(int)
{
    ThrowNotOverridden("kalvex::TextureMixer::BlendModeDisplayName");
}

QString TextureMixer::BlendModeName(int)
{
    ThrowNotOverridden("kalvex::TextureMixer::BlendModeName");
}

void TextureMixer::SetBlendMode(int)
{
    ThrowNotOverridden("kalvex::TextureMixer::SetBlendMode");
}

void TextureMixer::SetLayerCount(unsigned)
{
    ThrowNotOverridden("kalvex::TextureMixer::SetLayerCount");
}

void TextureMixer::SetLayerData(unsigned, int, float, int, float)
{
    ThrowNotOverridden("kalvex::TextureMixer::SetLayerData");
}

void TextureMixer::Mix(Texture *, unsigned, unsigned, enum Image::Format)
{
    ThrowNotOverridden("kalvex::TextureMixer::Mix");
}

} // namespace kalvex
