#pragma once

#include "common/StringList.h"
#include "qorparse/session/Reason.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the analyser shows, kept apart from any widget: the window renders it,
// the command line writes it out. The engine only ever writes here.
enum class MessageIcon { Information, Warning, Error };

struct FindingLine {
    QString text;
    QString color; // "#rrggbb", or empty for the pane's default colour
};

struct MessageRecord {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Warning;
};

// Message boxes and progress go through this seam: the window shows a box and
// a bar, the command line prints, tests record.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual void messageBox(const QString& caption, const QString& text, MessageIcon icon) = 0;
    virtual void progressChanged(int position, int maximum) { }
};

struct PanesModel {
    static constexpr int kPanelCount = 9;

    QStringList script; // RichEdit1
    // Why each script line is there, line by line as the composer wrote
    // them; lines written before the composer have none.
    QList<ReasonList> scriptReasons;
    QStringList log; // RichEdit2
    QList<FindingLine> findings; // RichEdit3
    std::array<QString, kPanelCount> status;
    bool htmIndicator = false;
    bool xmlIndicator = false;
    bool logButtonEnabled = false; // Button4 "Показать лог анализа"
    int progressPosition = 0;
    int progressMaximum = 0;
    QList<MessageRecord> messages;

    PanesModel();

    void addFinding(const QString& text, const QString& color = QString());
    // Adds text to the findings pane the way a rich edit takes a multi-line
    // text: one entry per line.
    void addFindingText(const QString& text, const QString& color = QString());
    // A list's lines as addFindingText takes the list's text, without
    // joining them first: each item one entry, or one per line it holds.
    void addFindingLines(const StringList& list, const QString& color = QString());
};

// Colours used in the findings pane.
namespace PaneColor {
inline const QString Red = QStringLiteral("#ff0000");
inline const QString Blue = QStringLiteral("#0000ff");
inline const QString Green = QStringLiteral("#008000");
inline const QString Maroon = QStringLiteral("#800000");
inline const QString Purple = QStringLiteral("#800080");
}
