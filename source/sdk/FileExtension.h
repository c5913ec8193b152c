#pragma once
/// \file FileExtension.h
/// A file type that an importer or exporter handles.

#include "Image.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

/// The suffix without the dot (compared exactly), the description that file dialogs show for
/// it, the pixel format the type implies and flags of the image code. A plain value.
class FileExtension
{
public:
    using Flags = int32_t;

    FileExtension() = default;
    FileExtension(const QString &sExtension, const QString &sDescription, enum Image::Format eImageFormat)
        : m_sExtension(sExtension), m_sDescription(sDescription), m_eImageFormat(eImageFormat)
    {
    }
    FileExtension(const QString &sExtension, const QString &sDescription, Flags iFlags)
        : m_sExtension(sExtension), m_sDescription(sDescription), m_iFlags(iFlags)
    {
    }

    const QString &Extension() const { return m_sExtension; }
    const QString &Description() const { return m_sDescription; }
    enum Image::Format ImageFormat() const { return m_eImageFormat; }
    Flags Flag() const { return m_iFlags; }

private:
    QString m_sExtension;
    QString m_sDescription;
    enum Image::Format m_eImageFormat = Image::e8integer;
    Flags m_iFlags = 0;
};

} // namespace kalvex
