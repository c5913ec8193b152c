#pragma once
// The file types of a single paint layer's export: the dialog's filter string and the format
// text the texture pool writes.

#include <QtCore/QString>

#include <functional>

namespace GUI {

/// Entries "description *.ext" separated by ";" as a Qt filter string: "description (*.ext)"
/// entries separated by ";;".
QString PaintLayerFilterString(const QString &sTypes);
/// "bits,kind" from a filter entry: bits "16" when it names 16, else "32" when it names 32,
/// else "8"; kind "fp" when it names "Floating Point", else "i".
QString PaintLayerExportFormat(const QString &sFilterEntry);
/// The first name that is not taken, from the wanted one: a layer appends 1, 2, 3 … to the
/// previous candidate ("Skin1", "Skin12", …), a mask to the wanted name ("Skin1", "Skin2",
/// …). Empty when 99997 numbered candidates are taken too.
QString FreePaintLayerName(const QString &sWanted, bool bMask, const std::function<bool(const QString &)> &fTaken);

} // namespace GUI
