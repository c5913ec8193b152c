/*
 * Builds a dialog whose widgets edit one set of plain members, which the accessors hand out. The
 * constructor loads those members from the preferences, fills the preset and rate tables and then
 * builds the widgets from them, so that order has to hold. Afterwards each user change runs
 * through a slot that stores the value. Slots for the size or the grabbed picture also redraw the
 * preview, and a changed size re-checks the start button. The preset box and the two size editors
 * drive each other: a preset fills the editors, and typing moves the box to Custom.
 */
#include "gui/dialogs/MovieRecordingDialog.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/HelpButton.h"

#include <QtGui/QIntValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

/// A typed size; anything that is not a decimal number is 0.
int MovieSideFromText(const QString &sText)
{
    // `toInt` also fails on an empty text and on a number too large for an int, so both give 0.
    // That is below the smallest side, which keeps the start button off and the preview empty.
    bool bNumber = false;
    const int iSide = sText.toInt(&bNumber, 10);
    return bNumber ? iSide : 0;
}

// Keeps the given order, which becomes the order in the box; the last rate has a special role, as
// `SelectRate` falls back to it. The count passed to `tr` lets a translation pick the plural form.
std::vector<FrameRateEntry> MovieRateEntries(std::initializer_list<int> aRates)
{
    std::vector<FrameRateEntry> aEntries;
    for (int iRate : aRates)
        aEntries.push_back({iRate, MovieRecordingDialog::tr("%n frame(s)/second", nullptr, iRate)});
    return aEntries;
}

} // namespace

MovieRecordingDialog::MovieRecordingDialog(QWidget *pParent, int iActualWidth, int iActualHeight,
                                           QPixmap c3DViewPicture, QPixmap cWindowPicture,
                                           const kalvex::Preferences *pPreferences)
    : QDialog(pParent)
{
    // If the kernel has none either, the members keep their zeros: the size is then out of range
    // and both rates fall back to their last entry, 5.
    if (!pPreferences)
        pPreferences = kalvex::Kernel()->Preferences();
    if (pPreferences)
    {
        m_iMovieWidth = pPreferences->moviewidth.Value();
        m_iMovieHeight = pPreferences->movieheight.Value();
        m_iRecordRate = pPreferences->movierecordfps.Value();
        m_iPlaybackRate = pPreferences->movieplaybackfps.Value();
        m_bPauseWhenIdle = pPreferences->moviepausewhenidle.Value();
        m_bUses3dView = pPreferences->movieuses3dview.Value();
    }

    // The positions carry meaning: 0 is the window's own size, and 10, `s_iCustomPreset`, must
    // stay last, because the search stops before it and its 0 by 0 is never copied to the editors.
    // The table has to be filled before `NewSizeGroup` lists its names.
    m_aPresets = {{{iActualWidth, iActualHeight, tr("Actual Size")},
                   {320, 240, tr("320x240")},
                   {480, 360, tr("480x360 YouTube HQ")},
                   {640, 360, tr("640x360 YouTube HQ Wide")},
                   {640, 480, tr("640x480")},
                   {720, 480, tr("720x480 NTSC")},
                   {852, 480, tr("852x480")},
                   {720, 576, tr("720x576 PAL")},
                   {1280, 720, tr("1280x720 YouTube HD 720")},
                   {1920, 1080, tr("1920x1080 YouTube HD 1080")},
                   {0, 0, tr("Custom")}}};
    m_aRecordRates = MovieRateEntries({15, 10, 5});
    m_aPlaybackRates = MovieRateEntries({30, 15, 10, 5});
    m_cWindowPicture = cWindowPicture.toImage();
    m_c3DViewPicture = c3DViewPicture.toImage();

    setWindowTitle(tr("Record Movie"));
    resize(44 * fontMetrics().horizontalAdvance(QLatin1Char('m')), 300);

    auto *pColumns = new QHBoxLayout;
    auto *pLeft = new QVBoxLayout;
    pLeft->addWidget(NewSizeGroup());
    pLeft->addWidget(NewTimingGroup());
    pColumns->addLayout(pLeft);
    pColumns->addLayout(NewPreviewColumn());

    auto *pHelp = new kalvex::HelpButton(this, QStringLiteral("RecordMovieHelp"),
                                         QCoreApplication::translate("kalvex::HelpButton", "Help..."));
    pHelp->setFixedWidth(80);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(tr("Start Recording"));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pBottom = new QHBoxLayout;
    pBottom->addWidget(pHelp);
    pBottom->addStretch(1);
    pBottom->addWidget(m_pButtons);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addLayout(pBottom);

    // Comes after the widgets exist, because moving the index runs `presetChanged`, which writes
    // to the editors and redraws. When index 0 matches, it is already current and no signal comes,
    // so the two calls below bring the preview and the button up to date in that case too.
    selectMatchingPreset();
    updatePreview();
    UpdateStartButton();
}

MovieRecordingDialog::~MovieRecordingDialog() = default;

QWidget *MovieRecordingDialog::NewSizeGroup()
{
    auto *pGroup = new QGroupBox(tr("Size"), this);
    m_pPresets = new QComboBox(pGroup);
    m_pPresets->setObjectName(QStringLiteral("presets"));
    for (const MoviePreset &cPreset : m_aPresets)
        m_pPresets->addItem(cPreset.m_sName);
    // Connected only after filling: the first item added to an empty box becomes current and emits
    // this signal, and `presetChanged` would then replace the stored size with the window's and
    // write to editors that do not exist yet.
    connect(m_pPresets, &QComboBox::currentIndexChanged, this, &MovieRecordingDialog::presetChanged);
    auto *pPresetRow = new QHBoxLayout;
    pPresetRow->addWidget(new QLabel(tr("Presets: "), pGroup));
    pPresetRow->addWidget(m_pPresets, 1);

    auto *pGrid = new QGridLayout;
    // The validator belongs to its editor and lets unfinished input through, such as 12 on the way
    // to 120, so `UpdateStartButton` has to test the range itself.
    const auto fSideRow = [&](int iRow, const QString &sLabel, const char *pName, int iValue) {
        auto *pEditor = new QLineEdit(QString::number(iValue), pGroup);
        pEditor->setObjectName(QLatin1String(pName));
        pEditor->setValidator(new QIntValidator(s_iSmallestSide, s_iLargestSide, pEditor));
        pEditor->setFixedWidth(100);
        pGrid->addWidget(new QLabel(sLabel, pGroup), iRow, 0);
        pGrid->addWidget(pEditor, iRow, 1);
        pGrid->addWidget(new QLabel(tr("pixels"), pGroup), iRow, 2);
        return pEditor;
    };
    m_pWidth = fSideRow(0, tr("Width:"), "width", m_iMovieWidth);
    m_pHeight = fSideRow(1, tr("Height:"), "height", m_iMovieHeight);
    // `textEdited` fires for user edits but not for `setText`, so `presetChanged` can fill the
    // editors without the box jumping to Custom.
    connect(m_pWidth, &QLineEdit::textEdited, this, &MovieRecordingDialog::widthChanged);
    connect(m_pHeight, &QLineEdit::textEdited, this, &MovieRecordingDialog::heightChanged);

    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addLayout(pPresetRow);
    pLayout->addLayout(pGrid);
    return pGroup;
}

QWidget *MovieRecordingDialog::NewTimingGroup()
{
    auto *pGroup = new QGroupBox(tr("Timing"), this);
    m_pRecordRates = new QComboBox(pGroup);
    m_pRecordRates->setObjectName(QStringLiteral("recordRate"));
    m_pPlaybackRates = new QComboBox(pGroup);
    m_pPlaybackRates->setObjectName(QStringLiteral("playbackRate"));
    // Selected before they are connected: the initial selection changes no rate by itself.
    SelectRate(*m_pRecordRates, m_aRecordRates, m_iRecordRate);
    SelectRate(*m_pPlaybackRates, m_aPlaybackRates, m_iPlaybackRate);
    connect(m_pRecordRates, &QComboBox::currentIndexChanged, this, &MovieRecordingDialog::recordRateChanged);
    connect(m_pPlaybackRates, &QComboBox::currentIndexChanged, this, &MovieRecordingDialog::playbackRateChanged);
    auto *pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(tr("Record at:"), pGroup), 0, 0);
    pGrid->addWidget(m_pRecordRates, 0, 1);
    pGrid->addWidget(new QLabel(tr("Playback at:"), pGroup), 1, 0);
    pGrid->addWidget(m_pPlaybackRates, 1, 1);

    m_pPauseWhenIdle = new QCheckBox(tr("Automatically pause recording when idle"), pGroup);
    m_pPauseWhenIdle->setObjectName(QStringLiteral("pauseWhenIdle"));
    m_pPauseWhenIdle->setChecked(m_bPauseWhenIdle);
    connect(m_pPauseWhenIdle, &QCheckBox::stateChanged, this, &MovieRecordingDialog::idleRecordingChanged);

    auto *pLayout = new QVBoxLayout(pGroup);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(m_pPauseWhenIdle);
    return pGroup;
}

// The widgets belong to the dialog from the start, while the returned layout has no parent until
// the constructor adds it to the columns.
QLayout *MovieRecordingDialog::NewPreviewColumn()
{
    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(QStringLiteral("preview"));
    m_pPreview->setFrameShape(QFrame::NoFrame);
    m_pWindowButton = new QRadioButton(tr("Kalvex Window"), this);
    m_p3DViewButton = new QRadioButton(tr("3D View Only"), this);
    m_pCaptureGroup = new QButtonGroup(this);
    m_pCaptureGroup->setExclusive(true);
    m_pCaptureGroup->addButton(m_pWindowButton, 0);
    m_pCaptureGroup->addButton(m_p3DViewButton, 1);
    (m_bUses3dView ? m_p3DViewButton : m_pWindowButton)->setChecked(true);
    connect(m_pCaptureGroup, &QButtonGroup::idClicked, this, &MovieRecordingDialog::uses3dViewChanged);

    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pWindowButton);
    pButtons->addWidget(m_p3DViewButton);
    auto *pColumn = new QVBoxLayout;
    pColumn->addWidget(new QLabel(tr("Preview"), this));
    pColumn->addWidget(m_pPreview);
    pColumn->addStretch(1);
    pColumn->addLayout(pButtons);
    return pColumn;
}

// The list must not be empty, since its last entry is the fallback. A stored rate of 12 against
// 15, 10 and 5 matches nothing, so index 2 is selected and 5 is written back to `ioRate`.
void MovieRecordingDialog::SelectRate(QComboBox &cBox, const std::vector<FrameRateEntry> &aRates, int &ioRate)
{
    int iSelected = int(aRates.size()) - 1;
    for (size_t i = 0; i < aRates.size(); ++i)
    {
        cBox.addItem(aRates[i].m_sLabel);
        // The second test holds only while no earlier entry has matched, so the first of two equal
        // rates wins.
        if (aRates[i].m_iRate == ioRate && iSelected == int(aRates.size()) - 1)
            iSelected = int(i);
    }
    cBox.setCurrentIndex(iSelected);
    ioRate = aRates[size_t(iSelected)].m_iRate;
}

// Custom has no size of its own, so choosing it keeps the current one and only redraws. An index
// of -1, which a box without a selection reports, is treated the same way.
void MovieRecordingDialog::presetChanged(int iIndex)
{
    if (iIndex >= 0 && iIndex < s_iCustomPreset)
    {
        m_iMovieWidth = m_aPresets[size_t(iIndex)].m_iWidth;
        m_iMovieHeight = m_aPresets[size_t(iIndex)].m_iHeight;
        m_pWidth->setText(QString::number(m_iMovieWidth));
        m_pHeight->setText(QString::number(m_iMovieHeight));
        UpdateStartButton();
    }
    updatePreview();
}

// The value is stored before the index moves, because that move runs `presetChanged`, which draws
// with it at once. The redraw at the end is still needed: once the box stands on Custom, further
// typing causes no index signal.
void MovieRecordingDialog::widthChanged(const QString &sText)
{
    m_iMovieWidth = MovieSideFromText(sText);
    m_pPresets->setCurrentIndex(s_iCustomPreset);
    UpdateStartButton();
    updatePreview();
}

// Keeps the same order as `widthChanged`. The width stays untouched, as the two sides are not tied
// to one aspect.
void MovieRecordingDialog::heightChanged(const QString &sText)
{
    m_iMovieHeight = MovieSideFromText(sText);
    m_pPresets->setCurrentIndex(s_iCustomPreset);
    UpdateStartButton();
    updatePreview();
}

void MovieRecordingDialog::recordRateChanged(int iIndex)
{
    // An index of -1 fails the first test, so the rate chosen before stays in force.
    if (iIndex >= 0 && size_t(iIndex) < m_aRecordRates.size())
        m_iRecordRate = m_aRecordRates[size_t(iIndex)].m_iRate;
}

void MovieRecordingDialog::playbackRateChanged(int iIndex)
{
    if (iIndex >= 0 && size_t(iIndex) < m_aPlaybackRates.size())
        m_iPlaybackRate = m_aPlaybackRates[size_t(iIndex)].m_iRate;
}

void MovieRecordingDialog::idleRecordingChanged(int iState)
{
    m_bPauseWhenIdle = iState == Qt::Checked;
}

// The button id is not needed: the exclusive group has already switched the buttons when the click
// is reported, so the state is read from the 3D view button.
void MovieRecordingDialog::uses3dViewChanged(int)
{
    m_bUses3dView = m_p3DViewButton->isChecked();
    updatePreview();
}

// The longer side becomes 200 and the other is scaled by the same factor: 1920 by 1080 gives 200
// by 112 (112.5 truncated), and 480 by 640 gives 150 by 200. Equal sides take the last branch and
// give 200 by 200. The product is formed in 64 bits so that a large side cannot overflow. A very
// flat size such as 3000 by 10 truncates to a height of 0, which `updatePreview` treats as empty.
QSize MovieRecordingDialog::PreviewFrameSize(int iWidth, int iHeight)
{
    if (iWidth <= 0 || iHeight <= 0)
        return {};
    if (iHeight < iWidth)
        return {s_iPreviewFrame, int(qint64(iHeight) * s_iPreviewFrame / iWidth)};
    return {int(qint64(iWidth) * s_iPreviewFrame / iHeight), s_iPreviewFrame};
}

void MovieRecordingDialog::updatePreview()
{
    if (!m_pPreview)
        return;
    QImage cField(s_iPreviewField, s_iPreviewField, QImage::Format_ARGB32_Premultiplied);
    cField.fill(palette().color(QPalette::Active, QPalette::Window));
    // A half-typed size has no frame yet: only the empty field is shown.
    const QSize cFrame = PreviewFrameSize(m_iMovieWidth, m_iMovieHeight);
    if (!cFrame.isEmpty())
    {
        QPainter cPainter(&cField);
        // The black rectangle is one pixel larger than the frame on every side and so forms its
        // border. For a 200 by 112 frame in the 202 field it starts at 0, 44 and measures 202 by
        // 114. Without a picture it stays visible as a plain black frame.
        cPainter.fillRect((s_iPreviewField - cFrame.width()) / 2 - 1, (s_iPreviewField - cFrame.height()) / 2 - 1,
                          cFrame.width() + 2, cFrame.height() + 2, Qt::black);
        const QImage &cPicture = m_bUses3dView ? m_c3DViewPicture : m_cWindowPicture;
        if (!cPicture.isNull())
        {
            // The picture keeps its own aspect, so black shows wherever it does not fill the
            // frame. A square picture in a 200 by 112 frame becomes 112 by 112, drawn from x 45.
            const QImage cScaled = cPicture.scaled(cFrame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            cPainter.drawImage((s_iPreviewField - cScaled.width()) / 2, (s_iPreviewField - cScaled.height()) / 2,
                               cScaled);
        }
    }
    // The painter went out of scope with the block above, so drawing on the image has ended before
    // it is converted.
    m_pPreview->setPixmap(QPixmap::fromImage(cField));
}

// The first match wins, so a 1280 by 720 window with that size stored selects Actual Size at 0 and
// not the preset at 8. Without a match the index stays at Custom, and the stored size is kept.
void MovieRecordingDialog::selectMatchingPreset()
{
    int iMatch = s_iCustomPreset;
    for (int i = 0; i < s_iCustomPreset && iMatch == s_iCustomPreset; ++i)
        if (m_aPresets[size_t(i)].m_iWidth == m_iMovieWidth && m_aPresets[size_t(i)].m_iHeight == m_iMovieHeight)
            iMatch = i;
    m_pPresets->setCurrentIndex(iMatch);
}

// Both limits are allowed: 100 and 3000 pass, 99 and 3001 do not. The button box is created after
// the groups, hence the null test.
void MovieRecordingDialog::UpdateStartButton()
{
    if (!m_pButtons)
        return;
    const auto fFits = [](int iSide) { return iSide >= s_iSmallestSide && iSide <= s_iLargestSide; };
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(fFits(m_iMovieWidth) && fFits(m_iMovieHeight));
}

} // namespace GUI
