#pragma once

// The XML DOM over pugixml. External entities and DTDs are never loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node_struct;
} // namespace pugi

class XmlNodeList;

// A node of a loaded document (or Nil). Every member but isNil() throws NilObjectException on Nil.
class XmlNode
{
public:
    XmlNode() = default;

    bool isNil() const { return node_ == nullptr; }
    // Element name; non-elements have names that match no element ("#text", "#cdata", ...).
    std::string Name() const;
    // Every kind of child counts.
    int32_t ChildCount() const;
    // Out of range throws std::out_of_range.
    XmlNode Child(int32_t i) const;
    XmlNode FirstChild() const; // Nil when there is none
    XmlNode NextSibling() const; // Nil when there is none
    // "" when missing.
    std::string GetAttribute(const std::string &name) const;
    // The node's text content for text and CDATA nodes, else "".
    std::string Value() const;
    // The node's XML text, printed raw: no indentation, no added line breaks.
    std::string ToString() const;
    // Direct children of that element name.
    XmlNodeList Xql(const std::string &name) const;

    // Children in order, for loops that need no index.
    std::vector<XmlNode> children() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct *node)
        : doc_(std::move(doc))
        , node_(node)
    { }
    void check() const;

    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node_struct *node_ = nullptr;
};

class XmlNodeList
{
public:
    explicit XmlNodeList(std::vector<XmlNode> nodes = {})
        : nodes_(std::move(nodes))
    { }
    int32_t Length() const { return static_cast<int32_t>(nodes_.size()); }
    XmlNode Item(int32_t i) const { return nodes_.at(i); }

private:
    std::vector<XmlNode> nodes_;
};

class XmlDocument
{
public:
    XmlDocument();
    // Parses the text (encoding detected); any status but success is an XmlException. The empty
    // text and a text without an element fail.
    void LoadXml(const std::string &text);
    XmlNode FirstChild() const;
    int32_t ChildCount() const;
    XmlNode Child(int32_t i) const;
    XmlNode documentNode() const;

private:
    std::shared_ptr<pugi::xml_document> doc_;
};
