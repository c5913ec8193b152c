#include "gui/widgets/ImageBrowserDialog.h"

#include "gui/widgets/ImageBrowser.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtWidgets/QVBoxLayout>

namespace GUI {

ImageBrowserDialog::ImageBrowserDialog(QWidget *pParent, const QString &sName)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("ImageBrowserDialog") : sName), DialogChain<ImageBrowserDialog>(this)
{
    // The layout keeps the style's margins and spacing: with a margin of 1 the browser's
    // first layout gives the image area its full 850 pixels and leaves the thumbnail list a
    // sliver one thumbnail could not fit in.
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setAlignment(Qt::AlignTop);
    pLayout->setSizeConstraint(QLayout::SetNoConstraint);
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
