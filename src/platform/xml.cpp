/*
 * Wraps pugixml for reading reports. XmlDocument parses text into a pugi document it holds through
 * a shared pointer, and each XmlNode keeps that pointer beside its raw node, so a node stays
 * usable after its document loads other text. Every node method first throws NilObjectException on
 * a null node, which is what a past-the-end child or sibling gives. Parsing allocates through a
 * function tied to WorkLimits, so a parse of stopping or oversized work fails as out of memory and
 * LoadXml throws XmlException.
 */
#include "platform/xml.h"

#include "platform/ref.h"
#include "platform/work_limits.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace {

pugi::xml_node nodeOf(pugi::xml_node_struct *n)
{
    return pugi::xml_node(n);
}

// A report's document grows as it is parsed, inside no step of ours: once the report's work is
// stopping, or would pass the memory limit with a large block, the parse ends as out of memory.
void *allocate(size_t size)
{
    // Only blocks of 1 MiB or more are weighed against the limit, since roomFor reads
    // /proc/self/statm on each call.
    constexpr size_t large = size_t(1) << 20;
    // A refusal from roomFor also raises the memory stop, so every later allocation fails at once
    // through stopping().
    if (WorkLimits::stopping() || (size >= large && !WorkLimits::roomFor(size)))
        return nullptr;
    return std::malloc(size);
}

// Set during static initialisation, for every pugixml document in the process.
[[maybe_unused]] const bool allocatorSet =
    (pugi::set_memory_management_functions(allocate, std::free), true);

} // namespace

void XmlNode::check() const
{
    if (!node_)
        throw NilObjectException();
}

std::string XmlNode::Name() const
{
    check();
    const pugi::xml_node n = nodeOf(node_);
    // Nodes other than elements take fixed names; a text node, for example, is "#text".
    switch (n.type()) {
    case pugi::node_element:
        return n.name();
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    case pugi::node_document:
        return "#document";
    case pugi::node_pi:
        return "#processing-instruction";
    case pugi::node_declaration:
        return "#declaration";
    case pugi::node_doctype:
        return "#doctype";
    default:
        return "#node";
    }
}

int32_t XmlNode::ChildCount() const
{
    check();
    int32_t count = 0;
    // Walks all siblings, so each call is linear in the children and takes no work-limit step.
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        ++count;
    return count;
}

XmlNode XmlNode::Child(int32_t i) const
{
    check();
    // With three children, i = 3 ends the walk unmatched and throws, as does any negative i.
    if (i >= 0) {
        int32_t k = 0;
        for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling(), ++k)
            if (k == i)
                return XmlNode(doc_, c.internal_object());
    }
    throw std::out_of_range("XmlNode::Child: index " + std::to_string(i) + " out of range");
}

XmlNode XmlNode::FirstChild() const
{
    check();
    // With no child, pugi gives an empty node whose null pointer makes the next call on the result
    // throw.
    return XmlNode(doc_, nodeOf(node_).first_child().internal_object());
}

XmlNode XmlNode::NextSibling() const
{
    check();
    return XmlNode(doc_, nodeOf(node_).next_sibling().internal_object());
}

std::string XmlNode::GetAttribute(const std::string &name) const
{
    check();
    return nodeOf(node_).attribute(name.c_str()).value();
}

std::string XmlNode::Value() const
{
    check();
    const pugi::xml_node n = nodeOf(node_);
    // An element's text lives in its #text or #cdata-section children, so an element's own value
    // is empty.
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return n.value();
    return {};
}

std::string XmlNode::ToString() const
{
    check();
    std::ostringstream os;
    // format_raw adds no indentation or line breaks.
    nodeOf(node_).print(os, "", pugi::format_raw, pugi::encoding_utf8);
    return os.str();
}

XmlNodeList XmlNode::Xql(const std::string &name) const
{
    check();
    std::vector<XmlNode> found;
    // Matches direct element children by exact name only, not deeper descendants.
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            found.push_back(XmlNode(doc_, c.internal_object()));
    return XmlNodeList(std::move(found));
}

std::vector<XmlNode> XmlNode::children() const
{
    check();
    std::vector<XmlNode> out;
    // A step every few thousand children: a report's pallet element holds up to a million.
    size_t n = 0;
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling()) {
        // The 4096th, 8192nd and so on child take a step; a Stop thrown there drops the partial
        // list.
        if (++n % 4096 == 0)
            WorkLimits::check();
        out.push_back(XmlNode(doc_, c.internal_object()));
    }
    return out;
}

XmlDocument::XmlDocument()
    : doc_(std::make_shared<pugi::xml_document>())
{ }

void XmlDocument::LoadXml(const std::string &text)
{
    // A fresh document each time: nodes handed out earlier keep their own document alive.
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (result.status != pugi::status_ok) {
        // On failure the old document is replaced by an empty one, not kept.
        doc_ = std::make_shared<pugi::xml_document>();
        throw XmlException(std::string("XML parse error: ") + result.description() + " at offset "
                           + std::to_string(result.offset));
    }
    if (!doc->document_element()) {
        doc_ = std::make_shared<pugi::xml_document>();
        throw XmlException("XML parse error: no document element");
    }
    doc_ = std::move(doc);
}

XmlNode XmlDocument::FirstChild() const
{
    return XmlNode(doc_, doc_->first_child().internal_object());
}

int32_t XmlDocument::ChildCount() const
{
    return documentNode().ChildCount();
}

XmlNode XmlDocument::Child(int32_t i) const
{
    return documentNode().Child(i);
}

XmlNode XmlDocument::documentNode() const
{
    // The document node, named "#document", whose children ChildCount and Child walk.
    return XmlNode(doc_, doc_->internal_object());
}
