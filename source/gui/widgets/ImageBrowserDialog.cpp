#include "gui/widgets/ImageBrowserDialog.h"

#include "gui/widgets/ImageBrowser.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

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

void ImageBrowserDialog::ShowAsWindow()
{
    // Room for the tool rows, a row of thumbnails of 100 pixels with their names, and a
    // picture of 256 pixels beside them.
    static constexpr QSize s_cRoom(900, 520);
    static constexpr int s_iThumbnailColumn = 150;
    resize(size().expandedTo(s_cRoom));
    // The thumbnails sit left of the picture, a column of them as wide as one.
    if (auto *pSplitter = m_pBrowser->findChild<QSplitter *>(); pSplitter && pSplitter->count() == 2)
        pSplitter->setSizes({s_iThumbnailColumn, std::max(width() - s_iThumbnailColumn, s_iThumbnailColumn)});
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
