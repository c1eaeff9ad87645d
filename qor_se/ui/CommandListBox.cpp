/*
 * Filters the command list by a typed prefix. The full list stays in m_entries, and SetPrefix()
 * rebuilds the visible items from it, so widening the prefix brings entries back. Each item
 * carries its catalogue index as user data, because its row changes with the filter.
 */
#include "qor_se/ui/CommandListBox.h"

#include <QKeyEvent>

CommandListBox::CommandListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit accepted(); });
}

void CommandListBox::SetEntries(const QList<QPair<QString, int>>& entries)
{
    m_entries = entries;
    // Applies the current prefix to the new entries, so a reload keeps the filter.
    SetPrefix(m_prefix);
}

void CommandListBox::SetPrefix(const QString& prefix)
{
    m_prefix = prefix;
    setUpdatesEnabled(false);
    clear();
    for (const auto& [text, index] : m_entries) {
        if (!text.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(text, this);
        item->setData(Qt::UserRole, index);
        item->setSizeHint(QSize(0, 16));
    }
    // With no match there is no current item, and SelectedCommand() gives -1.
    if (count() > 0)
        setCurrentRow(0);
    setUpdatesEnabled(true);
}

int CommandListBox::SelectedCommand() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void CommandListBox::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit accepted();
        return;
    case Qt::Key_Escape:
        emit cancelled();
        return;
    // Taken even when the prefix is empty, so it never reaches the base class.
    case Qt::Key_Backspace:
        if (!m_prefix.isEmpty())
            SetPrefix(m_prefix.chopped(1));
        return;
    default:
        break;
    }
    // Ctrl and Alt combinations are not typing; they go on to the base class, as do arrow keys.
    const QString t = e->text();
    if (t.size() == 1 && (t.at(0).isLetterOrNumber() || t.at(0) == QLatin1Char('_'))
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        SetPrefix(m_prefix + t);
        return;
    }
    QListWidget::keyPressEvent(e);
}

void CommandListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    // Losing the focus while hidden does not count as leaving.
    if (isVisible())
        emit left();
}
