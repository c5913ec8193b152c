// The first-start setup dialog: its form, the language lists, the immediate language and
// preset choices, and the data folder check of OK.
#include "QuestionPresenter.h"

#include "Kernel.h"
#include "app/AppResources.h"
#include "gui/dialogs/PathPreferences.h"
#include "gui/dialogs/PathPreferencesForm.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/KernelFileDialogs.h"
#include "preferences/PreferencesFolder.h"
#include "preferences/RestartNotices.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace kalvex;
using namespace kalvex::test;
using GUI::PathPreferences;

namespace {

// Language lists the test sets, asked for as the real ones; switching the language switches
// the application's translators, as the program's services do.
class LanguageServices : public RecordingApplication
{
public:
    // Serves the list set for the kind, or an empty one when none is set. QMap sorts by key, so
    // callers get the entries ordered by shown name, not in the order the test wrote them.
    QMap<QString, QString> LanguageList(int iKind, bool bAutomatic) const override
    {
        // The override is const, so the record it adds to has to be mutable.
        m_aAskedAutomatic << bAutomatic;
        QMap<QString, QString> aList = m_aLists.value(iKind);
        if (bAutomatic)
            aList.insert(QStringLiteral("Auto detected"), QStringLiteral("<detect>"));
        return aList;
    }
    // The base call comes first; then the application object switches its translators too, which
    // is what lets a test see the dialog's texts change.
    void SetInterfaceLanguage(const QString &sCode) override
    {
        RecordingApplication::SetInterfaceLanguage(sCode);
        Application().SetLanguage(sCode);
    }

    // Keyed by list kind: shown name to language code. Change it before the dialog is built, as
    // the constructor and the list test do.
    QHash<int, QMap<QString, QString>> m_aLists;
    // One entry per request, in call order, so a test can tell that lists were asked for and in
    // which form.
    mutable QList<bool> m_aAskedAutomatic;
};

// Gives each test fresh preferences, the language services above and a fixed locale. Part of this
// state is process-wide (default locale, active preset, help links, installed services), so
// whatever the constructor changes there the destructor has to put back.
struct PathPreferencesForm : PreferencesFolder
{
    PathPreferencesForm()
    {
        WriteNeutralTemplate();
        // The preselected language depends on the default locale, so it is fixed here to keep the
        // results independent of the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // Installed before the preferences are made, so those are built with the test's services
        // in place.
        m_pPreviousServices = detail::ApplicationServices::Install(&m_cLanguages);
        m_cLanguages.m_aLists[0] = {{QStringLiteral("Deutsch (Deutschland)"), QStringLiteral("de_DE")},
                                    {QStringLiteral("English (United States)"), QStringLiteral("en_US")}};
        m_cLanguages.m_aLists[1] = {{QStringLiteral("Deutsch (Deutschland)"), QStringLiteral("de_DE")},
                                    {QStringLiteral("English (United States)"), QStringLiteral("en_US")},
                                    {QStringLiteral("Français (France)"), QStringLiteral("fr_FR")}};
        // German and English have help links, French has none, although the list of kind 1 offers
        // it. The French help choice further down relies on this gap.
        detail::CurrentAppResources().m_aLinks = {{QStringLiteral("de_DE"), {{QStringLiteral("Home"), QStringLiteral("de/index.html")}}},
                                                  {QStringLiteral("en_US"), {{QStringLiteral("Home"), QStringLiteral("en/index.html")}}}};
        GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
        m_pPreferences = std::make_unique<Preferences>();
    }
    // Takes the setup down in reverse: the preferences go while the test's services are still
    // installed, and the earlier services return before m_cLanguages, a member, is destroyed.
    ~PathPreferencesForm() override
    {
        m_pPreferences.reset();
        detail::ApplicationServices::Install(m_pPreviousServices);
        detail::CurrentAppResources().m_aLinks.clear();
        GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
        Application().SetLanguage(QStringLiteral("en_US"));
        // The preset names are translated, so they are reset after the language is back to
        // English; the other way round, German names could stay for the next test.
        GUI::HotkeyPresetTable::Instance().ResetNames();
        QLocale::setDefault(QLocale::system());
    }

    static QStringList Items(const QComboBox &cBox)
    {
        QStringList aItems;
        for (int i = 0; i < cBox.count(); ++i)
            aItems << cBox.itemText(i);
        return aItems;
    }
    // Sends a real mouse click to the button, so the dialog's own OK handling runs just as it does
    // for a user.
    void ClickOK(PathPreferences &cDialog)
    {
        QTest::mouseClick(cDialog.Form().buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // Members are initialized in declaration order. The comma expression calls Application() for
    // its effect, so the application object exists before the members below; keep this line first
    // among them.
    bool m_bApplication = (Application(), true);
    ServiceFixture m_cServices;
    LanguageServices m_cLanguages;
    detail::ApplicationServices *m_pPreviousServices = nullptr;
    // A pointer, so the constructor can make the preferences after its setup and the destructor
    // can end them before the services change back.
    std::unique_ptr<Preferences> m_pPreferences;
};

} // namespace

TEST_F(PathPreferencesForm, NamesTextsAndPictures)
{
    PathPreferences cDialog(*m_pPreferences);
    const GUI::PathPreferencesForm &cForm = cDialog.Form();
    EXPECT_EQ(cDialog.objectName(), "GUI__PathPreferences");
    EXPECT_EQ(cDialog.windowTitle(), "Kalvex Setup");
    EXPECT_EQ(cDialog.size(), QSize(477, 453));
    const struct
    {
        const char *m_pName;
        const char *m_pText;
    } aTexts[] = {{"languageBox", "Language"},
                  {"label", "What language should the Kalvex Interface use?"},
                  {"label_4", "What language do you prefer for the help?"},
                  {"hotkeyBox", "Hotkeys"},
                  {"label_2", "What Hotkeys do you want to use?"},
                  {"workingFilesBox", "Working Files"},
                  {"label_3", "Please specify a folder in which Kalvex can store its working data files.  For best "
                              "performance, put the folder on a local drive where you have a lot of disk space."},
                  {"browseButton", "..."}};
    // Looks the widgets up by object name, so renaming one in the form fails here even if its text
    // stays.
    for (const auto &cText : aTexts)
    {
        QObject *pObject = cDialog.findChild<QObject *>(QLatin1String(cText.m_pName));
        ASSERT_NE(pObject, nullptr) << cText.m_pName;
        // A group box keeps its text in title and has no "text" property; labels and the button
        // are read through the property. So "languageBox" goes through title() and "browseButton"
        // through property("text").
        const QString sText = qobject_cast<QGroupBox *>(pObject) ? qobject_cast<QGroupBox *>(pObject)->title()
                                                                  : pObject->property("text").toString();
        EXPECT_EQ(sText, cText.m_pText) << cText.m_pName;
    }
    for (const char *pName : {"verticalLayout", "verticalLayout_2", "verticalLayout_3", "verticalLayout_4", "verticalLayout_5",
                              "verticalLayout_6", "verticalLayout_7", "horizontalLayout", "uiLang", "helpLang", "hotkey",
                              "data", "buttonBox"})
        EXPECT_NE(cDialog.findChild<QObject *>(QLatin1String(pName)), nullptr) << pName;
    EXPECT_TRUE(cForm.label->wordWrap());
    EXPECT_TRUE(cForm.label_3->wordWrap());
    EXPECT_FALSE(cForm.browseButton->autoDefault());
    EXPECT_EQ(cForm.buttonBox->buttons().size(), 1);
    EXPECT_NE(cForm.buttonBox->button(QDialogButtonBox::Ok), nullptr);
    EXPECT_EQ(cForm.data->text(), m_pPreferences->datapath.Value());
    // The order matters as well as the names: the index in this box is the preset number, as the
    // choice of index 3 shows in a later test.
    EXPECT_EQ(Items(*cForm.hotkey), QStringList({"Kalvex Hotkeys", "Tavrin Hotkeys", "Quadrel Hotkeys", "Lumaform Hotkeys"}));
    EXPECT_EQ(cForm.hotkey->currentIndex(), 0);

    for (QGraphicsView *pView : {cForm.languagePic, cForm.hotkeyPic, cForm.pathPic})
    {
        // Equal minimum and maximum sizes fix the view at 93 x 78, the size of its picture, so no
        // scaling is needed.
        EXPECT_EQ(pView->minimumSize(), QSize(93, 78));
        EXPECT_EQ(pView->maximumSize(), QSize(93, 78));
        EXPECT_EQ(pView->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(pView->lineWidth(), 0);
        EXPECT_EQ(pView->focusPolicy(), Qt::NoFocus);
        ASSERT_NE(pView->scene(), nullptr);
        // Asserted, not expected, because the next line reads element 0.
        ASSERT_EQ(pView->scene()->items().size(), 1);
        // Graphics items are not QObjects, so qobject_cast cannot be used here.
        auto *pPicture = dynamic_cast<QGraphicsPixmapItem *>(pView->scene()->items()[0]);
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pPicture->pixmap().size(), QSize(93, 78)) << pView->objectName().toStdString();
    }
}

// Checks both the order of the entries and which one is preselected, for a locale with matching
// entries and for one without.
TEST_F(PathPreferencesForm, ListsPutTheLocaleLanguageFirst)
{
    const QMap<QString, QString> aList = {{QStringLiteral("Deutsch (Deutschland)"), QStringLiteral("de_DE")},
                                          {QStringLiteral("Deutsch (Schweiz)"), QStringLiteral("de_CH")},
                                          {QStringLiteral("Deutsch (Österreich)"), QStringLiteral("de_AT")},
                                          {QStringLiteral("English"), QStringLiteral("en")},
                                          {QStringLiteral("English (United States)"), QStringLiteral("en_US")},
                                          {QStringLiteral("Français"), QStringLiteral("fr")}};
    // With de_DE the German entries lead, in the reverse of their map order: Deutschland, Schweiz,
    // Österreich becomes Österreich, Schweiz, Deutschland, and the top one is selected. With ja_JP
    // nothing matches, so the map order stays and the selection falls back to en_US, then to plain
    // English, then to the first entry.
    const struct
    {
        const char *m_pLocale;
        std::initializer_list<const char *> m_aDropped;
        QStringList m_aOrder;
        const char *m_pSelected;
    } aCases[] = {
        {"de_DE", {}, {"Deutsch (Österreich)", "Deutsch (Schweiz)", "Deutsch (Deutschland)", "English", "English (United States)", "Français"}, "Deutsch (Österreich)"},
        {"ja_JP", {}, {"Deutsch (Deutschland)", "Deutsch (Schweiz)", "Deutsch (Österreich)", "English", "English (United States)", "Français"}, "English (United States)"},
        {"ja_JP", {"English (United States)"}, {"Deutsch (Deutschland)", "Deutsch (Schweiz)", "Deutsch (Österreich)", "English", "Français"}, "English"},
        {"ja_JP", {"English (United States)", "English"}, {"Deutsch (Deutschland)", "Deutsch (Schweiz)", "Deutsch (Österreich)", "Français"}, "Deutsch (Deutschland)"},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pLocale);
        // Has to precede the dialog, which chooses its entries while it is built.
        QLocale::setDefault(QLocale(QLatin1String(cCase.m_pLocale)));
        QMap<QString, QString> aCaseList = aList;
        for (const char *pDropped : cCase.m_aDropped)
            aCaseList.remove(QLatin1String(pDropped));
        // Both kinds get the same list, so one expected order serves both boxes.
        m_cLanguages.m_aLists[0] = m_cLanguages.m_aLists[1] = aCaseList;
        m_cLanguages.m_aAskedAutomatic.clear();
        // A preset other than 0, so the box is seen to follow the active preset and not just to
        // start at its first entry.
        GUI::HotkeyPresetTable::Instance().SetActivePreset(2);
        PathPreferences cDialog(*m_pPreferences);
        for (const QComboBox *pBox : {cDialog.Form().uiLang, cDialog.Form().helpLang})
        {
            EXPECT_EQ(Items(*pBox), cCase.m_aOrder);
            EXPECT_EQ(pBox->currentText(), QString::fromUtf8(cCase.m_pSelected));
            EXPECT_EQ(pBox->currentData().toString(), aCaseList.value(pBox->currentText()));
        }
        EXPECT_EQ(cDialog.Form().hotkey->currentIndex(), 2);
        // Without this check the next one would also pass if no list had been requested at all.
        EXPECT_FALSE(m_cLanguages.m_aAskedAutomatic.isEmpty());
        EXPECT_FALSE(m_cLanguages.m_aAskedAutomatic.contains(true));
    }
    EXPECT_EQ(m_cLanguages.m_aMessageBoxes.size(), 0u);
}

TEST_F(PathPreferencesForm, ChoicesTakeEffectAtOnceAndRelabelTheDialog)
{
    {
        PathPreferences cDialog(*m_pPreferences);
        const GUI::PathPreferencesForm &cForm = cDialog.Form();
        cDialog.setGeometry(120, 90, 600, 453);
        const QPoint cPosition = cDialog.pos();
        // The choice below has to be a real change: a combo box set to the index it already has
        // emits no change signal.
        ASSERT_EQ(cForm.uiLang->currentData().toString(), "en_US");

        cForm.uiLang->setCurrentIndex(cForm.uiLang->findData(QStringLiteral("de_DE")));
        EXPECT_EQ(m_pPreferences->langui.Value(), "de_DE");
        EXPECT_EQ(Application().LanguageCode(), "de_DE");
        EXPECT_EQ(cDialog.windowTitle(), "Kalvex einrichten");
        EXPECT_EQ(cForm.hotkey->itemText(0), "Kalvex-Tasten") << "the preset names are renewed";
        EXPECT_EQ(cForm.uiLang->currentData().toString(), "de_DE") << "the picked entry stays";
        // Picking the interface language moves the help language along, both in the box and in the
        // stored preference.
        EXPECT_EQ(cForm.helpLang->currentData().toString(), "de_DE");
        EXPECT_EQ(m_pPreferences->langhelp.Value(), "de_DE");
        EXPECT_EQ(cDialog.pos(), cPosition);
        EXPECT_EQ(cDialog.width(), 600);
        // The width stays as the user set it, but the height may change, since the German texts
        // can wrap differently.
        EXPECT_GE(cDialog.height(), cDialog.minimumSizeHint().height());

        // Help without help links stores nothing.
        cForm.helpLang->setCurrentIndex(cForm.helpLang->findData(QStringLiteral("fr_FR")));
        EXPECT_EQ(m_pPreferences->langhelp.Value(), "de_DE");

        cForm.hotkey->setCurrentIndex(3);
        EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 3);
        EXPECT_EQ(m_cLanguages.m_aMessageBoxes.size(), 0u) << "no language notice while the dialog lives";
    }
    // The changes made in the dialog have not used up the notice, so the next change outside it
    // must still show one.
    EXPECT_FALSE(detail::CurrentRestartNotices().m_bLanguageShown);
    m_pPreferences->langui.SetValue(QStringLiteral("fr_FR"), 0);
    ASSERT_EQ(m_cLanguages.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(m_cLanguages.m_aMessageBoxes[0].m_sText, "You must re-start Kalvex to see the language change.");
}

TEST_F(PathPreferencesForm, OKTakesOnlyAUsableFolder)
{
    const QString sFile = m_cFolder.filePath(QStringLiteral("plain file"));
    {
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    // An accepted folder that already holds a file; its name and content are compared after the
    // loop.
    const QString sUsed = m_cFolder.filePath(QStringLiteral("used"));
    QDir().mkpath(sUsed);
    {
        QFile cUser(sUsed + QStringLiteral("/test.tmp"));
        ASSERT_TRUE(cUser.open(QIODevice::WriteOnly));
        cUser.write("the user's own");
    }
    // A folder that cannot be made, such as one below a plain file, gets the first message. A path
    // that exists but takes no files, such as the plain file itself or /proc/self, gets the
    // second. Missing parents are created, as for new/deeper/data. The /proc cases need Linux.
    const struct
    {
        QString m_sFolder;
        const char *m_pProblem; ///< empty: accepted
    } aCases[] = {
        {QString(), "Data directory does not exist!"},
        {sFile + QStringLiteral("/data"), "Data directory does not exist!"},
        {QStringLiteral("/proc/self/kalvex data"), "Data directory does not exist!"},
        {sFile, "Data directory cannot be written!"},
        {QStringLiteral("/proc/self"), "Data directory cannot be written!"},
        {m_cFolder.filePath(QStringLiteral("new/deeper/data")), ""},
        {sUsed, ""},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_sFolder.toStdString());
        const QString sBefore = m_pPreferences->datapath.Value();
        // Differs from the en_US that an accepted OK stores, so both outcomes show: replaced on
        // success, still fr_FR after a refusal.
        m_pPreferences->locale.SetValue(QStringLiteral("fr_FR"), 0);
        m_cLanguages.m_aMessageBoxes.clear();
        m_cServices.m_cInterface.SetFirstModifierHeld(true);
        PathPreferences cDialog(*m_pPreferences);
        // Shown first, because a dialog that was never shown is not visible either and the checks
        // below could not tell closed from open.
        cDialog.show();
        cDialog.Form().data->setText(cCase.m_sFolder);
        ClickOK(cDialog);
        if (*cCase.m_pProblem)
        {
            ASSERT_EQ(m_cLanguages.m_aMessageBoxes.size(), 1u);
            const auto &cBox = m_cLanguages.m_aMessageBoxes[0];
            EXPECT_EQ(cBox.m_eType, Kernel::mtCritical);
            EXPECT_EQ(cBox.m_sTitle, ApplicationTitle());
            EXPECT_EQ(cBox.m_sText, cCase.m_pProblem);
            EXPECT_FALSE(m_cServices.m_cInterface.IsFirstModifierHeld());
            EXPECT_TRUE(cDialog.isVisible()) << "open for another try";
            EXPECT_EQ(cDialog.result(), QDialog::Rejected);
            EXPECT_EQ(m_pPreferences->datapath.Value(), sBefore);
            EXPECT_EQ(m_pPreferences->locale.Value(), "fr_FR");
            continue;
        }
        EXPECT_TRUE(m_cLanguages.m_aMessageBoxes.empty());
        EXPECT_FALSE(cDialog.isVisible());
        EXPECT_EQ(cDialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_pPreferences->datapath.Value(), cCase.m_sFolder);
        EXPECT_EQ(m_pPreferences->langui.Value(), "en_US");
        EXPECT_EQ(m_pPreferences->langhelp.Value(), "en_US");
        EXPECT_EQ(m_pPreferences->locale.Value(), "en_US");
        EXPECT_TRUE(QFileInfo(cCase.m_sFolder).isDir());
    }
    // The probe left nothing behind, and the user's file is as it was.
    EXPECT_TRUE(QDir(m_cFolder.filePath(QStringLiteral("new/deeper/data"))).isEmpty());
    EXPECT_EQ(QDir(sUsed).entryList(QDir::Files), QStringList({"test.tmp"}));
    QFile cUser(sUsed + QStringLiteral("/test.tmp"));
    ASSERT_TRUE(cUser.open(QIODevice::ReadOnly));
    EXPECT_EQ(cUser.readAll(), "the user's own");
}

namespace {

// The dialog hook is a plain function pointer and cannot carry state, so the record and the answer
// live at file scope.
QStringList s_aAsked;
QString s_sAnswer;

QString AnswerDirectory(QWidget *, const QString &sCaption, const QString &sFolder, QFileDialog::Options)
{
    // Each call adds two entries, caption then start folder, so comparing the whole list also
    // shows that there was exactly one call.
    s_aAsked << sCaption << sFolder;
    return s_sAnswer;
}

} // namespace

TEST_F(PathPreferencesForm, BrowseAsksAtTheFieldsFolder)
{
    // The hooks are shared by the whole program, so they are copied here and put back at the end.
    // Keep to EXPECT in between: a failing ASSERT would return before the last line.
    const detail::FileDialogShows cPrevious = detail::s_cFileDialogShows;
    detail::s_cFileDialogShows.m_pExistingDirectory = &AnswerDirectory;
    PathPreferences cDialog(*m_pPreferences);
    cDialog.Form().data->setText(QStringLiteral("/start/here"));
    s_aAsked.clear();
    // An empty answer is what Qt's directory dialog returns on a cancel.
    s_sAnswer.clear();
    cDialog.Form().browseButton->click();
    EXPECT_EQ(s_aAsked, QStringList({"Choose a directory", "/start/here"}));
    EXPECT_EQ(cDialog.Form().data->text(), "/start/here") << "a cancel changes nothing";
    s_sAnswer = QStringLiteral("/chosen");
    cDialog.Form().browseButton->click();
    EXPECT_EQ(cDialog.Form().data->text(), "/chosen");
    detail::s_cFileDialogShows = cPrevious;
}
