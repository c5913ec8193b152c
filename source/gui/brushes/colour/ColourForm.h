#pragma once
// The form in which the colour library's numeric inputs stack their rows: labels on the left,
// the form centred at the top, no margins.

#include <QtCore/QString>

#include <initializer_list>
#include <utility>

class QFormLayout;
class QWidget;

QFormLayout *ColourForm(std::initializer_list<std::pair<QString, QWidget *>> aRows, int iSpacing);
