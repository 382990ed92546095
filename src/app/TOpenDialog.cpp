#include "app/TOpenDialog.h"

#include "shell/SystemDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenDialog::Execute()
{
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        // Qt's form "name (*.a *.b)" to the system's: the name and "*.a;*.b".
        std::vector<std::pair<std::string, std::string>> types;
        for (const QString& filter : Filters) {
            const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
            const QString name = filter.left(open).trimmed();
            const QString patterns = filter.mid(open + 1)
                                         .chopped(1)
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                         .join(QLatin1Char(';'));
            types.emplace_back(name.toStdString(), patterns.toStdString());
        }
        const horumina::shell::OpenFileChoice choice = horumina::shell::ShowSystemOpenFileDialog(
            reinterpret_cast<void*>(owner_->window()->winId()), FileName.toStdString(),
            InitialFolder.toStdString(), types, MustExist, Title.toStdString());
        if (choice.available) {
            if (!choice.path)
                return false;
            FileName = QString::fromStdString(*choice.path);
            return true;
        }
    }

    QFileDialog dialog(owner_, Title);
    dialog.setObjectName(objectName());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog behaves the same on every system and in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!Filters.isEmpty())
        dialog.setNameFilters(Filters);
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.absoluteFilePath());
        // The name box starts with the whole name, as the system's own dialog
        // does; Qt's would show the file name alone.
        if (auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->setText(FileName);
    } else if (!InitialFolder.isEmpty()) {
        dialog.setDirectory(InitialFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Qt's dialog answers with "/" on every system; in a batch line on
    // Windows a "/" would start a switch.
    FileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}
