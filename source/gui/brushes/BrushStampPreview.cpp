// The stamp preview of the brush page: the current stamp's picture, turned and flipped as
// the brush's stamp configuration says.
#include "gui/brushes/BrushProperties.h"

#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushPageControls.h"
#include "gui/dialogs/StampPicture.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace GUI {

// Reads the stamp from the interface and takes only the turn and flips from the brush. Either
// control may be absent.
void BrushProperties::RefreshStampPreview(const ::Brush &cBrush)
{
    Interface *pInterface = Interface::Current();
    const ::Stamp *pStamp = pInterface ? pInterface->OverlayStamp() : nullptr;
    auto *pPreview = detail::Control<QLabel>(this, "Image");
    auto *pName = detail::Control<QLineEdit>(this, "ImageName");
    if (!pStamp || !pStamp->StampImage())
    {
        // Forgetting the file makes the next stamp load again, even if it is the one shown before.
        m_oPreviewFile = QFileInfo(QString());
        if (pPreview)
            pPreview->setPixmap(QPixmap());
        if (pName)
            pName->setText(QString());
        return;
    }
    // Compared by path: Qt takes two files that do not exist for the same one.
    const QFileInfo cFile(pStamp->m_sFileName);
    // An empty remembered path means that nothing is shown yet, so it never counts as a match.
    if (!m_oPreviewFile.filePath().isEmpty() && cFile.absoluteFilePath() == m_oPreviewFile.absoluteFilePath())
        return;
    QImage cImage = kalvex::ReadStampPicture(pStamp->m_sFileName, QSize());
    if (pPreview && !cImage.isNull())
    {
        cImage = cImage.scaled(pPreview->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const kalvex::StampConfiguration &cConfiguration = cBrush.m_aStampConfiguration.Value();
        QTransform cTransform;
        cTransform.rotateRadians(cConfiguration.m_fRotation, Qt::ZAxis);
        // Qt applies the last operation first, so the picture is flipped and then turned. m_bFlipY
        // negates x, which swaps left and right.
        cTransform.scale(cConfiguration.m_bFlipY ? -1.0 : 1.0, cConfiguration.m_bFlipX ? -1.0 : 1.0);
        cImage = cImage.transformed(cTransform, Qt::SmoothTransformation);
    }
    if (pPreview)
        pPreview->setPixmap(cImage.isNull() ? QPixmap() : QPixmap::fromImage(cImage));
    // The base name ends at the first dot: "rock.v2.png" shows as "rock".
    if (pName)
        pName->setText(cFile.baseName());
    // Remembered even if reading failed, so an unreadable file is not read again on each refresh.
    m_oPreviewFile = cFile;
}

} // namespace GUI
