#pragma once
/// \file AttributeValueTraits.h
/// What a value type means to an attribute: its type code, its width, how values compare
/// when a connection is made, and its text form.

#include "Attribute.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstring>
#include <type_traits>

namespace kalvex {

class AttributeWidget;
template <class T> class AttributeInstance;

/// How a text read by SetFromString is applied.
enum class TextApply
{
    ThroughSetValue, ///< the value goes through SetValue (targets updated, event unless silent)
    InPlace,         ///< the fields were written directly: no propagation, no event
    Ignore           ///< nothing changes
};

/// Defaults for every value type: no type code, the value's own width, exact comparison,
/// and the byte form (each byte in memory order as a decimal number, separated by blanks).
template <class T>
struct AttributeValueTraits
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(T));

    static bool Differs(const T &a, const T &b) { return !(a == b); }

    static QString ToText(const T &cValue, unsigned /*iFlags*/)
    {
        static_assert(std::is_trivially_copyable_v<T>, "value types without their own text form must be plain");
        QString sText;
        const auto *pBytes = reinterpret_cast<const unsigned char *>(&cValue);
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            if (i)
                sText += QLatin1Char(' ');
            sText += QString::number(pBytes[i]);
        }
        return sText;
    }

    static TextApply FromText(const QString &sText, unsigned /*iFlags*/, T &cValue)
    {
        const QStringList aSections = sText.split(QLatin1Char(' '));
        auto *pBytes = reinterpret_cast<unsigned char *>(&cValue);
        for (size_t i = 0; i < sizeof(T); ++i)
            pBytes[i] = static_cast<unsigned char>(aSections.value(qsizetype(i)).toInt() & 0xFF);
        return TextApply::ThroughSetValue;
    }

    /// The editor widget of this value type, or null for the generic text box.
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<T> &) { return nullptr; }
};

template <>
struct AttributeValueTraits<int>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atInteger;
    static constexpr uint32_t s_iSize = 4;
    static bool Differs(int a, int b) { return a != b; }
    static QString ToText(int iValue, unsigned iFlags);
    static TextApply FromText(const QString &sText, unsigned iFlags, int &iValue);
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<int> &cAttribute);
};

template <>
struct AttributeValueTraits<float>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atFloat;
    static constexpr uint32_t s_iSize = 4;
    static bool Differs(float a, float b) { return !(a == b); }
    static QString ToText(float fValue, unsigned iFlags);
    static TextApply FromText(const QString &sText, unsigned iFlags, float &fValue);
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<float> &) { return nullptr; }
};

template <>
struct AttributeValueTraits<bool>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atBool;
    static constexpr uint32_t s_iSize = 1;
    static bool Differs(bool a, bool b) { return a != b; }
    static QString ToText(bool bValue, unsigned iFlags);
    static TextApply FromText(const QString &sText, unsigned iFlags, bool &bValue);
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<bool> &cAttribute);
};

template <>
struct AttributeValueTraits<QString>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atString;
    static constexpr uint32_t s_iSize = 8;
    static bool Differs(const QString &a, const QString &b) { return a != b; }
    static QString ToText(const QString &sValue, unsigned) { return sValue; }
    static TextApply FromText(const QString &sText, unsigned, QString &sValue)
    {
        sValue = sText;
        return TextApply::ThroughSetValue;
    }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<QString> &) { return nullptr; }
};

/// Node references: no type code of their own, 8 bytes wide, shown in the byte form;
/// numbers read back never become a node reference.
template <class T>
struct AttributeValueTraits<T *>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = 8;
    static bool Differs(const T *a, const T *b) { return a != b; }
    static QString ToText(T *const &pValue, unsigned iFlags) { return AttributeValueTraits<quintptr>::ToText(quintptr(pValue), iFlags); }
    static TextApply FromText(const QString &, unsigned, T *&) { return TextApply::Ignore; }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<T *> &) { return nullptr; }
};

} // namespace kalvex
