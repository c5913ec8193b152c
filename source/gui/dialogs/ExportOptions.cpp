#include "gui/dialogs/ExportOptions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

ExportOptions::ExportOptions(QWidget *pParent, bool bSeparateFilesOffered, bool bHasUVs)
    : QDialog(pParent), m_pExportUVs(new QCheckBox(tr("Export UVs"), this)),
      m_pSeparateFiles(new QCheckBox(tr("Separate Files"), this))
{
    setWindowTitle(tr("Export Options"));
    setModal(true);
    setFixedSize(160, 120);
    m_pExportUVs->setEnabled(bHasUVs);
    m_pExportUVs->setChecked(bHasUVs);
    m_pSeparateFiles->setEnabled(bSeparateFilesOffered);

    auto *pButtons = new QDialogButtonBox(this);
    pButtons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    pButtons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &ExportOptions::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pExportUVs);
    pLayout->addWidget(m_pSeparateFiles);
    pLayout->addWidget(pButtons);
}

ExportOptions::~ExportOptions() = default;

void ExportOptions::accept()
{
    m_bExportUVs = m_pExportUVs->isChecked();
    m_bSeparateFiles = m_pSeparateFiles->isChecked();
    QDialog::accept();
}

} // namespace GUI
