#include "gui/widgets/ImageBrowserDialog.h"

#include "gui/widgets/ImageBrowser.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtWidgets/QVBoxLayout>

namespace GUI {

ImageBrowserDialog::ImageBrowserDialog(QWidget *pParent, const QString &sName) : QWidget(pParent)
{
    setObjectName(sName.isEmpty() ? QStringLiteral("ImageBrowserDialog") : sName);
    auto *pLayout = new QVBoxLayout(this);
    m_pBrowser = new ImageBrowser(true, nullptr, ImageBrowser::ClickMode, kalvex::detail::s_cTreeWidgetColor);
    pLayout->addWidget(m_pBrowser);
}

ImageBrowserDialog::~ImageBrowserDialog() = default;

QWidget *ImageBrowserDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("ImageBrowserDialog") ? new ImageBrowserDialog(pParent, sName) : nullptr;
}

} // namespace GUI
