#pragma once
// The splash screen shown while the program starts: it shows the start-up progress
// messages, left-aligned in black, and shows its message again in the new language when
// the language changes. At most one exists, held process-wide from its creation to its
// closing over the main window; without one (its creation ran out of memory) every message
// and the closing are skipped. Thread-safety: GUI thread only.

#include <QtWidgets/QSplashScreen>

class KalvexSplash : public QSplashScreen
{
    Q_OBJECT

public:
    /// The picture from the path (an empty splash when it cannot be read).
    explicit KalvexSplash(const QString &sImagePath);

    /// The text last shown, as shown; a re-translation shows a new text but keeps this one.
    QString message;

public slots:
    void OnMessageChanged(const QString &sMessage);

protected:
    void changeEvent(QEvent *pEvent) override;
};

namespace kalvex::detail {

/// Makes the process's splash from the picture at the path, or from "Icons/splashScreen.png"
/// (below the current folder) when there is no file there; none when memory runs out.
void CreateSplash(const QString &sImagePath);
bool HasSplash();
/// The process's splash, null when there is none.
KalvexSplash *Splash();
/// Shows `Kalvex::tr(text)` on the splash, left-aligned in black.
void ShowSplashMessage(const char *pText);
/// Shows the stored message translated again, keeping the stored message, and processes
/// pending events once.
void RetranslateSplash();
/// Finishes the splash over the main window and deletes it.
void CloseSplash();

} // namespace kalvex::detail
