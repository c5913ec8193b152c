#include "gui/dialogs/AttributeStampConfigurationWidget.h"

#include "AttributeInstance.h"
#include "objectmodel/InterfaceServices.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <cmath>

namespace kalvex {

namespace {

/// The jitter amounts of a configuration, in the order of the sliders.
std::array<float *, 5> JitterFields(StampConfiguration &cConfiguration)
{
    return {&cConfiguration.m_fScaleJitter, &cConfiguration.m_fRotateJitter, &cConfiguration.m_fPositionXJitter,
            &cConfiguration.m_fPositionYJitter, &cConfiguration.m_fStrengthJitter};
}

/// The flags of a configuration, in the order of the check boxes after the use box.
std::array<bool *, 6> StampFlagFields(StampConfiguration &cConfiguration)
{
    return {&cConfiguration.m_bOrientToStroke, &cConfiguration.m_bFlipX,          &cConfiguration.m_bFlipY,
            &cConfiguration.m_bRandomize,      &cConfiguration.m_bFlipRandomizeX, &cConfiguration.m_bFlipRandomizeY};
}

} // namespace

AttributeStampConfigurationWidget::AttributeStampConfigurationWidget(QWidget *pParent, int iIndex,
                                                                     AttributeInstance<StampConfiguration> *pAttribute)
    : AttributeWidget(pParent, iIndex, pAttribute), m_pAttribute(pAttribute), m_iIndex(iIndex)
{
    // The settings name themselves: the row's name label stays hidden.
    m_cLabel.hide();
    auto *pLayout = new QGridLayout();
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pValueLayout->addLayout(pLayout);
    m_pUse = new QCheckBox(tr("Use stamp"), this);
    m_pUse->setObjectName(QStringLiteral("UseStamp"));
    pLayout->addWidget(m_pUse, 0, 0);
    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(QStringLiteral("Image"));
    m_pPreview->setFixedSize(64, 64);
    m_pPreview->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(m_pPreview, 0, 1, 4, 1);

    const char *const aFlagNames[6] = {"OrientToStroke", "FlipXStamp", "FlipYStamp",
                                       "Randomize",      "FlipRandomizeX", "FlipRandomizeY"};
    const QString aFlagTexts[6] = {tr("Orient to stroke"), tr("Flip X"), tr("Flip Y"),
                                   tr("Randomize"),        tr("Random flip X"), tr("Random flip Y")};
    for (int i = 0; i < 6; ++i)
    {
        m_aFlags[size_t(i)] = new QCheckBox(aFlagTexts[i], this);
        m_aFlags[size_t(i)]->setObjectName(QLatin1String(aFlagNames[i]));
        pLayout->addWidget(m_aFlags[size_t(i)], 1 + i, 0);
        connect(m_aFlags[size_t(i)], &QCheckBox::toggled, this, [this] { WriteBack(); });
    }
    connect(m_pUse, &QCheckBox::toggled, this, [this] { WriteBack(); });

    const char *const aJitterNames[5] = {"ScaleJitter", "RotateJitter", "PositionXJitter", "PositionYJitter",
                                         "StrengthJitter"};
    const QString aJitterTexts[5] = {tr("Scale jitter"), tr("Rotate jitter"), tr("Position X jitter"),
                                     tr("Position Y jitter"), tr("Strength jitter")};
    for (int i = 0; i < 5; ++i)
    {
        pLayout->addWidget(new QLabel(aJitterTexts[i], this), 7 + i, 0);
        auto *pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(QLatin1String(aJitterNames[i]));
        pSlider->setRange(0, 100);
        pLayout->addWidget(pSlider, 7 + i, 1);
        m_aJitters[size_t(i)] = pSlider;
        connect(pSlider, &QSlider::valueChanged, this, [this] { WriteBack(); });
    }

    m_pRotate = new QPushButton(tr("Rotate 90°"), this);
    m_pRotate->setObjectName(QStringLiteral("RotateStamp"));
    pLayout->addWidget(m_pRotate, 12, 0, 1, 2);
    connect(m_pRotate, &QPushButton::clicked, this, [this] {
        StampConfiguration cConfiguration = m_pAttribute->Value();
        cConfiguration.m_fRotation += s_fQuarterTurn;
        m_pAttribute->SetValue(cConfiguration, 0);
        detail::InterfaceServices::Current().SetStampInUse(cConfiguration.m_bEnabled);
    });
    Update();
}

void AttributeStampConfigurationWidget::Update()
{
    if (!EditedAttribute())
        return;
    m_bLoading = true;
    StampConfiguration cConfiguration = m_pAttribute->Value();
    m_pUse->setChecked(cConfiguration.m_bEnabled);
    const auto aFlags = StampFlagFields(cConfiguration);
    for (size_t i = 0; i < aFlags.size(); ++i)
        m_aFlags[i]->setChecked(*aFlags[i]);
    const auto aJitters = JitterFields(cConfiguration);
    for (size_t i = 0; i < aJitters.size(); ++i)
        m_aJitters[i]->setValue(int(std::lround(*aJitters[i] * 100.0f)));
    if (cConfiguration.m_sFileName != m_sPreviewFile)
    {
        m_sPreviewFile = cConfiguration.m_sFileName;
        const QPixmap cPixmap(m_sPreviewFile);
        m_pPreview->setPixmap(cPixmap.isNull() ? QPixmap()
                                               : cPixmap.scaled(m_pPreview->size(), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation));
    }
    m_bLoading = false;
}

void AttributeStampConfigurationWidget::WriteBack()
{
    if (m_bLoading || !EditedAttribute())
        return;
    // Every field comes from the controls except the file, the rotation and the reserved flag.
    StampConfiguration cConfiguration = m_pAttribute->Value();
    cConfiguration.m_bEnabled = m_pUse->isChecked();
    const auto aFlags = StampFlagFields(cConfiguration);
    for (size_t i = 0; i < aFlags.size(); ++i)
        *aFlags[i] = m_aFlags[i]->isChecked();
    const auto aJitters = JitterFields(cConfiguration);
    for (size_t i = 0; i < aJitters.size(); ++i)
        *aJitters[i] = float(m_aJitters[i]->value()) * 0.01f;
    m_pAttribute->SetValue(cConfiguration, 0);
    detail::InterfaceServices::Current().SetStampInUse(cConfiguration.m_bEnabled);
}

} // namespace kalvex
