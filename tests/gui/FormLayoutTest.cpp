// The layout that the Windows checks click by (bench/FormLayout.h), read back
// as those checks read it: one line a control, fields split by tabs.

#include "FormLayout.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "app/Application.h"
#include "support/GuiTest.h"

#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace {

using horumina::bench::FormLayout;

struct Row {
    QString window, control, className;
    QRect box;
    bool shown = false;
    QString caption;
};

QString unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (const QChar next = text[++i]; next.unicode()) {
        case u't': out += QChar(u'\t'); break;
        case u'n': out += QChar(u'\n'); break;
        case u'r': out += QChar(u'\r'); break;
        default: out += next;
        }
    }
    return out;
}

// Every line must have its nine fields: a caption that split its line would
// shift the places of the lines after it.
std::vector<Row> rows(const QString& layout)
{
    std::vector<Row> out;
    for (const QString& line : layout.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        EXPECT_EQ(f.size(), 9) << line.toStdString();
        if (f.size() != 9)
            continue;
        out.push_back({f[0], f[1], f[2], QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()),
                       f[7] == QLatin1String("shown"), unescaped(f[8])});
    }
    return out;
}

// The child of `parent` that holds `widget` (or is it); null when none does.
QWidget* childHolding(QWidget* parent, QWidget* widget)
{
    while (widget && widget->parentWidget() != parent)
        widget = widget->parentWidget();
    return widget;
}

class FormLayoutTest : public AppTest {};

// A click at the middle of a control's box, in its window's client area,
// lands on that control (or a part of it, such as the field of a time edit),
// unless a control stacked above it covers that point, as Memo2 covers Memo1
// and the option boxes cover the main window's group box. A control listed
// as hidden takes no click there. A box counted from the control's parent
// rather than from the window (a radio button in a group box) lands on
// another control.
TEST_F(FormLayoutTest, EachControlIsWhereAClickOnItsWindowLands)
{
    Application->CreateForm(Form4);
    for (QWidget* window : std::vector<QWidget*>{Form1, Form3, Form4}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const std::vector<Row> listed = rows(FormLayout(*window));
        ASSERT_GT(listed.size(), 1u);
        EXPECT_EQ(listed.front().control, window->objectName());
        EXPECT_EQ(listed.front().box, QRect(QPoint(), window->size()));
        for (auto row = listed.begin() + 1; row != listed.end(); ++row) {
            SCOPED_TRACE(row->control.toStdString());
            EXPECT_EQ(row->window, window->objectName());
            auto* control = window->findChild<QWidget*>(row->control);
            ASSERT_NE(control, nullptr);
            QWidget* hit = window->childAt(row->box.center());
            if (!row->shown) {
                EXPECT_TRUE(hit != control && !control->isAncestorOf(hit));
                continue;
            }
            ASSERT_NE(hit, nullptr);
            if (hit == control || control->isAncestorOf(hit))
                continue;
            QWidget* parent = control->parentWidget();
            QWidget* cover = childHolding(parent, hit);
            ASSERT_NE(cover, nullptr) << "lands on " << hit->objectName().toStdString() << " outside its box";
            EXPECT_GT(parent->children().indexOf(cover), parent->children().indexOf(control))
                << "lands on " << cover->objectName().toStdString() << ", stacked below it";
        }
    }
}

// Whatever a caption holds, each control stays one line and its caption reads
// back as it was: a path's backslash before a t is no tab.
TEST(FormLayoutCaptions, ReadBackWhole)
{
    const QString captions[] = {
        QStringLiteral("予約 - 自動で実行する"),
        QStringLiteral("C:\\temp\\new"),
        QStringLiteral("前回の結果\t4"),
        QStringLiteral("一行目\n二行目\r\n"),
        QStringLiteral("\\"),
        QString(),
    };
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        window.setWindowTitle(caption);
        auto* label = new QLabel(caption, &window);
        label->setObjectName(QStringLiteral("Label"));
        label->setGeometry(5, 6, 70, 8);
        const std::vector<Row> listed = rows(FormLayout(window));
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].caption, caption);
        EXPECT_EQ(listed[1].control, QStringLiteral("Label"));
        EXPECT_EQ(listed[1].box, QRect(5, 6, 70, 8));
        EXPECT_EQ(listed[1].caption, caption);
    }
}

}  // namespace
