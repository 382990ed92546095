// The floor for the start-up benchmark: what drawing the main window's texts
// costs at all. One window of the main window's client size, the same title,
// the texts of both windows in the same font, each in a plain label; nothing
// else.

#include "FirstPaint.h"
#include "app/Look.h"

#include <QApplication>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>

namespace {

// Each text at the pixel height and weight the window draws it in: glyphs
// rasterised at 15 or 16 pixels or in bold are glyphs of their own.
struct WindowText {
    QString text;
    int pixels;
    bool bold;
    bool checkBox;
};

// The table is read from the windows themselves when the floor is built
// (StartupProbe --texts), so that it follows every change to them.
#include "WindowTexts.inc"

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(horumina::look::FontFamily(), horumina::look::FontSubstitute());
    QApplication::setFont(horumina::look::UiFont());

    QWidget window;
    window.setWindowTitle(kMainWindowTitle);
    window.setFixedSize(kMainWindowSize);
    // The check boxes' captions in a column of their own on the right, where
    // the window has them.
    int top[2] = {4, 4};
    for (const WindowText& text : kWindowTexts) {
        auto* label = new QLabel(text.text, &window);
        QFont font = horumina::look::UiFont(text.pixels);
        font.setBold(text.bold);
        if (font != QApplication::font())
            label->setFont(font);
        label->move(text.checkBox ? 400 : 8, top[text.checkBox]);
        label->resize(label->sizeHint());
        top[text.checkBox] += 14;
    }
    horumina::bench::ReportFirstPaint(&window);
    window.show();
    return app.exec();
}
