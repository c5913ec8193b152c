// The bake of paint layers through a map extraction, with a recording extraction registered
// as the preferred one: what it is given, the transfer folder, and that the active paint
// layer and the extraction are cleaned up on every way out.
#include "TransferFixture.h"

#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Component.h"

#include "Error.h"
#include "Preferences.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// What the last recording extraction was given, and what it does.
struct Record
{
    // The calls in the order they arrive. The first test joins them with commas, so a call that is
    // moved, added or dropped changes the compared text.
    QStringList calls;
    SubdivisionLevel *target = nullptr;
    SubdivisionLevel *source = nullptr;
    const ClassDesc *locator = nullptr;
    bool enabled = false;
    QString fromUI;
    QString inside;
    QStringList folderAtExecute;
    // Constructed minus destroyed extractions; 0 after a bake shows that the one it used was
    // deleted, also when its run raised.
    int alive = 0;

    // What the next extraction does.
    bool hasTransfer = true;
    bool result = true;
    bool raises = false;
    // Made the active paint layer from inside Execute, so that a bake which does not put the
    // earlier layer back is noticed.
    Layer *activateOnRun = nullptr;
};

// Global because the bake creates the extraction itself and the test holds no pointer to it; what
// was seen has to outlive the instance.
Record s_cRecord;

/// A component with the transfer settings the bake sets.
class TransferComponent : public Component
{
public:
    AttributeInstance<QString> m_sFromUI{this, QStringLiteral("islayoutsizefromui")};
    AttributeInstance<QString> m_sInside{this, QStringLiteral("layoutsizefrominside")};
};

class RecordingExtraction : public Bakeworks
{
    KALVEX_DECLARE_CLASS(RecordingExtraction)

public:
    RecordingExtraction() { ++s_cRecord.alive; }
    ~RecordingExtraction() override { --s_cRecord.alive; }

    void SetTargetCount(int iCount) override { s_cRecord.calls << QStringLiteral("targets %1").arg(iCount); }
    void SetTarget(int iIndex, SubdivisionLevel *pLevel) override
    {
        s_cRecord.calls << QStringLiteral("target %1").arg(iIndex);
        s_cRecord.target = pLevel;
    }
    void SetSourceCount(unsigned iCount) override { s_cRecord.calls << QStringLiteral("sources %1").arg(iCount); }
    void SetSource(unsigned iIndex, SubdivisionLevel *pLevel) override
    {
        s_cRecord.calls << QStringLiteral("source %1").arg(iIndex);
        s_cRecord.source = pLevel;
    }
    // Answers null while hasTransfer is off, which plays an extraction that lacks the component.
    // The method is const, hence the mutable member it points to.
    Component *ComponentByClassName(const QString &sName) const override
    {
        s_cRecord.calls << QStringLiteral("component %1").arg(sName);
        return s_cRecord.hasTransfer && sName == QStringLiteral("MultiLayersTransfer") ? &m_cTransfer : nullptr;
    }
    void SetLocatorType(const ClassDesc *pType) override
    {
        s_cRecord.calls << QStringLiteral("locator");
        s_cRecord.locator = pType;
    }
    bool Execute(bool bInteractive) override
    {
        s_cRecord.calls << QStringLiteral("execute %1").arg(int(bInteractive));
        // The settings are copied during the run, since the component is a member of the
        // extraction and is gone when the test looks at them.
        s_cRecord.enabled = m_cTransfer.m_bEnabled.Value();
        s_cRecord.fromUI = m_cTransfer.m_sFromUI.Value();
        s_cRecord.inside = m_cTransfer.m_sInside.Value();
        s_cRecord.folderAtExecute = QDir(TransferFolder()).entryList(QDir::Files);
        if (s_cRecord.activateOnRun)
            Kernel()->Scene()->SetActivePaintLayer(s_cRecord.activateOnRun);
        // Comes after the recording and the layer switch, so a run that raises leaves the same
        // traces as one that returns. The error travels as a pointer, and whoever catches it has
        // to discard it.
        if (s_cRecord.raises)
            throw new Error(QStringLiteral("Map extraction failed."), Error::ecGeneral, "Execute", __FILE__, __LINE__);
        return s_cRecord.result;
    }

    mutable TransferComponent m_cTransfer;
};

struct BakeTransfer : testing::Test
{
    BakeTransfer()
    {
        // The record is shared by the tests, so it is emptied before anything here can add to it.
        s_cRecord = Record();
        detail::MakeSceneCurrent(m_pScene);
        if (!Kernel()->Preferences())
            m_pPreferences = std::make_unique<Preferences>();
        // Kept for the destructor, because the preferences may have existed before this fixture
        // and live on after it.
        m_sPreviousFolder = Kernel()->Preferences()->temppath.Value();
        Kernel()->Preferences()->temppath.SetValue(m_cTemporary.path(), Attribute::tfSilent);
        m_pActive = PaintMaterial::AddLayer(m_pChannel, QStringLiteral("Active"));
        m_pOther = PaintMaterial::AddLayer(m_pChannel, QStringLiteral("Other"));
        m_pScene->SetActivePaintLayer(m_pActive);
        s_cRecord.activateOnRun = m_pOther;
    }
    ~BakeTransfer() override
    {
        // The destructor's body runs before the members go, so preferences owned by the fixture
        // still exist here.
        Kernel()->Preferences()->temppath.SetValue(m_sPreviousFolder, Attribute::tfSilent);
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }
    /// Runs the bake; the error's text when it raised one, else empty.
    QString Bake()
    {
        try
        {
            BakeColorToMeshWithNewUVLayoutUsingBakeworks(m_pTarget.get(), m_pSource.get(), 256);
        }
        catch (Error *pError)
        {
            // The text is copied first, because the error must not be read after Discard.
            const QString sText = pError->Message();
            EXPECT_EQ(int(pError->Code()), 4);
            pError->Discard();
            return sText;
        }
        return QString();
    }

    ServiceFixture m_cServices;
    QTemporaryDir m_cTemporary;
    std::unique_ptr<Preferences> m_pPreferences;
    QString m_sPreviousFolder;
    // Members are built in the order written: the services come first, and the material has to
    // precede the channel that is added to it.
    XScene *m_pScene = new XScene();
    PaintMaterial m_cMaterial;
    TextureChannel *m_pChannel = m_cMaterial.AddChannel(QStringLiteral("Color"));
    TextureSet *m_pActive = nullptr;
    TextureSet *m_pOther = nullptr;
    // The target square has half the side of the source square, so the two layouts differ.
    std::unique_ptr<XSubdivisionLevel> m_pTarget = LayoutLevel({Square(0.0f, 0.0f, 0.5f, 0)});
    std::unique_ptr<XSubdivisionLevel> m_pSource = LayoutLevel({Square(0.0f, 0.0f, 1.0f, 0)});
};

} // namespace

ClassDesc RecordingExtraction::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(),
                                          QStringLiteral("RecordingExtraction"), QStringLiteral("RecordingExtraction"),
                                          &RecordingExtraction::CreateInstances, 1000, 0);

TEST_F(BakeTransfer, OneTargetOneSourceAndTheTransferComponentSized)
{
    QDir().mkpath(m_cTemporary.filePath(QStringLiteral("PLTransfer")));
    // Two names start with "MLT_" and one with "MLTX_". Only the last is expected to be there
    // during the run, so the clean-up has to match the underscore as well.
    for (const char *pName : {"MLT_a.png", "MLT_b_u1_v1.png", "MLTX_a.png"})
    {
        QFile cFile(m_cTemporary.filePath(QStringLiteral("PLTransfer/") + QString::fromUtf8(pName)));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Bake(), QString());
    // The component is asked for before the locator is set, and "execute 0" means that the run is
    // not interactive.
    EXPECT_EQ(s_cRecord.calls.join(QLatin1Char(',')),
              QStringLiteral("targets 1,target 0,sources 1,source 0,component MultiLayersTransfer,locator,execute 0"));
    EXPECT_EQ(s_cRecord.target, m_pTarget.get());
    EXPECT_EQ(s_cRecord.source, m_pSource.get());
    EXPECT_EQ(s_cRecord.locator, ClassDesc::ByName(QStringLiteral("SubdivisionLocator")));
    EXPECT_NE(s_cRecord.locator, nullptr);
    EXPECT_TRUE(s_cRecord.enabled);
    EXPECT_EQ(s_cRecord.fromUI, QStringLiteral("false"));
    // The size given to the bake as the number 256 arrives as text.
    EXPECT_EQ(s_cRecord.inside, QStringLiteral("256"));
    EXPECT_EQ(s_cRecord.folderAtExecute, QStringList({QStringLiteral("MLTX_a.png")}));
    // Execute has switched to "Other" by now, so this holds only if the bake switched back.
    EXPECT_EQ(m_pScene->ActivePaintLayer(), m_pActive);
    EXPECT_EQ(s_cRecord.alive, 0);
}

TEST_F(BakeTransfer, FailuresRaiseBeforeTheLayoutChangesAndCleanUp)
{
    // In the first row the run is not reached, so its result has no effect; in the last the
    // error's own text has to come through in place of the bake's.
    const struct
    {
        const char *name;
        bool hasTransfer, result, raises;
        const char *error;
        bool executed;
    } aCases[] = {
        {"no transfer component", false, true, false, "Cannot transfer the paint layers to the new UV layout", false},
        {"the run fails", true, false, false, "Cannot transfer the paint layers to the new UV layout", true},
        {"the run raises", true, true, true, "Map extraction failed.", true},
    };
    for (const auto &c : aCases)
    {
        // Only the log and the switches change between cases. The count of living extractions
        // carries over, so a leak in one case would show in the later ones too.
        s_cRecord.calls.clear();
        s_cRecord.hasTransfer = c.hasTransfer;
        s_cRecord.result = c.result;
        s_cRecord.raises = c.raises;
        m_pScene->SetActivePaintLayer(m_pActive);
        EXPECT_EQ(Bake(), QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(s_cRecord.calls.contains(QStringLiteral("execute 0")), c.executed) << c.name;
        // A missing component has to be noticed before the locator is set, not just before the
        // run.
        if (!c.executed)
        {
            EXPECT_FALSE(s_cRecord.calls.contains(QStringLiteral("locator"))) << c.name;
        }
        EXPECT_EQ(m_pScene->ActivePaintLayer(), m_pActive) << c.name;
        EXPECT_EQ(s_cRecord.alive, 0) << c.name;
    }
}
