// Writes the presets of the Material Preset and Lighting Preset trays, each a folder with its
// 128 × 128 "Preview.png" (a sphere drawn as the preset shows it):
//   Presets/materials/<name>/<name>Material.xml   the material's values, applied to the
//                                                  active mesh's material
//   Presets/materials/<name>/RenderPreferences.xml the flat-lighting switch
//   Presets/lights/<name>/LightInfo.md             the class and name of every light
//   Presets/lights/<name>/<name><light><i>.xml     each light's values
//   Presets/lights/<name>/<name><light>-transform<i>.xml  its placement
// Run at build time with the "Presets" folder as its one argument.

#include "objectmodel/XStream.h"

#include "Error.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Edge of the square picture in pixels. The checker in Preview() uses 16-pixel squares, so there
// are 8 along each edge.
constexpr int s_iPreview = 128;

// The name serves as folder name and as file prefix, "Clay" giving Clay/ClayMaterial.xml, so it
// must be valid in a path and unique: a second preset of the same name would overwrite the first.
struct MaterialPreset
{
    const char *m_pName;
    // Preview() takes this as its opacity: at 0.35 the sphere gives 35% of a pixel and the checker
    // behind it 65%.
    float m_fTransparency; ///< 1 is solid
    bool m_bFlatLighting;
};

const MaterialPreset s_aMaterials[] = {
    {"Clay", 1.0f, false},
    {"Glass", 0.35f, false},
    {"Flat", 1.0f, true},
};

struct PresetLight
{
    const char *m_pName;
    float r, g, b;
    float m_fIntensity;
    // These go only into the transform file. The preview has a fixed light direction, so changing
    // them leaves the picture as it is.
    float m_fRotateX, m_fRotateY; ///< degrees
};

struct LightingPreset
{
    const char *m_pName;
    // The position in this list becomes the number in the light's file names and the order of its
    // entry in LightInfo.md.
    std::vector<PresetLight> m_aLights;
};

const LightingPreset s_aLightings[] = {
    {"Daylight", {{"Sun", 1.0f, 0.96f, 0.9f, 0.8f, -40.0f, 30.0f}}},
    {"Warm", {{"Lamp", 1.0f, 0.7f, 0.4f, 0.8f, -30.0f, -40.0f}}},
    {"Cool", {{"Sky", 0.55f, 0.7f, 1.0f, 0.7f, -60.0f, 0.0f}}},
    {"Two Lights", {{"Key", 1.0f, 0.9f, 0.8f, 0.5f, -35.0f, 45.0f}, {"Rim", 0.5f, 0.6f, 1.0f, 0.35f, -10.0f, 160.0f}}},
};

// Replaces the file's content. The folder must exist already, because opening a file does not
// create one.
bool WriteText(const QString &sFile, const QString &sText)
{
    QFile cFile(sFile);
    // The count compared is in UTF-8 bytes, not characters. The flush pushes out QFile's buffer,
    // so that a full disk is reported here and not lost when the destructor closes the file.
    return cFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && cFile.write(sText.toUtf8()) == sText.toUtf8().size() &&
           cFile.flush();
}

// One template record per pair of identifier and value.
QString Template(const QStringList &aPairs)
{
    QString sText = QStringLiteral("<node>\n");
    // An identifier without a value at the end of the list is dropped. The texts go in unescaped,
    // so they must hold no quotes, ampersands or angle brackets.
    for (qsizetype i = 0; i + 1 < aPairs.size(); i += 2)
        sText += QStringLiteral("\t<attribute id=\"%1\" value=\"%2\"/>\n").arg(aPairs[i], aPairs[i + 1]);
    return sText + QStringLiteral("</node>\n");
}

// A grey sphere on a dark checker, lit by the colour from the upper left, as the preset shows it.
QImage Preview(float fOpacity, bool bFlat, float r, float g, float b)
{
    QImage cImage(s_iPreview, s_iPreview, QImage::Format_RGB32);
    // Points to the light: x to the right, y up, z towards the viewer. Its length is about 1, so
    // the dot product below stays within about 1.
    const double dLight[3] = {-0.5, 0.6, 0.62};
    for (int y = 0; y < s_iPreview; ++y)
        for (int x = 0; x < s_iPreview; ++x)
        {
            // Samples pixel centres over -1 to 1 and turns y round so that v grows upwards: pixel
            // (0, 0) gives u = -0.992 and v = 0.992.
            const double u = (x + 0.5) / s_iPreview * 2 - 1, v = 1 - (y + 0.5) / s_iPreview * 2;
            const double dBack = ((x / 16 + y / 16) % 2) ? 0.35 : 0.2;
            double cr = dBack, cg = dBack, cb = dBack;
            // 0.72 is about 0.85 squared, so d2 reaches 1 at the sphere's outline. Below 1 the
            // root for nz is real.
            const double d2 = (u * u + v * v) / 0.72;
            if (d2 < 1.0)
            {
                const double nz = std::sqrt(1 - d2), nx = u / 0.85, ny = v / 0.85;
                const double dShade = bFlat ? 1.0 : std::max(0.0, nx * dLight[0] + ny * dLight[1] + nz * dLight[2]);
                // An ambient part of 0.15 keeps the side turned away visible: s runs from 0.12 in
                // the dark to about 0.8 facing the light.
                const double s = 0.8 * (0.15 + 0.85 * dShade);
                cr = fOpacity * s * r + (1 - fOpacity) * cr;
                cg = fOpacity * s * g + (1 - fOpacity) * cg;
                cb = fOpacity * s * b + (1 - fOpacity) * cb;
            }
            // The cap comes before the conversion because qRgb keeps only the low 8 bits of each
            // component, so that a value over 255 would wrap round to a dark one.
            cImage.setPixel(x, y, qRgb(int(255 * std::min(cr, 1.0)), int(255 * std::min(cg, 1.0)), int(255 * std::min(cb, 1.0))));
        }
    return cImage;
}

// QString::number ignores the locale, so the decimal sign is a point on every build machine. Six
// digits hide the float's rounding: 0.96f gives "0.96".
QString Number(float f)
{
    return QString::number(double(f), 'g', 6);
}

bool WriteMaterial(const QString &sPresets, const MaterialPreset &c)
{
    const QString sName = QLatin1String(c.m_pName);
    const QString sFolder = QStringLiteral("%1/materials/%2").arg(sPresets, sName);
    // The chain stops at the first step that fails and leaves the files written before it. The
    // folder has to come first, and mkpath also succeeds when it exists.
    return QDir().mkpath(sFolder) &&
           WriteText(QStringLiteral("%1/%2Material.xml").arg(sFolder, sName),
                     Template({QStringLiteral("Transparency"), Number(c.m_fTransparency)})) &&
           WriteText(sFolder + QStringLiteral("/RenderPreferences.xml"),
                     Template({QStringLiteral("flatlighting"), c.m_bFlatLighting ? QStringLiteral("true") : QStringLiteral("false")})) &&
           Preview(c.m_fTransparency, c.m_bFlatLighting, 1, 1, 1).save(sFolder + QStringLiteral("/Preview.png"), "PNG");
}

bool WriteLighting(const QString &sPresets, const LightingPreset &c)
{
    const QString sName = QLatin1String(c.m_pName);
    const QString sFolder = QStringLiteral("%1/lights/%2").arg(sPresets, sName);
    if (!QDir().mkpath(sFolder))
        return false;
    kalvex::XStream cStream;
    cStream.Open(sFolder + QStringLiteral("/LightInfo.md"), true);
    if (!cStream.IsValid())
        return false;
    // A fixed-width type, so that the count takes four bytes in the file on every platform.
    const int32_t iCount = int32_t(c.m_aLights.size());
    cStream.Write(&iCount, sizeof iCount);
    float r = 0, g = 0, b = 0;
    for (int32_t i = 0; i < iCount; ++i)
    {
        const PresetLight &cLight = c.m_aLights[size_t(i)];
        const QString sLight = QLatin1String(cLight.m_pName);
        // One pair for each light, class first, in the same order as the numbered files below.
        cStream << QStringLiteral("DirectionalLight") << sLight;
        // The light "Rim" of "Two Lights" has i = 1 and gets "Two LightsRim1.xml" and "Two
        // LightsRim-transform1.xml".
        const QString sBase = QStringLiteral("%1/%2%3").arg(sFolder, sName, sLight);
        const QString sColour = QStringLiteral("%1 %2 %3 1").arg(Number(cLight.r), Number(cLight.g), Number(cLight.b));
        if (!WriteText(QStringLiteral("%1%2.xml").arg(sBase).arg(i),
                       Template({QStringLiteral("Diffuse"), sColour, QStringLiteral("Intensity"), Number(cLight.m_fIntensity),
                                 QStringLiteral("Locked To Camera"), QStringLiteral("true"), QStringLiteral("Cast Shadows"),
                                 QStringLiteral("false")})) ||
            !WriteText(QStringLiteral("%1-transform%2.xml").arg(sBase).arg(i),
                       Template({QStringLiteral("Rotate"),
                                 QStringLiteral("%1 %2 0").arg(Number(cLight.m_fRotateX), Number(cLight.m_fRotateY))})))
            return false;
        // Sums the lights into one colour for the preview, with intensity 0.8 counting as full.
        // Red of "Two Lights" is 1.0 * 0.5 / 0.8 + 0.5 * 0.35 / 0.8 = 0.84.
        r += cLight.r * cLight.m_fIntensity / 0.8f;
        g += cLight.g * cLight.m_fIntensity / 0.8f;
        b += cLight.b * cLight.m_fIntensity / 0.8f;
    }
    // The stream is closed first, and the picture is drawn only if that succeeds.
    return cStream.Close() && Preview(1, false, std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f))
                                  .save(sFolder + QStringLiteral("/Preview.png"), "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: PresetWriter <folder>\n");
        return 2;
    }
    const QString sPresets = QString::fromLocal8Bit(argv[1]);
    try
    {
        for (const MaterialPreset &c : s_aMaterials)
            if (!WriteMaterial(sPresets, c))
            {
                std::fprintf(stderr, "PresetWriter: cannot write the material preset %s\n", c.m_pName);
                return 1;
            }
        // As with the materials, the first failure ends the run, and presets finished before it
        // stay on disk.
        for (const LightingPreset &c : s_aLightings)
            if (!WriteLighting(sPresets, c))
            {
                std::fprintf(stderr, "PresetWriter: cannot write the lighting preset %s\n", c.m_pName);
                return 1;
            }
    }
    catch (kalvex::Error *pError)
    {
        // The error arrives as a pointer, so its message is printed before Discard(), the last use
        // of it.
        std::fprintf(stderr, "PresetWriter: %s\n", qPrintable(pError->Message()));
        pError->Discard();
        return 1;
    }
    return 0;
}
