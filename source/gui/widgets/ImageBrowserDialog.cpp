#include "gui/widgets/ImageBrowserDialog.h"

#include <QtCore/QDir>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

ImageBrowserDialog::ImageBrowserDialog(QWidget *pParent, const QString &sName) : QWidget(pParent)
{
    setObjectName(sName.isEmpty() ? QStringLiteral("ImageBrowserDialog") : sName);
    auto *pLayout = new QVBoxLayout(this);
    m_pFiles = new QListWidget(this);
    pLayout->addWidget(m_pFiles);
}

ImageBrowserDialog::~ImageBrowserDialog() = default;

void ImageBrowserDialog::SetFolder(const QString &sFolder)
{
    m_pFiles->clear();
    m_pFiles->addItems(QDir(sFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QWidget *ImageBrowserDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("ImageBrowserDialog") ? new ImageBrowserDialog(pParent, sName) : nullptr;
}

} // namespace GUI
