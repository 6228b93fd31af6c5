#include "platform/ref.h"
#include "platform/work_limits.h"
#include "platform/xml.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

XmlDocument load(const std::string &text)
{
    XmlDocument doc;
    doc.LoadXml(text);
    return doc;
}

// What loading the text fails with, or "parsed".
std::string failure(const std::string &text)
{
    try {
        load(text);
    } catch (const XmlException &e) {
        return e.what();
    }
    return "parsed";
}

// The parser could not have its first block: the copy of the text it parses.
const std::string refused = "XML parse error: Could not allocate memory at offset 0";

} // namespace

TEST(Xml, ToStringIsRawWithoutAddedLineBreaks)
{
    const XmlDocument doc =
        load("<?xml version=\"1.0\"?>\n<box>\n  <colour red=\"1\"/>\n  <name>A &amp; B</name>\n"
             "  <empty></empty>\n</box>\n");
    const XmlNode box = doc.FirstChild();
    EXPECT_EQ(box.Name(), "box");
    EXPECT_EQ(box.Xql("colour").Item(0).ToString(), "<colour red=\"1\"/>");
    EXPECT_EQ(box.Xql("name").Item(0).ToString(), "<name>A &amp; B</name>");
    EXPECT_EQ(box.Xql("empty").Item(0).ToString(), "<empty/>");
    EXPECT_EQ(box.ToString(), "<box><colour red=\"1\"/><name>A &amp; B</name><empty/></box>");
}

TEST(Xml, ChildrenIncludeTextNodesWithNamesThatMatchNoElement)
{
    const XmlDocument doc = load("<a>text<b x=\"5\"/><![CDATA[raw]]><b/></a>");
    const XmlNode a = doc.Child(0);
    ASSERT_EQ(a.ChildCount(), 4);
    EXPECT_EQ(a.Child(0).Name(), "#text");
    EXPECT_EQ(a.Child(0).Value(), "text");
    EXPECT_EQ(a.Child(1).Name(), "b");
    EXPECT_EQ(a.Child(1).GetAttribute("x"), "5");
    EXPECT_EQ(a.Child(1).GetAttribute("missing"), "");
    EXPECT_EQ(a.Child(2).Value(), "raw");
    EXPECT_NE(a.Child(2).Name(), "b");
    EXPECT_THROW(a.Child(4), std::out_of_range);
    EXPECT_THROW(a.Child(-1), std::out_of_range);
    EXPECT_EQ(a.Xql("b").Length(), 2);
    EXPECT_EQ(a.Xql("c").Length(), 0);
    EXPECT_THROW(a.Xql("c").Item(0), std::out_of_range);
    EXPECT_EQ(a.children().size(), 4u);
    EXPECT_TRUE(a.Child(3).FirstChild().isNil());
    EXPECT_TRUE(a.Child(3).NextSibling().isNil());
    EXPECT_EQ(doc.ChildCount(), 1);
}

TEST(Xml, XqlFindsDirectChildrenOnly)
{
    const XmlDocument doc = load("<a><b><c/></b><c id=\"1\"/></a>");
    const XmlNodeList found = doc.FirstChild().Xql("c");
    ASSERT_EQ(found.Length(), 1);
    EXPECT_EQ(found.Item(0).GetAttribute("id"), "1");
}

TEST(Xml, DeclarationCommentAndDoctypeAreNotNodes)
{
    const XmlDocument doc = load("<?xml version=\"1.0\"?><!-- c --><!DOCTYPE pallet><pallet/>");
    EXPECT_EQ(doc.FirstChild().Name(), "pallet");
    EXPECT_EQ(doc.ChildCount(), 1);
}

TEST(Xml, DeclaredLatin1DocumentDecodesToUtf8)
{
    const XmlDocument doc = load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                 "<a n=\"caf\xE9\">\xC4</a>");
    const XmlNode a = doc.FirstChild();
    EXPECT_EQ(a.GetAttribute("n"), "caf\xC3\xA9");
    EXPECT_EQ(a.ToString(), "<a n=\"caf\xC3\xA9\">\xC3\x84</a>");
}

TEST(Xml, MalformedOrEmptyTextThrowsXmlException)
{
    const char *bad[] = {"",        "VEK3 Report File",        "<a>",
                         "<a></b>", "<?xml version=\"1.0\"?>", "<!-- only a comment -->"};
    for (const char *text : bad) {
        XmlDocument doc;
        EXPECT_THROW(doc.LoadXml(text), XmlException) << '"' << text << '"';
        EXPECT_TRUE(doc.FirstChild().isNil());
    }
}

TEST(Xml, NodesOutliveTheirDocumentAndAReload)
{
    XmlNode kept;
    {
        XmlDocument doc;
        doc.LoadXml("<a><b/></a>");
        kept = doc.FirstChild();
        doc.LoadXml("<c/>");
        EXPECT_EQ(doc.FirstChild().Name(), "c");
    }
    EXPECT_EQ(kept.Name(), "a");
    EXPECT_EQ(kept.Child(0).Name(), "b");
}

TEST(Xml, NilNodeThrowsNilObjectException)
{
    const XmlNode nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_THROW(nil.Name(), NilObjectException);
    EXPECT_THROW(nil.ChildCount(), NilObjectException);
    EXPECT_THROW(nil.Child(0), NilObjectException);
    EXPECT_THROW(nil.GetAttribute("x"), NilObjectException);
    EXPECT_THROW(nil.ToString(), NilObjectException);
    EXPECT_THROW(nil.Xql("x"), NilObjectException);
    EXPECT_THROW(nil.FirstChild(), NilObjectException);
    EXPECT_THROW(nil.Value(), NilObjectException);
}

TEST(Xml, ExternalEntitiesAreNeverLoaded)
{
    const XmlDocument doc = load("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                 "<a>&x;</a>");
    EXPECT_EQ(doc.FirstChild().ToString().find("root:"), std::string::npos);
}

TEST(Xml, AParseEndsAsOutOfMemoryOnceTheWorkIsStopping)
{
    // A parse that grows a document past a limit ends at once, inside no step of ours.
    const std::string text = "<a><b x=\"1\"/>text</a>";
    {
        WorkLimits::ScopedLimits none({.bytes = 1});
        WorkLimits::Meter meter;
        ASSERT_TRUE(WorkLimits::stopping());
        EXPECT_EQ(failure(text), refused);
    }
    // The stop ends with the measuring.
    EXPECT_EQ(failure(text), "parsed");
}

TEST(Xml, ALargeBlockWithoutRoomIsRefusedBeforeItIsTaken)
{
    // A text whose copy would carry the process past the memory limit, which the watcher would
    // see only once the copy is made. The limit stands half of it above what the process holds,
    // a gap the watcher leaves alone however large the process is.
    const size_t block = std::max<size_t>(16 << 20, WorkLimits::residentBytes() / 8);
    const std::string text = std::string(block, ' ') + "<a/>";
    {
        WorkLimits::Limits limits = WorkLimits::limits();
        limits.bytes = WorkLimits::residentBytes() + block / 2;
        WorkLimits::ScopedLimits tight(limits);
        WorkLimits::Meter meter;
        ASSERT_FALSE(WorkLimits::stopping());
        // At offset 0: a copy granted, then the work stopping, would end the parse further on,
        // or not at all.
        EXPECT_EQ(failure(text), refused);
    }
    EXPECT_EQ(failure(text), "parsed");
}
