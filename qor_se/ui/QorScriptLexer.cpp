/*
 * Turns a range of the document that Scintilla wants styled into one style per byte. styleText
 * moves the start back to the beginning of its line, fetches the state the previous line ended in
 * and passes the decoded text to StyleChunk. That method colours the engine lexer's tokens through
 * tokenStyle and the stretches between them through styleGap, while a parallel array records which
 * block comment each unit lies in. The line states stored for later calls come from this array, so
 * a comment running over several lines keeps its colour.
 */
#include "qor_se/ui/QorScriptLexer.h"

#include "qor_se/check/Lexer.h"
#include "qor_se/ui/ScriptEditor.h"
#include "qor_se/ui/TextPositions.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QPalette>

namespace {

// These values are stored as Scintilla line states and come back as StyleChunk's state. 0 has to
// mean no open comment, because a line whose state was never set reports 0 too.
enum BlockState { kNone = 0, kBrace = 1, kParenStar = 2 };

// Styles a stretch that the engine lexer skipped: blanks and comments.
// blockOut receives, per UTF-16 unit, the kind of block comment it is in.
void styleGap(const QString& text, int from, int to, QList<quint8>& styles, QList<quint8>& block)
{
    int i = from;
    while (i < to) {
        const QChar c = text.at(i);
        int end = i + 1;
        quint8 style = QorScriptLexer::Default;
        quint8 kind = kNone;
        if (c == QLatin1Char('{')) {
            // The search may run past the gap, so the end is held to its limit. In "a {x} b" the
            // gap runs from 1 up to 6, the brace closes at 4, and units 2 to 4 become Comment.
            const int close = int(text.indexOf(QLatin1Char('}'), i + 1));
            end = (close < 0 || close >= to) ? to : close + 1;
            style = QorScriptLexer::Comment;
            kind = kBrace;
        }
        else if (c == QLatin1Char('(') && i + 1 < to && text.at(i + 1) == QLatin1Char('*')) {
            // Searching from two units on keeps "(*)" from being closed by its own star.
            const int close = int(text.indexOf(QLatin1String("*)"), i + 2));
            end = (close < 0 || close + 2 > to) ? to : close + 2;
            style = QorScriptLexer::Comment;
            kind = kParenStar;
        }
        else if (c == QLatin1Char('/') && i + 1 < to && text.at(i + 1) == QLatin1Char('/')) {
            // Stops before the line end and leaves kind at kNone, so a line comment carries no
            // state into the next line.
            while (end < to && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
                ++end;
            style = QorScriptLexer::Comment;
        }
        for (int k = i; k < end; ++k) {
            styles[k] = style;
            block[k] = kind;
        }
        i = end;
    }
}

// The token's offset counts from the start of text, so text must be the string the token was cut
// from. Broken tokens take the style of what they began as, so a string still being typed stays in
// the string style.
quint8 tokenStyle(const qorcheck::Token& t, const QString& text, const QSet<QString>& commands)
{
    using qorcheck::TokenKind;
    switch (t.kind) {
    case TokenKind::Identifier:
        // Lower-casing the word makes command names match in any case; the set itself has to be
        // lower-case already.
        return commands.contains(text.mid(t.offset, t.length).toLower()) ? QorScriptLexer::Command
                                                                         : QorScriptLexer::Default;
    case TokenKind::IntegerLiteral:
    case TokenKind::RealLiteral:
    case TokenKind::ErrInvalidNumber:
        return QorScriptLexer::Number;
    case TokenKind::StringLiteral:
    case TokenKind::ErrUnterminatedString:
        return QorScriptLexer::String;
    case TokenKind::ErrUnterminatedComment:
        return QorScriptLexer::Comment;
    case TokenKind::ErrIllegalCharacter:
    case TokenKind::EndOfFile:
        return QorScriptLexer::Default;
    default:
        return qorcheck::isKeyword(t.kind) ? QorScriptLexer::Keyword : QorScriptLexer::Operator;
    }
}

} // namespace

QorScriptLexer::QorScriptLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
}

void QorScriptLexer::setCommandNames(const QSet<QString>& names)
{
    m_commands = names;
    if (editor())
        editor()->recolor();
}

QString QorScriptLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case Keyword:
        return QStringLiteral("Keyword");
    case String:
        return QStringLiteral("String");
    case Number:
        return QStringLiteral("Number");
    case Command:
        return QStringLiteral("Command");
    case Operator:
        return QStringLiteral("Operator");
    }
    return QString();
}

QColor QorScriptLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
    case String:
        return QColor(0x00, 0x00, 0x80); // navy
    case Command:
        return QColor(0x80, 0x80, 0x80); // gray, as the user keywords are drawn
    default:
        return QApplication::palette().color(QPalette::Text);
    }
}

QFont QorScriptLexer::defaultFont(int style) const
{
    QFont f = ScriptEditor::PaneFont();
    if (style == Keyword || style == Command)
        f.setBold(true);
    if (style == Comment)
        f.setItalic(true);
    return f;
}

QColor QorScriptLexer::defaultPaper(int) const
{
    return QApplication::palette().color(QPalette::Base);
}

QList<quint8> QorScriptLexer::StyleChunk(const QString& text, int state, QList<int>* lineEndStates) const
{
    const int n = int(text.size());
    QList<quint8> styles(n, Default);
    QList<quint8> block(n, kNone);
    int pos = 0;
    // A block comment left open by the previous line.
    if (state == kBrace || state == kParenStar) {
        // With state 1 and "x} y" the brace is at 1, so pos becomes 2 and lexing starts at the
        // blank. With no closing mark the whole chunk stays a comment and the loop below doesn't
        // run.
        const int close
            = state == kBrace ? int(text.indexOf(QLatin1Char('}'))) : int(text.indexOf(QLatin1String("*)")));
        pos = close < 0 ? n : close + (state == kBrace ? 1 : 2);
        for (int k = 0; k < pos; ++k) {
            styles[k] = Comment;
            block[k] = quint8(state);
        }
    }
    // The engine lexer stops at its first error token; resume after it.
    while (pos < n) {
        // Token offsets count from rest, hence the added pos: with pos 5, a token at offset 3 lies
        // at unit 8 of text.
        const QString rest = text.mid(pos);
        qorcheck::Lexer lexer(rest);
        const std::vector<qorcheck::Token> tokens = lexer.tokenize();
        int gapStart = 0;
        int resumeAt = int(rest.size());
        for (const qorcheck::Token& t : tokens) {
            if (t.kind == qorcheck::TokenKind::EndOfFile) {
                styleGap(text, pos + gapStart, pos + int(rest.size()), styles, block);
                break;
            }
            styleGap(text, pos + gapStart, pos + t.offset, styles, block);
            const quint8 s = tokenStyle(t, rest, m_commands);
            quint8 kind = kNone;
            if (t.kind == qorcheck::TokenKind::ErrUnterminatedComment)
                kind = rest.at(t.offset) == QLatin1Char('{') ? kBrace : kParenStar;
            // At least one unit, so that an error token of length zero still moves pos forward and
            // the loop ends.
            const int len = qMax(1, t.length);
            for (int k = pos + t.offset; k < pos + t.offset + len && k < n; ++k) {
                styles[k] = s;
                block[k] = kind;
            }
            gapStart = t.offset + len;
            if (qorcheck::isErrorToken(t.kind)) {
                resumeAt = gapStart;
                break;
            }
        }
        pos += resumeAt;
    }
    if (lineEndStates) {
        lineEndStates->clear();
        for (int k = 0; k < n; ++k) {
            const QChar c = text.at(k);
            // Counts CR LF once, at the LF, and a lone CR as a line end of its own, to agree with
            // Scintilla's line numbering.
            if (c == QLatin1Char('\n')
                || (c == QLatin1Char('\r') && (k + 1 >= n || text.at(k + 1) != QLatin1Char('\n'))))
                lineEndStates->append(block[k]);
        }
        // The last line when it is unfinished (the chunk ends inside it).
        if (n == 0 || (text.at(n - 1) != QLatin1Char('\n') && text.at(n - 1) != QLatin1Char('\r')))
            lineEndStates->append(n > 0 ? block[n - 1] : quint8(state));
    }
    return styles;
}

void QorScriptLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    const int firstLine = int(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, (unsigned long)start));
    const int from = int(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, (unsigned long)firstLine));
    const int state
        = firstLine > 0 ? int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, (unsigned long)(firstLine - 1))) : 0;
    QByteArray raw = ed->bytes(from, end);
    raw.truncate(end - from); // bytes() may carry a terminating zero
    const QString text = QString::fromUtf8(raw);
    QList<int> lineStates;
    const QList<quint8> styles = StyleChunk(text, state, &lineStates);

    // There is one more offset than there are units, the last being the byte length. A two-byte
    // letter such as é at unit 0 gives offsets 0 and 2, so both of its bytes get the same style.
    const QList<int> offsets = TextPositions::Utf8Offsets(text);
    const int byteLength = offsets.last();
    QByteArray byteStyles(byteLength, char(Default));
    for (int i = 0; i < text.size(); ++i)
        for (int b = offsets[i]; b < offsets[i + 1]; ++b)
            byteStyles[b] = char(styles[i]);
    ed->SendScintilla(QsciScintilla::SCI_STARTSTYLING, (unsigned long)from, 0L);
    ed->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, (unsigned long)byteLength, byteStyles.constData());
    // One state per line of the chunk; the last entry belongs to its last (possibly unfinished) line.
    for (int i = 0; i < lineStates.size(); ++i)
        ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, (unsigned long)(firstLine + i), long(lineStates[i]));
}
