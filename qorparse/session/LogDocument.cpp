#include "qorparse/session/LogDocument.h"

#include "qorparse/common/AnalyserTexts.h"

#include <QFile>

#include <cstring>
#include <string_view>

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

// Whether the file opens with an XML declaration, in UTF-8 or UTF-16 of
// either byte order, with or without a byte-order mark.
bool startsWithDeclaration(const QByteArray& head)
{
    using namespace std::string_view_literals;
    for (const std::string_view opening : { "<?xml"sv, "\xEF\xBB\xBF<?xml"sv, "<\0?\0x\0m\0l\0"sv,
             "\xFF\xFE<\0?\0x\0m\0l\0"sv, "\0<\0?\0x\0m\0l"sv, "\xFE\xFF\0<\0?\0x\0m\0l"sv })
        if (head.startsWith(QByteArrayView(opening.data(), qsizetype(opening.size()))))
            return true;
    return false;
}

// The first error names the damage; later ones are its consequences.
struct FirstError {
    int code = 0;
    QString message;
};

// A byte that no XML text may hold. Where one stands between two attributes
// the parser first misses the blank there, yet the damage is the byte.
bool forbiddenByteAt(const xmlParserCtxt* parser)
{
    const xmlParserInput* in = parser ? parser->input : nullptr;
    if (!in || !in->cur || !in->end || in->cur >= in->end)
        return false;
    const xmlChar b = *in->cur;
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r';
}

void recordFirstError(void* user, xmlErrorPtr e)
{
    auto* first = static_cast<FirstError*>(user);
    if (e && e->level >= XML_ERR_ERROR && first->code == 0) {
        first->code = e->code;
        if (e->code == XML_ERR_SPACE_REQUIRED && forbiddenByteAt(static_cast<const xmlParserCtxt*>(e->ctxt)))
            first->code = XML_ERR_INVALID_CHAR;
        first->message = QString::fromUtf8(e->message ? e->message : "").trimmed();
    }
}

// Builds, beside libxml2's tree, what LogDocument keeps of it. Each SAX
// event first goes to libxml2's own tree builder; a node it adds to an open
// element is then listed as that element's child.
class TreeBuilder {
public:
    explicit TreeBuilder(xmlSAXHandler& sax)
        : m_characters(sax.characters)
        , m_cdata(sax.cdataBlock)
        , m_comment(sax.comment)
        , m_instruction(sax.processingInstruction)
        , m_reference(sax.reference)
    {
        sax.startElementNs = startElement;
        sax.endElementNs = endElement;
        sax.characters = characters;
        sax.cdataBlock = cdata;
        sax.comment = comment;
        sax.processingInstruction = instruction;
        sax.reference = reference;
        sax.entityDecl = refuseEntity;
    }

    LogDocument::Parsed parsed;
    // No QOR report declares entities; a file that does is refused at its
    // first declaration, before any reference to it can multiply its size.
    bool entityDeclared = false;

private:
    static TreeBuilder& of(void* context) { return *static_cast<TreeBuilder*>(parserOf(context)->_private); }
    static xmlParserCtxtPtr parserOf(void* context) { return static_cast<xmlParserCtxtPtr>(context); }

    static void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
    {
        of(context).entityDeclared = true;
        xmlStopParser(parserOf(context));
    }

    // Lists the node libxml2 just added under parent, if it added one: a
    // text merged into the text before it adds none.
    void listAdded(const xmlNode* parent, const xmlNode* lastBefore, uint32_t attributes = 0)
    {
        if (parent && parent->last != lastBefore && !m_open.empty() && m_open.back().first == parent)
            m_open.back().second.push_back({ parent->last, attributes });
    }
    template <class Call> static void added(void* context, Call call)
    {
        xmlNodePtr parent = parserOf(context)->node;
        const xmlNode* before = parent ? parent->last : nullptr;
        call();
        of(context).listAdded(parent, before);
    }

    // An element goes into the tree without its attributes; they are kept
    // beside it, each value decoded as libxml2 would have stored it: a value
    // holding a reference is read through the same routine its tree builder
    // uses, and every other value is its bytes.
    static void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
        int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
        const xmlChar** attributes)
    {
        xmlParserCtxtPtr ctxt = parserOf(context);
        TreeBuilder& b = of(context);
        xmlNodePtr parent = ctxt->node;
        const xmlNode* before = parent ? parent->last : nullptr;
        const int depth = ctxt->nodeNr;
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, 0, 0, nullptr);
        if (ctxt->nodeNr != depth + 1)
            return;
        xmlNodePtr element = ctxt->node;
        // Attributes that only a DTD default supplies were never in the tree.
        const int own = attributeCount - defaultedCount;
        uint32_t span = 0;
        if (own > 0) {
            LogDocument::Parsed& parsed = b.parsed;
            const auto first = uint32_t(parsed.values.size());
            for (int i = 0; i < own; ++i) {
                const xmlChar* const* a = attributes + 5 * i;
                parsed.values.push_back(
                    { reinterpret_cast<const char*>(a[0]), decodedValue(ctxt->myDoc, a[3], int(a[4] - a[3])) });
            }
            parsed.spans.emplace_back(first, uint32_t(own));
            span = uint32_t(parsed.spans.size());
            element->_private = reinterpret_cast<void*>(uintptr_t(span));
        }
        b.listAdded(parent, before, span);
        b.m_open.emplace_back(element, std::vector<XmlChild>());
    }

    static void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
    {
        TreeBuilder& b = of(context);
        const xmlNode* closing = parserOf(context)->node;
        xmlSAX2EndElementNs(context, localName, prefix, uri);
        if (b.m_open.empty() || b.m_open.back().first != closing)
            return;
        if (!b.m_open.back().second.empty())
            b.parsed.children.emplace(closing, std::move(b.m_open.back().second));
        b.m_open.pop_back();
    }

    static QString decodedValue(xmlDocPtr doc, const xmlChar* value, int length)
    {
        if (!std::memchr(value, '&', size_t(length)))
            return length ? QString::fromUtf8(reinterpret_cast<const char*>(value), length)
                          : QString(QLatin1String(""));
        xmlNodePtr list = xmlStringLenGetNodeList(doc, value, length);
        QString decoded;
        if (list && !list->next && list->type == XML_TEXT_NODE)
            decoded = QString::fromUtf8(reinterpret_cast<const char*>(list->content));
        else {
            xmlChar* v = xmlNodeListGetString(doc, list, 0);
            decoded = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString(QLatin1String(""));
            xmlFree(v);
        }
        xmlFreeNodeList(list);
        return decoded;
    }

    static void characters(void* context, const xmlChar* text, int length)
    {
        added(context, [&] { of(context).m_characters(context, text, length); });
    }
    static void cdata(void* context, const xmlChar* text, int length)
    {
        added(context, [&] { of(context).m_cdata(context, text, length); });
    }
    static void comment(void* context, const xmlChar* text)
    {
        added(context, [&] { of(context).m_comment(context, text); });
    }
    static void instruction(void* context, const xmlChar* target, const xmlChar* data)
    {
        added(context, [&] { of(context).m_instruction(context, target, data); });
    }
    static void reference(void* context, const xmlChar* name)
    {
        added(context, [&] { of(context).m_reference(context, name); });
    }

    charactersSAXFunc m_characters;
    cdataBlockSAXFunc m_cdata;
    commentSAXFunc m_comment;
    processingInstructionSAXFunc m_instruction;
    referenceSAXFunc m_reference;
    std::vector<std::pair<const xmlNode*, std::vector<XmlChild>>> m_open;
};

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

XmlNode::XmlNode(const LogDocument* doc, _xmlNode* node)
    : m_doc(doc)
    , m_node(node)
    , m_attributes(node ? uint32_t(reinterpret_cast<uintptr_t>(node->_private)) : 0)
{
}

const std::vector<XmlChild>& XmlNode::children() const
{
    return m_doc->childrenOf(m_node);
}

// Only elements have attributes kept: an element known by them is one
// without reading its node.
inline bool XmlNode::isElement() const
{
    return m_node && (m_attributes != 0 || m_node->type == XML_ELEMENT_NODE);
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
    for (const XmlChild& c : children())
        if (c.node->type == XML_ELEMENT_NODE
            && xmlStrEqual(c.node->name, reinterpret_cast<const xmlChar*>(n.constData())))
            return XmlNode(m_doc, c);
    return {};
}

namespace {

// An attribute no element carries, as a document with a DTD may declare it
// with a default: libxml2 finds the declaration, whose value reads as empty.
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

LogDocument::KnownName LogDocument::learnName(AttributeName name) const
{
    if (!m_doc || !m_doc->dict)
        return { name.text(), nullptr, 0 };
    // A name the document never read gets a text that is not the
    // dictionary's copy of anything.
    static const char kAbsent[] = "";
    const xmlChar* held = xmlDictExists(m_doc->dict, reinterpret_cast<const xmlChar*>(name.text()), -1);
    return { name.text(), held ? reinterpret_cast<const char*>(held) : kAbsent, 0 };
}

// Nearly every read finds the name where it sat in the record read before;
// that test is made where the attribute is asked for, without a call.
inline const LogDocument::Attribute* LogDocument::findAttribute(uint32_t span, AttributeName name) const
{
    if (span != 0 && span <= m_parsed.spans.size()) {
        const auto [first, count] = m_parsed.spans[span - 1];
        const Attribute* const begin = m_parsed.values.data() + first;
        const KnownName& known = m_names[nameSlot(name)];
        if (known.spelling == name.text() && known.own && known.at < count && begin[known.at].name == known.own)
            return begin + known.at;
    }
    return searchAttribute(span, name);
}

const LogDocument::Attribute* LogDocument::searchAttribute(uint32_t span, AttributeName name) const
{
    if (span == 0 || span > m_parsed.spans.size())
        return nullptr;
    const auto [first, count] = m_parsed.spans[span - 1];
    const Attribute* const begin = m_parsed.values.data() + first;
    KnownName& known = m_names[nameSlot(name)];
    if (known.spelling != name.text())
        known = learnName(name);
    if (!known.own) {
        for (const Attribute* a = begin; a != begin + count; ++a)
            if (std::strcmp(a->name, name.text()) == 0)
                return a;
        return nullptr;
    }
    // The parser gives every attribute the dictionary's copy of its name.
    for (uint32_t i = 0; i < count; ++i) {
        if (begin[i].name == known.own) {
            known.at = i;
            return begin + i;
        }
    }
    return nullptr;
}

void LogDocument::prefetchAttributes(uint32_t span) const
{
    if (span == 0 || span > m_parsed.spans.size())
        return;
    const auto [first, count] = m_parsed.spans[span - 1];
    // Both pointers sit in the value itself: asking for the text's header
    // (which a copy counts on) and its characters reads nothing else.
    for (const Attribute *a = m_parsed.values.data() + first, *end = a + count; a != end; ++a) {
        __builtin_prefetch(a->value.constData());
        __builtin_prefetch(const_cast<QString&>(a->value).data_ptr().d_ptr());
    }
}

void XmlNode::prefetch() const
{
    if (m_doc)
        m_doc->prefetchAttributes(m_attributes);
}

std::optional<QString> XmlNode::attribute(AttributeName name) const
{
    if (!isElement())
        return std::nullopt;
    if (const auto* a = m_doc->findAttribute(m_attributes, name))
        return a->value;
    if (!m_doc->m_declaresAttributes)
        return std::nullopt;
    xmlAttrPtr d = xmlHasProp(m_node, reinterpret_cast<const xmlChar*>(name.text()));
    return d ? std::optional<QString>(declaredValue(m_node, d)) : std::nullopt;
}

const QString* XmlNode::attributeRef(AttributeName name, std::optional<QString>& spare) const
{
    if (!isElement())
        return nullptr;
    if (const auto* a = m_doc->findAttribute(m_attributes, name))
        return &a->value;
    if (!m_doc->m_declaresAttributes)
        return nullptr;
    spare = attribute(name);
    return spare ? &*spare : nullptr;
}

bool XmlNode::usable(AttributeName name) const
{
    if (!isElement())
        return false;
    if (const auto* a = m_doc->findAttribute(m_attributes, name))
        return !a->value.isEmpty();
    const auto v = m_doc->m_declaresAttributes ? attribute(name) : std::nullopt;
    return v && !v->isEmpty();
}

bool XmlNode::equals(AttributeName name, const QString& value) const
{
    if (!isElement())
        return false;
    if (const auto* a = m_doc->findAttribute(m_attributes, name))
        return a->value == value;
    const auto v = m_doc->m_declaresAttributes ? attribute(name) : std::nullopt;
    return v && *v == value;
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
    const QByteArray head = f.read(12);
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
    TreeBuilder builder(*ctxt->sax);
    ctxt->_private = &builder;
    // No network, no DTD loading, no entity substitution.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlCtxtReadFd(ctxt, f.handle(), QFile::encodeName(path).constData(), nullptr, options);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (builder.entityDeclared) {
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
    m_declaresAttributes = doc->intSubset || doc->extSubset;
    m_parsed = std::move(builder.parsed);
    m_lastParent = nullptr;
    m_lastChildren = nullptr;
    m_names = {};
    m_docChildren.clear();
    // The declaration is a node of its own in the document model the passes
    // expect; libxml2 keeps it as a property of the document instead.
    m_hasDeclaration = startsWithDeclaration(head);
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

const std::vector<XmlChild>& LogDocument::childrenOf(const _xmlNode* node) const
{
    // A pass walks one section child by child: the last node asked for is
    // nearly always the one asked for again.
    if (node == m_lastParent)
        return *m_lastChildren;
    static const std::vector<XmlChild> none;
    const auto it = m_parsed.children.find(node);
    m_lastParent = node;
    m_lastChildren = it == m_parsed.children.end() ? &none : &it->second;
    return *m_lastChildren;
}
