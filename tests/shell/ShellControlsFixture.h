#pragma once
// The folder controls' fixture: a tree and a box over the temporary home of
// the widget tests, and what they reported.

#include "errors/Errors.h"
#include "shell/ShellErrorSink.h"
#include "shell/ShellIcons.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellTreeModel.h"
#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using horumina::shell::FolderKind;
using testsupport::Join;

class ShellControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = TestHome();
        desktop = TestDesktop();
        testsupport::EmptyFolder(home);
        fs::create_directories(desktop);
        testsupport::EmptyFolder(desktop);
        fs::create_directories(desktop + "/a/inner");
        fs::create_directories(desktop + "/b");
    }

    void TearDown() override
    {
        horumina::shell::SetErrorSink({});
        QApplication::processEvents();
    }

    // A tree as the windows set it up, reporting its changes into `changes`.
    void setUpTree(TShellTreeView& tree, const QString& root = QStringLiteral("rfDesktop"))
    {
        QObject::connect(&tree, &TShellTreeView::Change, [this] { ++changes; });
        tree.SetShowRoot(false);
        tree.SetRoot(root);
    }

    static QModelIndex child(const TShellTreeView& tree, const QModelIndex& parent, const QString& name)
    {
        const QAbstractItemModel* model = tree.model();
        for (int row = 0; row < model->rowCount(parent); ++row)
            if (model->index(row, 0, parent).data().toString() == name)
                return model->index(row, 0, parent);
        return {};
    }

    static QStringList children(const TShellTreeView& tree, const QModelIndex& parent)
    {
        QStringList names;
        for (int row = 0; row < tree.model()->rowCount(parent); ++row)
            names << tree.model()->index(row, 0, parent).data().toString();
        return names;
    }

    static QModelIndex top(const TShellTreeView& tree) { return tree.model()->index(0, 0); }

    static void select(TShellTreeView& tree, const QModelIndex& index)
    {
        tree.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }

    // The errors the folder controls report, collected into `errors`.
    void collectErrors()
    {
        horumina::shell::SetErrorSink([this](const std::exception& e) { errors.push_back(e.what()); });
    }

    static std::string rootError(TShellTreeView& tree, const QString& root)
    {
        return testsupport::ErrorText<horumina::EShellPathError>([&] { tree.SetRoot(root); });
    }

    std::string home;
    std::string desktop;
    int changes = 0;
    std::vector<std::string> errors;
};

inline const QString kMyComputer = QString::fromUtf8(horumina::shell::MyComputerDisplayName().data());
// The home folder as the tree names it below the Desktop: on Windows as
// Explorer does, after the user (the profile folder holds the desktop here);
// elsewhere with our own word.
inline QString homeName()
{
#ifdef _WIN32
    return QString::fromStdWString(
        fs::path(testsupport::FromPathText(TestDesktop())).parent_path().filename().wstring());
#else
    return QString::fromUtf8(horumina::shell::HomeDisplayName().data());
#endif
}
