#pragma once
/// \file TextVariables.h
/// Expansion of "${…}" references in texts that name folders and files.

#include <QtCore/QString>

#include <functional>

namespace kalvex {

/// Replaces, in this order, "${PREF:name}" by the named preference's text, "${NAME}" by the
/// environment variable (empty when unset or longer than 260 characters) and
/// "${SHORTCUT:function}" by the hotkey bound to the function. Reports nothing.
void ExpandTextVariables(QString &sText);

/// Where preference and hotkey texts come from; until set they expand to the empty text.
void SetPreferenceTextSource(std::function<QString(const QString &)> fSource);
void SetShortcutTextSource(std::function<QString(const QString &)> fSource);

} // namespace kalvex
