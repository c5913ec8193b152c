#include "gui/dialogs/ScreenImageSizeDialog.h"

#include "gui/dialogs/HelpButton.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace GUI {

ScreenImageSizeDialog::ScreenImageSizeDialog(QWidget *pParent, int iWidth, int iHeight, const QString &sTitle,
                                             const QString &sButtonText, const QString &sHelpID, bool bTransparencyOption)
    : QDialog(pParent), m_iScreenWidth(std::max(iWidth, 1)), m_iScreenHeight(std::max(iHeight, 1)),
      m_pWidth(new QSpinBox(this)), m_pHeight(new QSpinBox(this)), m_pConstrain(new QCheckBox(tr("Constrain Proportions"), this))
{
    setWindowTitle(sTitle);
    setModal(true);
    for (QSpinBox *pField : {m_pWidth, m_pHeight})
    {
        pField->setRange(1, s_iMaximumEdge);
        pField->setSuffix(tr(" pixels"));
    }
    m_pWidth->setValue(std::clamp(iWidth, 1, s_iMaximumEdge));
    m_pHeight->setValue(std::clamp(iHeight, 1, s_iMaximumEdge));
    m_pConstrain->setChecked(true);

    auto *pForm = new QFormLayout;
    pForm->addRow(tr("Width:"), m_pWidth);
    pForm->addRow(tr("Height:"), m_pHeight);
    pForm->addRow(m_pConstrain);

    auto *pSizes = new QHBoxLayout;
    const struct
    {
        const char *m_pText;
        int m_iFactor;
    } aSizes[] = {{"Use Screen Size", 1}, {"Use 2X Screen Size", 2}, {"Use 4X Screen Size", 4}};
    for (const auto &cSize : aSizes)
    {
        auto *pButton = new QPushButton(tr(cSize.m_pText), this);
        pButton->setAutoDefault(false);
        const int iFactor = cSize.m_iFactor;
        connect(pButton, &QPushButton::clicked, this, [this, iFactor] { UseScreenSizeTimes(iFactor); });
        pSizes->addWidget(pButton);
    }

    if (bTransparencyOption)
        m_pTransparency = new QCheckBox(tr("Save with transparency"), this);

    auto *pButtons = new QDialogButtonBox(this);
    QPushButton *pAccept = pButtons->addButton(sButtonText, QDialogButtonBox::AcceptRole);
    pAccept->setDefault(true);
    pButtons->addButton(QDialogButtonBox::Cancel);
    pButtons->addButton(new kalvex::HelpButton(this, sHelpID, tr("Help")), QDialogButtonBox::HelpRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(pSizes);
    if (m_pTransparency)
        pLayout->addWidget(m_pTransparency);
    pLayout->addWidget(pButtons);

    connect(m_pWidth, &QSpinBox::valueChanged, this, &ScreenImageSizeDialog::OnWidthChanged);
    connect(m_pHeight, &QSpinBox::valueChanged, this, &ScreenImageSizeDialog::OnHeightChanged);
}

ScreenImageSizeDialog::~ScreenImageSizeDialog() = default;

int ScreenImageSizeDialog::ImageWidth() const
{
    return m_pWidth->value();
}

int ScreenImageSizeDialog::ImageHeight() const
{
    return m_pHeight->value();
}

void ScreenImageSizeDialog::SetImageSize(int iWidth, int iHeight)
{
    m_bUpdating = true;
    m_pWidth->setValue(iWidth);
    m_pHeight->setValue(iHeight);
    m_bUpdating = false;
}

bool ScreenImageSizeDialog::SaveWithTransparency() const
{
    return m_pTransparency && m_pTransparency->isChecked();
}

void ScreenImageSizeDialog::SetSaveWithTransparency(bool bTransparent)
{
    if (m_pTransparency)
        m_pTransparency->setChecked(bTransparent);
}

bool ScreenImageSizeDialog::ConstrainsProportions() const
{
    return m_pConstrain->isChecked();
}

void ScreenImageSizeDialog::SetConstrainProportions(bool bConstrain)
{
    m_pConstrain->setChecked(bConstrain);
}

void ScreenImageSizeDialog::OnWidthChanged(int iWidth)
{
    if (m_bUpdating || !m_pConstrain->isChecked())
        return;
    m_bUpdating = true;
    m_pHeight->setValue(int(std::lround(double(iWidth) * m_iScreenHeight / m_iScreenWidth)));
    m_bUpdating = false;
}

void ScreenImageSizeDialog::OnHeightChanged(int iHeight)
{
    if (m_bUpdating || !m_pConstrain->isChecked())
        return;
    m_bUpdating = true;
    m_pWidth->setValue(int(std::lround(double(iHeight) * m_iScreenWidth / m_iScreenHeight)));
    m_bUpdating = false;
}

void ScreenImageSizeDialog::UseScreenSizeTimes(int iFactor)
{
    SetImageSize(std::min(m_iScreenWidth * iFactor, s_iMaximumEdge), std::min(m_iScreenHeight * iFactor, s_iMaximumEdge));
}

} // namespace GUI
