/*
 * Builds the camera's projection and view-projection matrices and tests points and boxes against
 * the view. The identity matrix is the answer for unusable settings, and
 * ComputeViewProjectionMatrix passes it on. The visibility tests need two matrices from the
 * caller: one to camera space, where depth runs along X, and one to the screen, where the view
 * spans -1 to 1.
 */
#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxCamera.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Film sizes and offsets are computed in centimetres, which is why the focal length in millimetres
// is divided by 10 below.
const double s_dCentimetresPerInch = 2.54;

bool IsFinite(const KPqxVector4 &p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

KPqxMatrix KPqxCamera::ComputeProjectionMatrix(int pWidth, int pHeight, bool pApplyFilmOffset) const
{
    const KPqxMatrix lIdentity;
    const double lFilmWidth = GetDouble(FilmWidth);
    const double lFilmHeight = GetDouble(FilmHeight);
    const double lFocal = GetDouble(FocalLength);
    const double n = GetDouble(NearPlane);
    const double f = GetDouble(FarPlane);
    // A zero width, or a zero film height where it is divided by, would give infinities.
    if (pWidth <= 0 || pHeight <= 0 || !(lFilmWidth > 0.0) || !(lFocal > 0.0) || !(n > 0.0) || !(n < f))
        return lIdentity;
    const int lType = GetInt(CameraProjectionType);
    if (lType != ePerspective && lType != eOrthogonal)
        return lIdentity;
    const double lZoom = GetDouble(OrthoZoom);
    // The perspective matrix takes its height from the window, so the film height matters just for
    // orthogonal views and for the film offset.
    if ((lType == eOrthogonal || pApplyFilmOffset) && !(lFilmHeight > 0.0))
        return lIdentity;
    if (lType == eOrthogonal && !(lZoom > 0.0))
        return lIdentity;

    const double lAspect = static_cast<double>(pWidth) / static_cast<double>(pHeight);
    KPqxMatrix M;
    double gw;
    double gh;
    if (lType == ePerspective) {
        gh = lFilmHeight * s_dCentimetresPerInch;
        gw = lFilmWidth * s_dCentimetresPerInch;
        const double s = (pWidth / gw) * (lFocal / 10.0) * 2.0;
        // This reduces to pHeight / s, so M(0, 0) becomes twice the focal length over the film
        // width. A film 2.07264 cm wide at 20.7264 mm gives 2, whatever the window size.
        const double t = std::tan(std::atan(pHeight / s) * 2.0 * 0.5);
        const double k = 1.0 / t;
        M.At(0, 0) = k / lAspect;
        M.At(1, 1) = k;
        // Together with the entry at (3, 2) this maps the near plane to -1 and the far plane to 1
        // after the division by w.
        M.At(2, 2) = (f + n) / (n - f);
        M.At(2, 3) = -1.0;
        M.At(3, 2) = 2.0 * f * n / (n - f);
        M.At(3, 3) = 0.0;
    } else {
        gw = lZoom * lFilmWidth * s_dCentimetresPerInch;
        gh = lZoom * lFilmHeight * s_dCentimetresPerInch;
        M.At(0, 0) = 2.0 / gw;
        M.At(1, 1) = 2.0 / gh;
        M.At(2, 2) = -2.0 / (f - n);
        M.At(3, 2) = -((f + n) / (f - n));
    }
    if (pApplyFilmOffset) {
        double ox = GetDouble(FilmOffsetX) * s_dCentimetresPerInch;
        double oy = GetDouble(FilmOffsetY) * s_dCentimetresPerInch;
        // The zoom has already scaled gw and gh, so the offset must grow with it to remain the
        // same share of the film.
        if (lType == eOrthogonal) {
            ox *= lZoom;
            oy *= lZoom;
        }
        KPqxMatrix T;
        // The view is 2 wide after projection, so an offset of a tenth of the film width shifts
        // the picture by 0.2.
        T.At(3, 0) = -(ox / gw * 2.0);
        T.At(3, 1) = -(oy / gh * 2.0);
        M = KPqxMatrix::Product(M, T);
    }
    return M;
}

KPqxMatrix KPqxCamera::ComputeViewProjectionMatrix(int pWidth, int pHeight, const KPqxMatrix &pView) const
{
    const KPqxMatrix P = ComputeProjectionMatrix(pWidth, pHeight, true);
    // A real projection cannot equal the identity: its entry at (2, 2) is negative for both types.
    // Returning here keeps the failure recognizable instead of handing back a bare view matrix.
    if (P.Compare(KPqxMatrix(), 1e-6) == 0)
        return KPqxMatrix();
    // Turns the camera's X viewing axis onto the −Z axis the projection looks along.
    KPqxAffineMatrix R;
    R.SetR(KPqxVector4(0.0, 90.0, 0.0, 0.0));
    return KPqxMatrix::Product(KPqxMatrix::Product(pView, R), P);
}

// Rejects a box when all eight corners lie outside the same plane. A box larger than the view,
// with corners at -3 and 3 and none inside, therefore counts as visible; so may some boxes near a
// corner of the view.
bool KPqxCamera::IsBoundingBoxInView(const KPqxMatrix &pWorldToScreen, const KPqxMatrix &pWorldToCamera,
                                     const KPqxVector4 pCorners[8]) const
{
    const double lNear = GetDouble(NearPlane);
    const double lFar = GetDouble(FarPlane);
    bool lBeyondNear = false;
    bool lBeforeFar = false;
    for (int i = 0; i < 8; ++i) {
        const KPqxVector4 c = pWorldToCamera.MultNormalize(pCorners[i]);
        lBeyondNear = lBeyondNear || c[0] >= lNear;
        lBeforeFar = lBeforeFar || c[0] <= lFar;
    }
    if (!lBeyondNear || !lBeforeFar)
        return false;
    bool lRightOfLeft = false;
    bool lLeftOfRight = false;
    bool lBelowTop = false;
    bool lAboveBottom = false;
    for (int i = 0; i < 8; ++i) {
        const KPqxVector4 s = pWorldToScreen.MultNormalize(pCorners[i]);
        lRightOfLeft = lRightOfLeft || s[0] > -1.0;
        lLeftOfRight = lLeftOfRight || s[0] < 1.0;
        lBelowTop = lBelowTop || s[1] < 1.0;
        lAboveBottom = lAboveBottom || s[1] > -1.0;
    }
    return lRightOfLeft && lLeftOfRight && lBelowTop && lAboveBottom;
}

bool KPqxCamera::IsPointInView(const KPqxMatrix &pWorldToScreen, const KPqxMatrix &pWorldToCamera,
                               const KPqxVector4 &pPoint) const
{
    const KPqxVector4 c = pWorldToCamera.MultNormalize(pPoint);
    // Depth is tested first, because a point behind the camera can land between -1 and 1 after the
    // division by w. The finite test is needed since NaN would pass both comparisons.
    if (!IsFinite(c) || c[0] < GetDouble(NearPlane) || c[0] > GetDouble(FarPlane))
        return false;
    const KPqxVector4 s = pWorldToScreen.MultNormalize(pPoint);
    // The edges belong to the view here, while a box that merely touches an edge from outside is
    // rejected.
    return IsFinite(s) && s[0] >= -1.0 && s[0] <= 1.0 && s[1] >= -1.0 && s[1] <= 1.0;
}

} // namespace pqxsdk_2012_0
