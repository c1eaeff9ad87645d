#pragma once

#include <QList>
#include <QListWidget>
#include <QPair>
#include <QString>

// The keyboard-driven command list lbCmdList: every catalogue
// command as its declaration without "procedure "/"function ", sorted,
// narrowed to the entries that start with a prefix (case ignored). Typing a
// word character narrows the list, Backspace widens it; Enter or a double
// click accepts, Escape cancels, losing the focus leaves.
class CommandListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CommandListBox(QWidget* parent = nullptr);

    // The full, sorted list: (entry text, catalogue index).
    void SetEntries(const QList<QPair<QString, int>>& entries);
    // Shows the entries starting with prefix and selects the first.
    void SetPrefix(const QString& prefix);
    QString Prefix() const { return m_prefix; }
    // The catalogue index of the selected entry, -1 when none.
    int SelectedCommand() const;

signals:
    void accepted();
    void cancelled();
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QList<QPair<QString, int>> m_entries;
    QString m_prefix;
};
