#pragma once
/// \file AttributeValueTraits.h
/// What a value type means to an attribute: its type code, its width, how values compare
/// when a connection is made, and its text form.

#include "Attribute.h"
#include "CheckableFloat.h"
#include "CheckableFloatArray.h"
#include "Color.h"
#include "MirrorConfiguration.h"
#include "StampConfiguration.h"
#include "Vector.h"
#include "Vector4.h"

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

/// The byte form: each byte in memory order as a decimal number, blank-separated.
QString ByteFormText(const void *pValue, size_t iSize);

template <class T>
QString ByteFormText(const T &cValue)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    return ByteFormText(&cValue, sizeof(T));
}

/// Reads the byte form: section i, as a decimal integer, gives byte i its low 8 bits.
template <class T>
void ByteFormRead(const QString &sText, T &cValue)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    const QStringList aSections = sText.split(QLatin1Char(' '));
    auto *pBytes = reinterpret_cast<unsigned char *>(&cValue);
    for (size_t i = 0; i < sizeof(T); ++i)
        pBytes[i] = static_cast<unsigned char>(aSections.value(qsizetype(i)).toInt() & 0xFF);
}

/// Defaults for every value type: no type code, the value's own width, exact comparison,
/// and the byte form (each byte in memory order as a decimal number, separated by blanks).
template <class T>
struct AttributeValueTraits
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(T));

    static bool Differs(const T &a, const T &b) { return !(a == b); }

    static QString ToText(const T &cValue, unsigned) { return ByteFormText(cValue); }
    static TextApply FromText(const QString &sText, unsigned, T &cValue)
    {
        ByteFormRead(sText, cValue);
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

/// Numbers of the colour and vector text forms: shortest form with 6 significant digits;
/// reading takes blank-separated sections (a missing or malformed one reads as 0).
QString ShortNumberText(float fValue);
float SectionNumber(const QStringList &aSections, qsizetype iIndex);

template <>
struct AttributeValueTraits<Color>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atColor;
    static constexpr uint32_t s_iSize = 16;
    static bool Differs(const Color &a, const Color &b) { return !(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a); }
    static QString ToText(const Color &cValue, unsigned iFlags);
    static TextApply FromText(const QString &sText, unsigned iFlags, Color &cValue);
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Color> &cAttribute);
};

template <>
struct AttributeValueTraits<Vector>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atVector;
    static constexpr uint32_t s_iSize = 12;
    static bool Differs(const Vector &a, const Vector &b) { return !(a.x == b.x && a.y == b.y && a.z == b.z); }
    static QString ToText(const Vector &cValue, unsigned iFlags);
    static TextApply FromText(const QString &sText, unsigned iFlags, Vector &cValue);
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Vector> &cAttribute);
};

/// Four-vectors keep the byte form; a connection compares all four components, so a target
/// that differs only in w still receives the value (Vector4::operator== ignores w).
template <>
struct AttributeValueTraits<Vector4>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = 16;
    static bool Differs(const Vector4 &a, const Vector4 &b) { return !(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w); }
    static QString ToText(const Vector4 &cValue, unsigned) { return ByteFormText(cValue); }
    static TextApply FromText(const QString &sText, unsigned, Vector4 &cValue)
    {
        ByteFormRead(sText, cValue);
        return TextApply::ThroughSetValue;
    }
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Vector4> &cAttribute);
};

/// Checkable floats keep the byte form (state byte, three zero bytes, value).
template <>
struct AttributeValueTraits<CheckableFloat>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = 8;
    static bool Differs(const CheckableFloat &a, const CheckableFloat &b) { return a != b; }
    static QString ToText(const CheckableFloat &cValue, unsigned) { return ByteFormText(cValue); }
    static TextApply FromText(const QString &sText, unsigned, CheckableFloat &cValue)
    {
        ByteFormRead(sText, cValue);
        return TextApply::ThroughSetValue;
    }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<CheckableFloat> &) { return nullptr; }
};

/// The array's bytes hold text storage: they are shown, but text never becomes storage.
template <>
struct AttributeValueTraits<CheckableFloatArray>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(CheckableFloatArray));
    static bool Differs(const CheckableFloatArray &a, const CheckableFloatArray &b) { return a != b; }
    static QString ToText(const CheckableFloatArray &cValue, unsigned);
    static TextApply FromText(const QString &, unsigned, CheckableFloatArray &) { return TextApply::Ignore; }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<CheckableFloatArray> &) { return nullptr; }
};

template <>
struct AttributeValueTraits<StampConfiguration>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(StampConfiguration));
    static bool Differs(const StampConfiguration &, const StampConfiguration &) { return true; }
    static QString ToText(const StampConfiguration &cValue, unsigned) { return cValue.ToText(); }
    static TextApply FromText(const QString &sText, unsigned, StampConfiguration &cValue)
    {
        cValue.FromText(sText);
        return TextApply::InPlace;
    }
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<StampConfiguration> &cAttribute);
};

/// The text form is the mirror mode; reading sets the mode in place.
template <>
struct AttributeValueTraits<MirrorConfiguration>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(MirrorConfiguration));
    static bool Differs(const MirrorConfiguration &, const MirrorConfiguration &) { return true; }
    static QString ToText(const MirrorConfiguration &cValue, unsigned) { return QString::number(cValue.MirrorMode()); }
    static TextApply FromText(const QString &sText, unsigned, MirrorConfiguration &cValue)
    {
        cValue.SetMirrorMode(sText.toInt());
        return TextApply::InPlace;
    }
    static AttributeWidget *CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<MirrorConfiguration> &cAttribute);
};

/// Node references: no type code of their own, 8 bytes wide, shown in the byte form;
/// numbers read back never become a node reference.
template <class T>
struct AttributeValueTraits<T *>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = 8;
    static bool Differs(const T *a, const T *b) { return a != b; }
    static QString ToText(T *const &pValue, unsigned) { return ByteFormText(pValue); }
    static TextApply FromText(const QString &, unsigned, T *&) { return TextApply::Ignore; }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<T *> &) { return nullptr; }
};

} // namespace kalvex
