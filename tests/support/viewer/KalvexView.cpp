// kalvex-view: opens an OBJ file in the 3D view.
//   kalvex-view [--size WxH] [--screenshot out.png] [--no-geometry] [--no-grid]
//               [--filter ClassName]... file.obj
// Makes the default scene, imports the file, focuses the perspective camera on what was
// imported and shows it over the gradient and the grid, through the viewport filters named
// with --filter (switched on in the view's filter list; a class the list does not hold is
// added to it when a loaded plug-in registers it). With --screenshot the first full
// frame is saved and the program ends; it then prints the window box of the imported
// geometry's bounding box ("box x0 y0 x1 y1", pixels, y from the top).
#include "ViewerScene.h"

#include "ClassDesc.h"
#include "ViewPortFilter.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace kalvex;

namespace {

struct Options
{
    QSize m_cSize{800, 600};
    QString m_sScreenshot;
    QString m_sFile;
    bool m_bGeometry = true;
    bool m_bGrid = true;
    QStringList m_aFilters;
};

bool ParseOptions(const QStringList &aArguments, Options &outOptions)
{
    for (int i = 1; i < aArguments.size(); ++i)
    {
        const QString &s = aArguments[i];
        if (s == QLatin1String("--size") && i + 1 < aArguments.size())
        {
            const QStringList aParts = aArguments[++i].split(QLatin1Char('x'));
            bool bW = false, bH = false;
            if (aParts.size() == 2)
                outOptions.m_cSize = QSize(aParts[0].toInt(&bW), aParts[1].toInt(&bH));
            if (!bW || !bH || outOptions.m_cSize.width() < 1 || outOptions.m_cSize.height() < 1 ||
                outOptions.m_cSize.width() > 16384 || outOptions.m_cSize.height() > 16384)
                return false;
        }
        else if (s == QLatin1String("--screenshot") && i + 1 < aArguments.size())
            outOptions.m_sScreenshot = aArguments[++i];
        else if (s == QLatin1String("--filter") && i + 1 < aArguments.size())
            outOptions.m_aFilters << aArguments[++i];
        else if (s == QLatin1String("--no-geometry"))
            outOptions.m_bGeometry = false;
        else if (s == QLatin1String("--no-grid"))
            outOptions.m_bGrid = false;
        else if (!s.startsWith(QLatin1String("--")) && outOptions.m_sFile.isEmpty())
            outOptions.m_sFile = s;
        else
            return false;
    }
    return !outOptions.m_sFile.isEmpty();
}

/// The view's filter of that class, or null.
ViewPortFilter *FilterOfClass(SceneView &cView, const QString &sClassName)
{
    for (unsigned i = 0; i < cView.FilterCount(); ++i)
        if (ViewPortFilter *pFilter = cView.Filter(i); pFilter && pFilter->RuntimeClass()->Name() == sClassName)
            return pFilter;
    return nullptr;
}

/// Builds the view's filter list and switches the named filters on; false, after saying which,
/// when a name is no filter class of the loaded plug-ins.
bool SwitchFiltersOn(SceneView &cView, const QStringList &aClassNames)
{
    if (aClassNames.isEmpty())
        return true;
    cView.CreateDefaultFilters();
    for (const QString &sClassName : aClassNames)
    {
        ViewPortFilter *pFilter = FilterOfClass(cView, sClassName);
        if (!pFilter)
        {
            cView.AddFilterByName(sClassName);
            pFilter = FilterOfClass(cView, sClassName);
        }
        if (!pFilter)
        {
            std::fprintf(stderr, "kalvex-view: no viewport filter %s\n", qPrintable(sClassName));
            return false;
        }
        pFilter->SetVisible(true);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication cApplication(argc, argv);
    Options cOptions;
    if (!ParseOptions(QApplication::arguments(), cOptions))
    {
        std::fprintf(stderr, "usage: kalvex-view [--size WxH] [--screenshot out.png] [--no-geometry] [--no-grid] "
                             "[--filter ClassName]... file.obj\n");
        return 2;
    }
    QString sError;
    std::unique_ptr<test::ViewerScene> pScene = test::ViewerScene::Open(cOptions.m_sFile, sError);
    if (!pScene)
    {
        std::fprintf(stderr, "kalvex-view: %s\n", qPrintable(sError));
        return 1;
    }
    SceneView cView(pScene->Camera());
    cView.m_bShowGeometry = cOptions.m_bGeometry;
    cView.m_bShowGrid = cOptions.m_bGrid;
    cView.resize(cOptions.m_cSize);
    cView.setWindowTitle(QStringLiteral("kalvex-view: %1").arg(cOptions.m_sFile));
    if (!SwitchFiltersOn(cView, cOptions.m_aFilters))
        return 1;

    if (!cOptions.m_sScreenshot.isEmpty())
    {
        // One paint renders the frame; the screenshot saves its output texture.
        QFile::remove(cOptions.m_sScreenshot);
        cView.grabFramebuffer();
        cView.SaveScreenshot(cOptions.m_sScreenshot);
        if (!QFile::exists(cOptions.m_sScreenshot))
        {
            std::fprintf(stderr, "kalvex-view: cannot write %s\n", qPrintable(cOptions.m_sScreenshot));
            return 1;
        }
        const QRectF cBox = pScene->WindowBox(cView.width(), cView.height());
        std::printf("box %g %g %g %g\n", cBox.left(), cBox.top(), cBox.right(), cBox.bottom());
        return 0;
    }

    cView.show();
    // The view repaints while its camera has a redraw pending.
    QTimer cPump;
    QObject::connect(&cPump, &QTimer::timeout, [&cView] {
        if (cView.Camera() && cView.Camera()->IsRedrawPending())
            cView.update();
    });
    cPump.start(16);
    return QApplication::exec();
}
