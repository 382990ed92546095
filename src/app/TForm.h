#pragma once
// The form class that both windows derive from: the shared look, a fixed
// client size, and placement in the centre of the desktop on the first
// showing (later showings keep where the window was left).

#include <QSize>
#include <QString>
#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm(const QString& caption, QSize clientSize, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};
