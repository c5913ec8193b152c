/*
 * Builds a file-type entry in two forms, by image format or by flags; neither constructor
 * initialises the member that the other takes.
 */
#include "FileExtension.h"

namespace kalvex {

FileExtension::FileExtension(const QString &sExtension, const QString &sDescription, enum Image::Format eImageFormat)
    : m_sExtension(sExtension), m_sDescription(sDescription), m_eImageFormat(eImageFormat)
{
}

FileExtension::FileExtension(const QString &sExtension, const QString &sDescription, enum Flags eFlags)
    : m_sExtension(sExtension), m_sDescription(sDescription), m_eFlags(eFlags)
{
}

} // namespace kalvex
