#pragma once
/// \file AttributeImagebox.h
/// The display of an image reference: a framed thumbnail.

#include "AttributeWidget.h"

#include <QtWidgets/QLabel>

namespace kalvex {

class Image;
template <class T> class AttributePointer;

/// Shows the referenced image as a thumbnail of the given width (at most 64 once the panel
/// places the value area), its height keeping the picture's proportions; the row grows with
/// the thumbnail. An image without pixels shows "Icons/off.png"; a picture that cannot be made
/// at all leaves an empty frame of the thumbnail's width. It follows the image's content
/// changes and writes nothing. Thread-safety: GUI thread only.
class AttributeImagebox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is the thumbnail width.
    AttributeImagebox(QWidget *pParent, int iWidth, AttributePointer<Image> *pAttribute);

    QLabel *Thumbnail() const { return const_cast<QLabel *>(&m_cThumbnail); }
    int ThumbnailWidth() const { return m_iThumbnailWidth; }

    void Update() override;
    /// The thumbnail becomes as wide as the value area, at most 64, and is made again.
    void MoveValue(int iLeft, int iRight) override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

private:
    /// The picture to show: the image's own, or a shaded preview of a vector displacement stamp.
    QImage Picture(Image &cImage) const;
    void PlaceLabel();

    int m_iThumbnailWidth = 0;
    QLabel m_cThumbnail;
    bool m_bPlaced = false;
};

} // namespace kalvex
