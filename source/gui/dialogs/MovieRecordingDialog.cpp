#include "gui/dialogs/MovieRecordingDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace GUI {

namespace {

constexpr int s_iLargestSide = 8192;
constexpr int s_iFastestRate = 60;
constexpr int s_iPreviewWidth = 240;

QSpinBox *NewSpinBox(QWidget *pParent, int iMinimum, int iMaximum)
{
    auto *pBox = new QSpinBox(pParent);
    pBox->setRange(iMinimum, iMaximum);
    return pBox;
}

} // namespace

MovieRecordingDialog::MovieRecordingDialog(QWidget *pParent, int iWindowWidth, int iWindowHeight,
                                           const QPixmap &cViewPicture, const QPixmap &cWindowPicture)
    : QDialog(pParent), m_cViewPicture(cViewPicture), m_cWindowPicture(cWindowPicture), m_iWindowWidth(iWindowWidth),
      m_iWindowHeight(iWindowHeight), m_pWidth(NewSpinBox(this, 2, s_iLargestSide)),
      m_pHeight(NewSpinBox(this, 2, s_iLargestSide)), m_pRecordRate(NewSpinBox(this, 1, s_iFastestRate)),
      m_pPlaybackRate(NewSpinBox(this, 1, s_iFastestRate)), m_pPauseWhenIdle(new QCheckBox(tr("Pause when idle"), this)),
      m_pViewOnly(new QCheckBox(tr("Record the 3D view only"), this)), m_pPreview(new QLabel(this))
{
    setWindowTitle(tr("Record Movie"));
    setModal(true);
    UseWindowSize();
    SetRates(15, 15);
    auto *pWindowSize = new QPushButton(tr("Window Size"), this);
    connect(pWindowSize, &QPushButton::clicked, this, &MovieRecordingDialog::UseWindowSize);
    connect(m_pViewOnly, &QCheckBox::toggled, this, &MovieRecordingDialog::ShowPreview);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Record"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QFormLayout(this);
    pLayout->addRow(m_pPreview);
    pLayout->addRow(tr("Width:"), m_pWidth);
    pLayout->addRow(tr("Height:"), m_pHeight);
    pLayout->addRow(pWindowSize);
    pLayout->addRow(tr("Recording frames per second:"), m_pRecordRate);
    pLayout->addRow(tr("Playback frames per second:"), m_pPlaybackRate);
    pLayout->addRow(m_pPauseWhenIdle);
    pLayout->addRow(m_pViewOnly);
    pLayout->addRow(pButtons);
    ShowPreview();
}

MovieRecordingDialog::~MovieRecordingDialog() = default;

int MovieRecordingDialog::Width() const
{
    return m_pWidth->value();
}

int MovieRecordingDialog::Height() const
{
    return m_pHeight->value();
}

int MovieRecordingDialog::RecordRate() const
{
    return m_pRecordRate->value();
}

int MovieRecordingDialog::PlaybackRate() const
{
    return m_pPlaybackRate->value();
}

bool MovieRecordingDialog::PauseWhenIdle() const
{
    return m_pPauseWhenIdle->isChecked();
}

bool MovieRecordingDialog::ViewOnly() const
{
    return m_pViewOnly->isChecked();
}

void MovieRecordingDialog::SetSize(int iWidth, int iHeight)
{
    m_pWidth->setValue(iWidth);
    m_pHeight->setValue(iHeight);
}

void MovieRecordingDialog::SetRates(int iRecordRate, int iPlaybackRate)
{
    m_pRecordRate->setValue(iRecordRate);
    m_pPlaybackRate->setValue(iPlaybackRate);
}

void MovieRecordingDialog::SetPauseWhenIdle(bool bPause)
{
    m_pPauseWhenIdle->setChecked(bPause);
}

void MovieRecordingDialog::SetViewOnly(bool bViewOnly)
{
    m_pViewOnly->setChecked(bViewOnly);
}

void MovieRecordingDialog::ShowPreview()
{
    const QPixmap &cPicture = ViewOnly() ? m_cViewPicture : m_cWindowPicture;
    if (cPicture.isNull())
        m_pPreview->setText(tr("No preview"));
    else
        m_pPreview->setPixmap(cPicture.scaledToWidth(s_iPreviewWidth, Qt::SmoothTransformation));
}

void MovieRecordingDialog::UseWindowSize()
{
    SetSize(m_iWindowWidth, m_iWindowHeight);
}

} // namespace GUI
