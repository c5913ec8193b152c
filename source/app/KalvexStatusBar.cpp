// The main window's status bar and expert mode.
#include "app/Kalvex.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/ProgressBar.h"
#include "gui/dialogs/Alarm.h"
#include "render/StatisticsLabel.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>

#include <algorithm>

namespace {

/// The width of the message field on the right, until its text needs more.
constexpr int s_iHelpFieldWidth = 400;
/// How long a red (error) status stays when nothing replaces it: a refusal must not read as
/// the state of the work that follows.
constexpr int s_iErrorStatusMs = 8000;
constexpr int s_iErrorStatus = 2;

} // namespace

void Kalvex::CreateStatusBar()
{
    QStatusBar *pBar = statusBar();
    m_pProgressBar->setAccessibleName(QStringLiteral("ProgressBoxStatusBar"));
    m_pProgressBar->setFixedWidth(100);
    pBar->addWidget(m_pProgressBar, 0);

    m_pInfoLabel = new QLabel(pBar);
    m_pInfoLabel->setAccessibleName(QStringLiteral("InfoLabelStatusBar"));
    m_pInfoLabel->setAutoFillBackground(true);
    pBar->addWidget(m_pInfoLabel, 1);

    m_pMemoryLabel = new QLabel(pBar);
    m_pMemoryLabel->setAccessibleName(QStringLiteral("MemoryUsageLabelStatusBar"));
    m_pMemoryLabel->setFixedWidth(50);
    pBar->addWidget(m_pMemoryLabel, 1);

    m_pMessageStack = new QStackedWidget(pBar);
    m_pMessageStack->setFixedWidth(s_iHelpFieldWidth);
    m_pHelpLabel = new QLabel(m_pMessageStack);
    m_pHelpLabel->setAccessibleName(QStringLiteral("HelpLabelStatusBar"));
    m_pHelpLabel->setFixedWidth(s_iHelpFieldWidth);
    m_pMessageStack->addWidget(m_pHelpLabel);
    // The 3D view writes its statistics line (faces, the active and the highest level, frame
    // rate) here after each frame; the label makes itself as wide as the text needs.
    kalvex::detail::s_fStatisticsLabel = [](const QString &sText, int) { SetHelpText(sText); };

    m_pRecordingControls = new QWidget(m_pMessageStack);
    m_pRecordingControls->setAccessibleName(QStringLiteral("MovieRecordingControlsStatusBar"));
    m_pRecordingControls->setFixedSize(400, 17);
    auto *pLayout = new QHBoxLayout(m_pRecordingControls);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pRecordingLabel = new QLabel(tr("Recording..."), m_pRecordingControls);
    m_pRecordingLabel->setAccessibleName(QStringLiteral("MovieStatusLabelStatusBar"));
    m_pRecordingLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPauseButton = new QPushButton(tr("Pause"), m_pRecordingControls);
    m_pPauseButton->setAccessibleName(QStringLiteral("MoviePauseResumeButtonStatusBar"));
    m_pPauseButton->setFixedSize(75, 17);
    m_pStopButton = new QPushButton(tr("Stop"), m_pRecordingControls);
    m_pStopButton->setAccessibleName(QStringLiteral("MovieStopButtonStatusBar"));
    m_pStopButton->setFixedSize(75, 17);
    pLayout->addWidget(m_pRecordingLabel);
    pLayout->addWidget(m_pPauseButton);
    pLayout->addWidget(m_pStopButton);
    m_pMessageStack->addWidget(m_pRecordingControls);
    m_pMessageStack->setCurrentIndex(0);
    pBar->addWidget(m_pMessageStack, 1);
    connect(m_pPauseButton, &QPushButton::clicked, this, &Kalvex::OnPauseRecording);
    connect(m_pStopButton, &QPushButton::clicked, this, &Kalvex::OnStopRecording);

    m_pSaveAlarm = new GUI::Alarm(pBar, QString());
    m_pSaveAlarm->setToolTip(tr("Save indicator"));
    m_pSaveAlarm->setAccessibleName(QStringLiteral("SaveAlarmStatusBar"));
    m_pSaveAlarm->setFixedSize(50, 15);
    if (m_pPreferences->saveindicator.Value())
        pBar->addWidget(m_pSaveAlarm, 0);
    else
        m_pSaveAlarm->hide();
    pBar->setSizeGripEnabled(true);
}

namespace {

// The status bar's palette for the status type: the window colour for 0, yellow for 1, red
// for 2; other types keep the application's default palette. On yellow and red the text is
// black and white: the style's light text would hardly show on yellow.
QPalette StatusPalette(const QWidget &cWindow, int iType)
{
    QPalette cPalette = QApplication::palette();
    QColor cColour;
    switch (iType)
    {
    case 0:
        cColour = cWindow.palette().color(QPalette::Window);
        break;
    case 1:
        cColour = QColor(QStringLiteral("yellow"));
        cPalette.setBrush(QPalette::All, QPalette::WindowText, QColor(Qt::black));
        break;
    case 2:
        cColour = QColor(QStringLiteral("red"));
        cPalette.setBrush(QPalette::All, QPalette::WindowText, QColor(Qt::white));
        break;
    default:
        return cPalette;
    }
    cPalette.setBrush(QPalette::All, QPalette::Window, cColour);
    return cPalette;
}

} // namespace

void Kalvex::SetStatus(int iType, const QString &sText)
{
    QStatusBar *pBar = statusBar();
    pBar->setAutoFillBackground(true);
    pBar->setPalette(StatusPalette(*this, iType));
    // The bar repaints with its new colour. Hiding and showing it again would do the same, but
    // each time lay out the whole window twice and ask the display where the pointer is; a
    // hidden bar (expert mode) still comes back.
    if (pBar->isHidden())
        pBar->show();
    else
        pBar->update();
    if (m_pInfoLabel)
        m_pInfoLabel->setText(sText);
    m_sStatusText = sText;
    const quint64 iSerial = ++m_iStatusSerial;
    if (iType == s_iErrorStatus)
        QTimer::singleShot(s_iErrorStatusMs, this, [this, iSerial] {
            if (m_iStatusSerial == iSerial)
                SetStatus(0, QString());
        });
}

void Kalvex::SetStatusText(const QString &sText)
{
    Kalvex *pWindow = MainWindow();
    if (!pWindow)
        return;
    QStatusBar *pBar = pWindow->statusBar();
    pBar->setAutoFillBackground(true);
    pBar->setPalette(StatusPalette(*pWindow, 0));
    if (pWindow->m_pInfoLabel)
        pWindow->m_pInfoLabel->setText(sText);
    pWindow->m_sStatusText = sText;
    ++pWindow->m_iStatusSerial;
}

void Kalvex::SetHelpText(const QString &sText)
{
    Kalvex *pWindow = MainWindow();
    if (!pWindow || !pWindow->m_pHelpLabel)
        return;
    QLabel *pLabel = pWindow->m_pHelpLabel;
    pLabel->setText(sText);
    // The field widens to the whole line (the counts grow digits, the level and the frame
    // rate come last and would be cut first); it never narrows again, so that the bar does
    // not shift with every frame.
    const int iWidth = std::max({pLabel->sizeHint().width(), pLabel->width(), s_iHelpFieldWidth});
    if (iWidth != pLabel->width())
    {
        pLabel->setFixedWidth(iWidth);
        if (pWindow->m_pMessageStack)
            pWindow->m_pMessageStack->setFixedWidth(iWidth);
    }
}

void Kalvex::ToggleExpertMode()
{
    if (m_bExpertMode)
    {
        for (QWidget *pFrame : std::as_const(m_aFrames))
            if (pFrame)
                pFrame->show();
        statusBar()->hide();
        statusBar()->show();
        menuBar()->show();
    }
    else
    {
        auto HideFrames = [this](int iFirst) {
            for (int i = iFirst; i < iFirst + 2 && i < m_aFrames.size(); ++i)
                if (m_aFrames[i])
                    m_aFrames[i]->hide();
        };
        if (m_pPreferences->experthidessouth.Value())
            HideFrames(0);
        if (m_pPreferences->experthideseast.Value())
            HideFrames(2);
        if (m_pPreferences->experthidesstatus.Value())
            statusBar()->hide();
        if (m_pPreferences->experthidesmenu.Value())
            menuBar()->hide();
    }
    m_bExpertMode = !m_bExpertMode;
    UpdateMenuChecks();
}
