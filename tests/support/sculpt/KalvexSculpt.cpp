// kalvex-sculpt: sculpts an OBJ file with the sculpt tools, without a display.
//   kalvex-sculpt [--levels N] [--tools all|Name,...] [--threads N] [--reference] [--radius F]
//                 [--kvx out.kvx] in.obj out.obj
// Loads the file into a default scene, subdivides it N times (2 by default), loads the sculpt
// plug-in through the plug-in loader, and strokes once with each chosen tool in identifier
// order: the bounding box is cut along its longest axis into fifteen bands, tool i strokes
// band i along the second axis with twenty dabs a quarter radius apart (radius a third of the
// band width, or F times the box diagonal), each dab placed by a ray along the third axis
// onto the finest level. The radius is the tool's brush size; each dab's sample carries the
// brush's size and strength as the interaction controller hands them on for a mouse, and each
// tool takes the falloff preset the controller gives it. Writes the finest level as OBJ (and
// the scene with --kvx), prints
// "<tool>: <dabs> dabs, <vertices> vertices moved, <ms> ms" per tool and exits 0; a missing
// or unreadable file or a missing plug-in gives one line on standard error and exit code 1.
// --reference sends every patch through the run-time dab step instead of the kernel table.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"

#include "BrushConfiguration.h"
#include "ClassDesc.h"
#include "Error.h"
#include "NURBSCurve.h"
#include "SurfacePoint.h"
#include "brush/Brush.h"
#include "mesh/XGeometry.h"
#include "objectmodel/MeshRendererChoice.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"
#include "support/RayCastPicker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

struct Options
{
    int m_iLevels = 2;
    int m_iThreads = 0;
    bool m_bReference = false;
    float m_fRadiusFactor = 0.0f;
    QString m_sScene;
    QString m_sInput;
    QString m_sOutput;
    std::vector<unsigned> m_aTools;
};

/// The tool whose name (without spaces, case ignored) is the text, or toolCount.
unsigned ToolByName(const QString &sName)
{
    for (unsigned i = 0; i < Briskcarve::toolCount; ++i)
        if (QString::fromLatin1(BriskcarveTools::Name(i)).remove(QLatin1Char(' ')).compare(sName, Qt::CaseInsensitive) == 0)
            return i;
    return Briskcarve::toolCount;
}

bool ParseOptions(const QStringList &aArguments, Options &o, QString &outError)
{
    QStringList aFiles;
    for (int i = 1; i < aArguments.size(); ++i)
    {
        const QString &s = aArguments[i];
        const bool bValue = i + 1 < aArguments.size();
        bool bNumber = true;
        if (s == QLatin1String("--levels") && bValue)
            o.m_iLevels = aArguments[++i].toInt(&bNumber);
        else if (s == QLatin1String("--threads") && bValue)
        {
            if (!test::ParseThreadCount(aArguments[++i], o.m_iThreads, outError))
                return false;
        }
        else if (s == QLatin1String("--radius") && bValue)
            o.m_fRadiusFactor = aArguments[++i].toFloat(&bNumber);
        else if (s == QLatin1String("--kvx") && bValue)
            o.m_sScene = aArguments[++i];
        else if (s == QLatin1String("--reference"))
            o.m_bReference = true;
        else if (s == QLatin1String("--tools") && bValue)
        {
            const QString sTools = aArguments[++i];
            if (sTools != QLatin1String("all"))
                for (const QString &sName : sTools.split(QLatin1Char(','), Qt::SkipEmptyParts))
                {
                    const unsigned iTool = ToolByName(sName.trimmed().remove(QLatin1Char(' ')));
                    if (iTool == Briskcarve::toolCount)
                    {
                        outError = QStringLiteral("unknown tool \"%1\"").arg(sName);
                        return false;
                    }
                    o.m_aTools.push_back(iTool);
                }
        }
        else if (s.startsWith(QLatin1String("--")))
        {
            outError = QStringLiteral("unknown option %1").arg(s);
            return false;
        }
        else
            aFiles.push_back(s);
        if (!bNumber || o.m_iLevels < 0 || o.m_iLevels > 8 ||
            !(o.m_fRadiusFactor >= 0.0f) || o.m_fRadiusFactor > 10.0f)
        {
            outError = QStringLiteral("bad value for %1").arg(s);
            return false;
        }
    }
    if (aFiles.size() != 2)
    {
        outError = QStringLiteral("usage: kalvex-sculpt [--levels N] [--tools all|Name,...] [--threads N] [--reference] "
                                  "[--radius F] [--kvx out.kvx] in.obj out.obj");
        return false;
    }
    o.m_sInput = aFiles[0];
    o.m_sOutput = aFiles[1];
    if (o.m_aTools.empty())
        for (unsigned i = 0; i < Briskcarve::toolCount; ++i)
            o.m_aTools.push_back(i);
    std::sort(o.m_aTools.begin(), o.m_aTools.end());
    o.m_aTools.erase(std::unique(o.m_aTools.begin(), o.m_aTools.end()), o.m_aTools.end());
    return true;
}

/// The configuration of the sculpt brush's tool with the identifier, or null.
BrushConfiguration *ToolConfiguration(unsigned iTool)
{
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
    {
        BrushConfiguration *p = BrushOperation::Configuration(i);
        if (p && p->OperationClass() == Briskcarve::StaticClass() && p->ID() == iTool)
            return p;
    }
    return nullptr;
}

/// The stroke sample of a mouse dab at the hit, as the interaction controller makes it: the
/// brush's size and strength, each scaled by the pressure (a mouse presses fully) where the
/// brush lets the pressure control it, no stamp jitter, the side as drawn.
void FillSample(const BrushOperation &cBrush, const SurfacePoint &cHit)
{
    const float fPressure = 1.0f;
    BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
    cSample.m_pSurfacePoint = &cHit;
    cSample.m_cPosition = cHit.WorldPosition();
    cSample.m_fSize = cBrush.BrushSize();
    if (cBrush.PressureControlsBrushSize())
        cSample.m_fSize *= BrushOperation::PressureFactor(cBrush.BrushSizeBias(), fPressure);
    cSample.m_fRawStrength = cBrush.PressureControlsBrushStrength()
                                 ? BrushOperation::PressureFactor(cBrush.BrushStrengthBias(), fPressure)
                                 : 1.0f;
    cSample.m_fStrengthFactor = cBrush.BrushStrength();
    cSample.m_iSide = 0;
    cSample.m_bMirrored = false;
}

int Run(const Options &o)
{
    // Before the preferences, which log the folders they make.
    if (!QFileInfo(o.m_sInput).isReadable())
        return test::Fail("kalvex-sculpt", QStringLiteral("cannot read %1").arg(o.m_sInput));
    test::HeadlessCommand cCommand("kalvex-sculpt");
    const QString sPlugins = cCommand.LoadPlugins(QStringLiteral(KALVEX_PLUGIN_DIR), {QStringLiteral("Briskcarve")});
    if (!sPlugins.isEmpty())
        return cCommand.Fail(sPlugins);
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Briskcarve"));
    if (!pClass)
        return cCommand.Fail(QStringLiteral("the sculpt plug-in did not register its brush"));
    detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());

    int iResult = 0;
    try
    {
        XGeometry *pGeometry = cCommand.ImportScene(o.m_sInput);
        for (int i = 0; i < o.m_iLevels; ++i)
            if (!pGeometry->SubdivideActiveLevel())
                test::Raise(QStringLiteral("%1 could not be subdivided").arg(o.m_sInput));
        XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
        if (!pLevel)
            test::Raise(QStringLiteral("%1 holds no mesh").arg(o.m_sInput));

        std::unique_ptr<Briskcarve> pBrush(dynamic_cast<Briskcarve *>(pClass->CreateInstances(1)));
        pBrush->m_bRuntimeKernels = o.m_bReference;
        if (o.m_iThreads > 0)
            omp_set_num_threads(o.m_iThreads);
        test::RayCastPicker cPicker;

        // Bands along the longest axis, strokes along the second, rays along the third.
        const AxisAlignedBoundingBox cBox = pLevel->BoundingBox();
        const float aExtent[3] = {cBox.XSize(), cBox.YSize(), cBox.ZSize()};
        int aAxes[3] = {0, 1, 2};
        std::stable_sort(aAxes, aAxes + 3, [&](int a, int b) { return aExtent[a] > aExtent[b]; });
        const float fBand = aExtent[aAxes[0]] / float(Briskcarve::toolCount);
        const float fDiagonal = std::sqrt(aExtent[0] * aExtent[0] + aExtent[1] * aExtent[1] + aExtent[2] * aExtent[2]);
        const float fRadius = o.m_fRadiusFactor > 0.0f ? o.m_fRadiusFactor * fDiagonal : fBand / 3.0f;
        const Vector cLow = cBox.low, cHigh = cBox.high;
        for (const unsigned iTool : o.m_aTools)
        {
            BrushConfiguration *pTool = ToolConfiguration(iTool);
            if (!pTool)
                test::Raise(QStringLiteral("the tool %1 is not registered").arg(iTool));
            pBrush->SetActiveConfiguration(pTool);
            // As the controller does on a tool's first selection: the preset of the tool's
            // falloff index, with the table of values the dabs weigh by.
            const int iFalloff = pBrush->FalloffIndex();
            if (iFalloff >= 0 && iFalloff < ::Brush::s_iFalloffPresetCount)
            {
                const std::unique_ptr<NURBSCurve> pPreset = ::Brush::MakeFalloffPreset(iFalloff);
                pPreset->m_bPrecalculate = true;
                pPreset->PrecalculateValues();
                pBrush->SetFalloff(pPreset.get());
            }
            pBrush->SetBrushSize(fRadius);
            const std::vector<Vertex> aBefore(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
            unsigned iDabs = 0;
            const auto tStart = std::chrono::steady_clock::now();
            pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
            for (int d = 0; d < 20; ++d)
            {
                Vector a = cLow, b = cHigh;
                float *pa = &a.x, *pb = &b.x;
                const float fAlong = (float(d) - 9.5f) * 0.25f * fRadius;
                pa[aAxes[0]] = pb[aAxes[0]] = (&cLow.x)[aAxes[0]] + (float(iTool) + 0.5f) * fBand;
                pa[aAxes[1]] = pb[aAxes[1]] = 0.5f * ((&cLow.x)[aAxes[1]] + (&cHigh.x)[aAxes[1]]) + fAlong;
                pa[aAxes[2]] = (&cHigh.x)[aAxes[2]] + fDiagonal;
                pb[aAxes[2]] = (&cLow.x)[aAxes[2]] - fDiagonal;
                SurfacePoint cHit;
                if (!cPicker.PickSegment(a, b, cHit) || cHit.Mesh() != pLevel)
                    continue;
                FillSample(*pBrush, cHit);
                AxisAlignedBoundingBox cDabBox;
                pBrush->MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cDabBox);
                BrushOperation::CurrentSample().m_pSurfacePoint = nullptr;
                ++iDabs;
            }
            pBrush->EndStroke();
            const double fMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
            unsigned iMoved = 0;
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                iMoved += std::memcmp(&aBefore[v], &pLevel->VertexData(v), sizeof(float) * 3) != 0 ? 1u : 0u;
            std::printf("%s: %u dabs, %u vertices moved, %.2f ms\n", BriskcarveTools::Name(iTool), iDabs, iMoved, fMs);
        }
        pBrush.reset();
        XScene *pScene = cCommand.Scene();
        if (!pScene->ExportLevels(o.m_sOutput, false, false, QList<SubdivisionLevel *>{pLevel}))
            test::Raise(QStringLiteral("%1 could not be written").arg(o.m_sOutput));
        if (!o.m_sScene.isEmpty() && !pScene->Save(o.m_sScene))
            test::Raise(QStringLiteral("%1 could not be written").arg(o.m_sScene));
    }
    catch (Error *pError)
    {
        iResult = cCommand.Fail(pError->Message());
        pError->Discard();
    }
    return iResult;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    Options o;
    QString sError;
    if (!ParseOptions(QCoreApplication::arguments(), o, sError))
        return test::Fail("kalvex-sculpt", sError);
    return Run(o);
}
