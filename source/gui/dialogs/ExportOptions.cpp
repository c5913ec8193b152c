/*
 * Builds the export dialog from two flags of the caller and copies the box states into public
 * fields on OK. The constructor and OnOK meet through the object names "uvs" and "separate", which
 * must stay the same in both.
 */
#include "gui/dialogs/ExportOptions.h"

#include "gui/dialogs/OptionDialogRows.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

ExportOptions::ExportOptions(QWidget *pParent, bool bSeparateFilesEnabled, bool bUVsAvailable) : QDialog(pParent)
{
    setWindowTitle(tr("Export Options"));
    setFixedSize(160, 120);
    QVBoxLayout *pLayout = OptionLayout(*this);

    auto *pUVs = new QCheckBox(tr("Export UVs"), this);
    pUVs->setObjectName(QStringLiteral("uvs"));
    pUVs->setEnabled(bUVsAvailable);
    // The tick follows availability: without texture coordinates the box is unticked and disabled,
    // so the user cannot turn it on and OnOK reads false.
    pUVs->setChecked(bUVsAvailable);
    pLayout->addWidget(pUVs);
    auto *pSeparate = new QCheckBox(tr("Separate Files"), this);
    pSeparate->setObjectName(QStringLiteral("separate"));
    pSeparate->setEnabled(bSeparateFilesEnabled);
    pLayout->addWidget(pSeparate);
    pLayout->addSpacing(8);
    QPushButton *pOk = AddOkCancelRow(*this, *pLayout, tr("OK"), tr("Cancel"));
    connect(pOk, &QPushButton::clicked, this, &ExportOptions::OnOK);
}

ExportOptions::~ExportOptions() = default;

void ExportOptions::OnOK()
{
    m_bExportUVs = findChild<QCheckBox *>(QStringLiteral("uvs"))->isChecked();
    m_bSeparateFiles = findChild<QCheckBox *>(QStringLiteral("separate"))->isChecked();
    accept();
}

} // namespace GUI
