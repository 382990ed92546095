#include "support/GuiTest.h"

#include "Startup.h"
#include "Unit1.h"
#include "app/Application.h"
#include "support/TestSupport.h"

#include "shell/ShellNamespace.h"
#include "shell/TShellTreeView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The message as the box's label presents it, read the way a screen reader
// reads it: a label that takes its text for markup drops the tags.
QString shownText(QMessageBox* box)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QAccessibleInterface* accessible = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

BoxCloser::BoxCloser(int key, const QString& answer)
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, key, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QRect frame = box->frameGeometry();
        SeenBox seen{
            box->objectName(), box->windowTitle(), box->text(), shownText(box), box->icon(), {}, frame};
        QAbstractButton* answering = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (!answer.isEmpty() && b->text() == answer)
                answering = b;
        }
        boxes_.push_back(seen);
        if (answering)
            answering->click();
        else
            QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    timer_.start();
}

BoxCloser::~BoxCloser() = default;

std::vector<QString> BoxCloser::texts() const
{
    std::vector<QString> out;
    for (const SeenBox& b : boxes_)
        out.push_back(b.text);
    return out;
}

void AppTest::SetUp()
{
    home = TestHome();
    desktop = TestDesktop();
    testsupport::EmptyFolder(testsupport::FromPathText(home));
    fs::create_directories(testsupport::FromPathText(desktop));
    testsupport::EmptyFolder(testsupport::FromPathText(desktop));

    StartProgram();

    // Boxes run their own event loop, which the timer's ticks still reach.
    unanswered_.setInterval(250);
    QObject::connect(
        &unanswered_, &QTimer::timeout,
        [since = std::make_shared<QElapsedTimer>(), shown = std::make_shared<QPointer<QMessageBox>>()] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                *shown = nullptr;
                return;
            }
            if (*shown != box) {
                *shown = box;
                since->start();
                return;
            }
            if (since->elapsed() < kUnansweredBoxMilliseconds)
                return;
            ADD_FAILURE() << "a box that nobody answers: " << box->text().toStdString();
            *shown = nullptr;
            box->reject();
        });
    unanswered_.start();
}

void AppTest::StartProgram()
{
    ::StartProgram();
}

void AppTest::EndProgram()
{
    ::EndProgram();
    QApplication::processEvents();
}

void AppTest::TearDown()
{
    EndProgram();
    // No top-level window may outlive its test.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << QApplication::topLevelWidgets().size();
}

std::string TestDrive()
{
    return testsupport::PathText(testsupport::FromPathText(TestDesktop()).root_path());
}

QString TestDriveName()
{
    using namespace horumina::shell;
    for (const ShellFolder& drive : ListChildren(ResolveRoot("rfMyComputer"), false))
        if (drive.path == TestDrive())
            return QString::fromStdString(drive.displayName);
    return {};
}

QModelIndex TreeChild(TShellTreeView* tree, const QModelIndex& parent, const QString& name)
{
    tree->expand(parent);
    QAbstractItemModel* model = tree->model();
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int row = 0; row < model->rowCount(parent); ++row)
        if (model->index(row, 0, parent).data().toString() == name)
            return model->index(row, 0, parent);
    return {};
}

QModelIndex TreeSelect(TShellTreeView* tree, const QStringList& names)
{
    QModelIndex index = tree->model()->index(0, 0);
    for (const QString& name : names) {
        index = TreeChild(tree, index, name);
        if (!index.isValid())
            return index;
    }
    tree->setCurrentIndex(index);
    return index;
}

void CloseNextPopupMenu()
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->close();
            timer->deleteLater();
        }
    });
    timer->start();
}

QColor MostCommonColour(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == count.end() ? QColor() : QColor(most->first);
}

bool ShowMainWindow()
{
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}
