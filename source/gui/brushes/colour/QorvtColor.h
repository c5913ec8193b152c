#pragma once
// The colour value of the colour widget library: four floats that every colour widget stores,
// compares, converts and passes in its signals. Storing never clamps; only the conversion to
// QColor, setHsl, the exclusive or and the CMYK setter clamp.
// Thread-safety: a plain value; any thread.

#include <QtCore/QString>
#include <QtCore/Qt>

class QColor;

/// Translates a visible text of the colour widget library (context "ColorPicker").
QString QorvtTr(const char *pText, const char *pComment = nullptr);

class QorvtColor
{
public:
    /// The colour models of set and get; the numbers appear in the warnings.
    enum ColorModel
    {
        RGB = 0,
        HSV = 1,  // hue in degrees, saturation, value, alpha
        CMY = 2,  // 1 - red, 1 - green, 1 - blue, alpha
        CMYK = 3  // cyan, magenta, yellow, black; no alpha
    };

    QorvtColor() = default;
    QorvtColor(float fRed, float fGreen, float fBlue, float fAlpha) : r(fRed), g(fGreen), b(fBlue), a(fAlpha) {}
    QorvtColor(unsigned char iRed, unsigned char iGreen, unsigned char iBlue, unsigned char iAlpha);
    QorvtColor(Qt::GlobalColor eColor);
    explicit QorvtColor(const QColor &cColor);

    /// Sets the colour from four values of the model; an unknown model warns and changes nothing.
    void set(int iModel, float x, float y, float z, float w);
    void set(int iModel, double x, double y, double z, double w);
    /// Integer forms: every value, hue included, divided by 255 or 65535.
    void set(int iModel, unsigned char x, unsigned char y, unsigned char z, unsigned char w);
    void set(int iModel, unsigned short x, unsigned short y, unsigned short z, unsigned short w);

    /// Writes the four values of the model; an unknown model warns and writes nothing.
    void get(int iModel, float *pX, float *pY, float *pZ, float *pW) const;
    void get(int iModel, double *pX, double *pY, double *pZ, double *pW) const;
    /// Integer forms: scaled by 255 or 65535, clamped to the type's range, rounded half away from zero.
    void get(int iModel, unsigned char *pX, unsigned char *pY, unsigned char *pZ, unsigned char *pW) const;
    void get(int iModel, unsigned short *pX, unsigned short *pY, unsigned short *pZ, unsigned short *pW) const;
    /// The first three values of the model (CMYK therefore loses black).
    void get(int iModel, float *pX, float *pY, float *pZ) const;
    void get(int iModel, double *pX, double *pY, double *pZ) const;
    void get(int iModel, unsigned char *pX, unsigned char *pY, unsigned char *pZ) const;
    void get(int iModel, unsigned short *pX, unsigned short *pY, unsigned short *pZ) const;

    /// Hue, saturation and lightness, all fractions 0 to 1, each clamped; alpha unchanged.
    void setHsl(float fHue, float fSaturation, float fLightness);
    void getHsl(float *pHue, float *pSaturation, float *pLightness) const;

    /// Each component clamped to 0 to 1.
    QColor toQColor() const;

    /// Red, green and blue each within the tolerance (inclusive); alpha is not compared.
    bool isClose(const QorvtColor &cOther, float fTolerance) const;

    // Red, green and blue only; alpha unchanged.
    QorvtColor &operator+=(const QorvtColor &c);
    QorvtColor &operator-=(const QorvtColor &c);
    QorvtColor &operator*=(const QorvtColor &c);
    QorvtColor &operator/=(const QorvtColor &c);
    QorvtColor &operator+=(float f);
    QorvtColor &operator-=(float f);
    QorvtColor &operator*=(float f);
    QorvtColor &operator/=(float f);
    /// Bytes of the clamped components combined by exclusive or; alpha unchanged.
    QorvtColor &operator^=(const QorvtColor &c);

    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
};

/// The float divided by red, green and blue; alpha copied from the colour.
QorvtColor operator/(float f, const QorvtColor &c);

static_assert(sizeof(QorvtColor) == 16, "four floats, nothing else");
