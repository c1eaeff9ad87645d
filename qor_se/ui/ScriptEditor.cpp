/*
 * Sets up the script pane and converts between the positions its callers use, such as lines and
 * columns from 1 or UTF-16 counts, and Scintilla's byte positions. An error can be shown in two
 * independent ways: markers on a whole line, or a squiggle whose message appears when the mouse
 * rests on it. Keys pass through event, which claims the registered ones from the shortcut system,
 * and then keyPressEvent, where listeners can consume them before the editor does.
 */
#include "qor_se/ui/ScriptEditor.h"

#include "qor_se/ui/TextPositions.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QToolTip>

using TextPositions::PositionFromLineChar;

ScriptEditor::ScriptEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(EolWindows);
    setFont(PaneFont());
    setMarginsFont(PaneFont());
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("00000"));
    setMarginWidth(1, 14);
    setMarginSensitivity(1, false);
    setTabWidth(4);
    setAutoIndent(true);
    setCaretLineVisible(false);
    setSelectionBackgroundColor(palette().color(QPalette::Highlight));
    setSelectionForegroundColor(palette().color(QPalette::HighlightedText));

    m_errorMarker = markerDefine(Background);
    setMarkerBackgroundColor(QColor(0xFF, 0xD0, 0xD0), m_errorMarker);
    m_errorArrow = markerDefine(RightArrow);
    setMarkerBackgroundColor(QColor(0xC0, 0x00, 0x00), m_errorArrow);
    setMarkerForegroundColor(QColor(0xC0, 0x00, 0x00), m_errorArrow);

    m_indicator = indicatorDefine(SquiggleIndicator);
    setIndicatorForegroundColor(QColor(0xE0, 0x00, 0x00), m_indicator);

    // Scintilla sends no dwell notifications until a time is set; here the mouse must rest for 400
    // ms.
    SendScintilla(SCI_SETMOUSEDWELLTIME, 400);
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, &ScriptEditor::showUnderlineTip);
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

// Falls back to the system's fixed font where Courier New isn't installed. The size comes from 13
// × 72 / 96 = 9.75 points.
QFont ScriptEditor::PaneFont()
{
    QFont f(QStringLiteral("Courier New"));
    if (!QFontDatabase::families().contains(f.family()))
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    // 13 pixels at 96 dpi; Scintilla sizes its styles in points.
    f.setPointSizeF(9.75);
    return f;
}

void ScriptEditor::SetErrorLine(int line)
{
    markerDeleteAll(m_errorMarker);
    markerDeleteAll(m_errorArrow);
    // Here line counts from 0, unlike in SetErrorUnderline. -1 or a line past the end just leaves
    // the old markers cleared.
    m_errorLine = (line >= 0 && line < lines()) ? line : -1;
    if (m_errorLine >= 0) {
        markerAdd(m_errorLine, m_errorMarker);
        markerAdd(m_errorLine, m_errorArrow);
    }
}

void ScriptEditor::SetErrorUnderline(int line, int column, const QString& message)
{
    // Both the clearing and the filling below act on the current indicator, so it is selected
    // first.
    SendScintilla(SCI_SETINDICATORCURRENT, m_indicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, long(SendScintilla(SCI_GETLENGTH)));
    m_underlineMessage = message;
    // The old mark is gone by now, so an empty message serves to remove the underline.
    if (message.isEmpty() || line < 1)
        return;
    const int lineIndex = qMin(line - 1, lines() - 1);
    int from = PositionFromLineChar(*this, lineIndex, qMax(0, column - 1));
    const int lineEnd = int(SendScintilla(SCI_GETLINEENDPOSITION, (unsigned long)lineIndex));
    const int lineStart = int(SendScintilla(SCI_POSITIONFROMLINE, (unsigned long)lineIndex));
    int to = int(SendScintilla(SCI_WORDENDPOSITION, (unsigned long)from, 1L));
    if (to <= from) // not on a word: the character there, or the one before the line's end
        to = int(SendScintilla(SCI_POSITIONAFTER, (unsigned long)from));
    // At the line's end the next position lies beyond the line break, so the last character before
    // the break is marked instead. On an empty line from and to coincide and nothing is drawn.
    if (to > lineEnd || to <= from) {
        to = lineEnd;
        from = lineEnd > lineStart ? int(SendScintilla(SCI_POSITIONBEFORE, (unsigned long)lineEnd)) : lineStart;
    }
    if (to > from)
        SendScintilla(SCI_INDICATORFILLRANGE, (unsigned long)from, long(to - from));
}

bool ScriptEditor::ErrorUnderlineRange(int* from, int* to) const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const unsigned long ind = (unsigned long)m_indicator;
    // INDICATOREND from 0 ends the run that holds 0: with no mark there, the mark starts where it ends.
    const long pos = SendScintilla(SCI_INDICATORVALUEAT, ind, 0L) ? 0 : SendScintilla(SCI_INDICATOREND, ind, 0L);
    if (pos >= length || !SendScintilla(SCI_INDICATORVALUEAT, ind, pos))
        return false;
    *from = int(pos);
    *to = int(SendScintilla(SCI_INDICATOREND, ind, pos));
    return true;
}

void ScriptEditor::showUnderlineTip(int position, int x, int y)
{
    if (position < 0 || m_underlineMessage.isEmpty())
        return;
    if (SendScintilla(SCI_INDICATORVALUEAT, (unsigned long)m_indicator, long(position)))
        QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), m_underlineMessage, viewport());
}

void ScriptEditor::SetCaretLineColumn(int line, int column)
{
    const int l = qBound(0, line - 1, qMax(0, lines() - 1));
    const int pos = PositionFromLineChar(*this, l, qMax(0, column - 1));
    SendScintilla(SCI_GOTOPOS, (unsigned long)pos);
}

void ScriptEditor::CaretLineColumn(int* line, int* column) const
{
    int l = 0, c = 0;
    TextPositions::LineCharFromPosition(*this, int(SendScintilla(SCI_GETCURRENTPOS)), &l, &c);
    *line = l + 1;
    *column = c + 1;
}

void ScriptEditor::CaretLine(QString* lineText, int* utf16Index) const
{
    int l = 0, c = 0;
    TextPositions::LineCharFromPosition(*this, int(SendScintilla(SCI_GETCURRENTPOS)), &l, &c);
    QString t = text(l);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    *lineText = t;
    *utf16Index = TextPositions::Utf16FromCharIndex(t, c);
}

void ScriptEditor::SelectBeforeCaret(int utf16Count)
{
    QString lineText;
    int index = 0;
    CaretLine(&lineText, &index);
    const int caret = int(SendScintilla(SCI_GETCURRENTPOS));
    // Scintilla moves by characters, so the UTF-16 count is converted. With "ab" and one surrogate
    // pair before the caret, index is 4, and a count of 3 gives 3 - 1 = 2 characters. The lower
    // bound of 0 keeps the selection on the caret's line.
    const int chars = TextPositions::CharIndexFromUtf16(lineText, index)
        - TextPositions::CharIndexFromUtf16(lineText, qMax(0, index - utf16Count));
    const long anchor = chars > 0 ? SendScintilla(SCI_POSITIONRELATIVE, (unsigned long)caret, long(-chars)) : caret;
    SendScintilla(SCI_SETSEL, (unsigned long)anchor, long(caret));
}

void ScriptEditor::SetScriptText(const QString& t)
{
    QString normal = t;
    // CR LF is folded first, or its CR would become a second line break. "a\r\nb\rc" ends up as
    // three lines joined by CR LF.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Select all and replace keeps the change undoable, unlike setText().
    SendScintilla(SCI_SETSEL, 0UL, long(SendScintilla(SCI_GETLENGTH)));
    replaceSelectedText(normal);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void ScriptEditor::SetWindowKeys(const QList<QKeyCombination>& keys)
{
    m_windowKeys = keys;
}

bool ScriptEditor::event(QEvent* e)
{
    // The window's keys (mmSyntaxKeyDown and the context menu's shortcuts)
    // reach the pane before the main menu's shortcuts see them
    // lets the focused control's context menu win.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (m_windowKeys.contains(k->keyCombination())) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

void ScriptEditor::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    // Receivers answer through a pointer to this local variable, so they have to be connected
    // directly; a queued slot would run after the variable is gone.
    emit keyDown(e, &handled);
    if (handled) {
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}
