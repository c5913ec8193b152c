// The per-face paint exporter names its four formats for new paint layers, registered under
// the name the layer panel looks for, and refuses to export without writing a file.
#include "PtexPaintExporter/PtexPaintExporter.h"

#include "Error.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

TEST(PtexPaintExporter, NamesItsFormatsAndRefusesToExport)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("PtexPaintExporter"));
    ASSERT_EQ(pClass, PtexPaintExporter::StaticClass());
    EXPECT_TRUE(pClass->IsDerivedFrom(PaintLayerExporter::StaticClass()));
    PtexPaintExporter cExporter;
    QStringList aDescriptions;
    for (const FileExtension &cExtension : cExporter.SupportedExtensions())
    {
        EXPECT_EQ(cExtension.Extension(), QStringLiteral("ptx"));
        aDescriptions << cExtension.Description();
    }
    EXPECT_EQ(aDescriptions, (QStringList{"Ptex [8 bit]", "Ptex [16 bit]", "Ptex [16 bit, Floating Point]",
                                          "Ptex [32 bit, Floating Point]"}));

    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("layer.ptx"));
    try
    {
        cExporter.Export(sFile, 0, nullptr, nullptr);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(int(pError->Code()), 4);
        EXPECT_TRUE(pError->Message().contains(QStringLiteral("Per-face export is not available")));
        pError->Discard();
    }
    EXPECT_FALSE(QFile::exists(sFile));
}
