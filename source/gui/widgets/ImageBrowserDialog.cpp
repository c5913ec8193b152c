#include "gui/widgets/ImageBrowserDialog.h"

#include "gui/widgets/ImageBrowser.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtWidgets/QVBoxLayout>

namespace GUI {

ImageBrowserDialog::ImageBrowserDialog(QWidget *pParent, const QString &sName)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("ImageBrowserDialog") : sName), DialogChain<ImageBrowserDialog>(this)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(1, 1, 1, 1);
    pLayout->setAlignment(Qt::AlignTop);
    pLayout->setSizeConstraint(QLayout::SetNoConstraint);
    pLayout->setSpacing(4);
    m_pBrowser = new ImageBrowser(true, nullptr, ImageBrowser::ClickMode, kalvex::detail::s_cTreeWidgetColor);
    pLayout->addWidget(m_pBrowser);
    AssignWhatsThis(this, m_pBrowser);
}

ImageBrowserDialog::~ImageBrowserDialog()
{
    Unlink();
}

QWidget *ImageBrowserDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("ImageBrowserDialog") ? new ImageBrowserDialog(pParent, sName) : nullptr;
}

} // namespace GUI
