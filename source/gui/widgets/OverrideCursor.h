#pragma once
// The application's override cursor for the life of one object: long steps show the wait or
// busy cursor and restore the previous one on every way out.

#include <QtGui/QGuiApplication>

namespace GUI {

class OverrideCursor
{
public:
    explicit OverrideCursor(Qt::CursorShape eShape) { QGuiApplication::setOverrideCursor(eShape); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor &) = delete;
    OverrideCursor &operator=(const OverrideCursor &) = delete;
};

} // namespace GUI
