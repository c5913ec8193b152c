/*
 * Turns small character drawings into indexed images whose colours can be swapped later without
 * touching a pixel. The three public functions each hold a drawing and pass it, with default
 * greys, to one shared builder. Every call builds a new image, so a caller may recolour its result
 * freely.
 */
#include "CheckMarkImages.h"

namespace {

constexpr int s_iCheckMarkSize = 9;

/// Builds an image from nine rows of nine characters: '0', '1', '2' name entries of the
/// colour table, any other character the transparent entry 3.
QImage CheckMarkFromRows(const char *const (&aRows)[s_iCheckMarkSize], QRgb iEntry0, QRgb iEntry1, QRgb iEntry2)
{
    QImage cImage(s_iCheckMarkSize, s_iCheckMarkSize, QImage::Format_Indexed8);
    cImage.setColorTable({iEntry0, iEntry1, iEntry2, qRgba(0, 0, 0, 0)});
    for (int iRow = 0; iRow < s_iCheckMarkSize; ++iRow)
    {
        // Each row is fetched by itself because scan lines are padded to four bytes: nine pixels
        // occupy twelve.
        uchar *pLine = cImage.scanLine(iRow);
        for (int iColumn = 0; iColumn < s_iCheckMarkSize; ++iColumn)
        {
            const char cPixel = aRows[iRow][iColumn];
            // '2' becomes index 2, and '.' becomes index 3, the transparent entry.
            pLine[iColumn] = uchar(cPixel >= '0' && cPixel <= '2' ? cPixel - '0' : 3);
        }
    }
    return cImage;
}

const QRgb s_iMarkGrey = 0xff525252;
const QRgb s_iMarkBlack = 0xff000000;
const QRgb s_iMarkLight = 0xffa7a7a7;

} // namespace

QImage DarkCheckMarkImage()
{
    static const char *const aRows[s_iCheckMarkSize] = {
        "........0",
        ".......00",
        "......000",
        ".....000.",
        "0...000..",
        "00.000...",
        "00000....",
        ".000.....",
        "..0......",
    };
    return CheckMarkFromRows(aRows, s_iMarkGrey, s_iMarkBlack, s_iMarkLight);
}

QImage FullCheckMarkImage()
{
    static const char *const aRows[s_iCheckMarkSize] = {
        "........0",
        ".......01",
        "2.....010",
        "02...010.",
        "102.010..",
        "010010...",
        ".0110....",
        "..00.....",
        "..0......",
    };
    return CheckMarkFromRows(aRows, s_iMarkGrey, s_iMarkBlack, s_iMarkLight);
}

QImage PartialCheckMarkImage()
{
    static const char *const aRows[s_iCheckMarkSize] = {
        "........0",
        ".......01",
        "2.....010",
        "02...010.",
        "102.010..",
        "010010...",
        ".0110....",
        "..10.....",
        "..0......",
    };
    // Entries 0 and 1 trade their default greys compared with the full mark.
    return CheckMarkFromRows(aRows, s_iMarkBlack, s_iMarkGrey, s_iMarkLight);
}
