/*
 * Compares two pixel blocks of one value type and turns a mismatch into a gtest failure with
 * pictures. PixelsMatch and UnchangedOutside check the shapes first, because Difference indexes
 * both blocks by the size of its first argument. Only when Difference has counted pixels does
 * Describe build the message and have WritePictures save the files. Coordinates count rows from
 * the bottom, while the saved pictures are turned top row first.
 */
#include "GLCompare.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace kalvex::test {

namespace {

// Brings a value to picture depth: 16-bit values keep their high byte, so 0x1234 becomes 0x12, and
// floats are clamped to 0..1 before scaling, so 0.5 becomes 128 and 1.7 becomes 255.
template <typename T>
uint8_t ToByte(T value)
{
    if constexpr (std::is_same_v<T, uint8_t>)
        return value;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return uint8_t(value >> 8);
    else
        return uint8_t(std::lround(std::clamp(double(value), 0.0, 1.0) * 255.0));
}

// The block as an RGBA picture, top row first: one channel grey, two (a, a, a, b), three with
// alpha 255.
template <typename T>
QImage Picture(const Pixels<T> &cPixels)
{
    QImage cImage(cPixels.width, cPixels.height, QImage::Format_RGBA8888);
    for (int y = 0; y < cPixels.height; ++y)
    {
        uchar *pRow = cImage.scanLine(cPixels.height - 1 - y);
        for (int x = 0; x < cPixels.width; ++x)
        {
            uint8_t aChannel[4] = {0, 0, 0, 255};
            for (int c = 0; c < std::min(cPixels.channels, 4); ++c)
                aChannel[c] = ToByte(cPixels.at(x, y, c));
            if (cPixels.channels == 1)
                aChannel[1] = aChannel[2] = aChannel[0];
            else if (cPixels.channels == 2)
            {
                // The second value must move to alpha before the grey overwrites its slot: (7,
                // 200) becomes (7, 7, 7, 200).
                aChannel[3] = aChannel[1];
                aChannel[1] = aChannel[2] = aChannel[0];
            }
            std::copy(aChannel, aChannel + 4, pRow + 4 * x);
        }
    }
    return cImage;
}

// Writes the three pictures of a failed comparison; the folder written into.
template <typename T>
QString WritePictures(const Pixels<T> &cActual, const Pixels<T> &cExpected, const char *pName)
{
    // gtest gives null here when no test is running.
    const testing::TestInfo *pTest = testing::UnitTest::GetInstance()->current_test_info();
    const QString sTest = pTest ? QStringLiteral("%1.%2").arg(QLatin1String(pTest->test_suite_name()),
                                                              QLatin1String(pTest->name()))
                                : QStringLiteral("no-test");
    // Names of parametrised tests contain slashes, so this can be several nested folders, which
    // mkpath creates together. A second failure under the same pName in one test overwrites the
    // earlier pictures.
    const QString sFolder = QDir::temp().filePath(QStringLiteral("kalvex-gl-tests/") + sTest);
    QDir().mkpath(sFolder);
    const QString sBase = QDir(sFolder).filePath(QString::fromUtf8(pName));
    Picture(cActual).save(sBase + QStringLiteral("-actual.png"));
    Picture(cExpected).save(sBase + QStringLiteral("-expected.png"));
    if (cActual.values.size() == cExpected.values.size())
    {
        Pixels<T> cDifference = cActual;
        for (size_t i = 0; i < cDifference.values.size(); ++i)
        {
            const double fDifference = std::fabs(double(cActual.values[i]) - double(cExpected.values[i]));
            // Differences are multiplied by 16 to make small ones visible and stop at the maximum:
            // for bytes, 3 becomes 48, and 20 would give 320 but becomes 255. A float NaN comes
            // out as 1, since std::min returns its first argument when the comparison is false.
            if constexpr (std::is_floating_point_v<T>)
                cDifference.values[i] = T(std::min(1.0, fDifference * 16.0));
            else
                cDifference.values[i] = T(std::min(double(std::numeric_limits<T>::max()), fDifference * 16.0));
        }
        // Equal alpha has difference 0, which would make the picture fully transparent, so alpha
        // is set opaque. A difference in alpha alone therefore shows only in the message.
        if (cDifference.channels == 4)
            for (int y = 0; y < cDifference.height; ++y)
                for (int x = 0; x < cDifference.width; ++x)
                    cDifference.at(x, y, 3) = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
        Picture(cDifference).save(sBase + QStringLiteral("-difference.png"));
    }
    return sFolder;
}

template <typename T>
bool SameShape(const Pixels<T> &a, const Pixels<T> &b)
{
    return a.width == b.width && a.height == b.height && a.channels == b.channels && a.values.size() == b.values.size();
}

template <typename T>
testing::AssertionResult ShapeMismatch(const Pixels<T> &cActual, const Pixels<T> &cExpected)
{
    return testing::AssertionFailure() << "actual " << cActual.width << " x " << cActual.height << " x "
                                       << cActual.channels << ", expected " << cExpected.width << " x "
                                       << cExpected.height << " x " << cExpected.channels;
}

// Needs a difference with over above zero: firstX and firstY are -1 otherwise, and at() would
// index outside the values.
template <typename T>
testing::AssertionResult Describe(const Pixels<T> &cActual, const Pixels<T> &cExpected, const PixelDifference &cDifference,
                                  const char *pName, const char *pWhat)
{
    testing::AssertionResult cResult = testing::AssertionFailure();
    cResult << pName << ": " << cDifference.over << " pixels " << pWhat << " (largest channel difference "
            << cDifference.largest << "); first at (" << cDifference.firstX << ", " << cDifference.firstY
            << "): actual (";
    // The unary plus promotes uint8_t to int, so that the stream prints 65 and not the letter A.
    for (int c = 0; c < cActual.channels; ++c)
        cResult << (c ? ", " : "") << +cActual.at(cDifference.firstX, cDifference.firstY, c);
    cResult << "), expected (";
    for (int c = 0; c < cExpected.channels; ++c)
        cResult << (c ? ", " : "") << +cExpected.at(cDifference.firstX, cDifference.firstY, c);
    cResult << "); pictures in " << WritePictures(cActual, cExpected, pName).toStdString();
    return cResult;
}

} // namespace

// Walks the shape of cActual and reads cExpected at the same places, so callers must make sure
// that both shapes agree. With tolerance 2, (10, 20, 30) against (12, 20, 35) differs by 2, 0 and
// 5: one pixel over, largest 5.
template <typename T>
PixelDifference Difference(const Pixels<T> &cActual, const Pixels<T> &cExpected, double fTolerance)
{
    PixelDifference cDifference;
    for (int y = 0; y < cActual.height; ++y)
        for (int x = 0; x < cActual.width; ++x)
        {
            bool bOver = false;
            for (int c = 0; c < cActual.channels; ++c)
            {
                const double fDifference = std::fabs(double(cActual.at(x, y, c)) - double(cExpected.at(x, y, c)));
                cDifference.largest = std::max(cDifference.largest, fDifference);
                // NaN compares false with everything, so it needs its own test; two NaN values
                // also count as different. std::max leaves largest alone in that case.
                bOver = bOver || fDifference > fTolerance || std::isnan(fDifference);
            }
            if (!bOver)
                continue;
            if (cDifference.over++ == 0)
            {
                cDifference.firstX = x;
                cDifference.firstY = y;
            }
        }
    return cDifference;
}

template <typename T>
testing::AssertionResult PixelsMatch(const Pixels<T> &cActual, const Pixels<T> &cExpected, double fTolerance,
                                     const char *pName)
{
    if (!SameShape(cActual, cExpected))
        return ShapeMismatch(cActual, cExpected);
    const PixelDifference cDifference = Difference(cActual, cExpected, fTolerance);
    if (cDifference.over == 0)
        return testing::AssertionSuccess();
    return Describe(cActual, cExpected, cDifference, pName, "over the tolerance");
}

template <typename T>
testing::AssertionResult UnchangedOutside(const Pixels<T> &cBefore, const Pixels<T> &cAfter, int x, int y, int iWidth,
                                          int iHeight, const char *pName)
{
    if (!SameShape(cAfter, cBefore))
        return ShapeMismatch(cAfter, cBefore);
    // Inside the rectangle the expected picture takes the changed pixels, so that only the
    // pixels outside it can differ.
    Pixels<T> cExpected = cBefore;
    // The rectangle is cut to the block, so it may reach over the edges: x = -2 with width 5
    // covers columns 0 to 2. An empty rectangle copies nothing, and then every pixel is compared.
    for (int j = std::max(0, y); j < std::min(cBefore.height, y + iHeight); ++j)
        for (int i = std::max(0, x); i < std::min(cBefore.width, x + iWidth); ++i)
            for (int c = 0; c < cBefore.channels; ++c)
                cExpected.at(i, j, c) = cAfter.at(i, j, c);
    const PixelDifference cDifference = Difference(cAfter, cExpected, 0.0);
    if (cDifference.over == 0)
        return testing::AssertionSuccess();
    return Describe(cAfter, cExpected, cDifference, pName, "changed outside the rectangle");
}

// Callers see only the declarations, so a further value type needs its instantiations here, or it
// fails to link.
template PixelDifference Difference(const Pixels<uint8_t> &, const Pixels<uint8_t> &, double);
template PixelDifference Difference(const Pixels<uint16_t> &, const Pixels<uint16_t> &, double);
template PixelDifference Difference(const Pixels<float> &, const Pixels<float> &, double);
template testing::AssertionResult PixelsMatch(const Pixels<uint8_t> &, const Pixels<uint8_t> &, double, const char *);
template testing::AssertionResult PixelsMatch(const Pixels<uint16_t> &, const Pixels<uint16_t> &, double, const char *);
template testing::AssertionResult PixelsMatch(const Pixels<float> &, const Pixels<float> &, double, const char *);
template testing::AssertionResult UnchangedOutside(const Pixels<uint8_t> &, const Pixels<uint8_t> &, int, int, int, int,
                                                   const char *);
template testing::AssertionResult UnchangedOutside(const Pixels<uint16_t> &, const Pixels<uint16_t> &, int, int, int,
                                                   int, const char *);
template testing::AssertionResult UnchangedOutside(const Pixels<float> &, const Pixels<float> &, int, int, int, int,
                                                   const char *);

} // namespace kalvex::test
