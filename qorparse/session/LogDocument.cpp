#include "qorparse/session/LogDocument.h"

#include "qorparse/common/AnalyserTexts.h"

#include <QFile>

#include <cstring>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace {

// libxml2 reports in its own codes; the two damage kinds get the codes the
// repairs are keyed on, anything else keeps libxml2's number.
int publicCode(int nativeCode)
{
    switch (nativeCode) {
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_ENCODING:
        return LogDocument::kInvalidCharacter;
    case XML_ERR_SPACE_REQUIRED:
        return LogDocument::kMissingWhiteSpace;
    default:
        return nativeCode;
    }
}

void silentError(void*, const char*, ...) { }

// The first error names the damage; later ones are its consequences.
struct FirstError {
    int code = 0;
    QString message;
};

void recordFirstError(void* user, xmlErrorPtr e)
{
    auto* first = static_cast<FirstError*>(user);
    if (e && e->level >= XML_ERR_ERROR && first->code == 0) {
        first->code = e->code;
        first->message = QString::fromUtf8(e->message ? e->message : "").trimmed();
    }
}

// No QOR report declares entities; a file that does is refused at its first
// declaration, before any reference to it can multiply its size.
thread_local bool t_entityDeclared = false;

void refuseEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    t_entityDeclared = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

} // namespace

QString XmlNode::name() const
{
    if (!m_node)
        return QString();
    switch (m_node->type) {
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_PI_NODE:
    default:
        break;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(m_node->name));
}

QString XmlNode::xml() const
{
    if (!m_node)
        return QString();
    if (m_node->type == XML_COMMENT_NODE)
        return QStringLiteral("<!--") + QString::fromUtf8(reinterpret_cast<const char*>(m_node->content))
            + QStringLiteral("-->");
    if (m_node->type == XML_PI_NODE && m_node->content == nullptr)
        return QStringLiteral("<?xml?>");
    return QStringLiteral("<") + name() + QStringLiteral(">");
}

const std::vector<_xmlNode*>& XmlNode::children() const
{
    return m_doc->childrenOf(m_node);
}

int XmlNode::childCount() const
{
    return m_node ? int(children().size()) : 0;
}

XmlNode XmlNode::child(int index) const
{
    if (!m_node)
        return {};
    const auto& c = children();
    if (index < 0 || size_t(index) >= c.size())
        return {};
    return XmlNode(m_doc, c[size_t(index)]);
}

XmlNode XmlNode::findChild(const QString& name) const
{
    if (!m_node)
        return {};
    const QByteArray n = name.toUtf8();
    for (_xmlNode* c : children())
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, reinterpret_cast<const xmlChar*>(n.constData())))
            return XmlNode(m_doc, c);
    return {};
}

namespace {

// The attribute as xmlHasProp finds it; the element's own attributes are
// walked here, without a call per name, and only a document with a DTD,
// which may declare defaults, goes through libxml2.
xmlAttrPtr findAttribute(xmlNodePtr node, const char* name)
{
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        const char* n = reinterpret_cast<const char*>(a->name);
        if (n[0] == name[0] && std::strcmp(n, name) == 0)
            return a;
    }
    if (node->doc && (node->doc->intSubset || node->doc->extSubset))
        return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name));
    return nullptr;
}

// The value's bytes when it is one text node, as nearly every value is.
const char* plainValue(xmlAttrPtr a)
{
    if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE)
        return reinterpret_cast<const char*>(a->children->content);
    return nullptr;
}

} // namespace

std::optional<QString> XmlNode::attribute(const char* name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    xmlAttrPtr a = findAttribute(m_node, name);
    if (!a)
        return std::nullopt;
    if (const char* plain = plainValue(a))
        return QString::fromUtf8(plain);
    // References stay as written (inLine 0): a read never grows beyond the file's own bytes.
    xmlChar* v = xmlNodeListGetString(m_node->doc, a->children, 0);
    QString out = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString(QLatin1String(""));
    xmlFree(v);
    return out;
}

bool XmlNode::usable(const char* name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return false;
    xmlAttrPtr a = findAttribute(m_node, name);
    if (!a)
        return false;
    // Decoding never turns bytes into nothing: a plain value is usable when
    // it has a byte.
    if (const char* plain = plainValue(a))
        return plain[0] != 0;
    const auto v = attribute(name);
    return v && !v->isEmpty();
}

bool XmlNode::equals(const char* name, const QString& value) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return false;
    xmlAttrPtr a = findAttribute(m_node, name);
    if (!a)
        return false;
    const char* plain = plainValue(a);
    if (!plain) {
        const auto v = attribute(name);
        return v && *v == value;
    }
    // Compared in place while the bytes are ASCII: up to there each byte is
    // one character of the decoded value.
    const qsizetype n = value.size();
    const QChar* q = value.constData();
    for (qsizetype i = 0;; ++i) {
        const auto c = static_cast<unsigned char>(plain[i]);
        if (c >= 0x80)
            return QString::fromUtf8(plain) == value;
        if (i == n)
            return c == 0;
        if (c == 0 || c != q[i].unicode())
            return false;
    }
}

LogDocument::LogDocument() = default;

LogDocument::~LogDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

std::optional<LogDocument::ParseError> LogDocument::load(const QString& path)
{
    // The parser reads the file itself, a piece at a time: a report is
    // never held twice (our bytes and the parser's copy of them) while its
    // tree is built.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ParseError { -1, -1, f.errorString() };
    const QByteArray head = f.read(8);
    if (!f.seek(0))
        return ParseError { -1, -1, f.errorString() };

    xmlSetGenericErrorFunc(nullptr, silentError);
    FirstError first;
    xmlSetStructuredErrorFunc(&first, recordFirstError);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        return ParseError { -1, -1, analyserText(AnalyserText::XmlOutOfMemory) };
    }
    ctxt->sax->entityDecl = refuseEntityDeclaration;
    t_entityDeclared = false;
    // No network, no DTD loading, no entity substitution.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlCtxtReadFd(ctxt, f.handle(), QFile::encodeName(path).constData(), nullptr, options);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (t_entityDeclared) {
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return ParseError { -1, -1, analyserText(AnalyserText::XmlEntitiesRefused) };
    }
    if (!doc || !ctxt->wellFormed || first.code != 0) {
        const int native = first.code ? first.code : XML_ERR_DOCUMENT_EMPTY;
        ParseError err { publicCode(native), native, first.message };
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return err;
    }
    xmlFreeParserCtxt(ctxt);

    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = doc;
    m_childCache.clear();
    m_lastParent = nullptr;
    m_lastChildren = nullptr;
    m_docChildren.clear();
    // The declaration is a node of its own in the document model the passes
    // expect; libxml2 keeps it as a property of the document instead.
    m_hasDeclaration = head.startsWith("<?xml") || head.startsWith("\xEF\xBB\xBF<?xml");
    if (m_hasDeclaration)
        m_docChildren.push_back(nullptr);
    for (xmlNodePtr c = doc->children; c; c = c->next)
        if (c->type != XML_DTD_NODE)
            m_docChildren.push_back(c);
    return std::nullopt;
}

int LogDocument::documentChildCount() const
{
    return int(m_docChildren.size());
}

XmlNode LogDocument::documentChild(int index) const
{
    if (index < 0 || size_t(index) >= m_docChildren.size())
        return {};
    if (m_docChildren[size_t(index)] == nullptr) {
        // The declaration: a processing instruction node of its own, with no
        // children and no attributes.
        static xmlNode declaration = [] {
            xmlNode n {};
            n.type = XML_PI_NODE;
            n.name = reinterpret_cast<const xmlChar*>("xml");
            return n;
        }();
        return XmlNode(this, &declaration);
    }
    return XmlNode(this, m_docChildren[size_t(index)]);
}

const std::vector<_xmlNode*>& LogDocument::childrenOf(_xmlNode* node) const
{
    // A pass walks one section child by child: the last node asked for is
    // nearly always the one asked for again.
    if (node == m_lastParent)
        return *m_lastChildren;
    auto it = m_childCache.find(node);
    if (it == m_childCache.end()) {
        std::vector<_xmlNode*> v;
        if (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE)
            for (xmlNodePtr c = node->children; c; c = c->next)
                v.push_back(c);
        it = m_childCache.emplace(node, std::move(v)).first;
    }
    m_lastParent = node;
    m_lastChildren = &it->second;
    return it->second;
}
