#pragma once

#include <Qsci/qsciscintilla.h>

#include <QKeyCombination>
#include <QList>
#include <QString>

// The generic script pane: font, gutter with line numbers, the error-line
// marker of the syntax check, the quiet check's squiggle with its tool tip,
// and caret placement in the check's units. Everything that turns a line and
// column into a Scintilla position goes through TextPositions.
class ScriptEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);

    // "Courier New" 13 pixels (9.75 points at 96 dpi), or the system's fixed-pitch font where it is missing.
    static QFont PaneFont();

    // Marks line (from 0) as the error line; -1 removes the mark.
    void SetErrorLine(int line);
    int ErrorLine() const { return m_errorLine; }

    // Underlines the word at (line, column), both from 1 and counted in
    // characters as the check counts them, and keeps message as its tool
    // tip. An empty message removes the underline.
    void SetErrorUnderline(int line, int column, const QString& message);
    QString ErrorUnderlineMessage() const { return m_underlineMessage; }
    // The underlined range as document positions (bytes); false when none.
    bool ErrorUnderlineRange(int* from, int* to) const;

    // Moves the caret to (column, line), both from 1, clamped to the text.
    void SetCaretLineColumn(int line, int column);
    // The caret as (line from 1, column from 1) in the check's units.
    void CaretLineColumn(int* line, int* column) const;

    // The caret's line text (without its line break) and the caret's UTF-16
    // index into it.
    void CaretLine(QString* lineText, int* utf16Index) const;
    // Selects the count UTF-16 units of the caret's line just before the caret.
    void SelectBeforeCaret(int utf16Count);

    // The text with its line breaks as stored; SetScriptText replaces the
    // text (undoable) with line breaks made CR LF.
    QString ScriptText() const { return text(); }
    void SetScriptText(const QString& text);

    // Keys that the pane takes before the window's shortcuts; they arrive
    // through keyDown like every other key.
    void SetWindowKeys(const QList<QKeyCombination>& keys);

    bool event(QEvent* e) override;

signals:
    // Every key before the pane handles it (mmSyntaxKeyDown);
    // the handler sets *handled when it consumed the key.
    void keyDown(QKeyEvent* event, bool* handled);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showUnderlineTip(int position, int x, int y);

    int m_errorLine = -1;
    int m_errorMarker = -1;
    int m_errorArrow = -1;
    int m_indicator = -1;
    QString m_underlineMessage;
    QList<QKeyCombination> m_windowKeys;
};
