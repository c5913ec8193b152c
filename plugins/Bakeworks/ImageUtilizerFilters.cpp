// The file-type filters an image utilizer offers for a component, made from the formats the
// image class can write.
#include "ImageUtilizer.h"

#include "Component.h"

#include "Image.h"
#include "Kernel.h"

#include <QtCore/QRegularExpression>

#include <memory>

namespace kalvex {

namespace {

/// The image class's "Name [depth, channels] *.ext" entries as "Name [depth, channels] (*.ext)".
QStringList WritableFormats()
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    if (!pImage)
        return {};
    QString sText = pImage->SupportedExtensions(false, false, true, true, QStringLiteral(";"));
    if (sText.isEmpty())
        return {};
    sText.replace(QLatin1Char(';'), QLatin1String(");;"));
    sText += QLatin1Char(')');
    sText.replace(QLatin1String("*."), QLatin1String("(*."));
    return sText.split(QLatin1String(";;"));
}

} // namespace

QStringList ImageUtilizer::SupportedExtensions(Component *pComponent) const
{
    static const QRegularExpression s_c16Bit(QStringLiteral("(\\S+) \\[16 bit, (\\S+)\\](\\s*)(\\S+)"));
    static const QRegularExpression s_c32BitFloat(
        QStringLiteral("(\\S+) \\[32 bit Floating Point, (\\S+)\\](\\s*)(\\S+)"));
    static const QRegularExpression s_c32BitInteger(QStringLiteral("(\\S+) \\[32 bit, (\\S+)\\]"));
    static const QRegularExpression s_c16BitFloat(QStringLiteral("(\\S+) \\[16 bit Floating Point, (\\S+)\\]"));

    struct Component::DataInfo cInfo;
    if (pComponent)
        cInfo = pComponent->DataInfo();
    QStringList aFilters;
    for (const QString &sEntry : WritableFormats())
    {
        if (cInfo.m_iDataKind == 2)
        {
            if (sEntry.contains(QLatin1String("32")))
                aFilters << sEntry;
            continue;
        }
        // A one-channel map offers a grey entry before each 16-bit and 32-bit float one.
        if (cInfo.m_iChannelCount == 1)
        {
            if (const QRegularExpressionMatch cMatch = s_c16Bit.match(sEntry); cMatch.hasMatch())
                aFilters << cMatch.captured(1) + QStringLiteral(" [16 bit, Black & White] ") + cMatch.captured(4);
            if (const QRegularExpressionMatch cMatch = s_c32BitFloat.match(sEntry); cMatch.hasMatch())
                aFilters << cMatch.captured(1) + QStringLiteral(" [32 bit Floating Point, Black & White] ") +
                                cMatch.captured(4);
        }
        if (!s_c32BitInteger.match(sEntry).hasMatch() && !s_c16BitFloat.match(sEntry).hasMatch())
            aFilters << sEntry;
    }
    return aFilters;
}

} // namespace kalvex
