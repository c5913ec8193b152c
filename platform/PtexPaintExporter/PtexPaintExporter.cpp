/*
 * Registers an exporter class and a plugin entry during static initialization, offers four
 * per-face file formats and refuses every export. The two halves are independent: a caller can
 * take a format and its bit depth from SupportedExtensions, but Export ends in a thrown error
 * whatever it is given.
 */
#include "PtexPaintExporter/PtexPaintExporter.h"

#include "Error.h"
#include "Plugin.h"

namespace kalvex {

ClassDesc PtexPaintExporter::s_cMyClass(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(),
                                        QStringLiteral("PtexPaintExporter"), QStringLiteral("Per-face Paint Exporter"),
                                        &PtexPaintExporter::CreateInstances, 0, 0);

namespace {

const Plugin s_cPtexPaintExporterPlugin(QStringLiteral("PtexPaintExporter"), QStringLiteral("Per-face Paint Exporter"),
                                        QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                        QStringLiteral(__DATE__ " " __TIME__), nullptr);

} // namespace

PtexPaintExporter::PtexPaintExporter() = default;

PtexPaintExporter::~PtexPaintExporter() = default;

QList<FileExtension> PtexPaintExporter::SupportedExtensions()
{
    const QString sExtension = QStringLiteral("ptx");
    // The four entries share one extension, so only the description and the image depth tell them
    // apart.
    return {FileExtension(sExtension, QStringLiteral("Ptex [8 bit]"), Image::e8integer),
            FileExtension(sExtension, QStringLiteral("Ptex [16 bit]"), Image::e16integer),
            FileExtension(sExtension, QStringLiteral("Ptex [16 bit, Floating Point]"), Image::e16float),
            FileExtension(sExtension, QStringLiteral("Ptex [32 bit, Floating Point]"), Image::e32float)};
}

void PtexPaintExporter::Export(const QString &sFileName, int, const Mesh *, TexturePool *)
{
    // Format runs before the throw, so its result is what gets thrown, with the file name already
    // in the text.
    throw (new Error(QString(), Error::ecGeneral, "PtexPaintExporter::Export", "PtexPaintExporter", __LINE__))
        ->Format(QStringLiteral("Per-face export is not available: %1 was not written.").arg(sFileName));
}

} // namespace kalvex
