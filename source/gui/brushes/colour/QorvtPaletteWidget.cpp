/*
 * Keeps the palettes in a vector that runs parallel to the selector's rows: palette i belongs to
 * row i, so code that appends a palette also adds a row. The well is handed a raw pointer to the
 * shown palette's colours, which survives growth of the vector because each palette sits in its
 * own heap block. Files are read into a fresh palette and taken over only once the reader
 * succeeds. Choosing a row, loading and appending all end in showPalette, which points the well at
 * the right colours.
 */
#include "gui/brushes/colour/QorvtPaletteWidget.h"

#include "app/Interactivity.h"
#include "Kernel.h"
#include "foundation/RegularFile.h"
#include "gui/brushes/colour/PaletteFiles.h"
#include "gui/brushes/colour/QorvtColorWell.h"
#include "gui/brushes/colour/QorvtFileDialog.h"
#include "gui/brushes/colour/QorvtLoadSaveWidget.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QVBoxLayout>

namespace {

std::unique_ptr<QorvtPaletteData> DefaultPalette()
{
    auto pPalette = std::make_unique<QorvtPaletteData>();
    pPalette->name = QStringLiteral("Default");
    // Steps of 1/64: cell 1 is 0.015625 and cell 62 is 0.96875. Cell 63 is set on its own to reach
    // full white, as the ramp would give it 0.984375.
    for (int k = 0; k < 63; ++k)
        pPalette->colours[k] = QorvtColor(float(k) * 0.015625f, float(k) * 0.015625f, float(k) * 0.015625f, 1.f);
    pPalette->colours[63] = QorvtColor(1.f, 1.f, 1.f, 1.f);
    pPalette->colours[64].set(QorvtColor::HSV, 0.f, 1.f, 1.f, 1.f);
    // Hue steps of 1.875: cell 65 has hue 0 and cell 254 has 354.375, so cell 255 closes the
    // circle at 360.
    for (int k = 65; k < 255; ++k)
        pPalette->colours[k].set(QorvtColor::HSV, float(k - 65) * 1.875f, 1.f, 1.f, 1.f);
    pPalette->colours[255].set(QorvtColor::HSV, 360.f, 1.f, 1.f, 1.f);
    return pPalette;
}

/// The folder "Load..." starts in, kept for the life of the process.
QString &RememberedFolder()
{
    // Handed out by reference so that load can assign to it; it starts empty.
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

QorvtPaletteWidget::QorvtPaletteWidget(QWidget *pParent) : QWidget(pParent)
{
    // The built-in palette must exist before the well is made, because the well's constructor gets
    // the address of its colours. Its row is also added first, which makes it row 0, with an empty
    // path.
    m_aPalettes.push_back(DefaultPalette());
    m_pLoadSave = new QorvtLoadSaveWidget(this);
    m_pLoadSave->addPalette(QorvtTr("Default"), QString());
    connect(m_pLoadSave, &QorvtLoadSaveWidget::load, this, &QorvtPaletteWidget::load);
    connect(m_pLoadSave, &QorvtLoadSaveWidget::save, this, &QorvtPaletteWidget::saveCurrent);
    connect(m_pLoadSave, &QorvtLoadSaveWidget::changePaletteTo, this, &QorvtPaletteWidget::changePaletteTo);
    m_pWell = new QorvtColorWell(this, 16, 16, m_aPalettes[0]->colours.data());
    connect(m_pWell, &QorvtColorWell::selected, this, &QorvtPaletteWidget::selected);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->addWidget(m_pLoadSave);
    pLayout->addWidget(m_pWell);
}

QorvtPaletteWidget::~QorvtPaletteWidget() = default;

void QorvtPaletteWidget::selected(int iRow, int iColumn)
{
    emit colorChanged(m_pWell->cellColor(iRow, iColumn));
}

void QorvtPaletteWidget::newColor(const QorvtColor &c)
{
    m_pWell->assignColor = c;
}

void QorvtPaletteWidget::showPalette(int iIndex)
{
    m_pWell->setValues(m_aPalettes[std::size_t(iIndex)]->colours.data());
}

void QorvtPaletteWidget::changePaletteTo(int iIndex)
{
    // An index equal to the count passes, as it stands for "New...": with three palettes, 0 to 2
    // are shown, 3 asks for a name and 4 is ignored.
    if (iIndex < 0 || iIndex > paletteCount())
        return;
    if (iIndex < paletteCount())
    {
        showPalette(iIndex);
        return;
    }
    const QString sFile = QorvtFileDialog::getSaveFileName(this, QorvtTr("New Palette name"), QString(), QString(), nullptr);
    if (sFile.isEmpty())
        return;
    // No file is written here: the palette starts white in memory and the chosen path is only
    // recorded with its row.
    m_aPalettes.push_back(std::make_unique<QorvtPaletteData>());
    const QFileInfo cInfo(sFile);
    m_pLoadSave->addPalette(cInfo.baseName(), cInfo.absoluteFilePath());
    showPalette(paletteCount() - 1);
}

void QorvtPaletteWidget::load(bool)
{
    const QString sFilter = QorvtTr("Palette file") + QStringLiteral(" (*);;") + QorvtTr("Adobe Palette") + QStringLiteral(" (*.aco)");
    // The built-in palette has an empty path, so with it selected the folder remembered earlier
    // stays in use.
    if (const QString sCurrent = m_pLoadSave->currentPath(); !sCurrent.isEmpty())
        RememberedFolder() = QFileInfo(sCurrent).canonicalPath();
    const QString sFile = QorvtFileDialog::getOpenFileName(this, QorvtTr("Load Palette"), RememberedFolder(), sFilter);
    if (sFile.isEmpty() || !QFileInfo(sFile).isReadable())
        return;
    // Looked up by absolute path, the form in which rows are added. An index beyond the palettes
    // becomes -1, so the file is loaded as a new palette instead of in place.
    int iIndex = m_pLoadSave->indexOfPath(QFileInfo(sFile).absoluteFilePath());
    if (iIndex >= paletteCount())
        iIndex = -1;
    if (QFileInfo(sFile).suffix() == QLatin1String("aco"))
        loadAcoPalette(sFile, iIndex);
    else
        loadTextPalette(sFile, iIndex);
}

bool QorvtPaletteWidget::loadTextPalette(const QString &sFile, int iIndex)
{
    return loadPalette(sFile, iIndex, QIODevice::Text, &kalvex::colour::ReadTextPalette);
}

bool QorvtPaletteWidget::loadAcoPalette(const QString &sFile, int iIndex)
{
    // NotOpen is 0 and adds no flag to ReadOnly, so the reader gets the bytes untranslated; the
    // Text flag used for text palettes converts line ends.
    return loadPalette(sFile, iIndex, QIODevice::NotOpen, &kalvex::colour::ReadAcoPalette);
}

bool QorvtPaletteWidget::loadPalette(const QString &sFile, int iIndex, QIODevice::OpenModeFlag eMode,
                                     bool (*pRead)(QIODevice &, QorvtPaletteData &))
{
    QFile cFile(sFile);
    if (!kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | eMode))
        return false;
    auto pPalette = std::make_unique<QorvtPaletteData>();
    // takePalette derives a new row's label and path from this name.
    pPalette->name = sFile;
    if (!pRead(cFile, *pPalette))
    {
        // The palette on show stays as it was.
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtWarning, QorvtTr("Load Palette"),
                                     QorvtTr("%1 is not a palette file or is damaged, and was not loaded.").arg(sFile));
        return false;
    }
    takePalette(std::move(pPalette), iIndex);
    return true;
}

void QorvtPaletteWidget::takePalette(std::unique_ptr<QorvtPaletteData> pPalette, int iIndex)
{
    if (iIndex >= 0 && iIndex < paletteCount())
    {
        // In place: the well keeps pointing at the same colours.
        *m_aPalettes[std::size_t(iIndex)] = *pPalette;
        m_pLoadSave->setCurrentIndex(iIndex);
        showPalette(iIndex);
        return;
    }
    // Built before the move, which leaves pPalette null.
    const QFileInfo cInfo(pPalette->name);
    m_aPalettes.push_back(std::move(pPalette));
    m_pLoadSave->addPalette(cInfo.baseName(), cInfo.absoluteFilePath());
    showPalette(paletteCount() - 1);
}

void QorvtPaletteWidget::saveCurrent(bool)
{
    QString sPath = m_pLoadSave->currentPath();
    // Saving writes the text format only, so a swatch file is offered under a sibling name:
    // /p/sky.aco becomes /p/sky.pal.
    if (const QFileInfo cInfo(sPath); !sPath.isEmpty() && cInfo.suffix() == QLatin1String("aco"))
        sPath = cInfo.canonicalPath() + QLatin1Char('/') + cInfo.baseName() + QLatin1Char('.') + QStringLiteral("pal");
    // A selected-filter text makes the chooser ask before it replaces a file.
    QString sSelectedFilter;
    const QString sFile = QorvtFileDialog::getSaveFileName(this, QorvtTr("Save Palette"), sPath, QString(), &sSelectedFilter);
    if (sFile.isEmpty())
        return;
    const int iIndex = m_pLoadSave->currentIndex();
    const QorvtPaletteData *pPalette = iIndex >= 0 && iIndex < paletteCount() ? m_aPalettes[std::size_t(iIndex)].get() : nullptr;
    // Written beside the old file and put in its place only when complete.
    QSaveFile cFile(sFile);
    // The tests short-circuit, so commit runs only after a complete write. Without a commit
    // QSaveFile discards its temporary file and an existing target keeps its contents.
    if (!cFile.open(QIODevice::WriteOnly) || !kalvex::colour::WriteTextPalette(cFile, pPalette) || !cFile.commit())
    {
        kalvex::detail::KernelBox cBox;
        cBox.m_iType = 1;
        cBox.m_sTitle = QorvtTr("Save Palette");
        cBox.m_sText = QorvtTr("%1 could not be written").arg(sFile);
        kalvex::detail::PresentKernelBox(cBox);
    }
}
