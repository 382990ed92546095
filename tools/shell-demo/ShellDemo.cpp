// The folder box and two folder trees in one window, set up as the main
// window and the chooser set theirs, with each tree's selected path below it.
//   shell-demo           the trees as filled at start
//   shell-demo --open    a folder selected and My Computer expanded
//   shell-demo --popup   the same, with the folder box's list open

#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before any widget is made, so every widget below takes this font and size.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    const QStringList args = QApplication::arguments();

    QWidget window;
    window.setWindowTitle(QStringLiteral("shell-demo"));
    // The layout and all widgets are children of window and are deleted with it.
    auto* layout = new QGridLayout(&window);

    auto* box = new TShellComboBox(&window);
    auto* boxPath = new QLabel(&window);
    layout->addWidget(box, 0, 0);
    layout->addWidget(boxPath, 0, 1);

    auto* destination = new TShellTreeView(&window);
    auto* destinationPath = new QLabel(&window);
    auto* chooser = new TShellTreeView(&window);
    auto* chooserPath = new QLabel(&window);
    layout->addWidget(destination, 1, 0);
    layout->addWidget(destinationPath, 2, 0);
    layout->addWidget(chooser, 1, 1);
    layout->addWidget(chooserPath, 2, 1);

    // The lambdas capture locals by reference; they stay valid because exec returns before main's
    // locals go.
    QObject::connect(box, &QComboBox::currentIndexChanged, [&] { boxPath->setText(box->Path()); });
    QObject::connect(destination, &TShellTreeView::Change,
                     [&] { destinationPath->setText(destination->Path()); });
    QObject::connect(chooser, &TShellTreeView::Change, [&] { chooserPath->setText(chooser->Path()); });
    // The box's starting path is shown at once, since no index change arrives for it.
    boxPath->setText(box->Path());

    // A setter that throws is logged, and the window still shows whatever was set up.
    try {
        destination->SetShowRoot(false);
        destination->SetAutoRefresh(true);
        destination->SetRightClickSelect(true);
        destination->SetRoot(QStringLiteral("rfDesktop"));

        chooser->SetObjectTypes(TShellTreeView::otFolders | TShellTreeView::otHidden);
        chooser->SetShowRoot(false);
        chooser->SetRightClickSelect(true);
        chooser->SetRoot(QStringLiteral("rfMyComputer"));
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    }

    window.resize(640, 440);
    window.show();

    if (args.contains(QStringLiteral("--open")) || args.contains(QStringLiteral("--popup"))) {
        // Runs once, 300 ms after the event loop starts, on trees already filled by SetRoot.
        QTimer::singleShot(300, [&] {
            QAbstractItemModel* model = destination->model();
            const QModelIndex top = model->index(0, 0);
            destination->expand(model->index(0, 0, top));  // My Computer
            // The last child of the top item is selected and expanded.
            const QModelIndex folder = model->index(model->rowCount(top) - 1, 0, top);
            destination->selectionModel()->setCurrentIndex(folder, QItemSelectionModel::ClearAndSelect);
            destination->expand(folder);
            // The first child of the chooser's first top item is expanded and made current.
            const QModelIndex drive = chooser->model()->index(0, 0, chooser->model()->index(0, 0));
            chooser->expand(drive);
            chooser->selectionModel()->setCurrentIndex(drive, QItemSelectionModel::ClearAndSelect);
            if (args.contains(QStringLiteral("--popup")))
                box->showPopup();
        });
    }
    return QApplication::exec();
}
