// The new paint layer dialog: its formats from the image class or the per-face exporter, the
// remembered choices, the bits and format of an accepted run and the refusal of a taken name.
#include "LayerPanelFixture.h"

#include "ImageStore/ImageStore.h"
#include "PaintLayerExporter.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/paintlayerproperties.h"
#include "support/ClassRegistryScope.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace kalvex::test {
namespace {

using GUI::PLPDialog;

/// An exporter of the per-face formats the test sets.
class FormatsExporter : public PaintLayerExporter
{
public:
    // The list is built anew from `s_aDescriptions` on each call, so a change of the descriptions
    // shows at the next query. Each entry is declared `e8integer` whatever its description says,
    // so the depths of 16 and 32 that the compact form test expects cannot come from this field.
    QList<FileExtension> SupportedExtensions() override
    {
        QList<FileExtension> a;
        for (const QString &s : s_aDescriptions)
            a << FileExtension(QStringLiteral("ptx"), s, Image::e8integer);
        return a;
    }
    void Export(const QString &, int, const Mesh *, TexturePool *) override {}
    // Static because the registry makes the instances through `CreateInstancesOf` and the test
    // never holds one. The list outlives a `PerFaceExporter`, but each new one overwrites it.
    static inline QStringList s_aDescriptions;
};

/// Registers the exporter as "PtexPaintExporter" while it lives.
struct PerFaceExporter
{
    explicit PerFaceExporter(QStringList aDescriptions)
    {
        FormatsExporter::s_aDescriptions = std::move(aDescriptions);
        // The descriptions are set before the class is registered, so an instance made from here
        // on already offers them.
        new ClassDesc(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(),
                      QStringLiteral("PtexPaintExporter"), QStringLiteral("Per-face"),
                      &CreateInstancesOf<FormatsExporter>, 1000, 0);
    }
    // Members are initialised before the constructor body runs, so the scope is already open when
    // the body creates the `ClassDesc`. Its end takes the exporter out again, which the compact
    // form test needs for its pass without an exporter.
    ClassRegistryScope m_cScope;
};

/// Answers the dialog: the test's choice is applied, then OK is pressed; the result counts.
struct DialogAnswer
{
    // Replaces the modal loop, so `exec()` returns without a user. The installed runner captures
    // `this`: the object must stay where it was built until its destructor puts the previous
    // runner back, and nested answers must end in reverse order.
    explicit DialogAnswer(std::function<void(PLPDialog &)> fFill, bool bAccept = true)
    {
        m_fBefore = GUI::SetModalDialogRunner([this, fFill, bAccept](QDialog &cDialog) {
            ++m_iRuns;
            auto &cProperties = dynamic_cast<PLPDialog &>(cDialog);
            // Calling an empty `std::function` would throw, so an answer may come without a
            // choice.
            if (fFill)
                fFill(cProperties);
            // Leaves without calling `accept()`, so whatever was chosen in the widgets is not
            // taken over.
            if (!bAccept)
                return int(QDialog::Rejected);
            // `accept()` can refuse, for example on a taken name. Returning `result()` instead of
            // a fixed `Accepted` lets such a refusal reach the caller of `exec()`.
            cProperties.accept();
            return cProperties.result();
        });
    }
    ~DialogAnswer() { GUI::SetModalDialogRunner(m_fBefore); }
    GUI::ModalDialogRunner m_fBefore;
    int m_iRuns = 0;
};

// With `bData` the entries are the item data, which for the format box is the file extension,
// instead of the visible text.
QStringList Entries(const QComboBox &cBox, bool bData = false)
{
    QStringList a;
    for (int i = 0; i < cBox.count(); ++i)
        a << (bData ? cBox.itemData(i).toString() : cBox.itemText(i));
    return a;
}

// Passing the tool tip through a text document drops its markup, so the tests compare words and
// line breaks only.
QString PlainToolTip(const QWidget &cWidget)
{
    QTextDocument cDocument;
    cDocument.setHtml(cWidget.toolTip());
    return cDocument.toPlainText();
}

// Each test starts with the channel "Diffuse" holding the paint layer "Rust", the name the refusal
// test collides with. `m_pPanel` is borrowed: the base fixture owns the panel.
class PaintLayerProperties : public LayerPanelFixture
{
protected:
    PaintLayerProperties()
    {
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        // The preferences object is reused when it already exists, and an accepted dialog writes
        // both values. Without this reset the preselected format would depend on which test ran
        // before.
        Kernel()->Preferences()->paintlayerformat.SetValue(QString(), Attribute::tfSilent);
        Kernel()->Preferences()->paintlayersize.SetValue(0, Attribute::tfSilent);
        TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
        AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
        m_pPanel = NewPanel();
    }
    GUI::CombinedLayerDialog *m_pPanel = nullptr;
};

TEST_F(PaintLayerProperties, FullFormOffersTheImageFormatsWithoutIntegerDeepOnes)
{
    PLPDialog cDialog(m_pPanel->PaintModel(), true);
    EXPECT_EQ(cDialog.objectName(), QStringLiteral("PaintLayerProperties"));
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Create New Paint Layer"));
    EXPECT_EQ(Entries(*cDialog.SizeBox()), (QStringList{"256", "512", "1024", "2048", "4096"}));
    const QStringList aTexts = Entries(*cDialog.SaveAsBox());
    // The trailing space belongs to the text. Later tests select by `setCurrentText`, which finds
    // an entry of such a box only by its exact text.
    EXPECT_EQ(aTexts, (QStringList{"TIFF [8 bit, RGB] ", "TIFF [8 bit, RGBA] ", "TIFF [16 bit Floating Point, RGB] ",
                                   "TIFF [32 bit Floating Point, RGB] ", "TIFF [32 bit Floating Point, RGBA] ",
                                   "PNG [8 bit, RGB] ", "PNG [8 bit, RGBA] "}));
    EXPECT_EQ(Entries(*cDialog.SaveAsBox(), true), (QStringList{"tif", "tif", "tif", "tif", "tif", "png", "png"}));
    EXPECT_EQ(cDialog.SaveAsBox()->currentText(), QStringLiteral("TIFF [8 bit, RGBA] ")) << "the last 8-bit TIFF";
    for (const char *pName : {"gridLayout", "gridLayout1", "label", "nameEdit", "label_2", "sizeBox", "label_3",
                              "saveAsBox", "label_5", "renderAsBox", "buttonBox"})
        EXPECT_NE(cDialog.findChild<QObject *>(QLatin1String(pName)), nullptr) << pName;
    EXPECT_EQ(cDialog.findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("Save As"));
    EXPECT_TRUE(PlainToolTip(*cDialog.SizeBox()).startsWith(QStringLiteral("Size\n\nSelect the size (in pixels)")))
        << PlainToolTip(*cDialog.SizeBox()).toStdString();
    EXPECT_TRUE(PlainToolTip(*cDialog.SaveAsBox()).endsWith(QStringLiteral("set this to a 16 Bit format.")));
    EXPECT_TRUE(PlainToolTip(*cDialog.ChannelBox()).contains(QStringLiteral("To paint bumps: choose Bump.")));
    EXPECT_TRUE(PlainToolTip(*cDialog.ChannelBox()).endsWith(QStringLiteral("For more information, consult the Help menu.")));
}

TEST_F(PaintLayerProperties, AcceptedRunSetsBitsAndFormatAndRemembersThem)
{
    struct Case
    {
        const char *m_pFormat;
        const char *m_pSize;
        int m_iBits;
        const char *m_pExtension;
    };
    // The order matters: the last case leaves the PNG format remembered, and the cancelled run at
    // the end checks that it is still there.
    for (const Case &c : {Case{"TIFF [16 bit Floating Point, RGB] ", "4096", 16, "tif"},
                          Case{"TIFF [32 bit Floating Point, RGBA] ", "256", 32, "tif"},
                          Case{"PNG [8 bit, RGB] ", "1024", 8, "png"}})
    {
        SCOPED_TRACE(c.m_pFormat);
        DialogAnswer cAnswer([&](PLPDialog &d) {
            d.SaveAsBox()->setCurrentText(QLatin1String(c.m_pFormat));
            d.SizeBox()->setCurrentText(QLatin1String(c.m_pSize));
        });
        PLPDialog cDialog(m_pPanel->PaintModel(), true);
        // The same name passes in all three rounds, because accepting the dialog only records the
        // choices and adds no layer to the model.
        cDialog.setName(QStringLiteral("Skin"));
        EXPECT_EQ(cDialog.exec(), int(QDialog::Accepted));
        EXPECT_EQ(cDialog.bits(), c.m_iBits);
        EXPECT_EQ(cDialog.format(), QLatin1String(c.m_pExtension));
        EXPECT_EQ(cDialog.size(), QByteArray(c.m_pSize).toInt());
        EXPECT_EQ(Kernel()->Preferences()->paintlayerformat.Value(), QLatin1String(c.m_pFormat));
        EXPECT_EQ(Kernel()->Preferences()->paintlayersize.Value(), QByteArray(c.m_pSize).toInt());
        // The next dialog opens with the remembered choice.
        PLPDialog cNext(m_pPanel->PaintModel(), true);
        // `cNext` is never run, so its constructor alone must have read the preferences.
        EXPECT_EQ(cNext.SaveAsBox()->currentText(), QLatin1String(c.m_pFormat));
        EXPECT_EQ(cNext.SizeBox()->currentText(), QLatin1String(c.m_pSize));
    }

    // Cancelling changes nothing.
    DialogAnswer cCancel([](PLPDialog &d) { d.SaveAsBox()->setCurrentIndex(0); }, false);
    PLPDialog cDialog(m_pPanel->PaintModel(), true);
    EXPECT_EQ(cDialog.exec(), int(QDialog::Rejected));
    // The answer had selected entry 0, an 8-bit TIFF, yet bits and format keep their initial
    // values because only `accept()` fills them.
    EXPECT_EQ(cDialog.bits(), -1);
    EXPECT_TRUE(cDialog.format().isEmpty());
    EXPECT_EQ(Kernel()->Preferences()->paintlayerformat.Value(), QStringLiteral("PNG [8 bit, RGB] "));
}

TEST_F(PaintLayerProperties, TakenNameInAnyCaseWarnsAndKeepsTheDialogOpen)
{
    AnsweringPresenter cBoxes(QMessageBox::Ok);
    PLPDialog cDialog(m_pPanel->PaintModel(), true);
    // Differs from the existing "Rust" in case only, so the comparison must ignore case to refuse
    // it.
    cDialog.setName(QStringLiteral("rUST"));
    cDialog.accept();
    EXPECT_NE(cDialog.result(), int(QDialog::Accepted));
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(cBoxes.m_aBoxes[0],
              QStringLiteral("Warning | A layer with this name already exists. Please enter a different name."));
    // The refused name stays in the edit for the user to change; a second `accept()` on the same
    // dialog then succeeds.
    EXPECT_EQ(cDialog.name(), QStringLiteral("rUST"));
    cDialog.setName(QStringLiteral("Rust 2"));
    cDialog.accept();
    EXPECT_EQ(cDialog.result(), int(QDialog::Accepted));
}

TEST_F(PaintLayerProperties, CompactFormOffersThePerFaceFormats)
{
    {
        PerFaceExporter cExporter({"Ptex [8 bit]", "Ptex [16 bit]", "Ptex [16 bit, Floating Point]",
                                   "Ptex [32 bit, Floating Point]", "Ptex [32 bit, Other]"});
        PLPDialog cDialog(m_pPanel->PaintModel(), false);
        EXPECT_EQ(cDialog.objectName(), QStringLiteral("PaintLayerPropertiesWithoutSize"));
        EXPECT_EQ(cDialog.SizeBox(), nullptr);
        EXPECT_EQ(cDialog.findChild<QObject *>(QStringLiteral("sizeBox")), nullptr);
        EXPECT_EQ(Entries(*cDialog.SaveAsBox(), true), QStringList(5, QStringLiteral("ptex")));
        EXPECT_EQ(cDialog.SaveAsBox()->currentIndex(), 0);
        // The compact form has no size box, so `size()` gives a fixed value here although the
        // remembered size was set to 0.
        EXPECT_EQ(cDialog.size(), 2048);
        // The depth by position; past the four known positions it is read from the text.
        const int aBits[] = {8, 16, 16, 32, 32};
        for (int i = 0; i < 5; ++i)
        {
            DialogAnswer cAnswer([i](PLPDialog &d) { d.SaveAsBox()->setCurrentIndex(i); });
            ASSERT_EQ(cDialog.exec(), int(QDialog::Accepted));
            // Position 2 gives 16 bits. Position 4 lies past the known ones, so the 32 is taken
            // from "Ptex [32 bit, Other]". The same dialog runs five times, each run replacing the
            // previous result.
            EXPECT_EQ(cDialog.bits(), aBits[i]) << i;
            EXPECT_EQ(cDialog.format(), QStringLiteral("ptex"));
        }
        PLPDialog cNext(m_pPanel->PaintModel(), false);
        EXPECT_EQ(cNext.SaveAsBox()->currentText(), QStringLiteral("Ptex [32 bit, Other]"));
    }
    // Without such an exporter, or with one offering nothing, the dialog cannot be made.
    for (const QStringList &aFormats : {QStringList(), QStringList{QStringLiteral("-")}})
    {
        // The first pass has an empty list and registers no exporter. In the second, "-" is only a
        // marker: the exporter is registered, but with no formats. Both must end in the same
        // error.
        std::optional<PerFaceExporter> cExporter;
        if (!aFormats.isEmpty())
            cExporter.emplace(QStringList());
        try
        {
            PLPDialog cDialog(m_pPanel->PaintModel(), false);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Message(), QStringLiteral("Can't find PtexExtractor plugin!"));
            EXPECT_EQ(int(pError->Code()), 4);
            EXPECT_STREQ(pError->Function(), "PLPDialog::PLPDialog");
            // The error is thrown as a pointer, so leaving the handler would not dispose of it.
            pError->Discard();
        }
    }
}

} // namespace
} // namespace kalvex::test
