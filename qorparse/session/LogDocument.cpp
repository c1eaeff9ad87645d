#include "qorparse/session/LogDocument.h"

#include "qorparse/common/AnalyserTexts.h"

#include <QFile>

#include <cstring>

#include <libxml/SAX2.h>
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

// An element goes into the tree without its attributes; they are kept
// beside it, each value decoded as libxml2 would have stored it: a value
// holding a reference is read through the same routine its tree builder
// uses, and every other value is its bytes.
void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
    int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    const int depth = ctxt->nodeNr;
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, 0, 0, nullptr);
    // Attributes that only a DTD default supplies were never in the tree.
    const int own = attributeCount - defaultedCount;
    if (ctxt->nodeNr != depth + 1 || own <= 0)
        return;
    auto& parsed = *static_cast<LogDocument::ParsedAttributes*>(ctxt->_private);
    const auto first = uint32_t(parsed.values.size());
    for (int i = 0; i < own; ++i) {
        const xmlChar* const* a = attributes + 5 * i;
        const auto* value = reinterpret_cast<const char*>(a[3]);
        const auto length = int(a[4] - a[3]);
        QString decoded;
        if (std::memchr(value, '&', size_t(length))) {
            xmlNodePtr list = xmlStringLenGetNodeList(ctxt->myDoc, a[3], length);
            if (list && !list->next && list->type == XML_TEXT_NODE)
                decoded = QString::fromUtf8(reinterpret_cast<const char*>(list->content));
            else {
                xmlChar* v = xmlNodeListGetString(ctxt->myDoc, list, 0);
                decoded = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString(QLatin1String(""));
                xmlFree(v);
            }
            xmlFreeNodeList(list);
        }
        else
            decoded = length ? QString::fromUtf8(value, length) : QString(QLatin1String(""));
        parsed.values.push_back({ reinterpret_cast<const char*>(a[0]), std::move(decoded) });
    }
    parsed.spans.emplace_back(first, uint32_t(own));
    ctxt->node->_private = reinterpret_cast<void*>(uintptr_t(parsed.spans.size()));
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

// An attribute no element carries, as a document with a DTD may declare it
// with a default: libxml2 finds the declaration, whose value reads as empty.
// Only such documents come here.
xmlAttrPtr declaredAttribute(xmlNodePtr node, const char* name)
{
    if (node->doc && (node->doc->intSubset || node->doc->extSubset))
        return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name));
    return nullptr;
}

QString declaredValue(xmlNodePtr node, xmlAttrPtr a)
{
    if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE)
        return QString::fromUtf8(reinterpret_cast<const char*>(a->children->content));
    // References stay as written (inLine 0): a read never grows beyond the file's own bytes.
    xmlChar* v = xmlNodeListGetString(node->doc, a->children, 0);
    QString out = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString(QLatin1String(""));
    xmlFree(v);
    return out;
}

} // namespace

const LogDocument::Attribute* LogDocument::findAttribute(const _xmlNode* node, const char* name) const
{
    const auto span = reinterpret_cast<uintptr_t>(node->_private);
    if (span == 0 || span > m_attributes.spans.size())
        return nullptr;
    const auto [first, count] = m_attributes.spans[span - 1];
    for (const Attribute *a = m_attributes.values.data() + first, *end = a + count; a != end; ++a)
        if (a->name[0] == name[0] && std::strcmp(a->name, name) == 0)
            return a;
    return nullptr;
}

std::optional<QString> XmlNode::attribute(const char* name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    if (const auto* a = m_doc->findAttribute(m_node, name))
        return a->value;
    if (xmlAttrPtr d = declaredAttribute(m_node, name))
        return declaredValue(m_node, d);
    return std::nullopt;
}

bool XmlNode::usable(const char* name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return false;
    if (const auto* a = m_doc->findAttribute(m_node, name))
        return !a->value.isEmpty();
    xmlAttrPtr d = declaredAttribute(m_node, name);
    return d && !declaredValue(m_node, d).isEmpty();
}

bool XmlNode::equals(const char* name, const QString& value) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return false;
    if (const auto* a = m_doc->findAttribute(m_node, name))
        return a->value == value;
    xmlAttrPtr d = declaredAttribute(m_node, name);
    return d && declaredValue(m_node, d) == value;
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
    ctxt->sax->startElementNs = startElement;
    ParsedAttributes parsed;
    ctxt->_private = &parsed;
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
    m_attributes = std::move(parsed);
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
