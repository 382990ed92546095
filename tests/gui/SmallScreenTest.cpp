// Both windows on a small screen: 1280x800 at 150 %, 853x533 pixels of the
// program's, where the main window's client of 566 pixels does not fit and
// the chooser's of 386 does.

#include "Unit1.h"
#include "Unit3.h"
#include "app/TForm.h"
#include "support/GuiTest.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>
#include <vector>

namespace {

// The headless screen is set before the program's main starts the toolkit.
const bool g_smallScreen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" HORUMINA_SMALL_SCREEN);
    qputenv("QT_SCALE_FACTOR", "1.5");
    return true;
}();

// What a user sees of the form's controls before it is first shown: each
// control's place on the client and whether it shows, and the tab order.
struct Layout {
    std::map<QString, QRect> places;
    std::map<QString, bool> hidden;
    std::vector<QString> stacking;  // bottom first
    std::vector<QString> tabOrder;
};

std::vector<QWidget*> controlsOf(QWidget* parent)
{
    std::vector<QWidget*> controls;
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->objectName().isEmpty())
            controls.push_back(w);
    return controls;
}

Layout layoutOf(TForm* form, QWidget* client)
{
    Layout layout;
    for (QWidget* w : controlsOf(client)) {
        layout.places[w->objectName()] = w->geometry();
        layout.hidden[w->objectName()] = w->isHidden();
        layout.stacking.push_back(w->objectName());
    }
    for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty() && w->focusPolicy() != Qt::NoFocus)
            layout.tabOrder.push_back(w->objectName());
    return layout;
}

}  // namespace

class SmallScreenTest : public AppTest {
protected:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(SmallScreenTest, TheScreenIsTheSmallOneAt150Percent)
{
    // Guards the set-up: on a larger screen the tests below would prove nothing.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(853, 533));
}

TEST_F(SmallScreenTest, EachWindowFitsTheFreeAreaTitleBarIncludedItsControlsAsTheyWere)
{
    struct Case {
        TForm* form;
        QSize client;
        bool scrolls;
    };
    for (const Case& c : {Case{Form1, QSize(792, 566), true}, Case{Form3, QSize(342, 386), false}}) {
        SCOPED_TRACE(c.form->objectName().toStdString());
        const Layout before = layoutOf(c.form, c.form);
        c.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.form));
        const QRect frame = c.form->frameGeometry();
        EXPECT_TRUE(available().contains(frame)) << frame.width() << "x" << frame.height();
        EXPECT_NEAR(frame.center().x(), available().center().x(), 1);
        EXPECT_EQ(c.form->minimumSize(), c.form->maximumSize());
        ASSERT_EQ(c.form->Scroller() != nullptr, c.scrolls);
        if (!c.scrolls) {
            EXPECT_EQ(c.form->size(), c.client);
            EXPECT_NEAR(frame.center().y(), available().center().y(), 1);
            continue;
        }
        // As tall as the area (but for the pixel kept against rounding at
        // 150 %), the client under it whole and where it was.
        EXPECT_EQ(frame.top(), available().top());
        EXPECT_EQ(frame.bottom(), available().bottom() - 1);
        QWidget* client = c.form->Scroller()->widget();
        EXPECT_EQ(client->size(), c.client);
        EXPECT_EQ(controlsOf(c.form), std::vector<QWidget*>{c.form->Scroller()});
        const Layout after = layoutOf(c.form, client);
        EXPECT_EQ(after.places, before.places);
        EXPECT_EQ(after.hidden, before.hidden);
        EXPECT_EQ(after.stacking, before.stacking);
        EXPECT_EQ(after.tabOrder, before.tabOrder);
        // Every control can be scrolled fully into sight.
        QWidget* viewport = c.form->Scroller()->viewport();
        for (QWidget* w : controlsOf(client)) {
            c.form->Scroller()->ensureWidgetVisible(w, 0, 0);
            const QRect seen(w->mapTo(viewport, QPoint(0, 0)), w->size());
            EXPECT_TRUE(viewport->rect().contains(seen)) << w->objectName().toStdString();
        }
    }
}

TEST_F(SmallScreenTest, TabGoesThroughEveryControlAndTheAreaShowsEachInTurn)
{
    ASSERT_TRUE(ShowMainWindow());
    QScrollArea* scroller = Form1->Scroller();
    ASSERT_NE(scroller, nullptr);
    QWidget* viewport = scroller->viewport();
    const auto inSight = [viewport](QWidget* w) {
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    };
    // From the bottom of the client, where the top row is cut off.
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    ASSERT_FALSE(inSight(Form1->CheckBox1));
    Form1->Button1->setFocus();
    std::vector<QString> visited;
    for (QWidget* w = Form1->Button1; visited.size() < 30 && (visited.empty() || w != Form1->Button1);
         w = QApplication::focusWidget()) {
        visited.push_back(w->objectName());
        EXPECT_TRUE(inSight(w)) << w->objectName().toStdString();
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // Every stop of the tab order came, and the round ended where it began
    // (予約 is a stop only where the system has a task scheduler).
    EXPECT_EQ(visited.size(), Form1->Button9->isEnabled() ? 28u : 27u);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
}
