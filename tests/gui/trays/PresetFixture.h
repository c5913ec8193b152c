#pragma once
// What the preset and bookmark items work on: a data folder of their own, the preferences, a
// current scene whose thumbnail is a plain picture, a geometry the controller calls active, a
// view with filters, the log, and the answers the test gives to message boxes.

#include "ClassDesc.h"
#include "Geometry.h"
#include "LogFile.h"
#include "Material.h"
#include "Preferences.h"
#include "Template.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "app/Interactivity.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "render/SceneViewLink.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include "TrayController.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <deque>
#include <vector>

namespace kalvex::test {

/// Two material classes of the registry.
template <int N>
class PresetMaterial : public Material
{
public:
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass =
            new ClassDesc(Material::StaticClass(), Material::StaticClass(),
                          N == 0 ? QStringLiteral("ClayTestMaterial") : QStringLiteral("MetalTestMaterial"),
                          N == 0 ? QStringLiteral("Clay") : QStringLiteral("Metal"), &CreateInstancesOf<PresetMaterial<N>>, 0, 0);
        return s_pClass;
    }
    AttributeInstance<float> gloss{this, QStringLiteral("gloss")};
};
using ClayMaterial = PresetMaterial<0>;
using MetalMaterial = PresetMaterial<1>;

/// Two filter classes of the registry; a filter's name is its class's.
template <int N>
class PresetFilter : public ViewPortFilter
{
public:
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass =
            new ClassDesc(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(),
                          N == 0 ? QStringLiteral("GlowTestFilter") : QStringLiteral("MistTestFilter"),
                          N == 0 ? QStringLiteral("Glow") : QStringLiteral("Mist"), &CreateInstancesOf<PresetFilter<N>>, 0, 0);
        return s_pClass;
    }
    int Requirement() const override { return RequireColor; }
    void Process(ViewPortState &) override {}
    AttributeInstance<float> strength{this, QStringLiteral("strength")};
};

class PresetGeometry : public Geometry
{
public:
    kalvex::Material *Material() const override { return m_pMaterial; }
    void SetMaterial(kalvex::Material *pMaterial) override { m_pMaterial = pMaterial; }
    kalvex::Material *m_pMaterial = nullptr;
};

class ThumbnailScene : public XScene
{
public:
    void MakeThumbnail(QImage &outImage, int iSize) override
    {
        outImage = QImage(iSize, iSize, QImage::Format_RGB32);
        outImage.fill(Qt::darkCyan);
    }
};

class FilterView : public ViewPort
{
public:
    unsigned FilterCount() const override { return unsigned(m_aFilters.size()); }
    ViewPortFilter *Filter(unsigned i) const override { return i < m_aFilters.size() ? m_aFilters[i] : nullptr; }
    std::vector<ViewPortFilter *> m_aFilters;
};

class FilterViewLink : public detail::SceneViewLink
{
public:
    kalvex::ViewPort *ViewPort() override { return &m_cView; }
    int Width() const override { return 100; }
    int Height() const override { return 100; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}
    FilterView m_cView;
};

class PresetController : public RecordingController
{
public:
    kalvex::Geometry *ActiveGeometry() const override { return m_pGeometry; }
    kalvex::Geometry *m_pGeometry = nullptr;
};

/// Every message box as asked, answered from a queue (the default button once it is empty).
struct BoxAnswers
{
    struct Box
    {
        QString m_sTitle;
        QString m_sText;
        int m_iButtons;
        int m_iDefault;
    };
    BoxAnswers() : m_cSaved(detail::s_cInteractivityHooks)
    {
        s_pThis = this;
        detail::s_cInteractivityHooks.m_pHasUser = [] { return true; };
        detail::s_cInteractivityHooks.m_pMainWindow = [] { return static_cast<QWidget *>(nullptr); };
        detail::s_cInteractivityHooks.m_pShowMessageBox = [](detail::MessageBoxType, const QString &sTitle,
                                                             const QString &sText, const QString &, int iButtons,
                                                             int iDefault) {
            s_pThis->m_aBoxes.push_back({sTitle, sText, iButtons, iDefault});
            if (s_pThis->m_aAnswers.empty())
                return iDefault;
            const int iAnswer = s_pThis->m_aAnswers.front();
            s_pThis->m_aAnswers.pop_front();
            return iAnswer;
        };
    }
    /// The test main runs non-interactive; boxes are asked from `Start` on.
    void Start() { detail::SetNonInteractive(false); }
    ~BoxAnswers()
    {
        detail::s_cInteractivityHooks = m_cSaved;
        detail::SetNonInteractive(true);
    }
    detail::InteractivityHooks m_cSaved;
    std::vector<Box> m_aBoxes;
    std::deque<int> m_aAnswers;
    static inline BoxAnswers *s_pThis = nullptr;
};

/// Answers the kernel's own boxes from a queue (Ok once it is empty) and records their texts.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    AnsweringPresenter() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    int Present(QMessageBox &cBox) override
    {
        m_aBoxes << cBox.windowTitle() + QLatin1Char('|') + cBox.text();
        m_aButtons.push_back(int(cBox.standardButtons()));
        QStringList aTexts;
        for (QAbstractButton *pButton : cBox.buttons())
            aTexts << pButton->text();
        m_aButtonTexts.push_back(aTexts);
        m_aDefaults << (cBox.defaultButton() ? cBox.defaultButton()->text() : QString());
        if (m_aAnswers.empty())
            return QMessageBox::Ok;
        const int iAnswer = m_aAnswers.front();
        m_aAnswers.pop_front();
        return iAnswer;
    }
    detail::MessageBoxPresenter *m_pPrevious;
    QStringList m_aBoxes;
    std::vector<int> m_aButtons;
    std::vector<QStringList> m_aButtonTexts;
    QStringList m_aDefaults;
    std::deque<int> m_aAnswers;
};

struct PresetFixture
{
    PresetFixture()
    {
        GuiApplication();
        static QTemporaryDir s_cDocuments;
        detail::SetDocumentsFolder(s_cDocuments.path());
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        m_pPreferences = s_pPreferences;
        m_pPreferences->datapath.SetValue(m_cData.path(), 0);
        Template::SetUserFolder(m_cTemplates.path());
        Template::SetFolderSettled(true);
        m_pPreferences->m_bFlatLighting = false;
        detail::MakeSceneCurrent(m_pScene);
        m_pPreviousView = detail::SetSceneView(&m_cLink);
        m_cLog.open(QIODevice::WriteOnly);
        m_pLog = new utils::LogFile(&m_cLog, true);
        m_cBoxes.Start();
    }
    ~PresetFixture()
    {
        delete m_pLog;
        Template::SetFolderSettled(false);
        Template::SetUserFolder(QString());
        detail::SetSceneView(m_pPreviousView);
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
    QString DataPath(const QString &sRelative) const { return m_cData.path() + QLatin1Char('/') + sRelative; }
    QString LogText() const { return QString::fromUtf8(m_cLog.data()); }

    QTemporaryDir m_cData;
    QTemporaryDir m_cTemplates;
    ServiceFixture m_cServices;
    PresetController m_cController;
    BoxAnswers m_cBoxes;
    AnsweringPresenter m_cPresenter;
    Preferences *m_pPreferences = nullptr;
    ThumbnailScene *m_pScene = new ThumbnailScene();
    FilterViewLink m_cLink;
    detail::SceneViewLink *m_pPreviousView = nullptr;
    QBuffer m_cLog;
    utils::LogFile *m_pLog = nullptr;
};

} // namespace kalvex::test
