/*
 * Feeds one picture widget from two sources, the file dialog and drag and drop, and forwards its
 * two colour signals unchanged. The dialog filter is built once from the formats Qt can read,
 * while a drop asks Qt for that list again.
 */
#include "gui/brushes/colour/QorvtImageColorWidget.h"

#include "gui/brushes/colour/QorvtFileDialog.h"
#include "gui/brushes/colour/QorvtImageWidget.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QImageReader>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QorvtImageColorWidget::QorvtImageColorWidget(QWidget *pParent) : QWidget(pParent)
{
    setAcceptDrops(true);

    // For the formats png and jpg the untranslated filter reads "Image Files (*.png *.jpg );;All
    // Files(*)".
    m_sFilter = QorvtTr("Image Files") + QStringLiteral(" (");
    for (const QByteArray &sFormat : QImageReader::supportedImageFormats())
        m_sFilter += QStringLiteral("*.") + QString::fromLatin1(sFormat) + QLatin1Char(' ');
    m_sFilter += QStringLiteral(");;") + QorvtTr("All Files") + QStringLiteral("(*)");

    m_pImage = new QorvtImageWidget(this);
    m_pLoad = new QPushButton(QorvtTr("Load..."), this);
    connect(m_pLoad, &QPushButton::clicked, this, &QorvtImageColorWidget::setLoadFile);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pImage);
    pLayout->addWidget(m_pLoad);

    connect(m_pImage, &QorvtImageWidget::interactiveEdit, this, &QorvtImageColorWidget::interactiveEdit);
    connect(m_pImage, &QorvtImageWidget::colorChanged, this, &QorvtImageColorWidget::colorChanged);
}

void QorvtImageColorWidget::setLoadFile()
{
    const QString sFile = QorvtFileDialog::getOpenFileName(this, QorvtTr("Load Image"), m_sLastFolder, m_sFilter);
    // A cancelled dialog gives an empty name; picture and folder then stay as they were.
    if (sFile.isEmpty())
        return;
    m_pImage->setImageFile(sFile);
    m_sLastFolder = QFileInfo(sFile).absoluteDir().path();
    update();
}

void QorvtImageColorWidget::dragEnterEvent(QDragEnterEvent *pEvent)
{
    const QMimeData *pData = pEvent->mimeData();
    // Any URL is accepted here; suffixes are checked only on the drop.
    if (pData && (pData->hasImage() || pData->hasUrls()))
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

void QorvtImageColorWidget::dropEvent(QDropEvent *pEvent)
{
    const QMimeData *pData = pEvent->mimeData();
    if (!pData)
        return;
    // Image data wins over URLs when the drop carries both.
    if (pData->hasImage())
        m_pImage->setImageFromMime(pData);
    else if (pData->hasUrls())
    {
        const QList<QByteArray> aFormats = QImageReader::supportedImageFormats();
        for (const QUrl &cUrl : pData->urls())
        {
            const QString sPath = cUrl.toLocalFile();
            // The suffix is lowered to match Qt's lower-case format names. Each matching file
            // replaces the one before, so the last one stays; a URL that is not a local file has
            // an empty path and matches nothing.
            if (aFormats.contains(QFileInfo(sPath).suffix().toLower().toLatin1()))
                m_pImage->setImageFile(sPath);
        }
    }
    update();
}
