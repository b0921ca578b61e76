/*
 * Pins how XML attributes and child elements turn into strings, bools, ints and floats. The tests
 * parse a small literal with Parse, pick nodes or attributes out of it and pass them to the
 * utility functions. An absent item yields the caller's default, while text that is present but
 * cannot be converted throws. The last test also edits its document, to check that a child is
 * added once and found again afterwards.
 */
#include "core/xml/XAttributeUtil.h"
#include "core/xml/XElementUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace vocarix;

namespace {

// Nodes are handles into the document, so callers keep the returned document in a variable for as
// long as they use its nodes. A parse error fails the test but does not stop it.
pugi::xml_document Parse(const char* xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    return document;
}

}  // namespace

TEST(XmlUtilTest, AttributesWithDefaults) {
    const pugi::xml_document document = Parse(
        R"(<e one="1" no=" FALSE " int="-42" big="99999999999" f="1.5" inf="-INF" nan="NaN" text="x" bad="yes" comma="1,5"/>)");
    const pugi::xml_node e = document.child("e");
    EXPECT_EQ(XAttributeUtil::String(e.attribute("text")), "x");
    EXPECT_EQ(XAttributeUtil::String(e.attribute("missing")), "");
    EXPECT_EQ(XAttributeUtil::String(e.attribute("missing"), "d"), "d");
    EXPECT_TRUE(XAttributeUtil::Bool(e.attribute("one")));
    // The default is the opposite of the expected result, so this passes only if " FALSE " is
    // really parsed, with its spaces and capitals ignored.
    EXPECT_FALSE(XAttributeUtil::Bool(e.attribute("no"), true));
    EXPECT_TRUE(XAttributeUtil::Bool(e.attribute("missing"), true));
    EXPECT_EQ(XAttributeUtil::Int(e.attribute("int")), -42);
    EXPECT_EQ(XAttributeUtil::Int(e.attribute("missing"), 7), 7);
    EXPECT_EQ(XAttributeUtil::Float(e.attribute("f")), 1.5f);
    EXPECT_TRUE(std::isinf(XAttributeUtil::Float(e.attribute("inf"))));
    EXPECT_TRUE(std::isnan(XAttributeUtil::Float(e.attribute("nan"))));
    EXPECT_EQ(XAttributeUtil::Float(e.attribute("missing"), 2.5f), 2.5f);
    EXPECT_THROW(XAttributeUtil::Bool(e.attribute("bad")), std::invalid_argument);
    // 99999999999 is a well-formed number above the int maximum of 2147483647, hence out_of_range
    // and not invalid_argument.
    EXPECT_THROW(XAttributeUtil::Int(e.attribute("big")), std::out_of_range);
    EXPECT_THROW(XAttributeUtil::Int(e.attribute("f")), std::invalid_argument);
    EXPECT_THROW(XAttributeUtil::Float(e.attribute("comma")), std::invalid_argument);
}

TEST(XmlUtilTest, ElementsWithDefaults) {
    const pugi::xml_document document = Parse(
        "<r><one>1</one><yes> TRUE </yes><int>12</int><f>2.25</f><empty/><lt>a &lt; b</lt><child><x "
        "a=\"1\"/></child></r>");
    const pugi::xml_node r = document.child("r");
    // String returns the inner XML and not the decoded text: the entity stays escaped, and child
    // elements come back as markup.
    EXPECT_EQ(XElementUtil::String(r.child("lt")), "a &lt; b");
    EXPECT_EQ(XElementUtil::String(r.child("child")), "<x a=\"1\"/>");
    EXPECT_EQ(XElementUtil::String(r.child("empty"), "d"), "d");
    EXPECT_EQ(XElementUtil::String(r.child("missing"), "d"), "d");
    EXPECT_TRUE(XElementUtil::Bool(r.child("yes")));
    // Elements are stricter than attributes here: "1" is true as an attribute but throws as an
    // element.
    EXPECT_THROW(XElementUtil::Bool(r.child("one")), std::invalid_argument);
    EXPECT_TRUE(XElementUtil::Bool(r.child("missing"), true));
    EXPECT_EQ(XElementUtil::Int(r.child("int")), 12);
    EXPECT_EQ(XElementUtil::Int(r.child("missing"), 3), 3);
    // An empty element counts as present for Int and Float and throws, whereas String above falls
    // back to its default for it.
    EXPECT_THROW(XElementUtil::Int(r.child("empty")), std::invalid_argument);
    EXPECT_EQ(XElementUtil::Float(r.child("f")), 2.25f);
    EXPECT_THROW(XElementUtil::Float(r.child("empty")), std::invalid_argument);
}

TEST(XmlUtilTest, GetOrCreateElementCreatesTheChildOnce) {
    pugi::xml_document document = Parse("<r/>");
    pugi::xml_node r = document.child("r");
    const pugi::xml_node created = XElementUtil::GetOrCreateElement(r, "settings", std::string("on"));
    // The second call finds the existing child, so its "other" is ignored and the text stays "on".
    const pugi::xml_node again = XElementUtil::GetOrCreateElement(r, "settings", std::string("other"));
    EXPECT_EQ(created, again);
    EXPECT_EQ(XElementUtil::String(again), "on");
    EXPECT_EQ(std::distance(r.children("settings").begin(), r.children("settings").end()), 1);
    // A null parent gives back a null node, which tests as false.
    EXPECT_FALSE(XElementUtil::GetOrCreateElement(pugi::xml_node(), "x"));
}
