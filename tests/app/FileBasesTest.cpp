// The bases of outside file readers and writers, and the file types they describe.
#include "Exporter.h"
#include "FileExtension.h"
#include "PaintLayerExporter.h"
#include "PaintLayerImporter.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

// Descendants that supply nothing: every operation left open names the descendant.
class BareExporter : public Exporter
{
    // The macro declares the class descriptor defined further down and the CreateInstances factory
    // handed to it.
    KALVEX_DECLARE_CLASS(BareExporter)
};

class BarePaintLayerImporter : public PaintLayerImporter
{
    KALVEX_DECLARE_CLASS(BarePaintLayerImporter)
};

class BarePaintLayerExporter : public PaintLayerExporter
{
    KALVEX_DECLARE_CLASS(BarePaintLayerExporter)
};

// A writer of one file type, through `Extension` and `Description` only.
class SingleTypeExporter : public Exporter
{
    // Unlike the bare classes, this one lets the base derive the list of types and the support
    // test from its two overrides.
    KALVEX_DECLARE_CLASS(SingleTypeExporter)

public:
    QString Extension() override { return m_sExtension; }
    QString Description() override { return QStringLiteral("Wavefront OBJ"); }
    // Public and changeable, so a test can empty it and see the writer offer no type at all.
    QString m_sExtension = QStringLiteral("obj");
};

} // namespace

// A static object, constructed with the program's other statics, so the descriptor is in place
// before a test body runs. Its name is what the not-overridden errors are expected to report.
ClassDesc BareExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("BareExporter"),
                                   QStringLiteral("Bare Exporter"), &BareExporter::CreateInstances, 0, 0);
ClassDesc BarePaintLayerImporter::s_cMyClass(PaintLayerImporter::StaticClass(), PaintLayerImporter::StaticClass(),
                                             QStringLiteral("BarePaintLayerImporter"), QStringLiteral("Bare"),
                                             &BarePaintLayerImporter::CreateInstances, 0, 0);
ClassDesc BarePaintLayerExporter::s_cMyClass(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(),
                                             QStringLiteral("BarePaintLayerExporter"), QStringLiteral("Bare"),
                                             &BarePaintLayerExporter::CreateInstances, 0, 0);
ClassDesc SingleTypeExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("SingleTypeExporter"),
                                         QStringLiteral("Single Type Exporter"), &SingleTypeExporter::CreateInstances, 0, 0);

TEST(FileBases, RegisteredAsNodeClassesWithPublicFactories)
{
    // The registered names are not uniform: only the exporter's carries the namespace. Lookup by
    // name depends on the exact text, so these strings must stay as they are.
    const struct
    {
        const ClassDesc *m_pClass;
        const char *m_pName;
        const char *m_pDisplayName;
    } aCases[] = {
        {Exporter::StaticClass(), "kalvex::Exporter", "Exporter"},
        {PaintLayerImporter::StaticClass(), "PaintLayerImporter", "Paint Layer Importer"},
        {PaintLayerExporter::StaticClass(), "PaintLayerExporter", "Paint Layer Exporter"},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        // Comparing addresses shows that the lookup finds the very descriptor StaticClass returns,
        // not merely one with an equal name.
        EXPECT_EQ(ClassDesc::ByName(QString::fromUtf8(cCase.m_pName)), cCase.m_pClass);
        EXPECT_EQ(cCase.m_pClass->DisplayName(), QString::fromUtf8(cCase.m_pDisplayName));
        EXPECT_EQ(cCase.m_pClass->Parent(0), Node::StaticClass());
        EXPECT_EQ(cCase.m_pClass->Version(), 0);
        // The factory comes from the descriptor alone, as for a caller that knows only the class
        // name. The caller owns the node and deletes it below.
        Node *pNode = cCase.m_pClass->CreateInstances(1);
        // Must stop the test on null, as the next lines dereference the node.
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->RuntimeClass(), cCase.m_pClass);
        EXPECT_TRUE(pNode->Name(nullptr).isEmpty());
        delete pNode;
    }
}

// Each call must raise an error that names the base's operation and the class of the actual
// object, so the author of a descendant learns what to override and where.
TEST(FileBases, OperationsLeftOpenRaiseTheNotOverriddenError)
{
    BareExporter cExporter;
    BarePaintLayerImporter cLayerImporter;
    BarePaintLayerExporter cLayerExporter;
    // The list and the test of a single-type writer ask `Extension` first.
    const struct
    {
        // The operation expected in the error, which is not always the one called:
        // SupportedExtensions and IsSupported of the exporter end in Extension.
        const char *m_pOperation;
        const char *m_pClass;
        // The lambdas hold references to the three local objects, so the table must not outlive
        // them.
        std::function<void()> m_fCall;
    } aCases[] = {
        {"kalvex::Exporter::Extension", "BareExporter", [&] { cExporter.Extension(); }},
        {"kalvex::Exporter::Description", "BareExporter", [&] { cExporter.Description(); }},
        {"kalvex::Exporter::Extension", "BareExporter", [&] { cExporter.SupportedExtensions(); }},
        {"kalvex::Exporter::Extension", "BareExporter", [&] { cExporter.IsSupported(QStringLiteral("obj")); }},
        {"kalvex::Exporter::Export", "BareExporter", [&] { cExporter.Export(QStringLiteral("a.obj"), QString()); }},
        {"kalvex::Exporter::SetMeshCount", "BareExporter", [&] { cExporter.SetMeshCount(1); }},
        {"kalvex::Exporter::SetMesh", "BareExporter", [&] { cExporter.SetMesh(0, nullptr); }},
        {"kalvex::PaintLayerImporter::SupportedExtensions", "BarePaintLayerImporter",
         [&] { cLayerImporter.SupportedExtensions(); }},
        {"kalvex::PaintLayerImporter::Import", "BarePaintLayerImporter",
         [&] { cLayerImporter.Import(QStringLiteral("a.png"), 0, nullptr, nullptr); }},
        {"kalvex::PaintLayerExporter::SupportedExtensions", "BarePaintLayerExporter",
         [&] { cLayerExporter.SupportedExtensions(); }},
        {"kalvex::PaintLayerExporter::Export", "BarePaintLayerExporter",
         [&] { cLayerExporter.Export(QStringLiteral("a.png"), 0, nullptr, nullptr); }},
    };
    // The helper receives the call unexecuted, so that it can catch the error the call raises.
    for (const auto &cCase : aCases)
        test::ExpectNotOverridden(cCase.m_fCall, QString::fromUtf8(cCase.m_pOperation), QString::fromUtf8(cCase.m_pClass));
}

// One extension and one description become a list with a single entry, and IsSupported accepts
// just that suffix.
TEST(FileBases, SingleTypeWriterListsItsExtensionExactly)
{
    SingleTypeExporter cExporter;
    const QList<FileExtension> aTypes = cExporter.SupportedExtensions();
    ASSERT_EQ(aTypes.size(), 1);
    EXPECT_EQ(aTypes[0].Extension(), QStringLiteral("obj"));
    EXPECT_EQ(aTypes[0].Description(), QStringLiteral("Wavefront OBJ"));
    // The entry built by the exporter has format 8, whereas a default-constructed FileExtension
    // has 0.
    EXPECT_EQ(int(aTypes[0].ImageFormat()), 8);
    EXPECT_EQ(int(aTypes[0].Flags()), 0);
    EXPECT_TRUE(cExporter.IsSupported(QStringLiteral("obj")));
    EXPECT_FALSE(cExporter.IsSupported(QStringLiteral("OBJ"))) << "suffixes compare with case";
    // An empty suffix matches nothing while the writer has an extension.
    EXPECT_FALSE(cExporter.IsSupported(QString()));

    // With no extension the writer has no type. The empty suffix must still be refused, although
    // it now equals the writer's own empty extension.
    cExporter.m_sExtension.clear();
    EXPECT_TRUE(cExporter.SupportedExtensions().isEmpty());
    EXPECT_FALSE(cExporter.IsSupported(QString()));
    EXPECT_FALSE(cExporter.IsSupported(QStringLiteral("obj")));
}

// The third argument selects the constructor: an image format leaves the flags zero, and flags
// leave the format zero.
TEST(FileExtension, ConstructorsSetTheirFieldsAndZeroTheRest)
{
    const FileExtension cDefault;
    EXPECT_TRUE(cDefault.Extension().isEmpty());
    EXPECT_TRUE(cDefault.Description().isEmpty());
    EXPECT_EQ(int(cDefault.ImageFormat()), 0);
    EXPECT_EQ(int(cDefault.Flags()), 0);

    const FileExtension cByFormat(QStringLiteral("exr"), QStringLiteral("OpenEXR"), Image::e16float);
    EXPECT_EQ(cByFormat.Extension(), QStringLiteral("exr"));
    EXPECT_EQ(cByFormat.Description(), QStringLiteral("OpenEXR"));
    EXPECT_EQ(cByFormat.ImageFormat(), Image::e16float);
    EXPECT_EQ(int(cByFormat.Flags()), 0);

    // The word enum is required, since the member function Flags hides the type of the same name.
    // The cast allows a plain 5 to be passed and read back.
    const FileExtension cByFlags(QStringLiteral("ptx"), QStringLiteral("Per-face"), static_cast<enum FileExtension::Flags>(5));
    EXPECT_EQ(int(cByFlags.Flags()), 5);
    EXPECT_EQ(int(cByFlags.ImageFormat()), 0);

    // Starts with flags 5 and format 0, the reverse of what is assigned next, so a field left out
    // of the assignment would show.
    FileExtension cCopy(cByFlags);
    EXPECT_EQ(cCopy.Extension(), QStringLiteral("ptx"));
    EXPECT_EQ(int(cCopy.Flags()), 5);
    cCopy = cByFormat;
    EXPECT_EQ(cCopy.Extension(), QStringLiteral("exr"));
    EXPECT_EQ(cCopy.Description(), QStringLiteral("OpenEXR"));
    EXPECT_EQ(cCopy.ImageFormat(), Image::e16float);
    // The assignment also replaces the 5 with zero; nothing of the earlier value remains.
    EXPECT_EQ(int(cCopy.Flags()), 0);
}
