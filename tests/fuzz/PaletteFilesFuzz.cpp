// The palette files read from arbitrary bytes: the text palette and the colour-swatch reader
// each fill a palette; a text palette that loads holds finite numbers only, and a swatch
// palette's components always lie in 0..1.
#include "gui/brushes/colour/PaletteFiles.h"

#include <QtCore/QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    QByteArray aBytes = QByteArray::fromRawData(reinterpret_cast<const char *>(pData), qsizetype(iSize));
    {
        QBuffer cBuffer(&aBytes);
        cBuffer.open(QIODevice::ReadOnly | QIODevice::Text);
        QorvtPaletteData cPalette;
        if (kalvex::colour::ReadTextPalette(cBuffer, cPalette))
            for (const QorvtColor &c : cPalette.colours)
                for (float f : {c.r, c.g, c.b, c.a})
                    if (!std::isfinite(f))
                        std::abort();
    }
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::ReadOnly);
    QorvtPaletteData cPalette;
    kalvex::colour::ReadAcoPalette(cBuffer, cPalette);
    for (const QorvtColor &c : cPalette.colours)
        for (float f : {c.r, c.g, c.b, c.a})
            if (!(f >= 0.f && f <= 1.f))
                std::abort();
    return 0;
}
