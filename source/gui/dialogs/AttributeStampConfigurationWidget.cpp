/*
 * Edits a stamp configuration through a checkable group with tool buttons, a preview picture and a
 * nested group of randomizing controls. The attribute holds the real state: Update copies it into
 * the controls, and OnChange takes a copy of it, overwrites the fields that have a control and
 * stores the whole again. The rotation has no control that shows its number, so OnRotate adds to
 * the stored one. m_bUpdating keeps Update's own changes from being stored. UpdateImage draws the
 * preview from a cached picture, which LoadImage reads again only when needed.
 */
#include "gui/dialogs/AttributeStampConfigurationWidget.h"

#include "AttributeInstance.h"
#include "gui/dialogs/StampPicture.h"
#include "objectmodel/InterfaceServices.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace kalvex {

namespace {

// The preview's side in pixels. LoadImage takes its size from the label, so the cached picture
// follows this number.
constexpr int s_iPreviewSide = 75;

/// A spacer that takes the free height below a grid's rows.
QWidget *FreeHeight(QWidget *pParent)
{
    auto *pSpace = new QWidget(pParent);
    pSpace->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return pSpace;
}

// The texts of one jitter slider. The name becomes the slider's object name, the icon stands below
// it, and the title and description make up the tooltip of both. The last two are only marked for
// translation here; the constructor translates them with tr.
struct JitterControl
{
    const char *m_pName;
    const char *m_pIcon;
    const char *m_pTitle;
    const char *m_pDescription;
};

// In the order of the sliders, left to right.
const JitterControl s_aJitterControls[5] = {
    {"RotateJitter", "Icons/spin.png", QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget", "Randomize Stamp Rotation"),
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget",
                       "Randomly rotate the stamps along the stroke.\n<br>Note: This has no effect if Orient to Stroke is "
                       "on.\n<p><img src=\"./Icons/tooltips/randomRotateA.png\">\n<br>Randomize Stamp Rotation OFF\n<p><img "
                       "src=\"./Icons/tooltips/randomRotateB.png\">\n<br>Randomize Stamp Rotation ON.")},
    {"PositionXJitter", "Icons/jitterX.png",
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget", "Randomize Stamp Horizontal Position"),
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget",
                       "Randomly offset the stamps horizontally as you stroke.\n<p><img "
                       "src=\"./Icons/tooltips/randomHorizontalOffset.png\">\n<br>The same vertical stroke produces "
                       "different\n<br>results with Randomize Stamp Horizontal Position\n<br>set OFF (left) and ON (right).")},
    {"PositionYJitter", "Icons/jitterY.png",
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget", "Randomize Stamp Vertical Position"),
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget",
                       "Randomly offset the stamps vertically as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>A "
                       "horizontal stroke with Randomize Stamp Vertical OFF\n<p><img "
                       "src=\"./Icons/tooltips/randomVerticalOffsetB.png\">\n<br>The same stroke with Randomize Stamp Vertical ON.")},
    {"ScaleJitter", "Icons/scale.png", QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget", "Randomize Stamp Size"),
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget",
                       "Randomly vary the stamp size as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>Randomize "
                       "Stamp Size OFF\n<p><img src=\"./Icons/tooltips/randomSizeB.png\">\n<br>Randomize Stamp Size ON.")},
    {"StrengthJitter", "Icons/strength.png",
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget", "Randomize Stamp Strength"),
     QT_TRANSLATE_NOOP("kalvex::AttributeStampConfigurationWidget",
                       "Randomly vary the stamp strength as you stroke.\n<p><img src=\"./Icons/tooltips/randomA.png\">\n<br>"
                       "Randomize Stamp Strength OFF\n<p><img src=\"./Icons/tooltips/randomStrengthB.png\">\n<br>Randomize Stamp "
                       "Strength ON.")},
};

} // namespace

// Pairs the jitter fields with the sliders by index, so the order must be that of
// s_aJitterControls: index 3 is the scale in both. The pointers lead into cValue, so writing
// through them changes it, and they must not be used after it is gone.
std::array<float *, 5> AttributeStampConfigurationWidget::Jitters(StampConfiguration &cValue)
{
    return {&cValue.m_fRotateJitter, &cValue.m_fPositionXJitter, &cValue.m_fPositionYJitter, &cValue.m_fScaleJitter,
            &cValue.m_fStrengthJitter};
}

// Builds the buttons in row 0 of the left grid, the preview in row 1 and the randomizing group to
// the right. Each control gets its checkable state or range before its signal is connected, so
// that OnChange does not run while later controls are still missing.
AttributeStampConfigurationWidget::AttributeStampConfigurationWidget(QWidget *pParent, int iIndex,
                                                                     AttributeInstance<StampConfiguration> *pAttribute)
    : AttributeWidget(pParent, iIndex, pAttribute), m_pAttribute(pAttribute), m_iIndex(iIndex)
{
    setMinimumHeight(200);
    setMaximumWidth(220);
    // The group's title shows the attribute's name instead.
    m_cLabel.hide();

    m_cMainGroup.setMinimumWidth(220);
    m_cMainGroup.setCheckable(true);
    m_cMainGroup.setTitle(pAttribute ? pAttribute->Name() : QString());
    m_pValueLayout->addWidget(&m_cMainGroup);
    connect(&m_cMainGroup, &QGroupBox::toggled, this, &AttributeStampConfigurationWidget::OnChange);
    auto *pMainLayout = new QHBoxLayout(&m_cMainGroup);
    auto *pGrid = new QGridLayout();
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setSpacing(0);
    pMainLayout->addLayout(pGrid);

    // The first marker takes the title, the second the text below it. Both are passed in a single
    // arg call, so a percent sign within the title would not be taken for a marker.
    const QString sTemplate = QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2");
    // Makes a button in row 0 at the given column. The buttons use columns 0, 2, 3 and 4, leaving
    // column 1 as a gap after the first.
    auto fToolButton = [this, pGrid](const char *pName, const char *pIcon, const QString &sToolTip, int iColumn) {
        auto *pButton = new QToolButton(&m_cMainGroup);
        pButton->setObjectName(QLatin1String(pName));
        pButton->setIcon(QIcon(QLatin1String(pIcon)));
        pButton->setToolTip(sToolTip);
        pButton->setAutoRaise(true);
        pButton->setFixedWidth(15);
        pGrid->addWidget(pButton, 0, iColumn);
        return pButton;
    };
    m_pOrient = fToolButton("OrientToStroke", "Icons/orientToStroke.png",
                            sTemplate.arg(tr("Orient To Stroke"),
                                          tr("Make the stamp orientation follow your brush stroke.\n<p><img "
                                             "src=\"./Icons/tooltips/orientA.png\">\n<br>Orient to Stroke OFF.\n<p><img "
                                             "src=\"./Icons/tooltips/orientB.png\">\n<br>Orient to Stroke ON.")),
                            0);
    m_pOrient->setCheckable(true);
    // toggled is also emitted when Update sets the button, so this connection relies on
    // m_bUpdating.
    connect(m_pOrient, &QToolButton::toggled, this, &AttributeStampConfigurationWidget::OnChange);
    m_pRotate = fToolButton("RotateStamp", "Icons/spin.png", tr("Rotate stamp clockwise"), 2);
    // The button is not checkable: each click is one more quarter turn.
    connect(m_pRotate, &QToolButton::clicked, this, &AttributeStampConfigurationWidget::OnRotate);
    m_pFlipX = fToolButton("FlipXStamp", "Icons/flipX.png", tr("Flip stamp horizontally"), 3);
    m_pFlipX->setCheckable(true);
    // clicked comes from the user and not from setChecked, so Update does not cause it.
    connect(m_pFlipX, &QToolButton::clicked, this, &AttributeStampConfigurationWidget::OnChange);
    m_pFlipY = fToolButton("FlipYStamp", "Icons/flipY.png", tr("Flip stamp vertically"), 4);
    m_pFlipY->setCheckable(true);
    connect(m_pFlipY, &QToolButton::clicked, this, &AttributeStampConfigurationWidget::OnChange);

    m_pPreview = new QLabel(&m_cMainGroup);
    m_pPreview->setObjectName(QStringLiteral("Image"));
    m_pPreview->setFrameShape(QFrame::Box);
    m_pPreview->setFixedSize(s_iPreviewSide, s_iPreviewSide);
    // Spans the five columns, including the empty one.
    pGrid->addWidget(m_pPreview, 1, 0, 1, 5);
    pGrid->addWidget(FreeHeight(&m_cMainGroup), 2, 0);

    m_pRandomize = new QGroupBox(tr("Randomize"), &m_cMainGroup);
    m_pRandomize->setObjectName(QStringLiteral("Randomize"));
    m_pRandomize->setCheckable(true);
    m_pRandomize->setToolTip(
        tr("Randomly vary the position or size of stamps along your stroke by adjusting the controls below"));
    connect(m_pRandomize, &QGroupBox::toggled, this, &AttributeStampConfigurationWidget::OnChange);
    pMainLayout->addWidget(m_pRandomize);
    auto *pRandomGrid = new QGridLayout(m_pRandomize);
    pRandomGrid->setContentsMargins(1, 0, 0, 0);
    for (int i = 0; i < 5; ++i)
    {
        const JitterControl &cControl = s_aJitterControls[i];
        const QString sToolTip = sTemplate.arg(tr(cControl.m_pTitle), tr(cControl.m_pDescription));
        auto *pSlider = new QSlider(Qt::Vertical, m_pRandomize);
        pSlider->setObjectName(QLatin1String(cControl.m_pName));
        // Whole percent: 0 to 100 stands for a jitter from 0 to 1.
        pSlider->setRange(0, 100);
        pSlider->setFixedHeight(50);
        pSlider->setToolTip(sToolTip);
        pRandomGrid->addWidget(pSlider, 0, i, Qt::AlignHCenter);
        connect(pSlider, &QSlider::valueChanged, this, &AttributeStampConfigurationWidget::OnChange);
        // Stored at the index that Jitters uses for the matching field.
        m_aJitters[size_t(i)] = pSlider;
        auto *pIcon = new QLabel(m_pRandomize);
        pIcon->setPixmap(QPixmap(QLatin1String(cControl.m_pIcon)));
        pIcon->setToolTip(sToolTip);
        pRandomGrid->addWidget(pIcon, 1, i, Qt::AlignHCenter);
    }
    m_pFlipRandomizeX = new QCheckBox(tr("Horizontal Flips"), m_pRandomize);
    m_pFlipRandomizeX->setObjectName(QStringLiteral("FlipRandomizeX"));
    m_pFlipRandomizeX->setToolTip(tr("Randomly flip the stamp horizontally as you stroke"));
    pRandomGrid->addWidget(m_pFlipRandomizeX, 2, 0, 1, 4);
    connect(m_pFlipRandomizeX, &QCheckBox::toggled, this, &AttributeStampConfigurationWidget::OnChange);
    m_pFlipRandomizeY = new QCheckBox(tr("Vertical Flips"), m_pRandomize);
    m_pFlipRandomizeY->setObjectName(QStringLiteral("FlipRandomizeY"));
    m_pFlipRandomizeY->setToolTip(tr("Randomly flip the stamp vertically as you stroke"));
    pRandomGrid->addWidget(m_pFlipRandomizeY, 3, 0, 1, 4);
    connect(m_pFlipRandomizeY, &QCheckBox::toggled, this, &AttributeStampConfigurationWidget::OnChange);
    pRandomGrid->addWidget(FreeHeight(m_pRandomize), 4, 0);

    // Must come last, because Update uses every control made above.
    Update();
}

void AttributeStampConfigurationWidget::Update()
{
    if (!EditedAttribute())
        return;
    m_bUpdating = true;
    // A copy, since Jitters needs a configuration it can hand out writable pointers to.
    StampConfiguration cValue = m_pAttribute->Value();
    m_cMainGroup.setChecked(cValue.m_bEnabled);
    m_pFlipX->setChecked(cValue.m_bFlipX);
    m_pFlipY->setChecked(cValue.m_bFlipY);
    m_pRandomize->setChecked(cValue.m_bRandomize);
    const auto aJitters = Jitters(cValue);
    for (size_t i = 0; i < aJitters.size(); ++i)
        m_aJitters[i]->setValue(int(*aJitters[i] * 100.0f)); // truncated: 0.355 shows 35
    m_pFlipRandomizeX->setChecked(cValue.m_bFlipRandomizeX);
    m_pFlipRandomizeY->setChecked(cValue.m_bFlipRandomizeY);
    m_pOrient->setChecked(cValue.m_bOrientToStroke);
    // The picture depends on the file and rotation as well, which have no control, so it is
    // redrawn on each update.
    UpdateImage();
    m_bUpdating = false;
}

// Serves every control except the rotate button. It does not ask which one changed, but reads them
// all.
void AttributeStampConfigurationWidget::OnChange()
{
    if (m_bUpdating || !Validate() || !EditedAttribute())
        return;
    // Every field with a control comes from it; the file, the rotation and the rest stay.
    StampConfiguration cValue = m_pAttribute->Value();
    cValue.m_bEnabled = m_cMainGroup.isChecked();
    cValue.m_bOrientToStroke = m_pOrient->isChecked();
    cValue.m_bFlipX = m_pFlipX->isChecked();
    cValue.m_bFlipY = m_pFlipY->isChecked();
    cValue.m_bRandomize = m_pRandomize->isChecked();
    cValue.m_bFlipRandomizeX = m_pFlipRandomizeX->isChecked();
    cValue.m_bFlipRandomizeY = m_pFlipRandomizeY->isChecked();
    const auto aJitters = Jitters(cValue);
    // The reverse of the conversion in Update: a slider at 35 stores 0.35.
    for (size_t i = 0; i < aJitters.size(); ++i)
        *aJitters[i] = float(m_aJitters[i]->value()) * 0.01f;
    // Stored before UpdateImage is called, which reads the flips from the attribute and not from
    // the buttons.
    m_pAttribute->SetValue(cValue, 0);
    // Reported on every change, not just when the main group is switched.
    detail::InterfaceServices::Current().SetStampInUse(m_cMainGroup.isChecked());
    UpdateImage();
}

void AttributeStampConfigurationWidget::OnRotate()
{
    if (m_bUpdating || !Validate() || !EditedAttribute())
        return;
    // Accumulates without wrapping: four turns read 6.28318, not 0.
    StampConfiguration cValue = m_pAttribute->Value();
    // A positive angle turns the preview clockwise, since the y axis of the picture points down.
    cValue.m_fRotation += s_fQuarterTurn;
    m_pAttribute->SetValue(cValue, 0);
    UpdateImage();
}

// Keeps the picture for a file at the preview's size in m_cStampImage. The result only says that
// there is a file name: a file that cannot be read also gives true, with a null picture, so the
// caller has to test both.
bool AttributeStampConfigurationWidget::LoadImage(const QString &sFile)
{
    if (sFile.isEmpty())
    {
        // Without a file name the old picture and its name are dropped, so that the next name is
        // read afresh.
        m_cStampImage = QImage();
        m_sImageFile.clear();
        return false;
    }
    const QSize cSize = m_pPreview->size();
    // A failed read leaves a null picture whose size does not match, so the same file is tried
    // again on the next call. After a good read, neither a flip nor a turn reads the file again.
    if (m_cStampImage.size() != cSize || sFile != m_sImageFile)
    {
        // Cleared first, so that a failed read does not leave the previous file's picture under
        // the new name.
        m_cStampImage = QImage();
        const QImage cPicture = ReadStampPicture(sFile, cSize);
        // Scaled to exactly the label's size, even if that distorts it; keeping the proportions
        // could give another size, and the test above would then read the file each time.
        if (!cPicture.isNull())
            m_cStampImage = cPicture.scaled(cSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    m_sImageFile = sFile;
    return true;
}

// Redraws the preview from the stored configuration, so callers that change a value have to store
// it first.
void AttributeStampConfigurationWidget::UpdateImage()
{
    if (!EditedAttribute())
        return;
    const StampConfiguration &cValue = m_pAttribute->Value();
    // An empty name and an unreadable file both end in the other branch, which empties the
    // preview.
    if (LoadImage(cValue.m_sFileName) && !m_cStampImage.isNull())
    {
        // The flip applies to the picture before the turn.
        const QTransform cTransform = QTransform()
                                          .rotateRadians(cValue.m_fRotation)
                                          .scale(cValue.m_bFlipX ? -1.0 : 1.0, cValue.m_bFlipY ? -1.0 : 1.0);
        // The cached picture itself stays unturned. Each redraw starts from it with the full
        // rotation, so the smoothing of earlier turns does not add up.
        m_pPreview->setPixmap(QPixmap::fromImage(m_cStampImage.transformed(cTransform, Qt::SmoothTransformation)));
    }
    else
        m_pPreview->setPixmap(QPixmap());
}

} // namespace kalvex
