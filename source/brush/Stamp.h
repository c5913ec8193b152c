#pragma once
// The one stamp-image node of the interaction controller: the current stamp image with its
// texture, where it sits on the surface (the matrix from world points to stamp pixels) and how
// visible it is. Brushes read it through the stroke interface.
// Thread-safety: GUI thread only.

#include "ClassDesc.h"
#include "Matrix.h"
#include "Node.h"
#include "Vector.h"

#include <QtCore/QString>

#include <memory>

namespace kalvex {
class Image;
class Stream;
class Texture;
/// The inverted stamp frame at cCentre: the image's x axis along direction × normal, built in
/// the space cView maps to (so the stamp keeps its size there), with the flips applied.
/// cPixels receives the map from frame units to the pixels of an image of fWidth × fHeight
/// (centre to the image centre, sizes to the edges), its y axis not yet mirrored.
Matrix StampFrame(const Vector &cCentre, const Vector &cNormal, const Vector &cDirection, float fSizeX, float fSizeY,
                  bool bFlipX, bool bFlipY, const Matrix &cView, float fWidth, float fHeight, Matrix &cPixels);
} // namespace kalvex

struct Stamp : public virtual kalvex::Node
{
    KALVEX_DECLARE_CLASS(Stamp)

public:
    /// The size of the preview that a vector displacement stamp shows in test mode.
    static constexpr int s_iPreviewSize = 256;

    Stamp();
    ~Stamp() override;

    /// Loads the image and uploads it to the texture (in test mode a name holding "vdm" in
    /// any case uploads its shaded preview instead); an empty name takes the stamp out of use.
    /// A file that cannot be loaded is shown in a message box and leaves the stamp out of use
    /// with no file name.
    void Load(const QString &sFileName);
    /// Places the stamp: the centre maps to the image centre, the size along the direction to
    /// half the width and the size across it to half the height, in the view given. With
    /// bKeepUnflipped the matrix before the vertical image flip is kept too.
    void SetPlacement(const kalvex::Vector &cCentre, const kalvex::Vector &cNormal, const kalvex::Vector &cDirection,
                      float fSizeX, float fSizeY, bool bFlipX, bool bFlipY, const kalvex::Matrix &cView,
                      bool bKeepUnflipped);
    void SetVisibility(float fVisibility);
    /// A reserved int32 (0), then the file name. Reading restores only the name; the image
    /// comes again through `Load`.
    void Serialize(kalvex::Stream &cStream) override;

    kalvex::Image *StampImage() const { return m_pImage.get(); }
    kalvex::Texture *StampTexture() const { return m_pTexture.get(); }

    bool m_bInUse = false;
    kalvex::Matrix m_cStampMatrix;           ///< world point to stamp pixels
    kalvex::Matrix m_cUnflippedStampMatrix;  ///< the same before the vertical image flip
    kalvex::Matrix m_cViewMatrix;            ///< the last view given
    std::unique_ptr<kalvex::Image> m_pImage;     ///< made on the first load
    std::unique_ptr<kalvex::Texture> m_pTexture; ///< made on the first load
    float m_fVisibility = 0.0f;
    float m_fFirstValue = 0.0f;
    float m_fSecondValue = 0.0f;
    kalvex::Vector m_cOffset;
    bool m_bImageLoaded = false;
    bool m_bPerPoint = false; ///< set by the interaction code for each stroke point
    kalvex::Vector m_cCentre;
    kalvex::Vector m_cNormal;
    kalvex::Vector m_cDirection;
    float m_fSizeX = 0.0f;
    float m_fSizeY = 0.0f;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    QString m_sFileName;
    /// The factor the interaction code gives the strength of the stroke point being placed.
    float m_fStrengthFactor = 1.0f;

private:
    void LoadAndUpload(const QString &sFileName);
};
