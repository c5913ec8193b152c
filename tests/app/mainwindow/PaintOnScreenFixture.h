#pragma once
// A plane with texture coordinates in the main window, a paint layer on its "Diffuse"
// channel and a paint tool chosen in the paint tools tray, as the painting tests start; the
// pointer's drags over the view and the layer's texels read back.
#include "MainWindowFixture.h"

#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Scene.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/DataDirectory.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/ViewContextScope.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kalvex::test {

/// An n × n grid of quads over the square from (−1, −1) to (1, 1) in the plane z = 0, facing
/// +z, with texture coordinates from (0, 0) to (1, 1) across it, or without any; the half side
/// of 1 scaled by the factor.
inline QString WritePlane(const QString &sFile, int n, bool bUVs = true, double fScale = 1.0)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream s(&cFile);
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            s << "v " << fScale * (2.0 * x / n - 1.0) << ' ' << fScale * (2.0 * y / n - 1.0) << " 0\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            if (bUVs)
                s << "vt " << (double(x) / n) << ' ' << (double(y) / n) << '\n';
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const int a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            if (bUVs)
                s << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << c << '/' << c << ' ' << d << '/' << d << '\n';
            else
                s << "f " << a << ' ' << b << ' ' << c << ' ' << d << '\n';
        }
    return sFile;
}

inline GUI::MTray *TrayNamed(const QString &sName)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->objectName() == sName)
            return pTray;
    return nullptr;
}

/// The texels of one tile, 8 bits a channel, RGBA, rows from v = 0.
struct Texels
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::array<int, 4>> m_aTexels;

    const std::array<int, 4> &At(int x, int y) const { return m_aTexels[size_t(y) * size_t(m_iWidth) + size_t(x)]; }
    /// The texels whose alpha is above the threshold.
    int Painted(int iAlpha = 8) const
    {
        return int(std::count_if(m_aTexels.begin(), m_aTexels.end(), [iAlpha](const auto &c) { return c[3] > iAlpha; }));
    }
    /// The number of 4-connected runs of painted texels.
    int Runs(int iAlpha = 8) const
    {
        std::vector<char> aSeen(m_aTexels.size(), 0);
        int iRuns = 0;
        std::vector<int> aStack;
        for (int i = 0; i < int(m_aTexels.size()); ++i)
        {
            if (aSeen[size_t(i)] || m_aTexels[size_t(i)][3] <= iAlpha)
                continue;
            ++iRuns;
            aStack.push_back(i);
            aSeen[size_t(i)] = 1;
            while (!aStack.empty())
            {
                const int j = aStack.back();
                aStack.pop_back();
                const int x = j % m_iWidth, y = j / m_iWidth;
                for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iHeight)
                        continue;
                    const int k = ny * m_iWidth + nx;
                    if (!aSeen[size_t(k)] && m_aTexels[size_t(k)][3] > iAlpha)
                    {
                        aSeen[size_t(k)] = 1;
                        aStack.push_back(k);
                    }
                }
            }
        }
        return iRuns;
    }
    /// The box of the painted texels.
    QRect PaintedBox(int iAlpha = 8) const
    {
        QRect cBox;
        for (int y = 0; y < m_iHeight; ++y)
            for (int x = 0; x < m_iWidth; ++x)
                if (At(x, y)[3] > iAlpha)
                    cBox |= QRect(x, y, 1, 1);
        return cBox;
    }
};

class PaintOnScreen : public MainWindowFixture
{
protected:
    /// The window showing an n × n plane, with or without UVs, its half side the scale,
    /// imported and active; false and
    /// the reason when there is no display or the plane was not imported.
    bool StartWithPlane(int n, bool bUVs, std::string &outWhy, double fScale = 1.0)
    {
        if (!Start())
        {
            outWhy = "no display";
            return false;
        }
        detail::SetDataDirectory(QStringLiteral(KALVEX_PROGRAM_FOLDER));
        m_pWindow->resize(1000, 800);
        m_pWindow->show();
        QApplication::processEvents();
        Scene::LoadData cData(true, -1, 0);
        Kernel()->Scene()->Import(cData, WritePlane(TemporaryFolder() + QStringLiteral("/plane.obj"), n, bUVs, fScale));
        m_pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
        if (!m_pGeometry)
        {
            outWhy = "the plane was not imported";
            return false;
        }
        m_pWindow->Interface()->SetActiveGeometry(m_pGeometry);
        m_pView = m_pWindow->View3D();
        QApplication::processEvents();
        return true;
    }

    /// The window with an n × n plane (16 × 16 by default), a paint layer on its "Diffuse"
    /// channel active (its file name the layer's: a picture, or a generated fill, transparent
    /// black by default), and the paint tool chosen in the paint tools tray; false and the
    /// reason when something on the way is missing.
    bool StartPainting(const QString &sTool, std::string &outWhy, bool bUVs = true,
                       const QString &sLayer = QStringLiteral("<256,black,transparent,8,png>"), int n = 16)
    {
        if (!StartWithPlane(n, bUVs, outWhy))
            return false;
        m_pDiffuse = DiffuseChannel(*m_pGeometry);
        if (!m_pDiffuse)
        {
            outWhy = "the default material has no layered \"Diffuse\" channel";
            return false;
        }
        m_pLayer = m_pDiffuse->CreateLayer();
        dynamic_cast<TexturePool *>(m_pLayer)->SetFileName(sLayer);
        m_pLayer->SetName(QStringLiteral("Paint"));
        m_pWindow->Interface()->SetActivePaintLayer(m_pLayer);
        GUI::CombinedLayerDialog::RefreshAll(1);
        if (!ChooseTool(sTool))
        {
            outWhy = "no tool " + sTool.toStdString() + " in the paint tools tray";
            return false;
        }
        return true;
    }

    bool ChooseTool(const QString &sTool)
    {
        GUI::MTray *pTray = TrayNamed(QStringLiteral("PaintTools"));
        if (!pTray)
            return false;
        for (int i = 0; i < pTray->Items().size(); ++i)
            if (pTray->Items()[i]->Name() == sTool)
            {
                GUI::MTray::PressItem(QStringLiteral("PaintTools"), i + 1, true);
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    /// Lets the window handle what is pending, repaints included, as between two pointer
    /// events of a real drag.
    static void Settle()
    {
        QApplication::processEvents();
        QTest::qWait(5);
        QApplication::processEvents();
    }

    /// A left-button drag on the view from one point to the other in the moves.
    void Drag(const QPoint &cFrom, const QPoint &cTo, int iMoves)
    {
        SendMouse(m_pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
        Settle();
        SendMouse(m_pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
        Settle();
        for (int i = 1; i <= iMoves; ++i)
        {
            SendMouse(m_pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / iMoves, Qt::NoButton, Qt::LeftButton);
            Settle();
        }
        SendMouse(m_pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
        Settle();
    }

    /// A left-button drag through the view's points made with the window system's pointer
    /// (xdotool), each step given time to be handled; where that cannot run (no xdotool, not
    /// an X display, or another window over the view), the same steps as window events.
    void PointerDrag(const std::vector<QPoint> &aPath)
    {
        const QString sTool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QPoint cFirst = m_pView->mapToGlobal(aPath.front());
        m_pWindow->raise();
        m_pWindow->activateWindow();
        QApplication::processEvents();
        if (sTool.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb") ||
            !UnderPointerIsOurs(sTool, cFirst, m_pWindow->winId()))
        {
            SendMouse(m_pView, QEvent::MouseMove, aPath.front(), Qt::NoButton, Qt::NoButton);
            Settle();
            SendMouse(m_pView, QEvent::MouseButtonPress, aPath.front(), Qt::LeftButton, Qt::LeftButton);
            Settle();
            for (size_t i = 1; i < aPath.size(); ++i)
            {
                SendMouse(m_pView, QEvent::MouseMove, aPath[i], Qt::NoButton, Qt::LeftButton);
                Settle();
            }
            SendMouse(m_pView, QEvent::MouseButtonRelease, aPath.back(), Qt::LeftButton, Qt::NoButton);
            Settle();
            return;
        }
        const auto Move = [this](const QPoint &cAt) {
            const QPoint cGlobal = m_pView->mapToGlobal(cAt);
            return QStringList{QStringLiteral("mousemove"), QString::number(cGlobal.x()), QString::number(cGlobal.y()),
                               QStringLiteral("sleep"), QStringLiteral("0.2")};
        };
        QStringList aSteps = Move(aPath.front());
        aSteps << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.2");
        for (size_t i = 1; i < aPath.size(); ++i)
            aSteps << Move(aPath[i]);
        aSteps << QStringLiteral("mouseup") << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.2");
        RunPointer(sTool, aSteps);
        Settle();
    }

    /// The layer's tile over the unit square, read with the view's context current.
    Texels LayerTexels() const
    {
        Texels cTexels;
        auto *pPool = dynamic_cast<TexturePool *>(m_pLayer);
        detail::ViewContextScope cContext;
        Texture *pTile = pPool->Tile(AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f)), false);
        if (!pTile)
            return cTexels;
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        cTexels.m_iWidth = int(pImage->Width());
        cTexels.m_iHeight = int(pImage->Height());
        cTexels.m_aTexels.resize(size_t(cTexels.m_iWidth) * size_t(cTexels.m_iHeight));
        for (int y = 0; y < cTexels.m_iHeight; ++y)
            for (int x = 0; x < cTexels.m_iWidth; ++x)
                for (unsigned c = 0; c < 4; ++c)
                    cTexels.m_aTexels[size_t(y) * size_t(cTexels.m_iWidth) + size_t(x)][c] =
                        int(std::lround(pImage->ValueAt(unsigned(x), unsigned(y), c) * 255.0f));
        return cTexels;
    }

    /// The layer exported as a PNG file into a folder of its own, read back as RGBA; a null
    /// image when no file was written.
    QImage ExportedLayer(const QString &sName) const
    {
        const QString sFolder = TemporaryFolder() + QLatin1Char('/') + sName;
        QDir().mkpath(sFolder);
        {
            detail::ViewContextScope cContext;
            auto *pPool = dynamic_cast<TexturePool *>(m_pLayer);
            pPool->Export(sFolder + QStringLiteral("/layer.png"), QStringLiteral("png"), pPool->GetMaterial());
        }
        const QStringList aFiles = QDir(sFolder).entryList({QStringLiteral("*.png")}, QDir::Files);
        return aFiles.isEmpty() ? QImage() : QImage(sFolder + QLatin1Char('/') + aFiles.front()).convertToFormat(QImage::Format_RGBA8888);
    }

    /// The texels with any alpha over all of the layer's tiles.
    static int PaintedTexelsOfAllTiles(Layer *pLayer)
    {
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool)
            return -1;
        detail::ViewContextScope cContext;
        int iPainted = 0;
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
        {
            Texture *pTile = pPool->Tile(t);
            if (!pTile || !pTile->Width())
                continue;
            std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
            pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
            for (unsigned y = 0; y < pImage->Height(); ++y)
                for (unsigned x = 0; x < pImage->Width(); ++x)
                    iPainted += pImage->ValueAt(x, y, 3u) > 0.0f ? 1 : 0;
        }
        return iPainted;
    }

    /// The view's point over the plane's point (x, y, 0).
    QPoint ViewPoint(float x, float y) const;

    XGeometry *m_pGeometry = nullptr;
    LayerContainer *m_pDiffuse = nullptr;
    Layer *m_pLayer = nullptr;
    SceneView *m_pView = nullptr;
};

inline QPoint PaintOnScreen::ViewPoint(float x, float y) const
{
    // The camera projects to −1 … 1 across the view, y upwards.
    const Camera *pCamera = Kernel()->Scene()->ActiveCamera();
    const Vector p = pCamera->Project(Vector(x, y, 0.0f));
    return QPoint(int(std::lround((p.x + 1.0f) * 0.5f * float(m_pView->width()))),
                  int(std::lround((1.0f - p.y) * 0.5f * float(m_pView->height()))));
}

} // namespace kalvex::test
