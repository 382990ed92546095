#include "FormLayout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace horumina::bench {

namespace {

QString caption(const QWidget& control)
{
    if (control.isWindow())
        return control.windowTitle();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title();
    if (const auto* field = qobject_cast<const QLineEdit*>(&control))
        return field->text();
    return {};
}

// A caption holds one line's worth of fields at most: the marks that would
// split it are written as escapes a reader turns back.
QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

QString line(const QWidget& window, const QWidget& control)
{
    // mapTo goes through every box between the control and the window, so a
    // radio button in a group box gets the box's offset added.
    const QRect box(control.isWindow() ? QPoint() : control.mapTo(&window, QPoint()), control.size());
    const bool shown = control.isWindow() || control.isVisibleTo(&window);
    const QStringList fields = {window.objectName(),
                                control.objectName(),
                                QString::fromLatin1(control.metaObject()->className()),
                                QString::number(box.left()),
                                QString::number(box.top()),
                                QString::number(box.width()),
                                QString::number(box.height()),
                                shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                escaped(caption(control))};
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

}  // namespace

QString FormLayout(const QWidget& window)
{
    QString out = line(window, window);
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // A menu or a box made as a child is a window of its own, and so is
        // everything on it.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || control->window() != &window)
            continue;
        out += line(window, *control);
    }
    return out;
}

}  // namespace horumina::bench
