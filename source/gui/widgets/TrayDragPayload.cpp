/*
 * Packs the fields of a tray drag into bytes and reads them back, both with QDataStream's default
 * settings.
 */
#include "gui/widgets/TrayDragPayload.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>

namespace GUI {

QByteArray EncodeTrayDragPayload(const TrayDragPayload &cPayload)
{
    QByteArray aBytes;
    QDataStream cStream(&aBytes, QIODevice::WriteOnly);
    // The stream holds no field names, so the decoder must read in this same order.
    cStream << cPayload.m_sName << cPayload.m_sText << cPayload.m_sKind << cPayload.m_sImagePath
            << cPayload.m_sTemporaryFile << cPayload.m_bChecked << cPayload.m_sExtra << cPayload.m_bLabelEdited;
    return aBytes;
}

TrayDragPayload DecodeTrayDragPayload(const QByteArray &aBytes)
{
    TrayDragPayload cPayload;
    QDataStream cStream(aBytes);
    cStream >> cPayload.m_sName >> cPayload.m_sText >> cPayload.m_sKind >> cPayload.m_sImagePath >>
        cPayload.m_sTemporaryFile >> cPayload.m_bChecked;
    // A stream that ends here (an older payload) leaves the later fields as they were.
    if (cStream.status() == QDataStream::Ok)
        cStream >> cPayload.m_sExtra >> cPayload.m_bLabelEdited;
    // A stream that ends between the two later fields resets both, so they arrive together or not
    // at all.
    if (cStream.status() != QDataStream::Ok)
    {
        cPayload.m_sExtra.clear();
        cPayload.m_bLabelEdited = false;
    }
    return cPayload;
}

} // namespace GUI
