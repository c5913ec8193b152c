#pragma once
/// \file FileExtension.h
/// One file type that an importer or exporter handles.

#include "Image.h"

#include <QtCore/QString>

namespace kalvex {

/// A file type: the suffix without the dot (compared exactly), the text file dialogs show
/// for it, the pixel format it implies and flags. A value type; what the flags mean belongs
/// to the image code.
class FileExtension
{
public:
    /// Bits describing the file type; none are defined yet.
    enum Flags : int32_t
    {
        fNone = 0
    };

    /// Empty texts; format and flags 0.
    FileExtension() = default;
    /// Flags 0.
    FileExtension(const QString &sExtension, const QString &sDescription, enum Image::Format eImageFormat);
    /// Image format 0.
    FileExtension(const QString &sExtension, const QString &sDescription, enum Flags eFlags);
    FileExtension(const FileExtension &) = default;
    FileExtension &operator=(const FileExtension &) = default;
    ~FileExtension() = default;

    const QString &Extension() const { return m_sExtension; }
    const QString &Description() const { return m_sDescription; }
    enum Image::Format ImageFormat() const { return m_eImageFormat; }
    /// The name `Flags` is both the enumeration and this accessor; elsewhere the type is
    /// spelled `enum FileExtension::Flags`.
    enum Flags Flags() const { return m_eFlags; }

private:
    QString m_sExtension;
    QString m_sDescription;
    enum Image::Format m_eImageFormat = Image::e8integer;
    enum Flags m_eFlags = fNone;
};

} // namespace kalvex
