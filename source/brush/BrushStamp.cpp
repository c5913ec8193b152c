/*
 * Places the stamp for one dab: a surface point, its normal and the random settings become a
 * matrix from space to the pixels of the stamp image. SetParameters draws the random values,
 * applies them to position, angle, size and flips, and passes the result to
 * CalculateTransformation, which needs an image with pixels and otherwise leaves the old matrix in
 * place. The strength variation takes a separate way through SetFactor and is set even when there
 * is no image.
 */
#include "BrushStamp.h"

#include "Image.h"
#include "StampConfiguration.h"
#include "brush/Stamp.h"

#include <cmath>
#include <cstdlib>

namespace kalvex {

namespace {

/// Below this draw a random flip applies (draws run from 0 to 32767).
constexpr int s_iStampFlipThreshold = 16383;
constexpr double s_dStampPi = 3.141592653589793;

/// One draw of the C library's generator, scaled to 0 to 32767 whatever its own range is.
int StampDraw()
{
    // The unsigned sum avoids overflow where RAND_MAX is the largest int. For RAND_MAX = 32767 the
    // divisor is 1; for 2147483647 it is 65536, and the largest draw again gives 32767.
    return int(unsigned(std::rand()) / ((unsigned(RAND_MAX) + 1u) / 32768u));
}

float StampUnit(int iDraw)
{
    return float(iDraw) / 32767.0f;
}

} // namespace

void BrushStamp::SetParameters(const StampConfiguration &cConfiguration, const Vector &cPosition, const Vector &cNormal,
                               float fSize, const Matrix &cLocalToWorld)
{
    const Vector n = cNormal.Normalized();
    // A normal along the Y axis would make the cross product with Y zero and leave no tangent, so
    // Z is the reference there.
    const bool bPole = n.x == 0.0f && n.z == 0.0f && (n.y == 1.0f || n.y == -1.0f);
    const Vector k = bPole ? Vector(0.0f, 0.0f, 1.0f) : Vector(0.0f, 1.0f, 0.0f);
    // s and v span the tangent plane: n = (0, 0, 1) gives s = (1, 0, 0) and v = (0, 1, 0).
    const Vector s = (k & n).Normalized();
    const Vector v = n & s;
    bool bFlipX = cConfiguration.m_bFlipX;
    bool bFlipY = cConfiguration.m_bFlipY;

    // Seven draws on every call, in this order, so that the sequence of dabs does not depend
    // on the settings.
    int aDraws[7];
    for (int &iDraw : aDraws)
        iDraw = StampDraw();
    const int r1 = aDraws[0], r2 = aDraws[1], r3 = aDraws[2], r4 = aDraws[3], r5 = aDraws[4], r6 = aDraws[5],
              r7 = aDraws[6];

    float fScaleJitter = 0.0f, fPositionXJitter = 0.0f, fPositionYJitter = 0.0f;
    double dAngle = 0.0;
    // Otherwise the amplitudes stay 0 and the formulas below yield scale 1, no offset and no
    // rotation.
    if (cConfiguration.m_bRandomize && Image() && State())
    {
        fScaleJitter = cConfiguration.m_fScaleJitter;
        fPositionXJitter = cConfiguration.m_fPositionXJitter;
        fPositionYJitter = cConfiguration.m_fPositionYJitter;
        // The angle runs from -π to π times the jitter, so a jitter of 0.5 turns by at most a
        // quarter turn either way.
        if (cConfiguration.m_fRotateJitter != 0.0f)
            dAngle = (double(r1) / 32767.0 - 0.5) * 2.0 * s_dStampPi * double(cConfiguration.m_fRotateJitter);
    }
    // A random flip inverts the configured one, in just under half of the draws.
    if (cConfiguration.m_bRandomize && cConfiguration.m_bFlipRandomizeX && r2 < s_iStampFlipThreshold)
        bFlipX = !bFlipX;
    if (cConfiguration.m_bRandomize && cConfiguration.m_bFlipRandomizeY && r3 < s_iStampFlipThreshold)
        bFlipY = !bFlipY;

    Vector vr = v, sr = s;
    if (dAngle != 0.0)
    {
        const float fCos = float(std::cos(dAngle)), fSin = float(std::sin(dAngle));
        vr = v * fCos + s * fSin;
        sr = s * fCos - v * fSin;
    }
    // The exponent runs from -jitter to 0, so the stamp can shrink but not grow: a jitter of 1
    // gives sizes from half to full.
    const float f = std::pow(2.0f, (StampUnit(r6) - 1.0f) * fScaleJitter);
    const float j = (StampUnit(r4) * 2.0f - 1.0f) * fPositionXJitter;
    const float kOffset = (StampUnit(r5) * 2.0f - 1.0f) * fPositionYJitter;
    const Vector cDab = cPosition + vr * (j * fSize) + sr * (kOffset * fSize);

    CalculateTransformation(cDab, n, vr, f * fSize, f * fSize, bFlipX, bFlipY, cLocalToWorld);
    // The exponent is symmetric here: a jitter of 1 gives factors from 0.5 to 2, a jitter of 0
    // exactly 1.
    SetFactor(std::pow(2.0f, (StampUnit(r7) * 2.0f - 1.0f) * cConfiguration.m_fStrengthJitter));
}

void BrushStamp::CalculateTransformation(const Vector &cPosition, const Vector &cNormal, const Vector &cDirection,
                                         float fSizeX, float fSizeY, bool bFlipX, bool bFlipY,
                                         const Matrix &cLocalToWorld)
{
    // The image gives the pixel size; without pixels there is nothing to map to.
    if (!HasPixels())
        return;
    Matrix cPixels;
    const Matrix cFrame = StampFrame(cPosition, cNormal, cDirection, fSizeX, fSizeY, bFlipX, bFlipY, cLocalToWorld,
                                     float(m_pImage->Width()), float(m_pImage->Height()), cPixels);
    cPixels(1, 1) = -cPixels(1, 1);
    SetTransformation(cFrame * cPixels);
}

} // namespace kalvex
