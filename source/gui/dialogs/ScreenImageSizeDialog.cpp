/*
 * Asks for the pixel size of an image of the 3D view, with a small rendered preview of its
 * framing. Edits and the screen size buttons change the two fields and, where needed, the
 * width-to-height ratio `m_fAspect`, from which the preview is drawn and a locked field is
 * computed. Ok is enabled while both fields are positive and the ratio is in range. An accepted
 * run stores its values in one process-wide record, which fills the next dialog and answers
 * `Width` and `Height`.
 */
#include "gui/dialogs/ScreenImageSizeDialog.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "gui/dialogs/HelpButton.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace GUI {

namespace {

/// What an accepted run leaves for the next one, for the rest of the process.
struct RememberedImageSize
{
    // Zero means that no size has been accepted yet; the constructor then starts from the screen
    // size.
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bConstrain = true;
    bool m_bTransparency = true;
};

// One record serves every dialog. It is handed out by reference, so `OnOkay` writes straight into
// it.
RememberedImageSize &Remembered()
{
    static RememberedImageSize s_cRemembered;
    return s_cRemembered;
}

/// The largest value the five-digit fields show.
constexpr int s_iLargestEdge = 99999;
// Limits of width over height, both inclusive. At 100 the preview is rendered at 800 by 8 pixels,
// at 0.01 at 8 by 800.
constexpr float s_fSmallestRatio = 0.01f;
constexpr float s_fLargestRatio = 100.0f;
/// The ratio over a height of 0.
constexpr float s_fUnbounded = std::numeric_limits<float>::infinity();
/// The preview's render edge, its picture's edge and the canvas with the frame around it.
constexpr int s_iRenderEdge = 800;
// The canvas is the picture plus one pixel of frame on each side: 200 + 2 = 202.
constexpr int s_iPreviewEdge = 200;
constexpr int s_iCanvasEdge = 202;

/// The field's number; 0 when it is empty.
int FieldValue(const QLineEdit &cField)
{
    return cField.text().toInt();
}

void SetField(QLineEdit &cField, int iValue)
{
    // Clamping keeps the number within five digits: a computed 120000 becomes 99999. `setText`
    // does not emit `textEdited`, so filling one field from the other's handler does not call back
    // into that handler.
    cField.setText(QString::number(std::clamp(iValue, 0, s_iLargestEdge)));
}

/// The view rendered at the size with its colours multiplied by alpha; null when nothing
/// can be rendered (no view, no scene) or converted.
std::unique_ptr<QImage> RenderedView(int iWidth, int iHeight)
{
    try
    {
        // The rendered image and the converted picture are both owned here, so each early return
        // frees them.
        std::unique_ptr<kalvex::Image> pImage(kalvex::Kernel()->RenderScene(iWidth, iHeight, kalvex::Image::e8integer, true));
        if (!pImage)
            return nullptr;
        std::unique_ptr<QImage> pPicture(pImage->ConvertToQImage());
        // The multiplication below works in place on four-byte pixels and takes one pixel count
        // for the whole picture. That fits only a 32-bit `QImage`, whose rows have no padding
        // between them.
        if (!pPicture || pPicture->isNull() || pPicture->depth() != 32)
            return nullptr;
        kalvex::Image::MultiplyRGBByAlpha_uc4(pPicture->bits(), pPicture->width() * pPicture->height());
        return pPicture;
    }
    catch (kalvex::Error *pError)
    {
        // A failed render is dropped quietly, and the preview then shows an empty frame.
        pError->Discard();
        return nullptr;
    }
}

} // namespace

ScreenImageSizeDialog::ScreenImageSizeDialog(QWidget *pParent, int iScreenWidth, int iScreenHeight, const QString &sTitle,
                                             const QString &sOkText, const QString &sHelpID, bool bTransparencyOption)
    : QDialog(pParent), m_iScreenWidth(iScreenWidth), m_iScreenHeight(iScreenHeight)
{
    // A reference to the shared record: the constructor only reads it, and nothing is stored until
    // `OnOkay`.
    const RememberedImageSize &cRemembered = Remembered();
    setWindowTitle(sTitle);

    auto *pGrid = new QGridLayout;
    m_pWidth = new QLineEdit(this);
    m_pHeight = new QLineEdit(this);
    const struct
    {
        const char *m_pLabel;
        QLineEdit *m_pField;
    } aRows[] = {{QT_TR_NOOP("Width:"), m_pWidth}, {QT_TR_NOOP("Height:"), m_pHeight}};
    for (int iRow = 0; iRow < 2; ++iRow)
    {
        QLineEdit *pField = aRows[iRow].m_pField;
        pField->setMaxLength(5);
        pField->setMaximumWidth(50);
        // The mask admits digits only and lets places stay blank, so a field can be empty;
        // `FieldValue` reads that as 0.
        pField->setInputMask(QStringLiteral("99999"));
        pGrid->addWidget(new QLabel(tr(aRows[iRow].m_pLabel), this), iRow, 0, Qt::AlignRight);
        pGrid->addWidget(pField, iRow, 1);
        pGrid->addWidget(new QLabel(tr("pixels"), this), iRow, 2, Qt::AlignLeft);
    }
    // `textEdited` reports only what the user types. With `textChanged`, each field set by code
    // would recompute the other one in turn.
    connect(m_pWidth, &QLineEdit::textEdited, this, &ScreenImageSizeDialog::OnWidthChanged);
    connect(m_pHeight, &QLineEdit::textEdited, this, &ScreenImageSizeDialog::OnHeightChanged);

    auto *pFields = new QHBoxLayout;
    pFields->addLayout(pGrid);
    m_pLink = new QLabel(this);
    pFields->addWidget(m_pLink);
    // Called directly to draw the link picture for the starting state. It needs `m_pLink` but not
    // the check box, which is made further down and connected only after its state is set, so that
    // setting does not draw the picture again.
    OnConstrainChanged(cRemembered.m_bConstrain);

    auto *pLeft = new QVBoxLayout;
    pLeft->addLayout(pFields);
    m_pConstrain = new QCheckBox(tr("Constrain Proportions"), this);
    m_pConstrain->setChecked(cRemembered.m_bConstrain);
    connect(m_pConstrain, &QCheckBox::toggled, this, &ScreenImageSizeDialog::OnConstrainChanged);
    pLeft->addWidget(m_pConstrain);
    // Without the option `m_pTransparency` must stay null; `SaveWithTransparency` and `OnOkay`
    // test for that.
    if (bTransparencyOption)
    {
        m_pTransparency = new QCheckBox(tr("Save with transparency"), this);
        m_pTransparency->setChecked(cRemembered.m_bTransparency);
        m_pTransparency->setToolTip(tr("When this is checked, the background will be saved as transparent in image file types "
                                       "that support transparency. (JPEG files do not.)<p>If you are using viewport filters, "
                                       "note that some of them remove transparency from the view."));
        pLeft->addWidget(m_pTransparency);
    }
    const struct
    {
        const char *m_pText;
        void (ScreenImageSizeDialog::*m_pSlot)();
    } aSizes[] = {{QT_TR_NOOP("Use Screen Size"), &ScreenImageSizeDialog::OnUseScreenSize},
                  {QT_TR_NOOP("Use 2X Screen Size"), &ScreenImageSizeDialog::OnUse2xScreenSize},
                  {QT_TR_NOOP("Use 4X Screen Size"), &ScreenImageSizeDialog::OnUse4xScreenSize}};
    for (const auto &cSize : aSizes)
    {
        auto *pButton = new QPushButton(tr(cSize.m_pText), this);
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press one of
        // these in place of Ok.
        pButton->setAutoDefault(false);
        connect(pButton, &QPushButton::clicked, this, cSize.m_pSlot);
        pLeft->addWidget(pButton);
    }
    pLeft->addStretch();

    auto *pColumns = new QHBoxLayout;
    pColumns->addLayout(pLeft);
    m_pPreview = new QLabel(this);
    m_pPreview->setFrameShape(QFrame::NoFrame);
    pColumns->addWidget(m_pPreview);
    pColumns->addStretch();

    auto *pBottom = new QHBoxLayout;
    m_pHelp = new kalvex::HelpButton(this, sHelpID, QCoreApplication::translate("kalvex::HelpButton", "Help..."));
    m_pHelp->setFixedWidth(80);
    m_pHelp->setAutoDefault(false);
    pBottom->addWidget(m_pHelp, 1);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(sOkText);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &ScreenImageSizeDialog::OnOkay);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pBottom->addWidget(m_pButtons);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addStretch();
    pLayout->addLayout(pBottom);

    // The starting size is set last, because the calls below use the fields, the preview label and
    // the Ok button. The test for a height other than 0 also guards the division that gives the
    // ratio.
    if (cRemembered.m_iWidth != 0 && cRemembered.m_iHeight != 0)
    {
        SetField(*m_pWidth, cRemembered.m_iWidth);
        SetField(*m_pHeight, cRemembered.m_iHeight);
        m_fAspect = float(cRemembered.m_iWidth) / float(cRemembered.m_iHeight);
        UpdatePreview();
        UpdateOkButton();
    }
    else
        OnUseScreenSize();
    m_pButtons->button(QDialogButtonBox::Ok)->setDefault(true);
}

ScreenImageSizeDialog::~ScreenImageSizeDialog() = default;

// Answers from the remembered record, not from the field: it is the last accepted width, and 0 as
// long as no size has been accepted.
int ScreenImageSizeDialog::Width()
{
    return Remembered().m_iWidth;
}

int ScreenImageSizeDialog::Height()
{
    return Remembered().m_iHeight;
}

bool ScreenImageSizeDialog::SaveWithTransparency() const
{
    // A dialog made without the check box answers true.
    return !m_pTransparency || m_pTransparency->isChecked();
}

void ScreenImageSizeDialog::ForgetRememberedValues()
{
    // Returns to the starting values: no size, proportions locked, transparency on. A dialog
    // already open keeps what its fields and boxes show.
    Remembered() = RememberedImageSize();
}

void ScreenImageSizeDialog::UpdatePreview()
{
    if (!m_pPreview)
        return;
    // The longer edge is rendered at 800 and the other follows the ratio, at least 1 pixel. A
    // ratio of 2 gives 800 by 400, a ratio of 0.5 gives 400 by 800, and 1 takes the second branch
    // to give 800 by 800.
    const int iWidth = m_fAspect > 1.0f ? s_iRenderEdge : std::max(int(m_fAspect * float(s_iRenderEdge)), 1);
    const int iHeight = m_fAspect > 1.0f ? std::max(int(float(s_iRenderEdge) / m_fAspect), 1) : s_iRenderEdge;
    const std::unique_ptr<QImage> pRendered = RenderedView(iWidth, iHeight);
    // The frame shows the framing even when nothing could be rendered into it.
    const QImage cScaled = pRendered ? pRendered->scaled(s_iPreviewEdge, s_iPreviewEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     : QImage();
    // With no picture, the size it would have had is computed the same way, so the frame keeps its
    // place and shape.
    const QSize cSize = pRendered ? cScaled.size() : QSize(iWidth, iHeight).scaled(s_iPreviewEdge, s_iPreviewEdge, Qt::KeepAspectRatio);
    // Centres the picture on the canvas. At ratio 2 the picture is 200 by 100, so x is 1 and y is
    // 51.
    const int x = (s_iCanvasEdge - cSize.width()) / 2;
    const int y = (s_iCanvasEdge - cSize.height()) / 2;

    QImage cCanvas(s_iCanvasEdge, s_iCanvasEdge, QImage::Format_ARGB32);
    QPainter cPainter(&cCanvas);
    // A new `QImage` holds undefined pixels, and this mode overwrites them instead of blending
    // with them. It also copies the picture's alpha as it is, so its transparent parts do not show
    // the black fill beneath.
    cPainter.setCompositionMode(QPainter::CompositionMode_Source);
    cPainter.fillRect(cCanvas.rect(), palette().color(QPalette::Active, QPalette::Window));
    // A rectangle made from two points includes both, so it reaches one pixel beyond the picture
    // on each side. For the 200 by 100 picture it runs from (0, 50) to (201, 151); what the
    // picture leaves uncovered is the frame.
    cPainter.fillRect(QRect(QPoint(x - 1, y - 1), QPoint(x + cSize.width(), y + cSize.height())), Qt::black);
    if (!cScaled.isNull())
        cPainter.drawImage(x, y, cScaled);
    cPainter.end();
    m_pPreview->setPixmap(QPixmap::fromImage(cCanvas));
}

void ScreenImageSizeDialog::OnOkay()
{
    RememberedImageSize &cRemembered = Remembered();
    const int iWidth = FieldValue(*m_pWidth);
    const int iHeight = FieldValue(*m_pHeight);
    // The size is stored only as a pair. If either field is empty or 0, the earlier pair stays, so
    // a remembered height is never 0 beside a width that is not.
    if (iWidth > 0 && iHeight > 0)
    {
        cRemembered.m_iWidth = iWidth;
        cRemembered.m_iHeight = iHeight;
    }
    // The check boxes are remembered whatever the size. The transparency choice is left untouched
    // by a dialog that did not offer it.
    cRemembered.m_bConstrain = m_pConstrain->isChecked();
    if (m_pTransparency)
        cRemembered.m_bTransparency = m_pTransparency->isChecked();
    accept();
}

void ScreenImageSizeDialog::OnUseScreenSize()
{
    UseScreenSizeTimes(1);
}

void ScreenImageSizeDialog::OnUse2xScreenSize()
{
    UseScreenSizeTimes(2);
}

void ScreenImageSizeDialog::OnUse4xScreenSize()
{
    UseScreenSizeTimes(4);
}

void ScreenImageSizeDialog::OnWidthChanged(const QString &sText)
{
    const int iWidth = sText.toInt();
    // While locked, the ratio itself stays as it is, so rounding does not build up over several
    // edits and the preview needs no new render. At ratio 2 a width of 1000 gives a height of 500;
    // a width of 1 would give 0 and is raised to 1. An emptied width also gives a height of 1, but
    // Ok goes off because the width is 0.
    if (m_pConstrain->isChecked())
        SetField(*m_pHeight, std::max(int(float(iWidth) / m_fAspect), 1));
    else
    {
        const int iHeight = FieldValue(*m_pHeight);
        // A height of 0 gives infinity, which `TakeUnlockedRatio` finds out of range, so the
        // division by 0 is never made. A width of 0 is counted as 1 to keep the ratio positive.
        TakeUnlockedRatio(iHeight > 0 ? float(std::max(iWidth, 1)) / float(iHeight) : s_fUnbounded);
    }
    UpdateOkButton();
}

void ScreenImageSizeDialog::OnHeightChanged(const QString &sText)
{
    const int iHeight = sText.toInt();
    // The mirror of the width's rule: at ratio 2 a height of 300 gives a width of 600.
    if (m_pConstrain->isChecked())
        SetField(*m_pWidth, std::max(int(float(iHeight) * m_fAspect), 1));
    else
        TakeUnlockedRatio(float(FieldValue(*m_pWidth)) / float(std::max(iHeight, 1)));
    UpdateOkButton();
}

void ScreenImageSizeDialog::OnConstrainChanged(bool bNewState)
{
    // The picture is the same size in both states, so the layout does not move when the box is
    // toggled. Locked draws a bracket joining the two fields; unlocked leaves the plain window
    // colour. The fields and the ratio are not touched here.
    QImage cLink(20, 32, QImage::Format_ARGB32);
    cLink.fill(palette().color(QPalette::Window));
    if (bNewState)
    {
        QPainter cPainter(&cLink);
        cPainter.setPen(Qt::black);
        cPainter.drawLine(0, 0, 10, 0);
        cPainter.drawLine(10, 0, 10, 31);
        cPainter.drawLine(10, 31, 0, 31);
    }
    m_pLink->setPixmap(QPixmap::fromImage(cLink));
}

void ScreenImageSizeDialog::UseScreenSizeTimes(int iFactor)
{
    // A screen of 1920 by 1080 with factor 4 gives 7680 by 4320. The ratio below is taken from the
    // unscaled size, so it is the same for every factor.
    SetField(*m_pWidth, m_iScreenWidth * iFactor);
    SetField(*m_pHeight, m_iScreenHeight * iFactor);
    // The screen's own ratio is always one the preview and the image can take.
    if (m_iScreenWidth > 0 && m_iScreenHeight > 0)
        m_fAspect = float(m_iScreenWidth) / float(m_iScreenHeight);
    m_bRatioInRange = true;
    // Filling the fields from code calls no edit handler, so the preview and the Ok button are
    // brought up to date here.
    UpdatePreview();
    UpdateOkButton();
}

void ScreenImageSizeDialog::TakeUnlockedRatio(float fAspect)
{
    // The result is stored before the early return, because the callers go on to `UpdateOkButton`,
    // which reads it. 5000 by 50 is exactly 100 and passes; 5001 by 50 does not, and the preview
    // then keeps its last framing.
    m_bRatioInRange = fAspect >= s_fSmallestRatio && fAspect <= s_fLargestRatio;
    // A ratio out of range is not kept: a later locked edit would otherwise size the other
    // field from it.
    if (!m_bRatioInRange)
        return;
    m_fAspect = fAspect;
    UpdatePreview();
}

void ScreenImageSizeDialog::UpdateOkButton()
{
    // Must run after each change of the fields or of `m_bRatioInRange`, as nothing else refreshes
    // the button. The field checks are needed beside the ratio: an empty height with a width of 50
    // counts as ratio 50, which is in range.
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(m_bRatioInRange && FieldValue(*m_pWidth) > 0 && FieldValue(*m_pHeight) > 0);
}

} // namespace GUI
