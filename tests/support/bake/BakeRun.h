#pragma once
// One map extraction from a source level onto a target level, set up as kalvex-bake's options
// describe it: the run kalvex-bake makes and the bake benchmark times.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <vector>

namespace kalvex {
class SubdivisionLevel;
} // namespace kalvex

namespace kalvex::test {

/// A map a person names on the command line and the component class that makes it.
struct MapKind
{
    const char *m_pOption;
    const char *m_pClass;
};
/// normal, displacement, vector and ao, in that order.
const std::vector<MapKind> &BakeMaps();
/// The map of the option's name; null for none.
const MapKind *BakeMap(const QString &sOption);

struct BakeSettings
{
    std::vector<const MapKind *> m_aMaps; ///< empty: the normal map
    int m_iSize = 1024;
    QString m_sSpace = QStringLiteral("tangent");
    QString m_sLocator = QStringLiteral("raycast");
    float m_fRayRange = -1.0f; ///< negative: the locator's own
    int m_iAntialiasing = 0;
    bool m_bSmoothTarget = false;
    bool m_bSmoothSource = false;
    QString m_sFormat; ///< empty: the first TIFF type of each map
    int m_iThreads = 0; ///< 0: OpenMP's own count
    QString m_sOut = QStringLiteral(".");
    /// Attributes of the maps' components set by identifier before the run, as texts.
    std::vector<std::pair<QString, QString>> m_aComponentTexts;
};

struct BakeFigures
{
    std::array<double, 7> m_aSeconds{}; ///< by phase, in the run's order of phases
    double m_fTotal = 0.0;
    unsigned long long m_iLocated = 0, m_iQueried = 0;
    /// Every file written, one per map and UV tile.
    QStringList m_aWritten;
};

/// Makes the extraction operation through the class registry (its plug-in loaded), sets it
/// from the settings and runs it; raises what went wrong.
BakeFigures Bake(const BakeSettings &cSettings, SubdivisionLevel *pTarget, SubdivisionLevel *pSource);
/// The seconds of each phase, the total, the located texels and the locations per second of
/// the locate phase, one line each, on standard output.
void PrintBakeFigures(const BakeFigures &cFigures);

} // namespace kalvex::test
