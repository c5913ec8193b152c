#include "app/usage/UlgProductPaths.h"

#include "app/usage/UlgLockRegistry.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <optional>

namespace kalvex::detail {
namespace {

/// Writes a node and what it holds. Attributes come in a fixed order, the client's own first
/// (`path`, then `nextDisplayDate`) and any others by name: the DOM keeps no order of its own,
/// and the file's text should not change from one save to the next.
void PrintUlgNode(QXmlStreamWriter &cWriter, const QDomNode &cNode)
{
    switch (cNode.nodeType())
    {
    case QDomNode::ElementNode:
    {
        const QDomNamedNodeMap aAttributes = cNode.attributes();
        QList<QDomAttr> aOrdered;
        for (int i = 0; i < aAttributes.count(); ++i)
            aOrdered.append(aAttributes.item(i).toAttr());
        auto Rank = [](const QDomAttr &cAttribute) {
            return cAttribute.name() == QLatin1String("path") ? 0 : cAttribute.name() == QLatin1String("nextDisplayDate") ? 1 : 2;
        };
        std::sort(aOrdered.begin(), aOrdered.end(), [&](const QDomAttr &a, const QDomAttr &b) {
            return Rank(a) != Rank(b) ? Rank(a) < Rank(b) : a.name() < b.name();
        });
        cWriter.writeStartElement(cNode.toElement().tagName());
        for (const QDomAttr &cAttribute : aOrdered)
            cWriter.writeAttribute(cAttribute.name(), cAttribute.value());
        for (QDomNode cChild = cNode.firstChild(); !cChild.isNull(); cChild = cChild.nextSibling())
            PrintUlgNode(cWriter, cChild);
        cWriter.writeEndElement();
        return;
    }
    case QDomNode::TextNode:
        cWriter.writeCharacters(cNode.nodeValue());
        return;
    case QDomNode::CDATASectionNode:
        cWriter.writeCDATA(cNode.nodeValue());
        return;
    case QDomNode::CommentNode:
        cWriter.writeComment(cNode.nodeValue());
        return;
    case QDomNode::ProcessingInstructionNode:
        // The XML declaration read from the file is not written back: the text is UTF-8
        // whatever encoding the declaration named, and a file without one reads as UTF-8.
        if (cNode.toProcessingInstruction().target().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
            cWriter.writeProcessingInstruction(cNode.toProcessingInstruction().target(),
                                               cNode.toProcessingInstruction().data());
        return;
    case QDomNode::DocumentTypeNode:
        return; // declares nothing the file needs: its entities were expanded when it was read
    default:
        for (QDomNode cChild = cNode.firstChild(); !cChild.isNull(); cChild = cChild.nextSibling())
            PrintUlgNode(cWriter, cChild);
        return;
    }
}

/// The file's text for cDocument; none when the document holds text UTF-8 can't carry (half
/// of a surrogate pair, which a UTF-16 file can hold): the writer then stops writing it.
std::optional<QByteArray> PrintUlgDocument(const QDomDocument &cDocument)
{
    QByteArray aText;
    QXmlStreamWriter cWriter(&aText);
    cWriter.setAutoFormatting(true);
    PrintUlgNode(cWriter, cDocument);
    if (cWriter.hasError())
        return std::nullopt;
    // The writer opens each element of its layout with a line break, the first one too.
    if (aText.startsWith('\n'))
        aText.remove(0, 1);
    aText.append('\n');
    return aText;
}

} // namespace

bool UlgLoadProductPaths(const QString &sFile, const QString &sLockName, QDomDocument &outDocument)
{
    outDocument = QDomDocument();
    const UlgLockRegistry::Guard cGuard(sLockName);
    if (!cGuard.Holds())
        return false;
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadOnly))
        return false;
    // A document that can't be written back reads like one that does not parse, so the next
    // write replaces the file whole instead of leaving a file no product can be read from.
    if (outDocument.setContent(&cFile) && PrintUlgDocument(outDocument))
        return true;
    outDocument = QDomDocument();
    return false;
}

bool UlgSaveProductPaths(const QString &sFile, const QString &sLockName, const QDomDocument &cDocument)
{
    const UlgLockRegistry::Guard cGuard(sLockName);
    if (!cGuard.Holds())
        return false;
    const std::optional<QByteArray> aText = PrintUlgDocument(cDocument);
    if (!aText)
        return false;
    QSaveFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly))
        return false;
    return cFile.write(*aText) == aText->size() && cFile.commit();
}

QDomElement UlgFindProduct(const QDomDocument &cDocument, const QString &sProductPath)
{
    const QDomElement cRoot = cDocument.documentElement();
    if (cRoot.tagName() != QLatin1String("ProductPaths"))
        return QDomElement();
    const QString sPathAttribute = QStringLiteral("path");
    for (QDomElement cProduct = cRoot.firstChildElement(QStringLiteral("Product")); !cProduct.isNull();
         cProduct = cProduct.nextSiblingElement())
        if (cProduct.hasAttribute(sPathAttribute) && cProduct.attribute(sPathAttribute) == sProductPath)
            return cProduct;
    return QDomElement();
}

bool UlgIsStorableText(const QString &sText)
{
    for (qsizetype i = 0; i < sText.size(); ++i)
    {
        const char16_t c = sText[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < sText.size() && QChar::isLowSurrogate(sText[i + 1].unicode()))
        {
            ++i;
            continue;
        }
        const bool bAllowed = c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD);
        if (!bAllowed)
            return false;
    }
    return true;
}

} // namespace kalvex::detail
