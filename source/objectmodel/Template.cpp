/*
 * Reads attribute settings from XML files, applies them to nodes, and collects a node's settings
 * to write them back. Load turns each "attribute" element into a record; Apply then looks up the
 * record of each node attribute by identifier and sets its parameters. Collect and Save go the
 * other way. LoadClassFile and SaveClassFile choose between the class's own file and its
 * counterpart in the user folder, which is shared by all templates and has to be set before they
 * run to have an effect.
 */
#include "Template.h"

#include "LogFile.h"
#include "Node.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QXmlStreamReader>

namespace kalvex {

namespace {

constinit bool s_bFolderSettled = false;

// Made on first use, so it can be called from other static initializers too. SetUserFolder assigns
// through the returned reference.
QString &UserFolderText()
{
    static QString s_sFolder;
    return s_sFolder;
}

// The class template's file below the user folder; empty when no user folder is set.
QString UserFile(const QString &sFileName)
{
    const QString &sFolder = UserFolderText();
    return sFolder.isEmpty() || sFileName.isEmpty() ? QString() : QDir(sFolder).filePath(sFileName);
}

// The file name without its folder and without its last suffix.
QString CompleteBaseName(const QString &sFileName)
{
    // Without a slash lastIndexOf gives -1, so the name is taken from position 0.
    // "templates/Mesh.v2.xml" gives "Mesh.v2".
    const QString sName = sFileName.mid(sFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    return iDot < 0 ? sName : sName.left(iDot);
}

// Parameters whose texts are shown to the user and therefore pass through the translations.
bool IsTranslatable(const TemplateParameter &cParameter)
{
    // An empty value has nothing to translate; this also guarantees TranslateParameter a first
    // character to look at.
    if (cParameter.m_sValue.isEmpty())
        return false;
    const QString &sName = cParameter.m_sName;
    return sName == QLatin1String("category") || sName == QLatin1String("name") ||
           sName == QLatin1String("tooltip") || sName.startsWith(QLatin1String("item"));
}

QString TranslateText(const QString &sContext, const QString &sText)
{
    const QByteArray aContext = sContext.toUtf8();
    const QByteArray aText = sText.toUtf8();
    // A text that has no translation comes back unchanged.
    return QCoreApplication::translate(aContext.constData(), aText.constData());
}

// Labels and categories may begin with a marker of the property panels ('>', '+', '-',
// '<'); the marker is layout, not text, so it stays in front untranslated.
QString TranslateParameter(const QString &sContext, const TemplateParameter &cParameter)
{
    const QString &sValue = cParameter.m_sValue;
    const bool bMarked = cParameter.m_sName == QLatin1String("category") || cParameter.m_sName == QLatin1String("name");
    // The category ">Shape" becomes ">" followed by the translation of "Shape". Tooltips and items
    // are translated whole, even if they begin with one of these characters.
    if (bMarked && QStringLiteral("><+-").contains(sValue.front()))
        return sValue.front() + TranslateText(sContext, sValue.mid(1));
    return TranslateText(sContext, sValue);
}

QString Escaped(QString sText)
{
    // The ampersand goes first: replaced later, it would also change the ampersands of the
    // entities made for the other characters.
    sText.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    sText.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    sText.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    sText.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return sText;
}

// One "attribute" element: the identifier from "id" (or else from "name"), every other XML
// attribute a parameter in document order; a "name" of "THIS" ends the element's reading,
// so the self-reference of nodes is never templated.
TemplateAttribute ReadRecord(const QXmlStreamAttributes &aAttributes)
{
    TemplateAttribute cRecord;
    for (const QXmlStreamAttribute &cAttribute : aAttributes)
    {
        const QString sName = cAttribute.qualifiedName().toString();
        const QString sValue = cAttribute.value().toString();
        const bool bName = sName == QLatin1String("name");
        // What was read before stays in the record. With the id first and then this name, the
        // record has an identifier and no parameters, so Apply sets nothing.
        if (bName && sValue == QLatin1String("THIS"))
            break;
        if (sName == QLatin1String("id"))
            cRecord.m_sID = sValue;
        else
            cRecord.AddParameter(sName, sValue);
        // The name only stands in while no id was seen; an id that comes later replaces it. The
        // name is kept as a parameter in either case.
        if (bName && cRecord.m_sID.isEmpty())
            cRecord.m_sID = sValue;
    }
    return cRecord;
}

} // namespace

TemplateAttribute::TemplateAttribute(const TemplateAttribute &cOther) : Store<TemplateParameter>("")
{
    *this = cOther;
}

TemplateAttribute &TemplateAttribute::operator=(const TemplateAttribute &cOther)
{
    if (this != &cOther)
    {
        // Emptied first, or the copied parameters would be added to the old ones.
        SetItemCount(0);
        for (const TemplateParameter &cParameter : cOther)
            Add(cParameter);
        m_sID = cOther.m_sID;
    }
    return *this;
}

bool TemplateAttribute::AddParameter(const QString &sName, const QString &sValue)
{
    return Add(TemplateParameter{sName, sValue}) != ~uint32_t(0);
}

// Only notes the file name; nothing is read until Load or LoadClassFile. The translation context
// starts as the file's base name.
Template::Template(const QString &sFileName, bool bNotify)
    : Store<TemplateAttribute>("tempate attributes"), m_sFileName(sFileName), m_sContext(CompleteBaseName(sFileName)),
      m_bNotify(bNotify)
{
}

bool Template::Load(const QString &sFileName)
{
    QFile cFile(sFileName);
    bool bLoaded = cFile.open(QIODevice::ReadOnly);
    if (bLoaded)
    {
        QXmlStreamReader cReader(&cFile);
        // Element names are then compared as written, and an undeclared prefix is no error.
        cReader.setNamespaceProcessing(false);
        while (!cReader.atEnd())
        {
            if (cReader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView sElement = cReader.qualifiedName();
            if (sElement == QLatin1String("attribute"))
            {
                TemplateAttribute cRecord = ReadRecord(cReader.attributes());
                AddRecord(cRecord);
            }
            else if (sElement == QLatin1String("node"))
            {
                const QString sContext = cReader.attributes().value(QLatin1String("tr")).toString();
                // Replaces the context taken from the file name; Apply uses it for its
                // translations.
                if (!sContext.isEmpty())
                    m_sContext = sContext;
            }
        }
        // Also catches a file that ends too early, which stops the loop like a normal end does.
        bLoaded = !cReader.hasError();
    }
    if (!bLoaded)
    {
        // Never half a file: what was read before the fault goes too.
        Clear();
        utils::LogFile::Log(QStringLiteral("Failed to load template file %1\n").arg(sFileName));
    }
    return bLoaded;
}

void Template::Apply(Node &cNode, bool bTranslate) const
{
    for (kalvex::Attribute *pAttribute = cNode.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        const Attribute *pRecord = Find(pAttribute->ID());
        // An attribute without a record keeps its settings.
        if (!pRecord)
            continue;
        for (const Parameter &cParameter : *pRecord)
        {
            const bool bValue = cParameter.m_sName == QLatin1String("value");
            // A pointer attribute keeps its link; its other parameters are still applied.
            if (bValue && pAttribute->Type() == kalvex::Attribute::atPointer)
                continue;
            QString sValue = cParameter.m_sValue;
            if (IsTranslatable(cParameter))
            {
                // Without translation the shown texts are left out, not set in their untranslated
                // form. Empty ones do not count as translatable and are set either way.
                if (!bTranslate)
                    continue;
                sValue = TranslateParameter(m_sContext, cParameter);
            }
            const bool bWatch = m_bNotify && bValue;
            // The text before the change is kept so that the event is sent only when the value
            // really became different.
            const QString sBefore = bWatch ? pAttribute->AsString(0) : QString();
            pAttribute->SetParameterValue(cParameter.m_sName, sValue);
            // The scene's file name and render switch are applied without telling anyone:
            // a preset must not load a file or start a render.
            if (bWatch && pAttribute->AsString(0) != sBefore && pAttribute->Name() != QLatin1String("File") &&
                pAttribute->Name() != QLatin1String("SceneRender"))
                pAttribute->StartEvent(etValueChanged);
        }
    }
}

void Template::Collect(const Node &cNode, bool bVisibleOnly)
{
    Clear();
    for (const kalvex::Attribute *pAttribute = cNode.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        if (pAttribute->Name().isEmpty() || (bVisibleOnly && !pAttribute->Visible()))
            continue;
        Attribute cRecord;
        cRecord.m_sID = pAttribute->ID();
        const unsigned iCount = pAttribute->ParameterCount();
        for (unsigned i = 0; i < iCount; ++i)
            cRecord.AddParameter(pAttribute->ParameterName(i), pAttribute->ParameterValue(i));
        // The record holds every parameter of the attribute, in the attribute's own order.
        AddRecord(cRecord);
    }
}

void Template::Save(const QString &sFileName) const
{
    // Written beside the old file and renamed into place, so a failed write keeps it.
    QSaveFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        return;
    QTextStream cOut(&cFile);
    cOut.setEncoding(QStringConverter::Utf8);
    cOut << "<node>\n";
    for (const Attribute &cRecord : *this)
    {
        // The identifier is written first, so ReadRecord has it before it meets a "name"
        // parameter.
        cOut << "\t<attribute\n\t\tid = \"" << Escaped(cRecord.m_sID) << '"';
        for (const Parameter &cParameter : cRecord)
            cOut << "\n\t\t" << cParameter.m_sName << " = \"" << Escaped(cParameter.m_sValue) << '"';
        cOut << "/>\n";
    }
    cOut << "</node>\n";
    // The text stream buffers its output, so it is flushed before its status is tested and the
    // file committed. Without a commit QSaveFile drops what was written.
    cOut.flush();
    if (cOut.status() == QTextStream::Ok)
        cFile.commit();
}

bool Template::LoadClassFile()
{
    // A user file that cannot be read leaves the template empty, so the class file then loads
    // without remains of it.
    if (const QString sUserFile = UserFile(m_sFileName); QFileInfo::exists(sUserFile) && Load(sUserFile))
        return true;
    return Load(m_sFileName);
}

void Template::SaveClassFile() const
{
    const QString sUserFile = UserFile(m_sFileName);
    if (sUserFile.isEmpty())
    {
        Save(m_sFileName);
        return;
    }
    // The class file name may contain folders that do not exist below the user folder yet.
    QDir().mkpath(QFileInfo(sUserFile).path());
    Save(sUserFile);
}

const TemplateAttribute *Template::Find(const QString &sID) const
{
    // When two records share an identifier, the first one wins. The pointer leads into this
    // template's own list.
    for (const Attribute &cRecord : *this)
        if (cRecord.m_sID == sID)
            return &cRecord;
    return nullptr;
}

bool Template::AddRecord(const Attribute &cRecord)
{
    return Add(cRecord) != ~uint32_t(0);
}

bool Template::FolderSettled()
{
    return s_bFolderSettled;
}

void Template::SetFolderSettled(bool bSettled)
{
    // Kept apart from the folder itself: SetUserFolder does not change it.
    s_bFolderSettled = bSettled;
}

void Template::SetUserFolder(const QString &sFolder)
{
    UserFolderText() = sFolder;
}

} // namespace kalvex
