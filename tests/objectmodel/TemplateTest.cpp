/*
 * Checks how the template of a node class is written, read and applied, and how explicitly named
 * template files differ from it. TemplateProbe loads its class template at the end of its
 * constructor, so building a probe starts the whole path from the file through the template kept
 * with the class to the attributes. That template, the probe's counter and the settled flag are
 * static, so the fixture resets them around each of its tests and gives it a working folder of its
 * own. The tests then compare attributes, files and the captured log.
 */
#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "EventGate.h"
#include "Node.h"
#include "Template.h"

#include "support/LogCapture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// A node class with one attribute of each kind that templates treat differently.
class TemplateProbe : public virtual Node
{
    KALVEX_DECLARE_CLASS(TemplateProbe)

public:
    TemplateProbe()
        : m_cCount(this, QStringLiteral("count")), m_cStrength(this, QStringLiteral("strength"), 0.0f, 1.0f, 100.0f, 1),
          m_cMode(this, QStringLiteral("mode")), m_cLabel(this, QStringLiteral("label")),
          m_cHidden(this, QStringLiteral("hidden")), m_cLink(this, QStringLiteral("link")), m_cGate(this, QString())
    {
        // Every probe starts with other values and labels, so a test can see whose it got.
        const int iSeed = s_iSeed++;
        // The first probe after a reset gets count 0 and the name "Count 0", the second 1 and
        // "Count 1". A second probe that shows 0 therefore got the first one's template.
        m_cCount = iSeed;
        m_cCount.SetName(QStringLiteral("Count %1").arg(iSeed));
        m_cStrength = 0.5f;
        m_cStrength.SetCategory(QStringLiteral("+Brush"), false);
        m_cStrength.SetToolTip(QStringLiteral("How strong"));
        m_cMode << "Soft" << "Hard";
        // Holds the characters that XML has to escape, for the golden file and the test that reads
        // them back.
        m_cLabel = QStringLiteral("a & \"b\" <c> d");
        m_cHidden.SetVisible(false);
        // Has to come last: a template must override the values set above, and where no file
        // exists, these very values are what gets written as the template.
        LoadTemplate(QString(), false);
    }

    // Keeps the identifiers in the order in which the changes are heard; other events are left
    // out.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            m_aChanged.push_back(cAttribute.ID());
    }

    static inline int s_iSeed = 0;

    AttributeInstance<int> m_cCount;
    // Its text form is 100 times the value: a template with 25 sets 0.25.
    AttributeFloatRange m_cStrength;
    AttributeEnumeration m_cMode;
    AttributeInstance<QString> m_cLabel;
    AttributeInstance<bool> m_cHidden;
    AttributePointer<Node> m_cLink;
    EventGate m_cGate;
    std::vector<QString> m_aChanged;
};

// Shares the probe class's template file, but its class is a copy of the probe's descriptor
// that was never registered: its nodes must leave templates alone.
class UnregisteredProbe : public virtual Node
{
public:
    UnregisteredProbe() : m_cCount(this, QStringLiteral("count")) { LoadTemplate(QString(), false); }
    // Hands out the copy in place of the probe's descriptor, so whatever asks this node for its
    // class meets one that was not registered.
    const ClassDesc *RuntimeClass() const override
    {
        static const ClassDesc s_cCopy(*TemplateProbe::StaticClass());
        return &s_cCopy;
    }

    AttributeInstance<int> m_cCount;
};

// Runs a test in a fresh working folder holding an empty "Templates" folder, with the
// template folder declared settled and the probe class's template empty again.
struct TemplateFolder : testing::Test
{
    // The working folder is changed first, because the Templates folder and the files of the tests
    // are named relative to it.
    TemplateFolder()
    {
        m_sPrevious = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        QDir().mkdir(QStringLiteral("Templates"));
        // Without this, loads do nothing, as the last test of this file shows.
        Template::SetFolderSettled(true);
        // The template lives as long as the class. Left filled by an earlier test, it would be
        // applied from memory and the new folder's file would not be looked at.
        TemplateProbe::StaticClass()->ClassTemplate()->Clear();
        TemplateProbe::s_iSeed = 0;
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_cFolder removes it.
    ~TemplateFolder() override
    {
        Template::SetUserFolder(QString());
        Template::SetFolderSettled(false);
        TemplateProbe::StaticClass()->ClassTemplate()->Clear();
        QDir::setCurrent(m_sPrevious);
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A failure therefore ends only
    // this helper, and the calling test goes on. The file is closed on return, so its contents can
    // be read at once.
    static void Write(const QString &sFileName, const QByteArray &aText)
    {
        QFile cFile(sFileName);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
    }

    // A missing file and an empty one both give an empty array; tests that care about the
    // difference ask QFile::exists.
    static QByteArray Read(const QString &sFileName)
    {
        QFile cFile(sFileName);
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
    }

    QTemporaryDir m_cFolder;
    QString m_sPrevious;
    test::LogCapture m_cLog;
};

const QString s_sClassFile = QStringLiteral("Templates/TemplateProbe.xml");
const QString s_sFailure = QStringLiteral("Failed to load template file %1\n");

// Translates the texts of one context as "T(<text>)" and leaves every other context alone.
class MarkingTranslator : public QTranslator
{
public:
    // Keeps the pointer and not a copy, so the text has to outlive the translator, as a literal
    // does.
    explicit MarkingTranslator(const char *pContext) : m_pContext(pContext) {}
    // A QTranslator without loaded data counts as empty, and installTranslator returns false for
    // such a one.
    bool isEmpty() const override { return false; }
    QString translate(const char *pContext, const char *pText, const char *, int) const override
    {
        // A null text means "not translated": Qt goes on to the next translator and in the end
        // uses the source text.
        if (qstrcmp(pContext, m_pContext) != 0)
            return QString();
        return QStringLiteral("T(%1)").arg(QString::fromUtf8(pText));
    }

private:
    const char *m_pContext;
};

// Translators need an application object; this suite otherwise runs without one.
void EnsureApplication()
{
    // QCoreApplication keeps referring to the argument count and array, so they are static and
    // live as long as it does.
    static int s_iArgc = 1;
    static char s_aName[] = "test_objectmodel";
    static char *s_aArgv[] = {s_aName, nullptr};
    // Created once and kept for the rest of the run; later calls find the instance.
    if (!QCoreApplication::instance())
        new QCoreApplication(s_iArgc, s_aArgv);
}

} // namespace

// The class name carries its namespace, but the template file and the default translation context
// are plain "TemplateProbe".
ClassDesc TemplateProbe::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "kalvex::TemplateProbe", "Template Probe",
                                    &TemplateProbe::CreateInstances, 0, 0);

TEST_F(TemplateFolder, MissingClassTemplateIsWrittenFromTheFirstNodeAndGivenToTheNext)
{
    // Building the first probe finds no file, which is logged, and then writes its own layout as
    // the class template.
    TemplateProbe cFirst;
    EXPECT_EQ(m_cLog.Text(), s_sFailure.arg(s_sClassFile));
    // Byte for byte: every named attribute, THIS with an empty identifier, escapes, tabs.
    const QByteArray aWritten = Read(s_sClassFile);
    if (aWritten != Read(QStringLiteral(KALVEX_TEST_DATA "/TemplateProbe.xml")))
    {
        // Saved outside the test's folder, which is removed at the end, so it can still be
        // compared with the golden file afterwards.
        const QString sActual = QDir::temp().filePath(QStringLiteral("TemplateProbe.actual.xml"));
        Write(sActual, aWritten);
        ADD_FAILURE() << "differs from the golden file; written: " << sActual.toStdString();
    }
    // A second, independent parser confirms that the file is well-formed XML; the golden file
    // alone would not show that.
    const QString sXmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(sXmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QProcess cLint;
    cLint.start(sXmllint, {QStringLiteral("--noout"), s_sClassFile});
    ASSERT_TRUE(cLint.waitForFinished());
    EXPECT_EQ(cLint.exitCode(), 0) << cLint.readAllStandardError().toStdString();

    m_cLog.Clear();
    TemplateProbe cSecond;
    EXPECT_EQ(m_cLog.Text(), QString()) << "the class template is kept, not read again";
    // The constructor had set 1 and "Count 1" on this probe, so 0 and "Count 0" come from the
    // first one's template.
    EXPECT_EQ(cSecond.m_cCount.Value(), 0);
    EXPECT_EQ(cSecond.m_cCount.Name(), "Count 0");
}

TEST_F(TemplateFolder, ExistingClassTemplateIsReadOnceAndAppliedWithItsMarkers)
{
    Write(s_sClassFile, "<node>\n\t<attribute id=\"count\" name=\"Total\" value=\"42\"/>\n"
                        "\t<attribute id=\"strength\" category=\"&gt;Stroke\" value=\"25\"/>\n</node>\n");
    // The file exists, so nothing is logged, and its values replace the constructor's: 42 for 0,
    // and the text 25 gives a strength of 0.25 for 0.5.
    TemplateProbe cFirst;
    EXPECT_EQ(m_cLog.Text(), QString());
    EXPECT_EQ(cFirst.m_cCount.Value(), 42);
    EXPECT_EQ(cFirst.m_cCount.Name(), "Total");
    EXPECT_FLOAT_EQ(cFirst.m_cStrength.Value(), 0.25f);
    EXPECT_EQ(cFirst.m_cStrength.Category(), ">Stroke");
    // With the file gone, a second read would fail and write a new file from cSecond; 42 can come
    // only from the kept template.
    QFile::remove(s_sClassFile);
    TemplateProbe cSecond;
    EXPECT_EQ(cSecond.m_cCount.Value(), 42) << "applied from memory after the file went";
}

TEST_F(TemplateFolder, WithAUserFolderTheShippedTemplatesAreOnlyReadAndWritesGoToTheUser)
{
    const QString sUser = QDir::current().filePath(QStringLiteral("user"));
    // The user's copy has the same relative path below the user folder:
    // user/Templates/TemplateProbe.xml.
    const QString sUserFile = QDir(sUser).filePath(s_sClassFile);
    Template::SetUserFolder(sUser);

    // Missing everywhere: the first node's layout goes to the user, nothing beside the shipped files.
    TemplateProbe cFirst;
    EXPECT_EQ(m_cLog.Text(), s_sFailure.arg(s_sClassFile));
    EXPECT_FALSE(QFile::exists(s_sClassFile));
    // The test made no folder below "user", so writing the template has to create the path as
    // well.
    EXPECT_TRUE(Read(sUserFile).contains("Count 0"));

    // A saved layout replaces the user's copy alone.
    cFirst.m_cCount.SetName(QStringLiteral("Saved"));
    cFirst.SaveTemplate(QString(), false);
    EXPECT_TRUE(Read(sUserFile).contains("Saved"));
    EXPECT_FALSE(QFile::exists(s_sClassFile));

    // The user's copy wins over the shipped file; without one the shipped file is read.
    Write(s_sClassFile, "<node>\n\t<attribute id=\"count\" name=\"Shipped\"/>\n</node>\n");
    // The kept template is dropped before each of the next two probes; otherwise it would be
    // applied and neither file would be consulted.
    TemplateProbe::StaticClass()->ClassTemplate()->Clear();
    EXPECT_EQ(TemplateProbe().m_cCount.Name(), "Saved");
    ASSERT_TRUE(QFile::remove(sUserFile));
    TemplateProbe::StaticClass()->ClassTemplate()->Clear();
    EXPECT_EQ(TemplateProbe().m_cCount.Name(), "Shipped");
    // Reading the shipped file does not put a copy into the user's folder.
    EXPECT_FALSE(QFile::exists(sUserFile));
}

TEST_F(TemplateFolder, EscapedValuesReadBackUnchanged)
{
    // Built only for its side effect: its constructor writes the class file that is read next.
    TemplateProbe cProbe;
    Template cRead(QString(), false);
    ASSERT_TRUE(cRead.Load(s_sClassFile));
    const TemplateAttribute *pLabel = cRead.Find(QStringLiteral("label"));
    ASSERT_NE(pLabel, nullptr);
    // Without this flag, a template that lost the value parameter would pass, as the check in the
    // loop would simply not run.
    bool bFound = false;
    for (const TemplateParameter &cParameter : *pLabel)
        if (cParameter.m_sName == "value")
        {
            EXPECT_EQ(cParameter.m_sValue, "a & \"b\" <c> d");
            bFound = true;
        }
    EXPECT_TRUE(bFound);
}

TEST(Template, ReadsRecordsByTheirRules)
{
    struct Case
    {
        const char *pElement;
        const char *pID;
        std::vector<std::pair<QString, QString>> aParameters;
    };
    // The identifier is the id wherever it stands, or the name if the id is missing or empty. The
    // id is not listed as a parameter, the name is. A name of THIS ends the record: in the fourth
    // row index was read before it and stays, while value comes after it and is lost. In the fifth
    // row THIS does not become the identifier, which stays empty.
    const Case aCases[] = {
        {"<attribute name=\"Count\" value=\"1\"/>", "Count", {{"name", "Count"}, {"value", "1"}}},
        {"<attribute id=\"count\" name=\"Total\"/>", "count", {{"name", "Total"}}},
        {"<attribute name=\"Total\" id=\"count\"/>", "count", {{"name", "Total"}}},
        {"<attribute id=\"x\" index=\"3\" name=\"THIS\" value=\"lost\"/>", "x", {{"index", "3"}}},
        {"<attribute id=\"\" name=\"THIS\" value=\"lost\"/>", "", {}},
        {"<attribute id=\"\" name=\"Late\"/>", "Late", {{"name", "Late"}}},
    };
    for (const Case &cCase : aCases)
    {
        QTemporaryDir cFolder;
        // The base name matters: with no other context given in the file, it becomes the
        // translation context "case" checked below.
        const QString sFile = cFolder.filePath("case.xml");
        TemplateFolder::Write(sFile, QByteArray("<node>") + cCase.pElement + "</node>");
        Template cTemplate(sFile, false);
        ASSERT_TRUE(cTemplate.Load(sFile)) << cCase.pElement;
        ASSERT_EQ(cTemplate.ItemCount(), 1u) << cCase.pElement;
        EXPECT_EQ(cTemplate[0].m_sID, cCase.pID) << cCase.pElement;
        std::vector<std::pair<QString, QString>> aRead;
        for (const TemplateParameter &cParameter : cTemplate[0])
            aRead.emplace_back(cParameter.m_sName, cParameter.m_sValue);
        EXPECT_EQ(aRead, cCase.aParameters) << cCase.pElement;
        EXPECT_EQ(cTemplate.Context(), "case");
    }
}

TEST(Template, BrokenFilesLoadNothingAndSayWhich)
{
    QTemporaryDir cFolder;
    const QString sBroken = cFolder.filePath("broken.xml");
    // Breaks off inside the second record. The first is complete, yet it must not be kept either.
    TemplateFolder::Write(sBroken, "<node>\n<attribute id=\"count\" value=\"5\"/>\n<attribute id=\"label\"");
    test::LogCapture cLog;
    for (const QString &sFile : {sBroken, cFolder.filePath("missing.xml")})
    {
        Template cTemplate(QString(), false);
        cLog.Clear();
        EXPECT_FALSE(cTemplate.Load(sFile));
        EXPECT_EQ(cTemplate.ItemCount(), 0u) << "never half a file";
        // The whole log is compared, so a broken file gives the same single message as a missing
        // one.
        EXPECT_EQ(cLog.Text(), s_sFailure.arg(sFile));
    }
}

TEST_F(TemplateFolder, ExplicitTemplatesApplyValuesButNotTexts)
{
    TemplateProbe cProbe;
    TemplateProbe cTarget;
    // Gives the pointer something to lose: the preset holds the value NULL for it.
    cProbe.m_cLink = &cTarget;
    Write("preset.xml", "<node>\n"
                        "<attribute id=\"count\" name=\"Renamed\" index=\"3\" visible=\"false\" value=\"9\"/>\n"
                        "<attribute id=\"count\" index=\"8\" value=\"10\"/>\n"
                        "<attribute id=\"strength\" category=\"\" tooltip=\"Other\" value=\"75\"/>\n"
                        "<attribute id=\"mode\" item0=\"Gentle\" displaymode=\"icons\"/>\n"
                        "<attribute id=\"link\" value=\"NULL\"/>\n"
                        "</node>\n");
    // A named file is applied without translation, so its names, tool tips and item texts are
    // skipped, while values, index, visibility, category and display mode take effect.
    cProbe.LoadTemplate(QStringLiteral("preset.xml"), false);
    EXPECT_EQ(cProbe.m_cCount.Value(), 9) << "only the first record of an identifier applies";
    EXPECT_EQ(cProbe.m_cCount.Index(), 3);
    EXPECT_FALSE(cProbe.m_cCount.Visible());
    EXPECT_EQ(cProbe.m_cCount.Name(), "Count 0") << "labels are not applied without translation";
    // The text 75 is 100 times the value, as before.
    EXPECT_FLOAT_EQ(cProbe.m_cStrength.Value(), 0.75f);
    EXPECT_EQ(cProbe.m_cStrength.Category(), "") << "an empty category is applied";
    EXPECT_EQ(cProbe.m_cStrength.ToolTip(), "How strong");
    EXPECT_EQ(cProbe.m_cMode.ItemCount(), 2u);
    // The item0 text "Gentle" is skipped, but displaymode from the same record is applied.
    EXPECT_EQ(cProbe.m_cMode.Item(0), "Soft");
    EXPECT_TRUE(cProbe.m_cMode.IconMode());
    EXPECT_EQ(cProbe.m_cLink.Value(), &cTarget) << "a value never changes a pointer";
    EXPECT_TRUE(cProbe.m_aChanged.empty()) << "notify off";
}

TEST_F(TemplateFolder, ExplicitLoadWithNotifyAnnouncesChangedValuesOnly)
{
    TemplateProbe cProbe;
    // These two attributes get names whose changes are not announced. The name decides, not the
    // identifier, which stays "hidden" and "label".
    cProbe.m_cHidden.SetName(QStringLiteral("File"));
    cProbe.m_cLabel.SetName(QStringLiteral("SceneRender"));
    Write("preset.xml", "<node>\n"
                        "<attribute id=\"count\" value=\"0\"/>\n"
                        "<attribute id=\"strength\" value=\"80\"/>\n"
                        "<attribute id=\"mode\" value=\"1\"/>\n"
                        "<attribute id=\"hidden\" value=\"true\"/>\n"
                        "<attribute id=\"label\" value=\"other\"/>\n"
                        "</node>\n");
    cProbe.LoadTemplate(QStringLiteral("preset.xml"), true);
    // count keeps its text form; File and SceneRender change silently.
    std::vector<QString> aExpected{"mode", "strength"};
    // The count is set to the 0 it already had, so it is not announced. The text 80 changes the
    // strength from 0.5 to 0.8. The mode is heard before the strength although the file lists them
    // the other way round.
    EXPECT_EQ(cProbe.m_aChanged, aExpected);
    EXPECT_TRUE(cProbe.m_cHidden.Value());
    EXPECT_EQ(cProbe.m_cLabel.Value(), "other");
}

TEST_F(TemplateFolder, BrokenOrMissingExplicitFileChangesNothing)
{
    TemplateProbe cProbe;
    // The record is complete and only the closing tag is missing. The count must still stay 0, so
    // nothing may be applied before the whole file has been read.
    Write("broken.xml", "<node><attribute id=\"count\" value=\"5\"/>");
    for (const char *pFile : {"broken.xml", "missing.xml"})
    {
        // Also removes the message about the missing class template that building the probe
        // caused.
        m_cLog.Clear();
        cProbe.LoadTemplate(QString::fromLatin1(pFile), true);
        EXPECT_EQ(cProbe.m_cCount.Value(), 0) << pFile;
        EXPECT_TRUE(m_cLog.Text().startsWith(s_sFailure.arg(QString::fromLatin1(pFile)))) << pFile;
        EXPECT_TRUE(cProbe.m_aChanged.empty()) << pFile;
    }
    // Lists files only, so the Templates folder and the class file inside it do not appear.
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList({"broken.xml"})) << "nothing written";
}

TEST_F(TemplateFolder, ClassTemplatesTranslateTextsKeepingMarkers)
{
    EnsureApplication();
    struct Case
    {
        const char *pHeader;
        const char *pContext;
    };
    // Without a tr attribute the context is the template's name; with one, its text replaces it.
    // The translator answers for the expected context alone, so a wrong context would leave the
    // texts untranslated.
    for (const Case &cCase : {Case{"<node>", "TemplateProbe"}, Case{"<node tr=\"Probe\">", "Probe"}})
    {
        MarkingTranslator cTranslator(cCase.pContext);
        ASSERT_TRUE(QCoreApplication::installTranslator(&cTranslator));
        // Makes the next probe read the file anew, now under the translator just installed.
        TemplateProbe::StaticClass()->ClassTemplate()->Clear();
        Write(s_sClassFile, QByteArray(cCase.pHeader) +
                                "<attribute id=\"strength\" name=\"+Strength\" category=\"&gt;Brush\" tooltip=\"+tip\"/>"
                                "<attribute id=\"mode\" item0=\"Gentle\" item1=\"\"/></node>");
        TemplateProbe cProbe;
        // A leading + or > is a marker: it is taken off, the rest is translated, and it is put
        // back, so "+Strength" becomes "+T(Strength)" and not "T(+Strength)".
        EXPECT_EQ(cProbe.m_cStrength.Name(), "+T(Strength)") << cCase.pContext;
        EXPECT_EQ(cProbe.m_cStrength.Category(), ">T(Brush)") << cCase.pContext;
        EXPECT_EQ(cProbe.m_cStrength.ToolTip(), "T(+tip)") << "tool tips are translated whole";
        ASSERT_EQ(cProbe.m_cMode.ItemCount(), 2u);
        EXPECT_EQ(cProbe.m_cMode.Item(0), "T(Gentle)");
        // An empty text is not translated, or this would read "T()".
        EXPECT_EQ(cProbe.m_cMode.Item(1), "");
        QCoreApplication::removeTranslator(&cTranslator);
    }
}

TEST_F(TemplateFolder, SaveTemplateReplacesTheClassTemplateOrWritesAFile)
{
    TemplateProbe cProbe;
    cProbe.m_cCount = 77;
    // An empty file name means the class template: both the file and the kept template are
    // replaced.
    cProbe.SaveTemplate(QString(), false);
    // The writer puts spaces around the equals sign, and this search depends on them; the files
    // written by the tests do without, and both forms are read.
    EXPECT_TRUE(Read(s_sClassFile).contains("value = \"77\""));
    TemplateProbe cNext;
    // The constructor gave this probe count 1, so 77 shows that the saved template is already in
    // use.
    EXPECT_EQ(cNext.m_cCount.Value(), 77);

    // The flag tells whether invisible attributes are written too; "hidden" was made invisible in
    // the constructor.
    cProbe.SaveTemplate(QStringLiteral("visible.xml"), false);
    cProbe.SaveTemplate(QStringLiteral("all.xml"), true);
    EXPECT_FALSE(Read("visible.xml").contains("id = \"hidden\""));
    EXPECT_TRUE(Read("all.xml").contains("id = \"hidden\""));
    EXPECT_TRUE(Read("all.xml").contains("id = \"count\""));
}

TEST_F(TemplateFolder, UnwritableTemplatesFolderIsSkippedSilently)
{
    // Has to happen before the probe is built, since its constructor does both the reading and the
    // writing.
    QDir(QStringLiteral("Templates")).removeRecursively();
    TemplateProbe cProbe;
    EXPECT_EQ(m_cLog.Text(), s_sFailure.arg(s_sClassFile)) << "only the failed read is logged";
    // The folder is not created again for the shipped path, unlike the path below a user folder.
    EXPECT_FALSE(QFile::exists(s_sClassFile));
    EXPECT_EQ(cProbe.m_cCount.Value(), 0);
}

TEST_F(TemplateFolder, NothingHappensBeforeTheFolderIsSettledOrTheClassRegistered)
{
    Write(s_sClassFile, "<node><attribute id=\"count\" value=\"42\"/></node>");
    Template::SetFolderSettled(false);
    TemplateProbe cEarly;
    EXPECT_EQ(cEarly.m_cCount.Value(), 0);
    // The flag holds back files named explicitly as well, not only the class template; the file
    // exists and would set 42.
    cEarly.LoadTemplate(s_sClassFile, false);
    EXPECT_EQ(cEarly.m_cCount.Value(), 0);
    Template::SetFolderSettled(true);

    // With the file gone, a registered class would log a failed read and write the file anew.
    QFile::remove(s_sClassFile);
    UnregisteredProbe cUnregistered;
    EXPECT_FALSE(QFile::exists(s_sClassFile));
    // An empty log means that not even a read was tried, as a failed one leaves a message.
    EXPECT_EQ(m_cLog.Text(), QString());
}
