/*
 * Lets the user discard a recording or choose where it goes, and reports that through the dialog
 * result and the stored path. The preset and start folder are static, so a later dialog continues
 * from them. The preset decides which chooser opens, and only a non-empty answer accepts the
 * dialog.
 */
#include "gui/dialogs/MovieSavingDialog.h"

#include "Kernel.h"
#include "objectmodel/KernelFileDialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace GUI {

int MovieSavingDialog::s_iPreset = 0;
QString MovieSavingDialog::s_sLastFolder;

MovieSavingDialog::MovieSavingDialog(QWidget *pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Screen Recording Complete"));
    resize(580, 150);

    m_pDelete = new QPushButton(tr("Delete Recording"), this);
    // Escape and closing the window also reject, so the caller gets the same result as for this
    // button.
    connect(m_pDelete, &QPushButton::clicked, this, &QDialog::reject);
    auto *pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::VLine);

    auto *pGroup = new QGroupBox(tr("Save Recording"), this);
    m_pPresets = new QComboBox(pGroup);
    m_pPresets->setObjectName(QStringLiteral("presets"));
    m_pPresets->addItems({tr("MPEG-4 (.mp4) - iPhone/iPod/YouTube"), tr("Adobe Flash (.flv) - Kalvex Community"),
                          tr("Small Web Format (.swf)"), tr("QuickTime Movie (.mov)"), tr("File Sequence")});
    // Set after filling and before connecting: with the signal connected earlier, adding the first
    // item would run `presetChanged(0)` and lose the remembered preset.
    m_pPresets->setCurrentIndex(s_iPreset);
    connect(m_pPresets, &QComboBox::currentIndexChanged, this, &MovieSavingDialog::presetChanged);
    m_pSave = new QPushButton(tr("Save As..."), pGroup);
    m_pSave->setDefault(true);
    connect(m_pSave, &QPushButton::clicked, this, &MovieSavingDialog::chooseSaveLocation);
    auto *pGrid = new QGridLayout(pGroup);
    pGrid->addWidget(new QLabel(tr("File Presets:"), pGroup), 0, 0, Qt::AlignRight);
    pGrid->addWidget(m_pPresets, 0, 1, 1, 2);
    pGrid->addWidget(m_pSave, 1, 2, Qt::AlignRight);

    auto *pLayout = new QHBoxLayout(this);
    pLayout->addWidget(m_pDelete);
    pLayout->addWidget(pLine);
    pLayout->addWidget(pGroup, 1);
}

MovieSavingDialog::~MovieSavingDialog() = default;

QString MovieSavingDialog::MovieFilter(int iPreset)
{
    switch (iPreset)
    {
    // Preset 0 and any number without a case get the MPEG-4 filter. The pattern stays outside
    // `tr`, so a translation cannot alter it.
    case 1:
        return tr("Flash Movie ") + QStringLiteral("(*.flv)");
    case 2:
        return tr("Small Web Format ") + QStringLiteral("(*.swf)");
    case 3:
        return tr("QuickTime movie ") + QStringLiteral("(*.mov)");
    default:
        return tr("MPEG-4 Movie ") + QStringLiteral("(*.mp4)");
    }
}

void MovieSavingDialog::presetChanged(int iIndex)
{
    s_iPreset = iIndex;
}

void MovieSavingDialog::chooseSaveLocation()
{
    const auto *pKernel = kalvex::Kernel();
    if (s_sLastFolder.isEmpty())
        s_sLastFolder = pKernel->DataDirectory();
    if (preset() == s_iFileSequence)
    {
        m_sSavePath = pKernel->GetDirectoryDialog(tr("Choose a folder to hold the frames"), s_sLastFolder);
        // Cancelling leaves the dialog open for another try, but the path is already overwritten
        // with the empty answer. The movie branch tests a local first, so cancelling there keeps
        // an earlier path.
        if (m_sSavePath.isEmpty())
            return;
        s_sLastFolder = m_sSavePath;
        accept();
        return;
    }
    // A movie file: the start folder stays the one of the frames.
    const QString sFile = kalvex::detail::s_cFileDialogShows.m_pSaveFile(
        pKernel->MainWindow(), tr("Save Movie File"), s_sLastFolder, MovieFilter(preset()), nullptr,
        QFileDialog::Options());
    if (sFile.isEmpty())
        return;
    m_sSavePath = sFile;
    accept();
}

} // namespace GUI
