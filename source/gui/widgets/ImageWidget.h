#pragma once
// The image browser's view of one image file: scaled, turned in quarter turns, under an
// exposure in stops, optionally limited to some colour channels, with a read-out of the
// pixel under the pointer.

#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QFrame>

#include <memory>

namespace kalvex {
class QKvImage;
}

namespace GUI {

class ImageArea;

/// Paints a pixmap made from the picture's 32-bit display image with the current scale and
/// rotation. Before the first load (or after a load that left no display image) every picture
/// operation does nothing and emits nothing.
/// Thread-safety: GUI thread only.
class ImageWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *pParent = nullptr);
    ~ImageWidget() override;

    /// Loads the file, turned by the initial rotation, with all planes shown; the exposure, the
    /// negative-as-flat-colour state, the scale (or fit mode) stay. A file that cannot be read
    /// is logged and the previous picture stays.
    void loadImage(const QString &sPath);
    void setScale(double dScale);
    /// Sets fit mode and the size to fit into, and fits once either way.
    void scaleToFit(bool bFit, const QSize &cSize);
    /// The largest scale that shows the turned picture within the size less one pixel.
    double fitScale(const QSize &cSize) const;
    /// Adds degrees to the rotation, kept in 0 to 359.
    void rotate(int iDegrees);
    void changeExposure(double dStops);
    void setExposure(double dStops);
    void toggleNegativeFlatColor();
    /// Each flips its plane when bFlip is set and shows the planes that are on; a single plane
    /// shows as grey. The choice lives in the pixmap: the next rebuild shows all channels.
    void toggleRedPlane(bool bFlip);
    void toggleGreenPlane(bool bFlip);
    void toggleBluePlane(bool bFlip);
    /// Adds the difference of an edited and an unedited picture (both scaled to the display
    /// image's size) to the display image, clamped per byte; the pixmap is not rebuilt.
    void applyImageDifference(const QImage &cUnedited, const QImage &cEdited);
    void zoomBy(double dStep);

    double scale() const { return m_dScale; }
    QString imagePath() const { return m_sImagePath; }
    kalvex::QKvImage *image() const { return m_pImage.get(); }
    double exposure() const;
    int rotation() const { return m_iRotation; }

signals:
    void resized(int w, int h);
    void scaled(double s);
    void pixelInfo(int x, int y, int r, int g, int b, int a);
    void pixelInfo(int x, int y, float r, float g, float b, float a);
    void exposure(double e);
    void contentsMoved(int dx, int dy);
    void showPlans(bool r, bool g, bool b);

public slots:
    void setInitDegree(int degree);

protected:
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    friend class ImageArea;

    bool hasPicture() const;
    QSize rotatedSize() const;
    void setTransform();
    void rebuildPixmap();
    enum Plane
    {
        Red,
        Green,
        Blue
    };
    void togglePlane(Plane ePlane, bool bFlip);
    /// Sets the picture's exposure through the given operation and shows it.
    void showExposure(void (kalvex::QKvImage::*pSet)(float), double dStops);

    std::unique_ptr<kalvex::QKvImage> m_pImage;
    double m_dScale = 1.0;
    int m_iRotation = 0;
    int m_iInitialRotation = 0;
    int m_iXOffset = 0;
    int m_iYOffset = 0;
    bool m_bFit = false;
    QSize m_cFitSize{-1, -1};
    QPixmap m_cPixmap;
    QTransform m_cTransform;
    Qt::TransformationMode m_eMode = Qt::FastTransformation;
    QString m_sImagePath;
    bool m_aPlanes[3] = {true, true, true};
};

} // namespace GUI
