#include "gui/dialogs/DrawOnCurveOptions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QSpinBox>

namespace GUI {

namespace {

/// Dabs along one curve; more would only repeat dabs at the same spot.
constexpr int s_iMaximumCount = 10000;

} // namespace

DrawOnCurveOptions::DrawOnCurveOptions(QWidget *pParent)
    : QDialog(pParent), m_pCount(new QSpinBox(this)), m_pChordSpacing(new QCheckBox(this))
{
    setWindowTitle(tr("Draw on Curve"));
    setModal(true);
    m_pCount->setRange(1, s_iMaximumCount);
    m_pChordSpacing->setText(tr("Equal distances along the curve"));
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QFormLayout(this);
    pLayout->addRow(tr("Dabs:"), m_pCount);
    pLayout->addRow(m_pChordSpacing);
    pLayout->addRow(pButtons);
}

DrawOnCurveOptions::~DrawOnCurveOptions() = default;

int DrawOnCurveOptions::Count() const
{
    return m_pCount->value();
}

void DrawOnCurveOptions::SetCount(int iCount)
{
    m_pCount->setValue(iCount);
}

bool DrawOnCurveOptions::ChordSpacing() const
{
    return m_pChordSpacing->isChecked();
}

void DrawOnCurveOptions::SetChordSpacing(bool bChordSpacing)
{
    m_pChordSpacing->setChecked(bChordSpacing);
}

} // namespace GUI
