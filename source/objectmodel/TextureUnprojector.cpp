/*
 * Supplies the default bodies of the unprojector interface, where DoUnproject throws until
 * overridden, and keeps one channel name shared by all unprojectors.
 */
#include "TextureUnprojector.h"

#include "objectmodel/UnprojectedChannel.h"

#include <utility>

namespace kalvex {

namespace {
QString s_sUnprojectedChannel;
}

TextureUnprojector::TextureUnprojector()
{
    LoadTemplate(QString(), false);
}

TextureUnprojector::~TextureUnprojector() = default;

Texture *TextureUnprojector::DoUnproject(int, int, bool)
{
    ThrowNotOverridden("kalvex::TextureUnprojector::DoUnproject");
}

QString TextureUnprojector::UnprojectedChannel()
{
    return s_sUnprojectedChannel;
}

QString detail::SetUnprojectedChannel(const QString &sChannel)
{
    // Returns the previous name, so a caller can put it back afterwards.
    return std::exchange(s_sUnprojectedChannel, sChannel);
}

} // namespace kalvex
