#include "AttributeImagebox.h"

#include "AttributePointer.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "objectmodel/VectorDisplacementPreview.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <algorithm>
#include <memory>

namespace kalvex {

namespace {

constexpr int s_iThumbnailLimit = 64;
// The thumbnail height of a picture that could not be made: the box keeps the least row.
constexpr int s_iEmptyThumbnailHeight = 16;

// Whether the owner's file names a vector displacement stamp.
bool OwnerShowsVectorDisplacement(const Node *pOwner)
{
    if (!pOwner)
        return false;
    const Attribute *pFile = pOwner->AttributeByName(QStringLiteral("File"));
    if (!pFile)
        pFile = pOwner->AttributeByID(QStringLiteral("File"));
    return pFile && pFile->AsString().contains(QLatin1String("vdm"));
}

} // namespace

AttributeImagebox::AttributeImagebox(QWidget *pParent, int iWidth, AttributePointer<Image> *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute), m_iThumbnailWidth(iWidth), m_cThumbnail(this)
{
    m_cThumbnail.hide();
    // An attribute without image shows only its name.
    if (pAttribute && pAttribute->Value())
        Update();
}

void AttributeImagebox::PlaceLabel()
{
    if (m_bPlaced)
        return;
    m_bPlaced = true;
    m_cThumbnail.setFrameShape(QFrame::Box);
    m_cThumbnail.setMargin(2);
    m_pValueLayout->addWidget(&m_cThumbnail);
    m_cThumbnail.show();
}

QImage AttributeImagebox::Picture(Image &cImage) const
{
    // An image that cannot tell its size (of a kind no loaded plug-in implements) shows as one
    // without pixels: a row is no reason to stop the panel that shows it.
    int iWidth = 0;
    try
    {
        iWidth = cImage.Width();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    if (iWidth == 0)
        return QImage(QStringLiteral("Icons/off.png"));
    if (Kernel()->IsTestModeOn() && OwnerShowsVectorDisplacement(m_pAttribute->Owner()) && m_iThumbnailWidth > 0)
    {
        const int iHeight = int(float(cImage.Height()) / (float(cImage.Width()) / float(m_iThumbnailWidth)));
        // A preview that cannot be drawn leaves the stamp's own picture: a thumbnail is no
        // reason to interrupt the change that asked for it.
        try
        {
            std::unique_ptr<Image> pPreview(CreateVectorDisplacementPreview(&cImage, m_iThumbnailWidth, std::max(iHeight, 1)));
            std::unique_ptr<QImage> pPicture(pPreview ? pPreview->ConvertToQImage() : nullptr);
            if (pPicture)
                return *pPicture;
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    }
    try
    {
        std::unique_ptr<QImage> pPicture(cImage.ConvertToQImage());
        return pPicture ? *pPicture : QImage();
    }
    catch (Error *pError)
    {
        pError->Discard();
        return QImage();
    }
}

void AttributeImagebox::Update()
{
    auto *pPointer = dynamic_cast<AttributePointer<Image> *>(m_pAttribute);
    Image *pImage = pPointer && Validate() ? pPointer->Value() : nullptr;
    if (!pImage)
        return;
    PlaceLabel();
    const QImage cPicture = Picture(*pImage);
    const int iWidth = m_iThumbnailWidth;
    int iHeight = s_iEmptyThumbnailHeight;
    if (cPicture.width() > 0 && cPicture.height() > 0 && iWidth > 0)
    {
        iHeight = int(float(cPicture.height()) / (float(cPicture.width()) / float(iWidth)));
        m_cThumbnail.setPixmap(QPixmap::fromImage(
            cPicture.scaled(iWidth, std::max(iHeight, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    else
        m_cThumbnail.setPixmap(QPixmap());
    m_cThumbnail.setFixedSize(std::max(iWidth, 0) + 4, iHeight + 4);
    m_iRowHeight = std::max(iHeight + 4, 20);
    setFixedHeight(m_iRowHeight + 2);
}

void AttributeImagebox::MoveValue(int iLeft, int iRight)
{
    m_iThumbnailWidth = std::min(iRight - iLeft, s_iThumbnailLimit);
    Update();
}

void AttributeImagebox::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    AttributeWidget::OnNodeEvent(cAttribute, eType);
    if (eType == etContentChanged && !m_bDestroying && &cAttribute == &m_cWatch)
        Update();
}

} // namespace kalvex
