#include "TShellComboBox.h"

#include "ShellIcons.h"
#include "WindowText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kLevelIndent = 12;  // pixels per level in the drop-down list
constexpr int kLevelRole = Qt::UserRole + 1;

// Indents each line of the drop-down list by its level.
class LevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + kLevelIndent * index.data(kLevelRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += kLevelIndent * index.data(kLevelRole).toInt();
        return size;
    }
};

}  // namespace

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent), items_(horumina::shell::FolderBoxItems())
{
    setEditable(false);
    setMaxVisibleItems(8);
    // Styles that open the list over the box ignore the line count; a plain
    // list keeps it.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setItemDelegate(new LevelDelegate(this));
    view()->setIconSize(iconSize());  // the list's icons as small as the box's
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const horumina::shell::FolderBoxItem& item = items_[i];
        addItem(horumina::shell::IconFor(item.folder.kind), horumina::ShownText(item.folder.displayName));
        setItemData(static_cast<int>(i), item.level, kLevelRole);
    }
    setCurrentIndex(items_.empty() ? -1 : 0);
    passColourToList();
}

void TShellComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, palette().brush(QPalette::Base));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = field;
        focus.backgroundColor = palette().color(QPalette::Base);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // The text as an edit's text, never in a highlight that the field now covers.
    option.state &= ~QStyle::State_HasFocus;
    option.palette.setBrush(QPalette::ButtonText, palette().brush(QPalette::Text));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TShellComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        passColourToList();
}

void TShellComboBox::passColourToList()
{
    // The list's viewport holds a palette of its own too.
    for (QWidget* list : {static_cast<QWidget*>(view()), view()->viewport()}) {
        QPalette colours = list->palette();
        colours.setBrush(QPalette::Base, palette().brush(QPalette::Base));
        list->setPalette(colours);
    }
}

QString TShellComboBox::Path() const
{
    const horumina::shell::ShellFolder* folder = FolderAt(currentIndex());
    return folder ? horumina::PathText(horumina::shell::SelectedPath(*folder)) : QString();
}

const horumina::shell::ShellFolder* TShellComboBox::FolderAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size())
        return nullptr;
    return &items_[static_cast<std::size_t>(row)].folder;
}

int TShellComboBox::LevelAt(int row) const
{
    return row < 0 || static_cast<std::size_t>(row) >= items_.size()
               ? 0
               : items_[static_cast<std::size_t>(row)].level;
}
