/*
 * Checks how ParseUntrustedXml reports errors, limits size and treats entities, and how
 * ForEachXmlElement walks the parsed document. Names joins the two for the namespace test by
 * turning each visited element into one line of text, so order, depth, namespace and local name
 * are compared together.
 */
#include "engine/formats/xml_reader.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// Gives lines such as "1 {urn:b}one", with the root at depth 0. After a failed parse the list
// stays empty.
std::vector<std::string> Names(const std::string& text) {
    const auto document = ParseUntrustedXml(text, 1 << 20);
    EXPECT_TRUE(document.Ok()) << document.error;
    std::vector<std::string> names;
    if (document.Ok()) {
        ForEachXmlElement(*document.value, [&](const XmlElement& element) {
            names.push_back(std::to_string(element.depth) + " {" + std::string(element.namespaceUri) + "}" +
                            std::string(element.localName));
        });
    }
    return names;
}

TEST(ForEachXmlElement, ResolvesDefaultNamespacesAndPrefixesInScope) {
    // The prefix b means urn:c only inside four and is urn:b again at six. Text and comments give
    // no entry, the undeclared prefix u gives no namespace, and xml is bound without a
    // declaration.
    const auto names = Names(
        "<root xmlns=\"urn:a\" xmlns:b=\"urn:b\">text<b:one><two/><!-- c --></b:one>"
        "<three xmlns=\"\"><b:four xmlns:b=\"urn:c\"/><five/></three>"
        "<b:six/><u:seven/><xml:eight/></root>");
    EXPECT_EQ(names, (std::vector<std::string>{"0 {urn:a}root", "1 {urn:b}one", "2 {urn:a}two", "1 {}three",
                                               "2 {urn:c}four", "2 {}five", "1 {urn:b}six", "1 {}seven",
                                               "1 {http://www.w3.org/XML/1998/namespace}eight"}));
}

TEST(ForEachXmlElement, WalksDeepDocumentsWithoutRecursion) {
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) {
        // Each level binds p anew, so the leaf must see the innermost binding: 199999 % 7 is 2,
        // which gives urn:2.
        text += "<e xmlns:p=\"urn:" + std::to_string(i % 7) + "\">";
    }
    text += "<p:leaf/>";
    for (int i = 0; i < kDepth; ++i) {
        text += "</e>";
    }
    // A limit equal to the size is accepted; only a longer document is refused.
    const auto document = ParseUntrustedXml(text, text.size());
    ASSERT_TRUE(document.Ok()) << document.error;
    int count = 0;
    std::string leafNamespace;
    ForEachXmlElement(*document.value, [&](const XmlElement& element) {
        ++count;
        if (element.localName == "leaf") {
            leafNamespace = element.namespaceUri;
            EXPECT_EQ(element.depth, kDepth);
        }
    });
    EXPECT_EQ(count, kDepth + 1);
    EXPECT_EQ(leafNamespace, "urn:" + std::to_string((kDepth - 1) % 7));
}

TEST(ParseUntrustedXml, ReportsTheParserMessageWithItsPosition) {
    // Column 6 is the "a" of the closing tag: "<b>" takes columns 1 to 3 and "</" takes 4 and 5.
    EXPECT_EQ(ParseUntrustedXml("<a>\n<b></a>", 100).error, "Start-end tags mismatch at line 2, column 6");
    EXPECT_EQ(ParseUntrustedXml("<a/>", 3).error, "the document has 4 bytes, more than the 3 allowed");
}

TEST(ParseUntrustedXml, LeavesDeclaredEntitiesUnexpanded) {
    const auto document = ParseUntrustedXml(
        "<!DOCTYPE a [<!ENTITY e \"boom\"><!ENTITY x SYSTEM \"file:///etc/passwd\">]><a v=\"&e;&x;&amp;\">&e;</a>",
        1000);
    ASSERT_TRUE(document.Ok()) << document.error;
    // Only the predefined &amp; is replaced. The declared e and the external x stay as written, so
    // neither "boom" nor the content of a file gets into the document.
    EXPECT_STREQ(document.value->child("a").attribute("v").value(), "&e;&x;&");
    EXPECT_STREQ(document.value->child("a").text().get(), "&e;");
}

}  // namespace
}  // namespace kivo
