// The new paint layer dialog: its two forms built in code, the format lists of the image class
// and of the per-face exporter, the remembered choices and the refusal of a taken name.
#include "gui/layers/paintlayerproperties.h"

#include "ClassDesc.h"
#include "Error.h"
#include "FileExtension.h"
#include "Image.h"
#include "Kernel.h"
#include "PaintLayerExporter.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/LayerModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpacerItem>

#include <memory>

namespace GUI {
namespace {

// The size reported by the form that has no size box.
constexpr int s_iSizeWithoutChoice = 2048;

// The context is the form's name, so the two forms look up their translations separately although
// the source text is shared.
QString SizeToolTip(const char *pContext)
{
    return QCoreApplication::translate(
        pContext, "<p><b>Size</b></p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p>Select the size (in pixels) of the image file that will be used to store "
                  "the paint layer.&nbsp; For example, if you choose 1024, then the paint layer will be saved in a "
                  "1024x1024 image file.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p>Larger sizes allow you to paint in more detail, without jagged "
                  "artifacts, but also take up more room in memory and on disk.</p>");
}

QString SaveAsToolTip(const char *pContext)
{
    return QCoreApplication::translate(
        pContext, "<p><b>Save As</b></p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p>Choose the file format and number of bits (1s and 0s) used to "
                  "represent the red, green, and blue values in each pixel.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p>For best results in Kalvex, "
                  "set this to a <b>16 Bit</b> format.</p>");
}

QString ChannelToolTip(const char *pContext)
{
    return QCoreApplication::translate(
        pContext,
        "<p><b>Channel</b></p><p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p><b>To paint color</b>:&nbsp; choose <b>Diffuse</b>.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p><b>To varnish your model</b>:&nbsp; choose <b>Gloss</b>.&nbsp; Paint with light colors to make the object "
        "more glossy, and dark colors to make it more matte.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p><b>To paint bumps</b>: choose <b>Bump</b>.&nbsp; Paint with dark colors to create indents, and light "
        "colors to make raised areas.&nbsp; Note that bumps created this way are only illusion, and do not change the "
        "shape of your model.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p><b>To paint the color of specular highlights</b>:&nbsp; choose <b>Specular</b>.</p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p style=\"-qt-paragraph-type:empty;\"><br /></p>"
        "<p>For more information, consult the Help menu.</p>");
}

/// A label of the form's texts.
QLabel *Label(const char *pObjectName, const char *pContext, const char *pText, QWidget *pParent)
{
    auto *pLabel = new QLabel(QCoreApplication::translate(pContext, pText), pParent);
    pLabel->setObjectName(QLatin1String(pObjectName));
    return pLabel;
}

// The caller must hand the item to a layout, which then owns and deletes it.
QSpacerItem *Spacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// May be null; the callers test it and then neither restore nor store choices.
kalvex::Preferences *Prefs()
{
    return kalvex::Kernel()->Preferences();
}

} // namespace

// The form comes first because both fill methods add to boxes that it creates. The size flag has
// to be set by then as well, since it decides whether a size box exists, and FillImageFormats uses
// that box without a test. The exporter variant can throw out of this constructor; the widgets
// built so far are children of the dialog and go with its base class.
PLPDialog::PLPDialog(LayerModel *pModel, bool withSize, QWidget *pParent)
    : QDialog(pParent), m_pModel(pModel), m_bWithSize(withSize)
{
    BuildForm();
    if (m_bWithSize)
        FillImageFormats();
    else
        FillExporterFormats();
}

PLPDialog::~PLPDialog() = default;

void PLPDialog::BuildForm()
{
    // One name serves as translation context and as default object name, and tells the two forms
    // apart.
    const char *pContext = m_bWithSize ? "PaintLayerProperties" : "PaintLayerPropertiesWithoutSize";
    if (objectName().isEmpty())
        setObjectName(QLatin1String(pContext));
    resize(261, 179);
    setWindowTitle(QCoreApplication::translate(pContext, "Create New Paint Layer"));

    auto *pGrid = new QGridLayout(this);
    pGrid->setObjectName(QStringLiteral("gridLayout"));
    auto *pFields = new QGridLayout();
    pFields->setObjectName(QStringLiteral("gridLayout1"));

    pFields->addWidget(Label("label", pContext, "Name", this), 0, 0);
    m_pNameEdit = new QLineEdit(this);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    pFields->addWidget(m_pNameEdit, 0, 1);

    // Rows are counted because the size row is optional: "Save As" and "Channel" land in rows 2
    // and 3 with it, in rows 1 and 2 without it.
    int iRow = 1;
    if (m_bWithSize)
    {
        pFields->addWidget(Label("label_2", pContext, "Size", this), iRow, 0);
        m_pSizeBox = new QComboBox(this);
        m_pSizeBox->setObjectName(QStringLiteral("sizeBox"));
        // The texts must stay plain numbers: size() and the stored preference both come from
        // converting the chosen text. The first entry is current until a preference is found.
        for (const char *pSize : {"256", "512", "1024", "2048", "4096"})
            m_pSizeBox->addItem(QString::fromLatin1(pSize));
        m_pSizeBox->setToolTip(SizeToolTip(pContext));
        pFields->addWidget(m_pSizeBox, iRow, 1);
        pFields->addItem(Spacer(), iRow, 2);
        ++iRow;
    }
    pFields->addWidget(Label("label_3", pContext, "Save As", this), iRow, 0);
    m_pSaveAsBox = new QComboBox(this);
    m_pSaveAsBox->setObjectName(QStringLiteral("saveAsBox"));
    m_pSaveAsBox->setToolTip(SaveAsToolTip(pContext));
    pFields->addWidget(m_pSaveAsBox, iRow, 1);
    pFields->addItem(Spacer(), iRow, 2);
    ++iRow;
    pFields->addWidget(Label("label_5", pContext, "Channel", this), iRow, 0);
    m_pChannelBox = new QComboBox(this);
    m_pChannelBox->setObjectName(QStringLiteral("renderAsBox"));
    m_pChannelBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pChannelBox->setToolTip(ChannelToolTip(pContext));
    // Without the size row the channel box also spans the column that holds the spacer.
    pFields->addWidget(m_pChannelBox, iRow, 1, 1, m_bWithSize ? 1 : 2);
    pGrid->addLayout(pFields, 1, 0, 1, 3);

    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pButtons->setObjectName(QStringLiteral("buttonBox"));
    pGrid->addWidget(pButtons, 5, 0, 1, 3);
    // accept is virtual, so OK runs the override below with its name check before the dialog can
    // close.
    connect(pButtons, &QDialogButtonBox::accepted, this, &PLPDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &PLPDialog::reject);
}

// Offers what the registered image class can write. Each entry keeps its description as the
// visible text and its file extension as item data, which exec() later returns as the format.
void PLPDialog::FillImageFormats()
{
    // The instance exists just to be asked for its formats and is deleted when the method ends.
    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
    auto *pImage = dynamic_cast<kalvex::Image *>(pNode.get());
    const QString sFormats = pImage ? pImage->SupportedExtensions(true, false, true, true, QStringLiteral(";")) : QString();
    // 16- and 32-bit integer variants have a comma right after "bit": the paint layers keep
    // those depths as floating point, so they are not offered.
    static const QRegularExpression s_cIntegerDepth(QStringLiteral("(\\S+) \\[(32|16) bit, (\\S+)\\](\\s*)\\*\\.(\\S+)"));
    static const QRegularExpression s_cPattern(QStringLiteral("\\*\\.(\\S+)"));
    for (QString sPart : sFormats.split(QLatin1Char(';')))
    {
        if (s_cIntegerDepth.match(sPart).hasMatch())
            continue;
        // For "TIFF [8 bit, RGBA] *.tif *.tiff" the data becomes "tif", the first pattern's
        // extension, while the removal below takes both patterns out of the text. The blanks
        // before them stay, and they are part of the text that is stored and searched for in the
        // preferences.
        const QRegularExpressionMatch cPattern = s_cPattern.match(sPart);
        const QString sExtension = cPattern.hasMatch() ? cPattern.captured(1) : QString();
        if (cPattern.hasMatch())
            sPart.remove(s_cPattern);
        m_pSaveAsBox->addItem(sPart, sExtension);
        // The entry just added becomes the default; a remembered format found further down
        // replaces it.
        if (sPart.startsWith(QLatin1String("TIFF [8 bit")))
            m_pSaveAsBox->setCurrentIndex(m_pSaveAsBox->count() - 1);
    }
    // This has to follow the loop, since a remembered choice can be found only among entries
    // already present. A size or format that is no longer offered gives -1 and leaves the current
    // choice alone.
    if (const kalvex::Preferences *pPreferences = Prefs())
    {
        const int iSize = m_pSizeBox->findText(QString::number(pPreferences->paintlayersize.Value()));
        if (iSize >= 0)
            m_pSizeBox->setCurrentIndex(iSize);
        const int iFormat = m_pSaveAsBox->findText(pPreferences->paintlayerformat.Value());
        if (iFormat >= 0)
            m_pSaveAsBox->setCurrentIndex(iFormat);
    }
}

// Offers the formats of the per-face exporter, found by walking the list of registered classes.
// Every entry carries the same item data, and the bit depth is later taken from the entry's
// position, so the order in which the exporter lists its formats matters.
void PLPDialog::FillExporterFormats()
{
    QStringList aDescriptions;
    const kalvex::ClassDesc *pBase = kalvex::PaintLayerExporter::StaticClass();
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        // The name alone is not enough: the class must also derive from the exporter base, and the
        // base itself is passed over.
        if (pClass == pBase || !pClass->IsDerivedFrom(pBase) || pClass->Name() != QLatin1String("PtexPaintExporter"))
            continue;
        std::unique_ptr<kalvex::Node> pNode(pClass->CreateInstances(1));
        if (auto *pExporter = dynamic_cast<kalvex::PaintLayerExporter *>(pNode.get()))
            for (const kalvex::FileExtension &cExtension : pExporter->SupportedExtensions())
                aDescriptions << cExtension.Description();
        break;
    }
    // Joining and splitting again lets one description that contains ";" become several entries.
    const QString sJoined = aDescriptions.join(QLatin1Char(';'));
    // Reached when no such class is registered, when its instance is not an exporter, or when it
    // lists no formats. The dialog is then not constructed, and the caller has to handle the
    // thrown pointer.
    if (sJoined.isEmpty())
        throw (new kalvex::Error(QString(), kalvex::Error::ecGeneral, "PLPDialog::PLPDialog", "paintlayerproperties",
                                 __LINE__))
            ->Format(QStringLiteral("Can't find PtexExtractor plugin!"));
    for (const QString &sPart : sJoined.split(QLatin1Char(';')))
        m_pSaveAsBox->addItem(sPart, QStringLiteral("ptex"));
    // The first format is the fallback for a missing or unknown preference.
    m_pSaveAsBox->setCurrentIndex(0);
    if (const kalvex::Preferences *pPreferences = Prefs())
    {
        const int iFormat = m_pSaveAsBox->findText(pPreferences->paintlayerformat.Value());
        if (iFormat >= 0)
            m_pSaveAsBox->setCurrentIndex(iFormat);
    }
}

// Needs a word, one blank and the bracket in front of the number: "TIFF [16 bit" gives 16, while
// "TIFF 16 bit" falls through to 8, as does an empty text.
int PLPDialog::BitsOfFormatText(const QString &sText)
{
    static const QRegularExpression s_c16(QStringLiteral("(\\S+) \\[16 bit"));
    static const QRegularExpression s_c32(QStringLiteral("(\\S+) \\[32 bit"));
    if (s_c16.match(sText).hasMatch())
        return 16;
    if (s_c32.match(sText).hasMatch())
        return 32;
    return 8;
}

// Runs the dialog and, once it is accepted, copies the chosen depth and format into members and
// the choices into the preferences. The name, size and channel are not copied; their getters read
// the widgets, which outlive the closed window.
int PLPDialog::exec()
{
    // The runner shows the dialog through the base class's exec; this one only reads back.
    if (m_bRunning)
        return QDialog::exec();
    // The flag must be set before the runner starts: the runner's call to exec() arrives here
    // again, and without the flag it would start another runner instead of showing the dialog.
    m_bRunning = true;
    const int iResult = RunModalDialog(*this);
    m_bRunning = false;
    // A cancelled dialog leaves the depth, the format and the preferences as they were.
    if (iResult != QDialog::Accepted)
        return iResult;
    const QString sText = m_pSaveAsBox->currentText();
    if (m_bWithSize)
    {
        m_iBits = BitsOfFormatText(sText);
        m_sFormat = m_pSaveAsBox->currentData().toString();
    }
    else
    {
        // The exporter's first four formats have these depths; a later one is read from its text.
        static constexpr int s_aBits[4] = {8, 16, 16, 32};
        // Index 1 gives 16 from the table and index 4 is read from its text; -1, when nothing is
        // selected, also goes to the text, which is then empty and gives 8.
        const int iIndex = m_pSaveAsBox->currentIndex();
        m_iBits = iIndex >= 0 && iIndex < 4 ? s_aBits[iIndex] : BitsOfFormatText(sText);
        m_sFormat = QStringLiteral("ptex");
    }
    if (kalvex::Preferences *pPreferences = Prefs())
    {
        // Both forms share this preference. A text stored by one form that the other does not list
        // is simply not found there, and that form keeps its default.
        pPreferences->paintlayerformat.SetValue(sText, kalvex::Attribute::tfSilent);
        // The form without a size box leaves the remembered size untouched.
        if (m_bWithSize)
            pPreferences->paintlayersize.SetValue(m_pSizeBox->currentText().toInt(), kalvex::Attribute::tfSilent);
    }
    return QDialog::Accepted;
}

// Closes the dialog only when the model has no layer of the entered name. Without a model there is
// nothing to compare with, and the name is accepted.
void PLPDialog::accept()
{
    if (m_pModel && m_pModel->hasLayerNamed(m_pNameEdit->text(), QModelIndex()))
    {
        // Through the application's box runner, so that a non-interactive run only logs it.
        QMessageBox cBox(QMessageBox::Warning, QCoreApplication::translate("PLPDialog", "Warning"),
                         QCoreApplication::translate("PLPDialog",
                                                     "A layer with this name already exists. Please enter a different name."),
                         QMessageBox::Ok, this);
        if (kalvex::detail::CanPresentMessageBox())
            kalvex::detail::PresentMessageBox(cBox);
        else
            kalvex::Kernel()->Log(cBox.windowTitle() + QStringLiteral(": ") + cBox.text() + QLatin1Char('\n'));
        // Returning without the base call keeps the dialog open with its entries, so the user can
        // change the name and press OK again.
        return;
    }
    QDialog::accept();
}

QString PLPDialog::name() const
{
    return m_pNameEdit->text();
}

void PLPDialog::setName(const QString &sName)
{
    m_pNameEdit->setText(sName);
}

// The null test tells the forms apart: with a size box the chosen text is converted, "1024" to
// 1024, otherwise the constant is returned.
int PLPDialog::size() const
{
    return m_pSizeBox ? m_pSizeBox->currentText().toInt() : s_iSizeWithoutChoice;
}

QString PLPDialog::channel() const
{
    return m_pChannelBox->currentText();
}

// The dialog does not fill this box itself, so the caller adds the channels before it selects one
// or runs the dialog. The first one added becomes current, and a repeated name gives a second
// entry.
void PLPDialog::addChannel(const QString &sChannel)
{
    m_pChannelBox->addItem(sChannel);
}

void PLPDialog::selectChannel(const QString &sChannel)
{
    // The comparison is exact, so "diffuse" does not find "Diffuse" and selects the first channel
    // instead. In an empty box index 0 does not exist, and nothing is selected.
    const int iIndex = m_pChannelBox->findText(sChannel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pChannelBox->setCurrentIndex(iIndex >= 0 ? iIndex : 0);
}

} // namespace GUI
