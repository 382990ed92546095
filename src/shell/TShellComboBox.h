#pragma once
// The folder box: the Desktop, the folders on it and the drives of My
// Computer, each with its icon, one of them selected.

#include "shell/ShellNamespace.h"

#include <QComboBox>

#include <vector>

class TShellComboBox : public QComboBox {
    Q_OBJECT
public:
    // Lists the folders now, with the Desktop selected. The box takes no
    // typed text: only a listed folder can become its value.
    explicit TShellComboBox(QWidget* parent = nullptr);

    // The selected folder's path (a virtual folder's display name); empty
    // when none is selected. A path that is no text (a Linux name in another
    // encoding) is never handed out: EUnreadableNameError.
    QString Path() const;

    // Selects the folder that `path` names. A folder that is not listed is
    // shown under the nearest listed folder that holds it, with the folders
    // between them, until another such folder is selected. Throws
    // EShellPathError when the path names no folder.
    void SelectFolder(const QString& path);

    // The folder of a line of the list; for tests.
    const horumina::shell::ShellFolder* FolderAt(int row) const;
    int LevelAt(int row) const;

protected:
    // The box shows its base colour in the field, closed and open, as an
    // edit does: styles draw a closed list box like a button, and the open
    // list keeps a palette of its own.
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

public:
    void showPopup() override;

private:
    void passColourToList();
    void fill();

    std::vector<horumina::shell::FolderBoxItem> items_;
    bool listReady_ = false;
};
