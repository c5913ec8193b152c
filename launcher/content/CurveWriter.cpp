// Writes the curves of Create > Curves, "Curves/<name>.kvx": scene files that each hold one
// cubic curve about 2 units across, which the menu entry merges into the open scene. Run at
// build time with the output folder as its one argument.

#include "NURBSCurve.h"
#include "Error.h"
#include "Vector.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include <QtCore/QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr float s_fPi = 3.14159265f;

struct CurveShape
{
    const char *m_pName;
    int m_iPoints;
    bool m_bClosed;
    std::function<kalvex::Vector(float)> m_fPoint; ///< the point at t in [0, 1)
};

const CurveShape s_aCurves[] = {
    {"Circle", 8, true, [](float t) { return kalvex::Vector(std::cos(2 * s_fPi * t), 0.0f, -std::sin(2 * s_fPi * t)); }},
    {"Wave", 9, false, [](float t) { return kalvex::Vector(-1.0f + 2.0f * t, 0.4f * std::sin(4 * s_fPi * t), 0.0f); }},
    {"Spiral", 16, false,
     [](float t) {
         const float a = 4 * s_fPi * t;
         return kalvex::Vector((0.2f + 0.8f * t) * std::cos(a), -1.0f + 2.0f * t, -(0.2f + 0.8f * t) * std::sin(a));
     }},
    {"Line", 4, false, [](float t) { return kalvex::Vector(-1.0f + 2.0f * t, 0.0f, 0.0f); }},
};

bool Write(const QString &sFolder, const CurveShape &c)
{
    std::unique_ptr<kalvex::XScene> pScene(new kalvex::XScene());
    kalvex::detail::MakeSceneCurrent(pScene.get());
    auto *pCurve = new kalvex::NURBSCurve(3);
    // An open curve runs from its first point to its last; a closed one goes round.
    for (int i = 0; i < c.m_iPoints; ++i)
        if (!pCurve->AddCP(c.m_fPoint(c.m_bClosed ? float(i) / float(c.m_iPoints) : float(i) / float(c.m_iPoints - 1)), -1))
            return false;
    if (c.m_bClosed)
        pCurve->Close();
    pCurve->RecalcKnots();
    pCurve->SetName(QLatin1String(c.m_pName));
    pScene->AddCurve(pCurve, nullptr);
    const bool bSaved = pScene->Save(QStringLiteral("%1/%2.kvx").arg(sFolder, QLatin1String(c.m_pName)));
    kalvex::detail::MakeSceneCurrent(nullptr);
    return bSaved;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: CurveWriter <folder>\n");
        return 2;
    }
    const QString sFolder = QString::fromLocal8Bit(argv[1]);
    try
    {
        for (const CurveShape &c : s_aCurves)
            if (!Write(sFolder, c))
            {
                std::fprintf(stderr, "CurveWriter: cannot write %s/%s.kvx\n", argv[1], c.m_pName);
                return 1;
            }
    }
    catch (kalvex::Error *pError)
    {
        std::fprintf(stderr, "CurveWriter: %s\n", qPrintable(pError->Message()));
        pError->Discard();
        return 1;
    }
    return 0;
}
