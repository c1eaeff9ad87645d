#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

class LogDocument;

// An attribute's name as the passes spell it: a string literal, or another
// array fixed when the program is built. Its address then stands for its
// text, which the document uses to find it without comparing texts.
class AttributeName {
public:
    template <std::size_t N>
    consteval AttributeName(const char (&name)[N])
        : m_name(name)
    {
    }
    const char* text() const { return m_name; }

private:
    const char* m_name;
};

// A child as its parent lists it: the node, and where its attributes are
// kept, so a pass reading a record's attributes never reads the record's
// tree node.
struct XmlChild {
    _xmlNode* node;
    uint32_t attributes; // 0: none
};

// A node of the loaded report as the passes read it: a name, child nodes by
// index, the first child of a given name, and attributes that are absent
// (nullopt) or present (possibly empty). A default-constructed node is null.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(const LogDocument* doc, _xmlNode* node);
    XmlNode(const LogDocument* doc, const XmlChild& child)
        : m_doc(doc)
        , m_node(child.node)
        , m_attributes(child.attributes)
    {
    }

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }

    QString name() const;
    // The node's XML text; used only to recognise the report's leading comment.
    QString xml() const;
    int childCount() const;
    XmlNode child(int index) const;
    XmlNode findChild(const QString& name) const;

    std::optional<QString> attribute(AttributeName name) const;
    // The same lent rather than copied, for a test that only reads it: the
    // text the document keeps, or null when absent. Where the document's
    // DTD may give defaults, a value only the DTD gives is kept in spare.
    const QString* attributeRef(AttributeName name, std::optional<QString>& spare) const;
    // Present and not empty.
    bool usable(AttributeName name) const;
    // The attribute's text, empty when absent.
    QString text(AttributeName name) const { return attribute(name).value_or(QString()); }
    // An absent attribute equals nothing.
    bool equals(AttributeName name, const QString& value) const;

    _xmlNode* raw() const { return m_node; }

    // Starts fetching the node's attribute texts into the cache. Reading a
    // record waits on memory, not on work: a pass walking a section asks for
    // the next record while it tests this one.
    void prefetch() const;

private:
    const std::vector<XmlChild>& children() const;
    bool isElement() const;

    const LogDocument* m_doc = nullptr;
    _xmlNode* m_node = nullptr;
    uint32_t m_attributes = 0;
};

// The XML report loaded with libxml2: no network, no entity expansion,
// blank text dropped so child indexes count only the report's own nodes.
class LogDocument {
public:
    struct ParseError {
        int code = 0; // the code shown after "ID Error: "
        int nativeCode = 0; // libxml2's own code
        QString message;
    };

    // Codes of the two damage kinds QOR's writer is known to leave, kept as
    // the signed values the consultants know from the original error boxes.
    static constexpr int kInvalidCharacter = -1072896760; // 0xC00CE508
    static constexpr int kMissingWhiteSpace = -1072896759; // 0xC00CE509

    LogDocument();
    ~LogDocument();
    LogDocument(const LogDocument&) = delete;
    LogDocument& operator=(const LogDocument&) = delete;

    // Loads a file; on a parse error the previous content is kept and the
    // error is returned. Missing or unreadable files, and files that declare
    // entities, report nativeCode -1.
    std::optional<ParseError> load(const QString& path);
    bool isLoaded() const { return m_doc != nullptr; }

    // The document's child nodes, the XML declaration counted as the first.
    int documentChildCount() const;
    XmlNode documentChild(int index) const;

    // An element's attribute as parsed: its local name (held by the
    // document's name dictionary) and its value, decoded once.
    struct Attribute {
        const char* name;
        QString value;
    };
    // What is kept beside the tree while it is built. Attributes: a report
    // is some ten attributes a record, and as libxml2 nodes they made up
    // nine tenths of the tree, each value decoded again at every read. The
    // children of each element, listed as they are added, so that walking a
    // section never visits its records' nodes.
    struct Parsed {
        std::vector<Attribute> values;
        std::vector<std::pair<uint32_t, uint32_t>> spans; // first value and count, per element that has any
        std::unordered_map<const _xmlNode*, std::vector<XmlChild>> children;
    };

private:
    friend class XmlNode;
    const std::vector<XmlChild>& childrenOf(const _xmlNode* node) const;
    const Attribute* findAttribute(uint32_t span, AttributeName name) const;
    const Attribute* searchAttribute(uint32_t span, AttributeName name) const;
    // What the document knows of a name the passes ask for: its own copy,
    // held by its name dictionary (or a text no attribute of the document
    // has; null for a document parsed without a dictionary), and where in
    // its element's attributes it was found last.
    struct KnownName {
        const char* spelling = nullptr;
        const char* own = nullptr;
        uint32_t at = 0;
    };
    KnownName learnName(AttributeName name) const;
    void prefetchAttributes(uint32_t span) const;

    _xmlDoc* m_doc = nullptr;
    bool m_declaresAttributes = false; // a DTD that may give defaults
    Parsed m_parsed;
    bool m_hasDeclaration = false;
    std::vector<_xmlNode*> m_docChildren;
    mutable const _xmlNode* m_lastParent = nullptr;
    mutable const std::vector<XmlChild>* m_lastChildren = nullptr;
    // The passes ask for a few dozen names, each a great many times, and
    // the records of a section list their attributes in the same order: what
    // is known of each name, by the name's address.
    mutable std::array<KnownName, 512> m_names {};
    static size_t nameSlot(AttributeName name) { return (uintptr_t(name.text()) * 0x9E3779B97F4A7C15ull) >> 55; }
};
