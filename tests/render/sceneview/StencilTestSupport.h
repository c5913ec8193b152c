#pragma once
// The stencil tests' set-up: a current scene with the default cameras, the 3D view present
// at a chosen size (without drawing), the preferences, and small image files written by the test.

#include "SceneViewFixture.h"
#include "objectmodel/KernelFileDialogs.h"
#include "render/CameraTestSupport.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <functional>
#include <vector>

namespace kalvex::test {

/// A scene whose active camera is "Perspective", a view of the size and the plug-ins.
struct StencilFixture
{
    explicit StencilFixture(QSize cView = QSize(100, 100)) : m_cView(cView)
    {
        InitializeViewPlugins();
        m_cScene.m_pScene->CreateDefaultCameras();
    }

    XCamera *Camera() const { return dynamic_cast<XCamera *>(m_cScene.m_pScene->ActiveCamera()); }
    Stencil &CameraStencil() const { return *Camera()->Stencil(); }

    /// Writes the picture as a PNG file in the test's folder and returns its path.
    QString WriteImage(const QString &sName, const QImage &cImage) const
    {
        const QString sPath = QDir(m_cScene.m_cTemp.path()).filePath(sName);
        QDir().mkpath(QFileInfo(sPath).path());
        EXPECT_TRUE(cImage.save(sPath, "PNG")) << sPath.toStdString();
        return sPath;
    }
    /// A picture of one colour.
    QString WriteImage(const QString &sName, int iWidth, int iHeight, QRgb iColor = qRgba(200, 40, 20, 255)) const
    {
        QImage cImage(iWidth, iHeight, QImage::Format_ARGB32);
        cImage.fill(iColor);
        return WriteImage(sName, cImage);
    }

    SceneFixture m_cScene;
    ViewPresence m_cView;
};

/// A stencil that records the calls of its virtual file setter and then sets the file.
class RecordingStencil : public Stencil
{
public:
    struct Call
    {
        QString m_sFile;
        float m_fVisibility;
        bool m_bInvert;
        bool m_bShow;
    };
    void SetImageFile(const QString &sFile, float fVisibility, bool bInvert, bool bShow) override
    {
        m_aCalls.push_back({sFile, fVisibility, bInvert, bShow});
        Stencil::SetImageFile(sFile, fVisibility, bInvert, bShow);
    }
    std::vector<Call> m_aCalls;
};

/// The open and save dialogs answer the given names while the object lives and record what
/// they were asked.
class ScriptedFileDialogs
{
public:
    struct Question
    {
        QString m_sCaption;
        QString m_sFolder;
        QString m_sFilter;
    };
    explicit ScriptedFileDialogs(const QString &sAnswer)
        : m_pPreviousOpen(detail::s_cFileDialogShows.m_pOpenFile), m_pPreviousSave(detail::s_cFileDialogShows.m_pSaveFile)
    {
        s_sAnswer = sAnswer;
        s_aQuestions.clear();
        auto fAsk = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter, QString *,
                       QFileDialog::Options) {
            s_aQuestions.push_back({sCaption, sFolder, sFilter});
            return s_sAnswer;
        };
        detail::s_cFileDialogShows.m_pOpenFile = fAsk;
        detail::s_cFileDialogShows.m_pSaveFile = fAsk;
    }
    ~ScriptedFileDialogs()
    {
        detail::s_cFileDialogShows.m_pOpenFile = m_pPreviousOpen;
        detail::s_cFileDialogShows.m_pSaveFile = m_pPreviousSave;
    }
    ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
    ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

    static inline QString s_sAnswer;
    static inline std::vector<Question> s_aQuestions;

private:
    QString (*m_pPreviousOpen)(QWidget *, const QString &, const QString &, const QString &, QString *,
                               QFileDialog::Options);
    QString (*m_pPreviousSave)(QWidget *, const QString &, const QString &, const QString &, QString *,
                               QFileDialog::Options);
};

} // namespace kalvex::test
