// The transfer of per-face paint to UVs and the illustrated help.
#include "PtexcanvasDialogWindows.h"

#include "PrepareResolutionDialog.h"
#include "Ptexcanvas.h"
#include "PtexcanvasPreferences.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "gui/dialogs/HelpButton.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <memory>

namespace kalvex {

namespace {

/// The formats the image class can write; none, logged, without an image class.
QStringList SupportedFormats()
{
    // Errors arrive here as thrown pointers, so the handler takes an Error * and has to Discard()
    // it itself. The empty list at the end then serves both a failed creation and an instance that
    // is no Image.
    try
    {
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        // The separator passed in is the one split on, so a result such as "png;tif" becomes the
        // two entries "png" and "tif". Change both together.
        if (pImage)
            return pImage->SupportedExtensions(true, false, true, true, QStringLiteral(";")).split(QLatin1Char(';'));
    }
    catch (Error *pError)
    {
        // The message is read before Discard(), after which the error must not be touched.
        Kernel()->Log(pError->Message() + QLatin1Char('\n'));
        pError->Discard();
    }
    return {};
}

// QPixmap does not throw for a file it can't load: it stays null, and the label then shows nothing
// while the rest of the dialog still works.
QLabel *Picture(QWidget *pParent, const char *pFile)
{
    auto *pLabel = new QLabel(pParent);
    pLabel->setPixmap(QPixmap(QString::fromLatin1(pFile)));
    return pLabel;
}

QLabel *Text(QWidget *pParent, const QString &sText)
{
    return new QLabel(sText, pParent);
}

} // namespace

// The four signals are connected last, after the boxes are filled and their first entries chosen.
// The change slots therefore do not run during construction, and m_sFormat and m_iSize are set by
// hand here.
TransferUVlessPaintToUVsDialog::TransferUVlessPaintToUVsDialog(QWidget *pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Transfer PTEX Paint to UVs"));
    auto *pGrid = new QGridLayout(this);
    pGrid->addWidget(Text(this, tr("Save Paint Layers As:")), 0, 0, Qt::AlignRight);
    m_pFormats = new QComboBox(this);
    m_pFormats->addItems(SupportedFormats());
    // With an empty format list the box keeps index -1 and an empty current text, so m_sFormat is
    // empty as well.
    m_pFormats->setCurrentIndex(0);
    m_sFormat = m_pFormats->currentText();
    pGrid->addWidget(m_pFormats, 0, 1);
    pGrid->addWidget(Text(this, tr("Size:")), 1, 0, Qt::AlignRight);
    m_pSizes = new QComboBox(this);
    m_pSizes->addItems({QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("1024"), QStringLiteral("2048"),
                        QStringLiteral("4096")});
    // Index 3 is the fourth entry, "2048". The next line repeats that number, so a change to the
    // list or to the index must be made there too.
    m_pSizes->setCurrentIndex(3);
    m_iSize = 2048;
    pGrid->addWidget(m_pSizes, 1, 1);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pGrid->addWidget(pButtons, 2, 1, Qt::AlignLeft);
    connect(pButtons, &QDialogButtonBox::accepted, this, &TransferUVlessPaintToUVsDialog::OnOk);
    connect(pButtons, &QDialogButtonBox::rejected, this, &TransferUVlessPaintToUVsDialog::OnCancel);
    connect(m_pFormats, &QComboBox::currentTextChanged, this, &TransferUVlessPaintToUVsDialog::OnFormatChanged);
    connect(m_pSizes, &QComboBox::currentTextChanged, this, &TransferUVlessPaintToUVsDialog::OnSizeChanged);
}

// The controller is called while the dialog is still open, and close() follows once that call has
// returned. Without a controller the dialog just closes.
void TransferUVlessPaintToUVsDialog::OnOk()
{
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->TransferUVlessPaintToUVs();
    close();
}

void TransferUVlessPaintToUVsDialog::OnCancel()
{
    close();
}

void TransferUVlessPaintToUVsDialog::OnFormatChanged(const QString &sFormat)
{
    m_sFormat = sFormat;
}

void TransferUVlessPaintToUVsDialog::OnSizeChanged(const QString &sSize)
{
    // The text comes from the fixed list in the constructor, so "1024" gives 1024. A text that is
    // no number would give 0, since no success flag is asked for.
    m_iSize = sSize.toInt(nullptr, 10);
}

// The window has neither frame nor background of its own: paintEvent() draws the panel behind the
// labels, and the Close button at the bottom takes the place of a title bar.
LearningDialog::LearningDialog(QWidget *pParent) : QDialog(pParent, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(20);
    pLayout->setContentsMargins(30, 30, 30, 30);
    pLayout->addWidget(Text(this, tr("<font size=+3>How to Prepare Your Mesh for PTEX</font>")), 0, Qt::AlignLeft);

    auto *pExamine = new QHBoxLayout();
    pExamine->addWidget(Picture(this, "Icons/tooltips/PTone.png"), 0, Qt::AlignTop);
    pExamine->addWidget(Text(this, tr("<font size=+1>Examine the sample<br>texture on the mesh.</font>")), 1,
                        Qt::AlignLeft | Qt::AlignTop);
    pExamine->addWidget(Picture(this, "Icons/tooltips/PTexamine.png"));
    pLayout->addLayout(pExamine);

    auto *pChange = new QHBoxLayout();
    pChange->addWidget(Picture(this, "Icons/tooltips/PTtwo.png"), 0, Qt::AlignLeft | Qt::AlignTop);
    pChange->addWidget(Text(this, tr("<font size=+1><b>Increase</b> resolution<br>to make the texture<br>sharper.<p>"
                                     "<center>OR</center><p><b>Decrease</b> resolution<br>to save texture<br>memory."
                                     "</font>")),
                       1, Qt::AlignLeft | Qt::AlignTop);
    pChange->addWidget(Picture(this, "Icons/tooltips/PTincdec.png"));
    pLayout->addLayout(pChange);

    auto *pLocal = new QHBoxLayout();
    pLocal->addWidget(Picture(this, "Icons/tooltips/PTasterisk.png"), 0, Qt::AlignLeft | Qt::AlignTop);
    pLocal->addWidget(Text(this, tr("<font size=+1>To change the resolution locally, first select<br>the faces you "
                                    "want to change.<p>Find this again under <b>Mesh&gt;PTEX Setup...</b></font>")),
                      1, Qt::AlignLeft | Qt::AlignTop);
    pLayout->addLayout(pLocal);

    auto *pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLayout->addWidget(pLine);

    auto *pBottom = new QHBoxLayout();
    m_pDontShow = new QCheckBox(tr("Don't show this again"), this);
    pBottom->addWidget(m_pDontShow);
    pBottom->addStretch();
    pBottom->addWidget(new HelpButton(this, QStringLiteral("PtexHelp"), tr("Tell me more...")));
    auto *pClose = new QPushButton(tr("Close"), this);
    pBottom->addWidget(pClose);
    pLayout->addLayout(pBottom);

    connect(pClose, &QPushButton::clicked, this, &LearningDialog::OnClose);
    // Connected before the box is ticked below, so that setChecked(true) already goes through
    // OnChecked(). Merely opening the dialog thus switches the help off, however it is closed
    // afterwards.
    connect(m_pDontShow, &QCheckBox::stateChanged, this, &LearningDialog::OnChecked);
    // Shown once: the artist clears the box to see it again next time.
    m_pDontShow->setChecked(true);
    ptexcanvas::SetHelpSwitchedOff(true);
}

void LearningDialog::OnClose()
{
    close();
}

void LearningDialog::OnChecked(int iState)
{
    // Qt::Checked switches the help off and any other state switches it on again. The setting is
    // stored at each click, not when the dialog closes.
    ptexcanvas::SetHelpSwitchedOff(iState == Qt::Checked);
}

// The panel is painted first, as the background that the translucent window lacks. The child
// labels and buttons are drawn by their own paint events, on top of it.
void LearningDialog::paintEvent(QPaintEvent *pEvent)
{
    PaintPtexPanel(*this);
    QWidget::paintEvent(pEvent);
}

// bForce shows the help in spite of the stored preference. PtexSetupCommand() passes false, so
// after the first showing it returns here until the box has been cleared.
void ShowLearningDialog(bool bForce)
{
    if (ptexcanvas::HelpSwitchedOff() && !bForce)
        return;
    LearningDialog cHelp(Kernel()->MainWindow());
    // The dialog lives on the stack, which works because RunModal() returns only after it has
    // closed. Its constructor has already stored the preference by then, even when RunModal() only
    // logs.
    RunModal(cHelp);
}

} // namespace kalvex
