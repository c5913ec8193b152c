#include "TextureUnprojector.h"

namespace kalvex {

TextureUnprojector::TextureUnprojector()
{
    LoadTemplate(QString(), false);
}

TextureUnprojector::~TextureUnprojector() = default;

Texture *TextureUnprojector::DoUnproject(int, int, bool)
{
    ThrowNotOverridden("kalvex::TextureUnprojector::DoUnproject");
}

} // namespace kalvex
