#pragma once
// A small XML reader for reading back what the program writes (the toolkit's
// reader is not in every build): elements, attributes, text, the five named
// entities and character references. Anything malformed fails the test.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the element's own text, entities read
    std::vector<std::unique_ptr<XmlElement>> children;

    // The first child of that name, or nullptr.
    const XmlElement* Child(std::string_view childName) const;
    // The element at a "/"-separated path of child names below this one.
    const XmlElement* At(std::string_view path) const;
    // Its text, or "(missing)" when there is no such element.
    std::string TextAt(std::string_view path) const;
    // The names of its children, in order.
    std::vector<std::string> ChildNames() const;
};

// The document's root element; nullptr (and a test failure) when the text is
// not well formed.
std::unique_ptr<XmlElement> ReadXml(std::string_view text);

}  // namespace testsupport
