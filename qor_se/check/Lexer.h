#pragma once

#include "qor_se/check/Token.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace qorcheck {

// Splits script text into tokens. Comments ({ }, (* *), //) and blanks are
// skipped; a string literal joins its quoted parts and #nn character codes when
// they touch. Faults (an unterminated string or comment, a character that is no
// part of the language, a malformed number) become error tokens: the lexer
// never reports, the parser decides. The last token is always EndOfFile.
class Lexer {
public:
    explicit Lexer(const QString& source);

    std::vector<Token> tokenize();

private:
    Token next();
    void skipBlanksAndComments(Token& errorOut, bool& failed);
    void newLine(int breakLength);
    void stamp(Token& t, int start) const;
    Token lexNumber(int start);
    Token lexHexNumber(int start);
    Token lexString(int start);
    Token lexIdentifier(int start);

    const QChar* m_text; // the caller's text, which outlives the lexer
    int m_size;
    int m_pos = 0;
    int m_line = 1;
    int m_lineStart = 0;
    int m_surrogatesInLine = 0; // low surrogates seen on this line, so columns count characters
};

TokenKind keywordKind(QStringView identifier);

} // namespace qorcheck
