#include "shell/TShellComboBox.h"

#include "shell/ShellIcons.h"
#include "shell/WindowText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStandardItemModel>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <optional>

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

// Finds each line's icon when it is first asked for. Under a desktop icon
// theme finding one takes long (the style walks the theme's folders for
// names it lacks), and the closed box shows only the selected line's icon:
// the others are found when the list opens.
class LazyIconModel : public QStandardItemModel {
public:
    LazyIconModel(const std::vector<horumina::shell::FolderBoxItem>& items, QObject* parent)
        : QStandardItemModel(parent), icons_(items.size())
    {
        // Its own copy: the box's list goes before the box's children do.
        for (const horumina::shell::FolderBoxItem& item : items)
            kinds_.push_back(item.folder.kind);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DecorationRole || !index.isValid() || index.parent().isValid() ||
            static_cast<std::size_t>(index.row()) >= kinds_.size())
            return QStandardItemModel::data(index, role);
        std::optional<QIcon>& icon = icons_[static_cast<std::size_t>(index.row())];
        if (!icon)
            icon = horumina::shell::IconFor(kinds_[static_cast<std::size_t>(index.row())]);
        return *icon;
    }

private:
    std::vector<horumina::shell::FolderKind> kinds_;
    mutable std::vector<std::optional<QIcon>> icons_;
};

}  // namespace

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent), items_(horumina::shell::FolderBoxItems())
{
    setEditable(false);
    setMaxVisibleItems(8);
    fill();
    setCurrentIndex(items_.empty() ? -1 : 0);
}

void TShellComboBox::fill()
{
    // The box lets go of a model of its own when it takes the next one.
    setModel(new LazyIconModel(items_, this));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const horumina::shell::FolderBoxItem& item = items_[i];
        addItem(horumina::ShownText(item.folder.displayName));
        setItemData(static_cast<int>(i), item.level, kLevelRole);
    }
}

namespace {

// Whether `folder` lies inside `outer` (or is it); paths in the handed-out
// form, where a separator is "/" on POSIX and "\\" on Windows.
std::optional<std::string_view> inside(std::string_view folder, std::string_view outer)
{
    if (outer.empty() || folder.substr(0, outer.size()) != outer)
        return std::nullopt;
    std::string_view rest = folder.substr(outer.size());
    const bool outerEndsInSeparator = outer.back() == '/' || outer.back() == '\\';
    if (rest.empty() || outerEndsInSeparator)
        return rest;
    const char separator = folder.find('/') != std::string_view::npos ? '/' : '\\';
    if (rest.front() != separator)
        return std::nullopt;
    return rest.substr(1);
}

}  // namespace

void TShellComboBox::SelectFolder(const QString& path)
{
    using horumina::shell::FolderBoxItem;
    const horumina::shell::ShellFolder folder = horumina::shell::ResolveFolderPath(horumina::Utf8(path));

    // The folders shown for an earlier such choice go.
    std::erase_if(items_, [](const FolderBoxItem& item) { return item.shownForChoice; });

    // The deepest listed folder that holds it (the Desktop before the drive
    // that holds the Desktop, when both are as deep).
    std::optional<std::size_t> best;
    std::string_view rest;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const horumina::shell::ShellFolder& listed = items_[i].folder;
        if (listed.isVirtual())
            continue;
        const std::optional<std::string_view> below = inside(folder.path, listed.path);
        if (below && (!best || below->size() < rest.size())) {
            best = i;
            rest = *below;
        }
    }

    std::size_t selected = best.value_or(items_.size());
    if (!best) {
        // Nothing listed holds it (a network share): it stands on its own.
        FolderBoxItem item;
        item.folder = folder;
        item.level = 1;
        item.shownForChoice = true;
        items_.push_back(std::move(item));
    } else if (!rest.empty()) {
        // The folders between, one line each, one level deeper each.
        const char separator = folder.path.find('/') != std::string::npos ? '/' : '\\';
        std::vector<FolderBoxItem> chain;
        std::string at = items_[*best].folder.path;
        int level = items_[*best].level;
        for (std::size_t begin = 0; begin <= rest.size();) {
            std::size_t end = rest.find(separator, begin);
            if (end == std::string_view::npos)
                end = rest.size();
            const std::string name(rest.substr(begin, end - begin));
            at = horumina::shell::ChildPath(at, name);
            FolderBoxItem item;
            item.folder = {horumina::shell::FolderKind::Folder, at, name};
            item.level = ++level;
            item.shownForChoice = true;
            chain.push_back(std::move(item));
            begin = end + 1;
        }
        chain.back().folder = folder;
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(*best) + 1, chain.begin(), chain.end());
        selected = *best + chain.size();
    }
    fill();
    setCurrentIndex(static_cast<int>(selected));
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
    if (event->type() == QEvent::PaletteChange && listReady_)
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

void TShellComboBox::showPopup()
{
    // The drop-down list (a view in a window of its own) is set up when it is
    // first opened: the closed box draws the same without it, and making it
    // (which a style sheet forces) held up the main window's first paint.
    if (!listReady_) {
        listReady_ = true;
        // Styles that open the list over the box ignore the line count; a
        // plain list keeps it.
        setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        setItemDelegate(new LevelDelegate(this));
        view()->setIconSize(iconSize());  // the list's icons as small as the box's
        passColourToList();
    }
    QComboBox::showPopup();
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
