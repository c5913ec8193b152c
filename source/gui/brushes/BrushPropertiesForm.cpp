// The form of the brush page: eleven blocks of controls, top to bottom, and the connections.
#include "gui/brushes/BrushProperties.h"

#include "gui/dialogs/CollapsableFrame.h"
#include "CurveEditor.h"
#include "gui/dialogs/MirrorComboBox.h"
#include "gui/widgets/TextSlider.h"

#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {
namespace {

// A tool tip with a title bar over a description that may hold pictures.
QString RichToolTip(const QString &sTitle, const QString &sDescription)
{
    // The two-argument arg() fills both places in one pass, so a "%2" that happens to stand in the
    // title stays as it is. Two chained arg() calls would scan the title again and put the
    // description there. The text opens with a tag, which makes Qt show the tip as rich text; the
    // pictures in it are found by relative path.
    return QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2").arg(sTitle, sDescription);
}

// Builds a label for column 0 of a frame's grid. The parent is the frame's content widget, the
// same one the controls use, so labels and controls live and die with that body. The label is not
// placed here: the caller still has to add it to the grid. With no name and no text it serves as a
// filler that holds a cell.
QLabel *FormLabel(CollapsableFrame *pFrame, const QString &sName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pFrame->Content());
    // The object name is what findChild searches for, so labels that other code has to look up
    // need one. Without a name the label keeps Qt's default, and a search by name does not find
    // it.
    if (!sName.isEmpty())
        pLabel->setObjectName(sName);
    pFrame->SetupLabel(pLabel);
    return pLabel;
}

// An empty widget that occupies a grid cell, mostly the one beside a check box, which brings its
// own caption and needs no label. It has no layout and so asks for no room, unless the caller
// gives it a size policy or a fixed height. In the grids that are filled by appending it also
// keeps the columns in step.
QWidget *FormSpacer(QWidget *pParent, const QString &sName = QString())
{
    auto *pWidget = new QWidget(pParent);
    if (!sName.isEmpty())
        pWidget->setObjectName(sName);
    return pWidget;
}

// Makes the box unchecked, as Qt does by default, and leaves both the placing and the connection
// to the caller. The name is required here, unlike that of a label or a spacer.
QCheckBox *FormCheckBox(QWidget *pParent, const QString &sName, const QString &sText, const QString &sToolTip = QString())
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(sName);
    if (!sToolTip.isEmpty())
        pBox->setToolTip(sToolTip);
    return pBox;
}

// The range is set before the caller can connect anything, so whatever the slider does to its
// value while it takes the new limits does not reach Update. Callers keep to this order: build
// with FormSlider first, connect afterwards. bGrow is passed on unchanged as m_bAdjustRange.
TextSlider *FormSlider(QWidget *pParent, int iDecimals, const QString &sName, float fMinimum, float fMaximum, bool bGrow)
{
    auto *pSlider = new TextSlider(iDecimals, pParent, sName);
    pSlider->SetRange(fMinimum, fMaximum);
    pSlider->m_bAdjustRange = bGrow;
    return pSlider;
}

QToolButton *FormToolButton(QWidget *pParent, const QString &sName, const char *pIcon, const QString &sToolTip)
{
    auto *pButton = new QToolButton(pParent);
    pButton->setObjectName(sName);
    // The icon path is relative, so Qt resolves it against the working directory of the process. A
    // picture that is not found raises no error: the button just appears without one.
    pButton->setIcon(QIcon(QString::fromLatin1(pIcon)));
    pButton->setAutoRaise(true);
    // This width is tied to the stamp preview under the buttons. Four buttons of 15 pixels take 60
    // of the preview's 75, which leaves 15 for the column kept empty between the first button and
    // the other three. A change to one number calls for a look at the other.
    pButton->setFixedWidth(15);
    pButton->setToolTip(sToolTip);
    return pButton;
}

// The frame for blocks that carry no title. With the header hidden it looks like a plain grid of
// labels and controls, while the label helper and the content widget work as in the titled frames.
CollapsableFrame *FormUntitledFrame(QWidget *pParent)
{
    auto *pFrame = new CollapsableFrame(pParent, QString(), QString(), 2, true, false);
    pFrame->SetHeaderVisible(false);
    pFrame->Grid()->setSpacing(2);
    // Column 1 holds the controls. A common minimum of 120 pixels keeps the sliders of the
    // separate untitled frames from shrinking to different widths, since each frame has a grid of
    // its own that knows nothing of the others.
    pFrame->Grid()->setColumnMinimumWidth(1, 120);
    return pFrame;
}

// A group box's grid keeps the style's side margins and drops the top and bottom ones.
void FormNarrowGrid(QGridLayout *pGrid, QWidget *pBox)
{
    // The margins are asked of the box's own style and not written as numbers, so the contents
    // keep the side distance that the running platform style uses.
    const int iLeft = pBox->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int iRight = pBox->style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    pGrid->setContentsMargins(iLeft, 0, iRight, 0);
}

} // namespace

// Creates the controls and stacks the blocks in the order of the addWidget calls on the page
// layout. Most controls are held only by their object names, so a renamed control breaks each
// findChild that asks for the old name; a few are also kept in members. It has to run before
// Connect, which looks up four sliders made here. It is meant for one run: a widget accepts one
// layout, and a second pass would also create a second set of controls with the same names.
void BrushProperties::BuildForm()
{
    auto *pPage = new QVBoxLayout(this);
    pPage->setAlignment(Qt::AlignTop);
    // The page is pinned to the size hint of its layout and cannot be resized by hand. When a
    // block is hidden or shown, the hint changes and the page follows it, so no code has to adjust
    // the height.
    pPage->setSizeConstraint(QLayout::SetFixedSize);
    pPage->setSpacing(3);
    pPage->setContentsMargins(0, 0, 0, 0);

    // Block 1: colour, mode, channels, size, strength, mirror and inversion.
    {
        CollapsableFrame *pFrame = FormUntitledFrame(this);
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        const QString sBlurTip = tr("blurRadiusToolTip");
        // Blur radius and colour share row 0: both labels go to cell 0,0 and both controls to cell
        // 0,1. This works because the layout ignores hidden widgets and the blur pair starts
        // hidden. Code that shows one pair must hide the other, or the two are drawn on top of
        // each other.
        QLabel *pBlurLabel = FormLabel(pFrame, QStringLiteral("BlurRadius_label"), tr("Blur Radius"));
        pBlurLabel->setToolTip(sBlurTip);
        pBlurLabel->hide();
        pGrid->addWidget(pBlurLabel, 0, 0);
        TextSlider *pBlur = FormSlider(pBody, 3, QStringLiteral("BlurRadius"), 0.0f, 100.0f, true);
        pBlur->setToolTip(sBlurTip);
        // Released, not valueChanged: Update runs once when the drag ends and not for each step on
        // the way.
        connect(pBlur, &TextSlider::sliderReleased, this, &BrushProperties::Update);
        pBlur->hide();
        pGrid->addWidget(pBlur, 0, 1);

        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("Color_label"), tr("Colour")), 0, 0);
        auto *pSwatch = new QFrame(pBody);
        pSwatch->setObjectName(QStringLiteral("Color"));
        pSwatch->setFixedSize(60, 16);
        // Makes Qt fill the frame with the background colour of its palette, so the swatch can
        // show a colour through its palette without any painting code.
        pSwatch->setAutoFillBackground(true);
        pSwatch->setFrameShape(QFrame::Box);
        // A QFrame has no click signal. The page watches the swatch's events through its event
        // filter instead, so a click on the swatch is handled there and not in a slot connected
        // here.
        pSwatch->installEventFilter(this);
        pGrid->addWidget(pSwatch, 0, 1);

        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("Mode_label"), tr("Mode")), 1, 0);
        auto *pMode = new QComboBox(pBody);
        pMode->setObjectName(QStringLiteral("Mode"));
        // The order of the list fixes the index of each mode, from 0 for Normal to 4 for Erase.
        // The shown text is translated, so the index is what stays the same across languages. A
        // new mode belongs at the end if the existing numbers are to keep their meaning.
        for (const char *pItem : {"Normal", "Difference", "Lighten", "Darken", "Erase"})
            pMode->addItem(QIcon(), tr(pItem));
        // Has to follow the filling of the list: the size hint is measured from the entries, and
        // before that it would describe an empty box. The cap keeps the combo from stretching over
        // the whole column.
        pMode->setMaximumWidth(pMode->sizeHint().width());
        // The activated signal comes only from a choice by the user. Code that calls
        // setCurrentIndex does not set off Update, in contrast to the check boxes below, whose
        // toggled signal fires for setChecked as well.
        connect(pMode, &QComboBox::activated, this, &BrushProperties::Update);
        pGrid->addWidget(pMode, 1, 1);

        pGrid->addWidget(FormSpacer(pBody), 2, 0);
        // The four channel boxes sit in a widget of their own with a row layout, so together they
        // take one cell of the grid.
        auto *pChannels = new QWidget(pBody);
        auto *pChannelRow = new QHBoxLayout(pChannels);
        // The second argument of tr is a note that tells translators what the single letter stands
        // for and keeps it apart from the same letter used elsewhere. It is not displayed.
        const struct
        {
            const char *m_pName;
            QString m_sText;
        } aChannels[] = {{"ChRed", tr("R", "R for Red")},
                         {"ChGreen", tr("G", "G for Green")},
                         {"ChBlue", tr("B", "B for Blue")},
                         {"ChAlpha", tr("A", "A for Alpha channel")}};
        for (const auto &cChannel : aChannels)
        {
            QCheckBox *pBox = FormCheckBox(pChannels, QString::fromLatin1(cChannel.m_pName), cChannel.m_sText);
            connect(pBox, &QCheckBox::toggled, this, &BrushProperties::Update);
            pChannelRow->addWidget(pBox);
        }
        pGrid->addWidget(pChannels, 2, 1);

        const QString sSizeTip = tr("Adjust the size of the brush");
        QLabel *pSizeLabel = FormLabel(pFrame, QStringLiteral("Size_label"), tr("Size"));
        pSizeLabel->setToolTip(sSizeTip);
        pGrid->addWidget(pSizeLabel, 3, 0);
        // Size and Strength get neither a range nor a connection here. Connect attaches their
        // slots later, so nothing done to them while the form is being built can reach the brush.
        auto *pSize = new TextSlider(3, pBody, QStringLiteral("Size"));
        pSize->setToolTip(sSizeTip);
        pGrid->addWidget(pSize, 3, 1);

        const QString sStrengthTip = tr("Adjust the strength of the brush");
        QLabel *pStrengthLabel = FormLabel(pFrame, QStringLiteral("Strength_label"), tr("Strength"));
        pStrengthLabel->setToolTip(sStrengthTip);
        pGrid->addWidget(pStrengthLabel, 4, 0);
        auto *pStrength = new TextSlider(3, pBody, QStringLiteral("Strength"));
        pStrength->setToolTip(sStrengthTip);
        pGrid->addWidget(pStrength, 4, 1);

        const QString sMirrorTip = tr("Automatically mirror the brush strokes across the specified axis");
        QLabel *pMirrorLabel = FormLabel(pFrame, QStringLiteral("Mirror_label"), tr("Mirror"));
        pMirrorLabel->setToolTip(sMirrorTip);
        pGrid->addWidget(pMirrorLabel, 5, 0);
        auto *pMirror = new kalvex::MirrorComboBox(pBody, QStringLiteral("Mirror"));
        // As with the modes, the position is the identity: Off is 0, X to Z are 1 to 3, the local
        // axes 4 to 6 and Tangent 7.
        for (const char *pItem : {"Off", "X", "Y", "Z", "Local X", "Local Y", "Local Z", "Tangent"})
            pMirror->addItem(tr(pItem));
        pMirror->setMaximumWidth(pMirror->sizeHint().width());
        // The owner may be null, and then the combo goes without its filter. When it is set, it
        // sees the events of the combo before the combo itself does. The selection and direction
        // combos follow the same rule.
        if (m_pOwner)
            pMirror->installEventFilter(m_pOwner);
        pMirror->setToolTip(sMirrorTip);
        connect(pMirror, &QComboBox::activated, this, &BrushProperties::UpdateMirror);
        // The highlighted signal fires while the user moves through the open list, so
        // ShowMirrorAxis runs before anything is chosen, while UpdateMirror waits for the actual
        // choice. The departed signal leads to the same slot, which therefore serves both cases.
        connect(pMirror, &QComboBox::highlighted, this, &BrushProperties::ShowMirrorAxis);
        connect(pMirror, &kalvex::MirrorComboBox::departed, this, &BrushProperties::ShowMirrorAxis);
        pGrid->addWidget(pMirror, 5, 1);

        pGrid->addWidget(FormSpacer(pBody), 6, 0);
        m_pInvertFunction = FormCheckBox(pBody, QStringLiteral("InvertFunction"), tr("Invert Function"),
                                     tr("Invert the effect of the brush so that raised areas are lowered and vice versa"));
        connect(m_pInvertFunction, &QCheckBox::toggled, this, &BrushProperties::Update);
        pGrid->addWidget(m_pInvertFunction, 6, 1);
        pPage->addWidget(pFrame);
    }

    // Block 2: the stamp image, its tools and preview, and its randomisation.
    {
        // Created without a parent. Adding it to the page layout at the end of this block makes
        // the page its parent, and from then on the page deletes it.
        m_pUseStamp = new QGroupBox(tr("Use Stamp Image"));
        m_pUseStamp->setObjectName(QStringLiteral("Use Stamp Image"));
        m_pUseStamp->setCheckable(true);
        // A checkable group box starts out checked, so it is switched off explicitly. This happens
        // before the connection to OnActive, so building the form does not trigger that slot.
        // While the box is unchecked Qt disables the widgets in it, the nested Randomize group
        // included.
        m_pUseStamp->setChecked(false);
        m_pUseStamp->setToolTip(RichToolTip(tr("Use Stamp Image"),
            tr("Use a stamp (image) to control the imprint of your brush.\n<p><img src=\"./Icons/tooltips/useStampA.png\">\n<br>Stroke with no stamp\n<p><img src=\"./Icons/tooltips/useStampB.png\">\n<br>Stroke with a stamp (an image of leaves)")));
        connect(m_pUseStamp, &QGroupBox::toggled, this, &BrushProperties::OnActive);
        auto *pRow = new QHBoxLayout(m_pUseStamp);
        auto *pTools = new QGridLayout;
        pTools->setContentsMargins(0, 0, 0, 0);
        pTools->setSpacing(0);
        pRow->addLayout(pTools);

        m_pOrientToStroke = FormToolButton(m_pUseStamp, QStringLiteral("OrientToStroke"), "Icons/orientToStroke.png",
            RichToolTip(tr("Orient To Stroke"),
                 tr("Make the stamp orientation follow your brush stroke.\n<p><img src=\"./Icons/tooltips/orientA.png\">\n<br>Orient to Stroke OFF.\n<p><img src=\"./Icons/tooltips/orientB.png\">\n<br>Orient to Stroke ON.")));
        m_pOrientToStroke->setCheckable(true);
        connect(m_pOrientToStroke, &QToolButton::toggled, this, &BrushProperties::Update);
        pTools->addWidget(m_pOrientToStroke, 0, 0);
        QToolButton *pRotate = FormToolButton(m_pUseStamp, QStringLiteral("RotateStamp"), "Icons/spin.png",
                                          tr("Rotate: Rotate stamp clockwise"));
        connect(pRotate, &QToolButton::clicked, this, &BrushProperties::OnStampRotate);
        pTools->addWidget(pRotate, 0, 2);
        QToolButton *pFlipX = FormToolButton(m_pUseStamp, QStringLiteral("FlipXStamp"), "Icons/flipX.png",
                                         tr("Horizontal Flip: Flip stamp horizontally"));
        connect(pFlipX, &QToolButton::clicked, this, &BrushProperties::OnStampFlipX);
        pTools->addWidget(pFlipX, 0, 3);
        QToolButton *pFlipY = FormToolButton(m_pUseStamp, QStringLiteral("FlipYStamp"), "Icons/flipY.png",
                                         tr("Vertical Flip: Flip stamp vertically"));
        connect(pFlipY, &QToolButton::clicked, this, &BrushProperties::OnStampFlipY);
        pTools->addWidget(pFlipY, 0, 4);
        auto *pPreview = new QLabel(m_pUseStamp);
        pPreview->setObjectName(QStringLiteral("Image"));
        pPreview->setFrameShape(QFrame::Box);
        pPreview->setFixedSize(75, 75);
        // The preview spans all five button columns. Column 1 has no button and forms the gap
        // between the orientation switch and the three buttons that change the stamp.
        pTools->addWidget(pPreview, 1, 0, 1, 5);
        QWidget *pFill = FormSpacer(m_pUseStamp);
        // Takes up the spare height below the preview. The Randomize group beside it is taller,
        // and without this filler the extra height would spread between the buttons and the
        // picture.
        pFill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        pTools->addWidget(pFill, 2, 0);

        auto *pRandomize = new QGroupBox(tr("Randomize"), m_pUseStamp);
        pRandomize->setObjectName(QStringLiteral("Randomize"));
        pRandomize->setCheckable(true);
        pRandomize->setToolTip(tr("Randomly vary the position or size of stamps along your stroke by adjusting the controls below"));
        // Connected after setCheckable, which turns the check mark on, so that first change does
        // not call Update. Later changes do, whether they come from the user or from code.
        connect(pRandomize, &QGroupBox::toggled, this, &BrushProperties::Update);
        auto *pJitters = new QGridLayout(pRandomize);
        pJitters->setContentsMargins(1, 0, 0, 0);
        // One row for each vertical slider. The first field is the address of the member that will
        // hold the slider, so the loop can fill five different members with one statement. The
        // position in the table is also the grid column: RotateJitter lands in column 0 and
        // StrengthJitter in column 4. DummyJitter is the one whose tool tip describes the vertical
        // position.
        const struct
        {
            QSlider **m_ppSlider;
            const char *m_pName;
            const char *m_pIcon;
            QString m_sToolTip;
        } aJitters[] = {
            {&m_pRotateJitter, "RotateJitter", "Icons/spin.png",
             RichToolTip(tr("Randomize Stamp Rotation"),
                  tr("Randomly rotate the stamps along the stroke.\n<br>Note: This has no effect if Orient to Stroke is on.\n<p><img src=\"./Icons/tooltips/randomRotateA.png\">\n<br>Randomize Stamp Rotation OFF\n<p><img src=\"./Icons/tooltips/randomRotateB.png\">\n<br>Randomize Stamp Rotation ON."))},
            {&m_pPositionJitter, "PositionJitter", "Icons/jitterX.png",
             RichToolTip(tr("Randomize Stamp Horizontal Position"),
                  tr("Randomly offset the stamps horizontally as you stroke.\n<p><img src=\"./Icons/tooltips/randomHorizontalOffset.png\">\n<br>The same vertical stroke produces different\n<br>results with Randomize Stamp Horizontal Position\n<br>set OFF (left) and ON (right)."))},
            {&m_pDummyJitter, "DummyJitter", "Icons/jitterY.png",
             RichToolTip(tr("Randomize Stamp Vertical Position"),
                  tr("Randomly offset the stamps vertically as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>A horizontal stroke with Randomize Stamp Vertical OFF\n<p><img src=\"./Icons/tooltips/randomVerticalOffsetB.png\">\n<br>The same stroke with Randomize Stamp Vertical ON."))},
            {&m_pScaleJitter, "ScaleJitter", "Icons/scale.png",
             RichToolTip(tr("Randomize Stamp Size"),
                  tr("Randomly vary the stamp size as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>Randomize Stamp Size OFF\n<p><img src=\"./Icons/tooltips/randomSizeB.png\">\n<br>Randomize Stamp Size ON."))},
            {&m_pStrengthJitter, "StrengthJitter", "Icons/strength.png",
             RichToolTip(tr("Randomize Stamp Strength"),
                  tr("Randomly vary the stamp strength as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>Randomize Stamp Strength OFF\n<p><img src=\"./Icons/tooltips/randomStrengthB.png\">\n<br>Randomize Stamp Strength ON."))},
        };
        int iColumn = 0;
        for (const auto &cJitter : aJitters)
        {
            auto *pSlider = new QSlider(Qt::Vertical, pRandomize);
            pSlider->setObjectName(QString::fromLatin1(cJitter.m_pName));
            // The range is set before the connection, and the value stays at 0, so the loop causes
            // no Update while later sliders of the table do not exist yet and their members are
            // still unset.
            pSlider->setRange(0, 100);
            pSlider->setFixedHeight(50);
            pSlider->setToolTip(cJitter.m_sToolTip);
            connect(pSlider, &QSlider::valueChanged, this, &BrushProperties::Update);
            pJitters->addWidget(pSlider, 0, iColumn, Qt::AlignHCenter);
            auto *pIcon = new QLabel(pRandomize);
            pIcon->setPixmap(QIcon(QString::fromLatin1(cJitter.m_pIcon)).pixmap(16, 16));
            pIcon->setAlignment(Qt::AlignCenter);
            // The icon carries the same tip as its slider, since it is the only caption the slider
            // has.
            pIcon->setToolTip(cJitter.m_sToolTip);
            pJitters->addWidget(pIcon, 1, iColumn, Qt::AlignHCenter);
            *cJitter.m_ppSlider = pSlider;
            ++iColumn;
        }
        m_pFlipRandomizeX = FormCheckBox(pRandomize, QStringLiteral("FlipRandomizeX"), tr("Horizontal Flips"),
                                     tr("Randomly flip the stamp horizontally as you stroke"));
        connect(m_pFlipRandomizeX, &QCheckBox::toggled, this, &BrushProperties::Update);
        // Spans several slider columns so that the caption does not have to fit into the narrow
        // first one and push the sliders apart.
        pJitters->addWidget(m_pFlipRandomizeX, 2, 0, 1, 4);
        m_pFlipRandomizeY = FormCheckBox(pRandomize, QStringLiteral("FlipRandomizeY"), tr("Vertical Flips"),
                                     tr("Randomly flip the stamp vertically as you stroke"));
        connect(m_pFlipRandomizeY, &QCheckBox::toggled, this, &BrushProperties::Update);
        pJitters->addWidget(m_pFlipRandomizeY, 3, 0, 1, 4);
        QWidget *pRandomFill = FormSpacer(pRandomize);
        pRandomFill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        pJitters->addWidget(pRandomFill, 4, 0);
        pRow->addWidget(pRandomize);
        pPage->addWidget(m_pUseStamp);
    }

    // Blocks 3 and 4: stamp spacing and steady stroke, each a checkable group with a distance.
    const QString sSpacingTip = tr("Turn this on to force the stamps to be spread out along the stroke, rather than building up continually.\n<p><img src=\"./Icons/tooltips/stampSpaceNarrow.png\">\n<br>Narrow Stamp Spacing\n<p><img src=\"./Icons/tooltips/stampSpaceWide.png\">\n<br>Wide Stamp Spacing");
    const QString sSpacingDistanceTip = tr("<p>Adjust the minimum space between stamps\n<p><img src=\"./Icons/tooltips/stampSpaceNarrow.png\">\n<br>Narrow Stamp Spacing\n<p><img src=\"./Icons/tooltips/stampSpaceWide.png\">\n<br>Wide Stamp Spacing");
    const QString sSteadyTip = tr("Turn this on to get fine control over the brush stroke.\n<p>When steady stroke is on, the brush does not move\n<br>with the cursor. Instead, the brush follows the\n<br>cursor by the distance you set. This allows for\n<br>smoother lines and cleaner corners.\n<p><img src=\"./Icons/tooltips/steady.png\">\n<br>Brush does nothing (left) until cursor moves\n<br>some minimum distance (right).");
    // The two groups differ only in names, texts and the upper limit of the distance: 100 for the
    // stamp spacing and 10 for the steady stroke. The box names do not match the titles;
    // CurvedStroke is the spacing group and LazyMouse the steady stroke, and lookups have to use
    // these names.
    const struct
    {
        const char *m_pBox;
        QString m_sTitle;
        QString m_sToolTip;
        const char *m_pLabel;
        QString m_sLabelTip;
        const char *m_pSlider;
        float m_fMaximum;
    } aGroups[] = {
        {"CurvedStroke", tr("Stamp Spacing"), RichToolTip(tr("Stamp Spacing"), sSpacingTip), "StrokeQuality_label",
         RichToolTip(tr("Stamp Spacing Distance"), sSpacingDistanceTip), "StrokeQuality", 100.0f},
        {"LazyMouse", tr("Steady Stroke"), RichToolTip(tr("Steady Stroke"), sSteadyTip), "LazyMouseDistance_label",
         RichToolTip(tr("Steady Stroke"), sSteadyTip), "LazyMouseDistance", 10.0f},
    };
    for (const auto &cGroup : aGroups)
    {
        auto *pBox = new QGroupBox(cGroup.m_sTitle, this);
        pBox->setObjectName(QString::fromLatin1(cGroup.m_pBox));
        pBox->setCheckable(true);
        pBox->setToolTip(cGroup.m_sToolTip);
        // Here the signal is clicked, not toggled as for the stamp and Randomize groups. Update
        // runs when the user switches the group, but not when code calls setChecked, so code that
        // does so must call Update itself if it needs the effect.
        connect(pBox, &QGroupBox::clicked, this, &BrushProperties::Update);
        auto *pGrid = new QGridLayout(pBox);
        FormNarrowGrid(pGrid, pBox);
        auto *pLabel = new QLabel(tr("Distance"), pBox);
        pLabel->setObjectName(QString::fromLatin1(cGroup.m_pLabel));
        pLabel->setToolTip(cGroup.m_sLabelTip);
        pGrid->addWidget(pLabel, 0, 0);
        TextSlider *pSlider = FormSlider(pBox, 2, QString::fromLatin1(cGroup.m_pSlider), 0.0f, cGroup.m_fMaximum, true);
        // The distance, unlike the check mark of its group, reports each change of value,
        // including those during a drag.
        connect(pSlider, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pSlider, 0, 1);
        pPage->addWidget(pBox);
    }

    // Block 5: the quick buildup of the brisk carve tools.
    {
        CollapsableFrame *pFrame = FormUntitledFrame(this);
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        pGrid->addWidget(FormSpacer(pBody, QStringLiteral("BriskcarveBuildupSpace")), 0, 0);
        QCheckBox *pBuildup = FormCheckBox(pBody, QStringLiteral("BriskcarveBuildup"), tr("Brisk Carve buildup"),
                                       tr("Brisk Carve buildup"));
        connect(pBuildup, &QCheckBox::toggled, this, &BrushProperties::Update);
        pGrid->addWidget(pBuildup, 0, 1);
        const QString sRateTip = tr("Adjust how quickly the brush effect grows to reach its maximum");
        QLabel *pRateLabel = FormLabel(pFrame, QStringLiteral("BriskcarveBuildupRate_label"), tr("Buildup"));
        pRateLabel->setToolTip(sRateTip);
        pGrid->addWidget(pRateLabel, 1, 0);
        // The lower limit is 1, so the rate cannot be set to zero on the slider, and with no
        // decimals it is shown as a whole number. The range is passed as one that does not adjust.
        TextSlider *pRate = FormSlider(pBody, 0, QStringLiteral("BriskcarveBuildupRate"), 1.0f, 100.0f, false);
        pRate->setToolTip(sRateTip);
        connect(pRate, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pRate, 1, 1);
        pPage->addWidget(pFrame);
    }

    // Blocks 6 and 7: flood buttons.
    {
        auto *pFlood = new QPushButton(tr("Flood"), this);
        pFlood->setObjectName(QStringLiteral("Flood"));
        // The size is taken once, from the translated caption and the font in use at this moment.
        // A caption changed later would not make the button wider.
        pFlood->setFixedSize(pFlood->sizeHint());
        pFlood->setToolTip(RichToolTip(tr("Flood"),
            tr("Apply the brush to the whole mesh at the same time.\n<p>\n<img src=\"./Icons/tooltips/floodFill.png\">\n<br>The basic head model (left), flooded with the\n<br>sculpt brush (right).")));
        // The pressed signal fires as the mouse button goes down, so the flood starts at once and
        // cannot be called off by moving away before the release, as it could with clicked. The
        // camera variant behaves the same way.
        connect(pFlood, &QPushButton::pressed, this, &BrushProperties::OnFlood);
        pPage->addWidget(pFlood, 0, Qt::AlignHCenter);
        auto *pFromCamera = new QPushButton(tr("Flood From Camera"), this);
        pFromCamera->setObjectName(QStringLiteral("FloodFromCamera"));
        pFromCamera->setFixedSize(pFromCamera->sizeHint());
        connect(pFromCamera, &QPushButton::pressed, this, &BrushProperties::OnFloodFromCamera);
        pPage->addWidget(pFromCamera, 0, Qt::AlignHCenter);
    }

    // Block 8: the falloff curve.
    {
        auto *pFrame = new CollapsableFrame(this, tr("Falloff"), QStringLiteral("Falloff"), 2, true, true);
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        pGrid->setSpacing(2);
        // The empty label takes the first cell so that the curve, appended next, lands in the
        // second column. The spacer after the curve does the same for the row of buttons. Leaving
        // out either filler would shift the widgets that follow it by one cell.
        pGrid->addWidget(FormLabel(pFrame, QString(), QString()));
        auto *pCurve = new kalvex::CurveEditor(pBody, "FalloffCurve", true);
        pCurve->setFixedSize(130, 130);
        pGrid->addWidget(pCurve);
        pGrid->addWidget(FormSpacer(pBody));
        auto *pButtons = new QWidget(pBody);
        auto *pButtonRow = new QHBoxLayout(pButtons);
        QCheckBox *pSnap = FormCheckBox(pButtons, QStringLiteral("Snap"), tr("Snap"));
        pSnap->setFixedWidth(64);
        connect(pSnap, &QCheckBox::toggled, this, &BrushProperties::Update);
        pButtonRow->addWidget(pSnap);
        m_pFalloffStore = new QPushButton(tr("Store To"), pButtons);
        m_pFalloffStore->setObjectName(QStringLiteral("FalloffStore"));
        m_pFalloffStore->setFixedSize(64, 20);
        // The button has no clicked connection; the page receives its events in the event filter.
        // The stamp block has a second button with the same caption that is handled in the same
        // way, and both are kept in members as well as under names of their own.
        m_pFalloffStore->installEventFilter(this);
        pButtonRow->addWidget(m_pFalloffStore);
        pGrid->addWidget(pButtons);
        pPage->addWidget(pFrame);
    }

    // Block 9: the advanced options.
    {
        auto *pFrame = new CollapsableFrame(this, tr("Advanced"), QString(), 2, true, true);
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        pGrid->setSpacing(2);
        pGrid->setHorizontalSpacing(0);
        int iRow = 0;
        // Adds one row made of a spacer and a check box that reports to Update. The counter is
        // read for the spacer and raised only when the box is placed, so both stand in the same
        // row; the two additions must keep this order. It captures by reference, which is fine
        // because it is called only within this block.
        auto Check = [&](const char *pSpace, const char *pName, const QString &sText, const QString &sToolTip) {
            pGrid->addWidget(FormSpacer(pBody, QString::fromLatin1(pSpace)), iRow, 0);
            QCheckBox *pBox = FormCheckBox(pBody, QString::fromLatin1(pName), sText, sToolTip);
            connect(pBox, &QCheckBox::toggled, this, &BrushProperties::Update);
            pGrid->addWidget(pBox, iRow++, 1);
        };
        // The counterpart for numbers: a label and a slider in one row, with the counter again
        // raised by the second addition. The fixed limits are passed on with bGrow off.
        auto Number = [&](const char *pLabel, const QString &sText, const char *pName, int iDecimals, float fMinimum,
                          float fMaximum) {
            pGrid->addWidget(FormLabel(pFrame, QString::fromLatin1(pLabel), sText), iRow, 0);
            TextSlider *pSlider = FormSlider(pBody, iDecimals, QString::fromLatin1(pName), fMinimum, fMaximum, false);
            connect(pSlider, &TextSlider::valueChanged, this, &BrushProperties::Update);
            pGrid->addWidget(pSlider, iRow++, 1);
        };
        // Row 0 is written out by hand because its first cell holds a label and not a spacer. The
        // helpers then continue at row 1, so Radius % ends up in row 5 and Smooth&&Paint Values in
        // row 11.
        pGrid->addWidget(FormLabel(pFrame, QString(), QString()), iRow, 0);
        QCheckBox *pRemember = FormCheckBox(pBody, QStringLiteral("RememberSize"), tr("Remember Size"),
                                        tr("Make this brush keep its size independently from the other brushes"));
        connect(pRemember, &QCheckBox::toggled, this, &BrushProperties::Update);
        pGrid->addWidget(pRemember, iRow++, 1);
        Check("", "OrientToSurface", tr("Orient To Surface"),
              tr("Orient the brush ring display to the surface. This does not influence the effect of the brush."));
        Check("ProjectThroughSpace", "ProjectThrough", tr("Project Through"), QString());
        Check("AffectAllLayersSpace", "AffectAllLayers", tr("Affect All Layers"), QString());
        Check("PreventOverlapSpace", "PreventOverlap", tr("Prevent Overlap"), QString());
        Number("RadiusPercentage_label", tr("Radius %"), "RadiusPercentage", 0, 1.0f, 100.0f);
        Check("SnapToCurveSpace", "SnapToCurve", tr("Snap To Curve"), QString());
        Number("SnapDistance_label", tr("Snap Distance"), "SnapDistance", 0, 1.0f, 100.0f);
        Check("UpdatePlaneSpace", "UpdatePlane", tr("Update Plane"), tr("Update the plane after each new stamp"));
        Check("WholeStrokeSpace", "WholeStroke", tr("Whole Stroke"),
              tr("If checked the plane will be calculated from all the vertices affected by the stroke so far, otherwise only the vertices from the latest stamp will be used"));
        Check("SmoothValuesSpace", "SmoothValues", tr("Smooth Values"), tr("Smooths the values instead of painting"));
        // In a check box caption a single ampersand marks the shortcut letter. The doubled one is
        // shown as one plain ampersand.
        Check("SmoothAndPaintSpace", "SmoothAndPaint", tr("Smooth&&Paint Values"), tr("Smooths and paint the values"));

        // From here on the controls are appended: two to a row, since the grid has two columns.
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("FlattenOffset_label"), tr("Flatten Offset")));
        TextSlider *pFlatten = FormSlider(pBody, 3, QStringLiteral("FlattenOffset"), -10.0f, 10.0f, false);
        connect(pFlatten, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pFlatten);
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("BuildupRate_label"), tr("Buildup Rate")));
        TextSlider *pBuildupRate = FormSlider(pBody, 0, QStringLiteral("BuildupRate"), 1.0f, 50.0f, false);
        connect(pBuildupRate, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pBuildupRate);
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("SelectionMode_label"), tr("Selection Mode")));
        auto *pSelection = new QComboBox(pBody);
        pSelection->setObjectName(QStringLiteral("SelectionMode"));
        pSelection->addItem(tr("Paint"));
        pSelection->addItem(tr("Rectangle"));
        pSelection->setMaximumWidth(pSelection->sizeHint().width());
        if (m_pOwner)
            pSelection->installEventFilter(m_pOwner);
        connect(pSelection, &QComboBox::activated, this, &BrushProperties::UpdateSelection);
        pGrid->addWidget(pSelection);
        // Two flat boxes of 2 pixels, one for each column, look like one thin line across the
        // grid. It takes both of them: with one, the pairs after it would be out of step.
        for (const char *pName : {"PenPressureSep1", "PenPressureSep2"})
        {
            auto *pLine = new QGroupBox(pBody);
            pLine->setObjectName(QString::fromLatin1(pName));
            pLine->setFlat(true);
            pLine->setFixedHeight(2);
            pGrid->addWidget(pLine);
        }
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("PenPressure_label"), tr("Pen Pressure:")));
        // Fills the cell beside the heading, which has no control of its own, so that the Min Size
        // label starts a new row.
        QWidget *pGap = FormSpacer(pBody);
        pGap->setFixedHeight(10);
        pGrid->addWidget(pGap);
        const QString sMinSizeTip = tr("The brush size for the pen at its lightest touch.<br>To ignore pen pressure, set this to 100%.");
        QLabel *pMinSizeLabel = FormLabel(pFrame, QStringLiteral("MinSize_label"), tr("Min Size %"));
        pMinSizeLabel->setToolTip(sMinSizeTip);
        pGrid->addWidget(pMinSizeLabel);
        // No connection is made here for the two pen sliders; Connect ties their valueChanged to
        // Update. The value is a percentage, and at 100 the lightest touch already gives the full
        // size, which is how pen pressure is switched off.
        TextSlider *pMinSize = FormSlider(pBody, 0, QStringLiteral("MinSize"), 0.0f, 100.0f, true);
        pMinSize->setToolTip(sMinSizeTip);
        pGrid->addWidget(pMinSize);
        const QString sMinStrengthTip = tr("The brush strength for the pen at its lightest touch.<br>To ignore pen pressure, set this to 100%.");
        QLabel *pMinStrengthLabel = FormLabel(pFrame, QStringLiteral("MinStrength_label"), tr("Min Strength %"));
        pMinStrengthLabel->setToolTip(sMinStrengthTip);
        pGrid->addWidget(pMinStrengthLabel);
        TextSlider *pMinStrength = FormSlider(pBody, 0, QStringLiteral("MinStrength"), 0.0f, 100.0f, true);
        pMinStrength->setToolTip(sMinStrengthTip);
        pGrid->addWidget(pMinStrength);
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("Direction_label"), tr("Direction ")));
        // The list gets no entries here. For that reason its width is not capped by the size hint
        // as in the other combos: the hint would be that of an empty list.
        auto *pDirection = new QComboBox(pBody);
        pDirection->setObjectName(QStringLiteral("Direction"));
        pDirection->setToolTip(tr("Adjust the direction in which this brush pushes/pulls the surface"));
        if (m_pOwner)
            pDirection->installEventFilter(m_pOwner);
        connect(pDirection, &QComboBox::activated, this, &BrushProperties::UpdateDir);
        pGrid->addWidget(pDirection);
        pPage->addWidget(pFrame);
    }

    // Block 10: the stamp file, kept for the help texts and never shown.
    {
        auto *pFrame = new CollapsableFrame(this, tr("Stamp"), QString(), 2, true, true);
        // An explicit hide outlasts the showing of the page, so the frame does not come up
        // together with its parent. The widgets in it still exist, can be found by name, and still
        // call their slots when code changes their values.
        pFrame->hide();
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("stamp_label"), QString()));
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("ImageName_label"), tr("Image")));
        auto *pName = new QLineEdit(pBody);
        pName->setObjectName(QStringLiteral("ImageName"));
        // The user can select and copy the name but not edit it; the text changes only through
        // code.
        pName->setReadOnly(true);
        pGrid->addWidget(pName);
        pGrid->addWidget(FormSpacer(pBody));
        auto *pButtons = new QWidget(pBody);
        auto *pButtonRow = new QHBoxLayout(pButtons);
        auto *pImport = new QPushButton(tr("Import"), pButtons);
        pImport->setObjectName(QStringLiteral("ImportButton"));
        pImport->setFixedSize(64, 20);
        connect(pImport, &QPushButton::clicked, this, &BrushProperties::OnImport);
        pButtonRow->addWidget(pImport);
        m_pStampStore = new QPushButton(tr("Store To"), pButtons);
        m_pStampStore->setObjectName(QStringLiteral("StampStore"));
        m_pStampStore->setFixedSize(64, 20);
        m_pStampStore->installEventFilter(this);
        pButtonRow->addWidget(m_pStampStore);
        pGrid->addWidget(pButtons);
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("StampRotate_label"), tr("Rotate")));
        TextSlider *pRotate = FormSlider(pBody, 0, QStringLiteral("StampRotate"), 0.0f, 360.0f, true);
        connect(pRotate, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pRotate);
        pGrid->addWidget(FormLabel(pFrame, QStringLiteral("StampVisibility_label"), tr("Visibility")));
        TextSlider *pVisibility = FormSlider(pBody, 0, QStringLiteral("StampVisibility"), 0.0f, 100.0f, true);
        connect(pVisibility, &TextSlider::valueChanged, this, &BrushProperties::Update);
        pGrid->addWidget(pVisibility);
        pPage->addWidget(pFrame);
    }

    // Block 11: the stroke options of the stamp, never shown.
    {
        auto *pFrame = new CollapsableFrame(this, tr("Stroke"), QString(), 2, true, true);
        // Hidden like the stamp frame above, with the same effect: both boxes remain usable from
        // code through their members, and a setChecked that changes one of them still calls
        // Update.
        pFrame->hide();
        QWidget *pBody = pFrame->Content();
        QGridLayout *pGrid = pFrame->Grid();
        pGrid->addWidget(FormSpacer(pBody));
        // The captions of the two boxes are literals outside tr, so they are not translated.
        m_pStampDrag = FormCheckBox(pBody, QStringLiteral("StampDrag"), QStringLiteral("Stamp Drag"));
        connect(m_pStampDrag, &QCheckBox::toggled, this, &BrushProperties::Update);
        pGrid->addWidget(m_pStampDrag);
        pGrid->addWidget(FormSpacer(pBody));
        m_pStretchStamp = FormCheckBox(pBody, QStringLiteral("StretchStamp"), QStringLiteral("Stretch Stamp"));
        connect(m_pStretchStamp, &QCheckBox::toggled, this, &BrushProperties::Update);
        pGrid->addWidget(m_pStretchStamp);
        pFrame->OnToggle();
        pPage->addWidget(pFrame);
    }
}

// Wires the sliders that steer the brush directly, apart from the form so that building it cannot
// change the brush. BuildForm must have run first: findChild returns null for a name it does not
// find, and the connection then fails with a mere warning. It should run once, since a second call
// would double the connections and each change would be handled twice.
void BrushProperties::Connect()
{
    // The search goes through all levels below the page and compares the whole name, so Size does
    // not match MinSize. It relies on the name given to the TextSlider constructor being its
    // object name.
    auto *pSize = findChild<TextSlider *>(QStringLiteral("Size"));
    auto *pStrength = findChild<TextSlider *>(QStringLiteral("Strength"));
    auto *pMinSize = findChild<TextSlider *>(QStringLiteral("MinSize"));
    auto *pMinStrength = findChild<TextSlider *>(QStringLiteral("MinStrength"));
    connect(pSize, &TextSlider::valueChanged, this, &BrushProperties::SetBrushSize);
    // Pressed and released bracket a drag: BrushChangeStart, then SetBrushSize for each new value,
    // then BrushChangeEnd. The strength slider uses the same two slots, so the pair serves both
    // sliders, while the value itself goes to separate slots.
    connect(pSize, &TextSlider::sliderPressed, this, &BrushProperties::BrushChangeStart);
    connect(pSize, &TextSlider::sliderReleased, this, &BrushProperties::BrushChangeEnd);
    // The pen minimum is an ordinary property: it goes through Update like most controls and has
    // no start and end around the drag.
    connect(pMinSize, &TextSlider::valueChanged, this, &BrushProperties::Update);
    connect(pStrength, &TextSlider::valueChanged, this, &BrushProperties::SetBrushStrength);
    connect(pStrength, &TextSlider::sliderPressed, this, &BrushProperties::BrushChangeStart);
    connect(pStrength, &TextSlider::sliderReleased, this, &BrushProperties::BrushChangeEnd);
    connect(pMinStrength, &TextSlider::valueChanged, this, &BrushProperties::Update);
    // A double click resets the value, with a slot of its own for each of the two sliders. The pen
    // sliders have no such reset here.
    connect(pSize, &TextSlider::doubleClicked, this, &BrushProperties::OnSizeReset);
    connect(pStrength, &TextSlider::doubleClicked, this, &BrushProperties::OnStrengthReset);
}

} // namespace GUI
