// Draws the pictures of the tool buttons, "Icons/Brush/<tool>.png" (the tool's string id
// without blanks) and the fall-back "Icons/Brush/Generic.png": 64 × 64 pictograms on a
// rounded tile whose colour tells the tool's family. Run at build time with the output folder
// as its one argument; no text is drawn, so no fonts are needed.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The glyphs below use fixed coordinates made for 64 pixels. Changing this number alone resizes
// the tile but not what is drawn on it.
constexpr int s_iSize = 64;

// The family decides nothing but the tile's colour.
enum class Family
{
    Sculpt,
    Paint,
    Select,
    Pose,
    Other
};

// Other leaves the switch for the grey at the end, which also serves a value outside the
// enumeration. Without a default case, compilers can warn when a new family has no colour here.
QColor TileColour(Family eFamily)
{
    switch (eFamily)
    {
    case Family::Sculpt: return QColor(176, 112, 64);
    case Family::Paint: return QColor(64, 104, 176);
    case Family::Select: return QColor(72, 144, 88);
    case Family::Pose: return QColor(128, 88, 160);
    case Family::Other: break;
    }
    return QColor(112, 112, 112);
}

using Glyph = std::function<void(QPainter &)>;

const QColor s_cInk(245, 245, 245);
// Partly transparent, so the tile's outline darkens what lies under it instead of covering it.
const QColor s_cShade(30, 30, 30, 150);

// Round caps and joins keep the ends and bends of thick lines soft.
QPen Ink(double dWidth = 3.0)
{
    return QPen(s_cInk, dWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The surface line across the lower part of the tile, with its height profile.
void Surface(QPainter &p, const std::function<double(double)> &fHeight)
{
    // Samples the profile at 41 points from -1 to 1, over x = 10 to 50. The height is subtracted
    // because y grows downwards in the picture: with Bump, i = 20 gives x = 30 and y = 44 - 14 =
    // 30.
    QPainterPath cPath;
    for (int i = 0; i <= 40; ++i)
    {
        const double x = 10.0 + i, y = 44.0 - fHeight((i - 20) / 20.0);
        if (i == 0)
            cPath.moveTo(x, y);
        else
            cPath.lineTo(x, y);
    }
    p.setPen(Ink());
    // Without this the open path would be filled with the brush in force, at first the tile's
    // colour. The pen and the empty brush stay set afterwards, and glyphs such as Scrape and
    // Imprint draw their next shape with them.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cPath);
}

// A bell 14 high in the middle that falls to about 0.26 at -1 and 1, so it runs almost level into
// the ends of the line.
double Bump(double x)
{
    return 14.0 * std::exp(-4.0 * x * x);
}

// The two points must differ, since the direction is divided by their distance.
void Arrow(QPainter &p, QPointF cFrom, QPointF cTo)
{
    p.setPen(Ink(2.5));
    p.drawLine(cFrom, cTo);
    const double dx = cTo.x() - cFrom.x(), dy = cTo.y() - cFrom.y(), d = std::hypot(dx, dy);
    const double ux = dx / d, uy = dy / d;
    p.setBrush(s_cInk);
    // The head has its tip at cTo and two corners 6 back along the shaft and 4 to either side.
    // From (32, 26) to (32, 10) the direction is (0, -1), which puts the corners at (28, 16) and
    // (36, 16).
    p.drawPolygon(QPolygonF({cTo, QPointF(cTo.x() - 6 * ux + 4 * uy, cTo.y() - 6 * uy - 4 * ux),
                             QPointF(cTo.x() - 6 * ux - 4 * uy, cTo.y() - 6 * uy + 4 * ux)}));
}

// The handle always leaves the tip upwards to the right at 45 degrees: from (46, 30) it runs to
// (62, 14).
void BrushTip(QPainter &p, QPointF cTip)
{
    p.setPen(Ink(2.0));
    p.setBrush(s_cInk);
    p.drawLine(cTip, QPointF(cTip.x() + 16, cTip.y() - 16));
    p.drawEllipse(cTip, 3.5, 3.5);
}

void Stroke(QPainter &p, double dWidth, Qt::PenStyle eStyle = Qt::SolidLine)
{
    // An S-shaped curve that ends at (52, 22). PaintBrush and DryBrush set their brush tip on that
    // point and Pencil starts its shaft there, so moving the end means changing those glyphs too.
    QPainterPath cPath(QPointF(12, 42));
    cPath.cubicTo(QPointF(24, 18), QPointF(38, 50), QPointF(52, 22));
    QPen cPen = Ink(dWidth);
    cPen.setStyle(eStyle);
    p.setPen(cPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cPath);
}

// Scatters the dots by remainders instead of random numbers, so each run draws the same picture.
// The centres stay within x 16 to 47 and y 16 to 45: the first three are (16, 16), (21, 39) and
// (26, 32). Leaves the painter without a pen, so a glyph that draws lines afterwards must set one.
void Dots(QPainter &p, int iCount)
{
    p.setPen(Qt::NoPen);
    p.setBrush(s_cInk);
    for (int i = 0; i < iCount; ++i)
        p.drawEllipse(QPointF(16 + (i * 37) % 32, 16 + (i * 23) % 30), 2.5, 2.5);
}

// Centred on the 64-pixel picture. The pen and the empty brush stay set, and Clone draws its
// second circle with them.
void Ring(QPainter &p, double dRadius)
{
    p.setPen(Ink(2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), dRadius, dRadius);
}

// The discs come after the bar so that they cover its ends. Two calls that share a point, as in
// Pose, make a chain. Leaves no pen set.
void Joint(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(Ink(4.0));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(s_cInk);
    p.drawEllipse(a, 5, 5);
    p.drawEllipse(b, 5, 5);
}

struct Tool
{
    const char *m_pFile; ///< the string id without blanks; a '/' makes a sub-folder
    Family m_eFamily;
    // Called with the painter still holding the tile's pen and brush, so a glyph sets its own
    // first. One that sets only a pen, such as Faces, fills its shapes in the tile's colour, and
    // just the outline shows. It must not be empty, as calling an empty std::function throws.
    Glyph m_fGlyph;
};

// The shapes are drawn in the order of the calls, later ones on top, and each helper leaves its
// pen and brush to the next call. Qt counts the angles of drawPie and drawArc in sixteenths of a
// degree, anticlockwise from three o'clock, hence the factors of 16: in Contrast, 90 * 16 and 180
// * 16 fill the left half. In Hue, wedge i = 2 has hue 120, green, and covers 120 to 180 degrees.
const Tool s_aTools[] = {
    {"Generic", Family::Other, [](QPainter &p) { Ring(p, 14); Dots(p, 1); }},
    // Sculpting.
    {"Sculpt", Family::Sculpt, [](QPainter &p) { Surface(p, Bump); Arrow(p, {32, 26}, {32, 10}); }},
    {"Smooth", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 3.0 * std::cos(6.0 * x) * (1 - x * x); }); }},
    {"Pinch", Family::Sculpt, [](QPainter &p) { Surface(p, Bump); Arrow(p, {14, 22}, {26, 26}); Arrow(p, {50, 22}, {38, 26}); }},
    {"Smear", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 10.0 * std::exp(-6.0 * (x - 0.3) * (x - 0.3)); }); Arrow(p, {14, 20}, {42, 20}); }},
    {"Flatten", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return std::fabs(x) < 0.5 ? 8.0 : 8.0 * (1 - std::fabs(x)) * 2; }); Arrow(p, {32, 12}, {32, 30}); }},
    {"Scrape", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return std::min(8.0, 14.0 * std::exp(-3.0 * x * x)); }); p.drawLine(QPointF(14, 36), QPointF(50, 36)); }},
    {"Fill", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return std::max(6.0, 12.0 - 12.0 * std::exp(-5.0 * x * x)); }); Arrow(p, {32, 18}, {32, 32}); }},
    {"Wax", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 6.0 + 4.0 * std::exp(-8.0 * x * x); }); Dots(p, 3); }},
    {"Amplify", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 8.0 * std::cos(8.0 * x) + 6.0; }); Arrow(p, {52, 30}, {52, 12}); }},
    {"Bulge", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 14.0 * std::sqrt(std::max(0.0, 1 - x * x)); }); Arrow(p, {32, 26}, {20, 14}); Arrow(p, {32, 26}, {44, 14}); }},
    {"Spray", Family::Sculpt, [](QPainter &p) { Surface(p, [](double) { return 2.0; }); Dots(p, 9); }},
    {"Repeat", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 6.0 * std::fabs(std::sin(9.0 * x)); }); }},
    {"Knife", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 8.0 - 10.0 * std::exp(-60.0 * x * x); }); Arrow(p, {32, 10}, {32, 26}); }},
    {"Foamy", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return 9.0 * std::exp(-3.0 * x * x); }); Ring(p, 6); }},
    {"Imprint", Family::Sculpt, [](QPainter &p) { Surface(p, [](double x) { return std::fabs(x) < 0.4 ? 0.0 : 6.0; }); p.drawRect(QRectF(24, 14, 16, 10)); }},
    {"Pop/Push", Family::Sculpt, [](QPainter &p) { Surface(p, [](double) { return 6.0; }); Arrow(p, {22, 30}, {22, 12}); Arrow(p, {42, 12}, {42, 30}); }},
    {"Faces", Family::Sculpt, [](QPainter &p) { p.setPen(Ink(2.5)); p.drawRect(QRectF(14, 14, 18, 18)); p.drawRect(QRectF(32, 32, 18, 18)); }},
    {"Projection", Family::Sculpt, [](QPainter &p) { Surface(p, Bump); p.setPen(Ink(2)); p.drawRect(QRectF(16, 8, 32, 14)); }},
    // Painting.
    {"PaintBrush", Family::Paint, [](QPainter &p) { Stroke(p, 5); BrushTip(p, {52, 22}); }},
    {"Airbrush", Family::Paint, [](QPainter &p) { Dots(p, 12); BrushTip(p, {46, 30}); }},
    {"Pencil", Family::Paint, [](QPainter &p) { Stroke(p, 1.5); p.setPen(Ink(4)); p.drawLine(QPointF(52, 22), QPointF(60, 10)); }},
    {"PaintErase", Family::Paint, [](QPainter &p) { Stroke(p, 5, Qt::DotLine); p.setBrush(s_cInk); p.drawRect(QRectF(40, 10, 14, 10)); }},
    {"Clone", Family::Paint, [](QPainter &p) { Ring(p, 8); p.drawEllipse(QPointF(18, 18), 6, 6); Arrow(p, {22, 22}, {28, 28}); }},
    {"DryBrush", Family::Paint, [](QPainter &p) { Stroke(p, 1.5); Stroke(p, 1.5, Qt::DashLine); BrushTip(p, {52, 22}); }},
    {"Blur", Family::Paint, [](QPainter &p) { for (int r = 4; r <= 16; r += 4) Ring(p, r); }},
    {"Dodge", Family::Paint, [](QPainter &p) { p.setPen(Ink()); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(32, 24), 10, 10); p.drawLine(QPointF(32, 34), QPointF(32, 54)); }},
    {"Burn", Family::Paint, [](QPainter &p) { p.setPen(Ink()); p.setBrush(s_cInk); p.drawEllipse(QPointF(32, 32), 12, 12); p.setBrush(TileColour(Family::Paint)); p.drawEllipse(QPointF(32, 32), 5, 5); }},
    {"Contrast", Family::Paint, [](QPainter &p) { p.setPen(Ink()); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(32, 32), 14, 14); p.setBrush(s_cInk); p.drawPie(QRectF(18, 18, 28, 28), 90 * 16, 180 * 16); }},
    {"Sponge", Family::Paint, [](QPainter &p) { p.setPen(Ink()); p.setBrush(Qt::NoBrush); p.drawRoundedRect(QRectF(16, 20, 32, 24), 6, 6); Dots(p, 5); }},
    {"Hue", Family::Paint, [](QPainter &p) { p.setPen(Qt::NoPen); for (int i = 0; i < 6; ++i) { p.setBrush(QColor::fromHsv(i * 60, 200, 255)); p.drawPie(QRectF(16, 16, 32, 32), i * 60 * 16, 60 * 16); } }},
    {"HueShift", Family::Paint, [](QPainter &p) { p.setPen(Qt::NoPen); for (int i = 0; i < 6; ++i) { p.setBrush(QColor::fromHsv(i * 60, 200, 255)); p.drawPie(QRectF(20, 20, 24, 24), i * 60 * 16, 60 * 16); } Arrow(p, {12, 52}, {52, 52}); }},
    {"Invert", Family::Paint, [](QPainter &p) { p.setPen(Ink()); p.setBrush(s_cInk); p.drawRect(QRectF(14, 18, 18, 28)); p.setBrush(Qt::NoBrush); p.drawRect(QRectF(32, 18, 18, 28)); }},
    {"Eyedropper", Family::Paint, [](QPainter &p) { p.setPen(Ink(4)); p.drawLine(QPointF(18, 46), QPointF(44, 20)); p.setBrush(s_cInk); p.drawEllipse(QPointF(46, 18), 5, 5); }},
    {"Pickstroke", Family::Paint, [](QPainter &p) { Stroke(p, 2); Arrow(p, {32, 52}, {32, 38}); }},
    // Selecting and moving.
    {"Objects", Family::Select, [](QPainter &p) { p.setPen(Ink()); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(26, 34), 10, 10); p.drawRect(QRectF(34, 14, 16, 16)); }},
    {"Translate", Family::Select, [](QPainter &p) { Arrow(p, {32, 32}, {54, 32}); Arrow(p, {32, 32}, {32, 10}); Arrow(p, {32, 32}, {14, 48}); }},
    {"Rotate", Family::Select, [](QPainter &p) { p.setPen(Ink()); p.setBrush(Qt::NoBrush); p.drawArc(QRectF(14, 14, 36, 36), 30 * 16, 280 * 16); Arrow(p, {46, 20}, {48, 24}); }},
    {"Scale", Family::Select, [](QPainter &p) { p.setPen(Ink(2)); p.drawRect(QRectF(14, 30, 20, 20)); Arrow(p, {30, 34}, {50, 14}); }},
    // Posing.
    {"CreateJoint", Family::Pose, [](QPainter &p) { Joint(p, {18, 46}, {40, 24}); Arrow(p, {44, 46}, {44, 36}); }},
    {"Pose", Family::Pose, [](QPainter &p) { Joint(p, {14, 48}, {32, 32}); Joint(p, {32, 32}, {50, 18}); }},
    {"Weights", Family::Pose, [](QPainter &p) { Joint(p, {18, 46}, {46, 18}); Ring(p, 14); }},
    {"MovePivot", Family::Pose, [](QPainter &p) { Joint(p, {16, 48}, {34, 30}); Arrow(p, {34, 30}, {52, 14}); }},
};

QImage Picture(const Tool &cTool)
{
    QImage cImage(s_iSize, s_iSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it makes the margin and the corners outside
    // the rounded tile transparent.
    cImage.fill(Qt::transparent);
    QPainter p(&cImage);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s_cShade, 1.0));
    p.setBrush(TileColour(cTool.m_eFamily));
    // The half pixel lines the outline up with the pixel grid: a pen 1 wide centred on 2.5 covers
    // exactly pixel 2, and on the far side, at 61.5, pixel 61. Two clear pixels remain on each
    // edge.
    p.drawRoundedRect(QRectF(2.5, 2.5, s_iSize - 5, s_iSize - 5), 10, 10);
    cTool.m_fGlyph(p);
    // The painter has to let go of the image before it is returned, because it would otherwise
    // still be active on an image that is handed on.
    p.end();
    return cImage;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: ToolIconWriter <folder>\n");
        return 2;
    }
    const QString sFolder = QString::fromLocal8Bit(argv[1]);
    for (const Tool &cTool : s_aTools)
    {
        const QString sFile = QStringLiteral("%1/%2.png").arg(sFolder, QLatin1String(cTool.m_pFile));
        // The folder is made for each tool, since a name may contain a slash: "Pop/Push" needs the
        // sub-folder "Pop" before Push.png can be saved. If that fails, nothing is drawn.
        if (!QDir().mkpath(QFileInfo(sFile).path()) || !Picture(cTool).save(sFile, "PNG"))
        {
            std::fprintf(stderr, "ToolIconWriter: cannot write %s\n", qPrintable(sFile));
            // Icons written before the failure stay in the folder, but the non-zero result lets
            // the build stop.
            return 1;
        }
    }
    return 0;
}
