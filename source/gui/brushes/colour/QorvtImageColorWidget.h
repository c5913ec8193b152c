#pragma once
// The picture page of the colour picker: a picture to pick colours from (loaded with "Load..."
// or dropped as image data or image files) and its fine pick. Reports the picture widget's
// `interactiveEdit` and `colorChanged` as its own.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QPushButton;
class QorvtImageWidget;

class QorvtImageColorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtImageColorWidget(QWidget *pParent = nullptr);

    QorvtImageWidget *imageWidget() const { return m_pImage; }
    QPushButton *loadButton() const { return m_pLoad; }
    /// The folder the file dialog opens in: that of the last chosen file.
    const QString &lastFolder() const { return m_sLastFolder; }
    const QString &fileFilter() const { return m_sFilter; }

signals:
    void colorChanged(const QorvtColor &c);
    void interactiveEdit(const QorvtColor &c);

protected:
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private slots:
    void setLoadFile();

private:
    QString m_sLastFolder;
    QString m_sFilter;
    QorvtImageWidget *m_pImage = nullptr;
    QPushButton *m_pLoad = nullptr;
};
