#include "support/MiniXml.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testsupport {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::unique_ptr<XmlElement> Document()
    {
        skipBlanks();
        if (text_.substr(at_).starts_with("<?")) {
            const std::size_t end = text_.find("?>", at_);
            if (end == std::string_view::npos)
                fail("unended declaration");
            at_ = end + 2;
        }
        skipBlanks();
        auto root = element();
        skipBlanks();
        if (at_ != text_.size())
            fail("text after the root element");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::runtime_error(why + " at offset " + std::to_string(at_));
    }

    void skipBlanks()
    {
        while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
            ++at_;
    }

    void expect(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c)
            fail(std::string("expected '") + c + "'");
        ++at_;
    }

    std::string name()
    {
        const std::size_t begin = at_;
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n/>=").find(text_[at_]) == std::string_view::npos)
            ++at_;
        if (at_ == begin)
            fail("expected a name");
        return std::string(text_.substr(begin, at_ - begin));
    }

    static void appendUtf8(std::string& out, unsigned long cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Text up to `stop`, its references read; a raw "<" or "&" alone is an error.
    std::string characters(char stop)
    {
        std::string out;
        while (at_ < text_.size() && text_[at_] != stop) {
            const char c = text_[at_];
            if (c == '<')
                fail("'<' inside text");
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            const std::size_t end = text_.find(';', at_);
            if (end == std::string_view::npos)
                fail("unended reference");
            const std::string_view ref = text_.substr(at_ + 1, end - at_ - 1);
            if (ref == "amp")
                out += '&';
            else if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else if (ref.starts_with("#x"))
                appendUtf8(out, std::stoul(std::string(ref.substr(2)), nullptr, 16));
            else if (ref.starts_with("#"))
                appendUtf8(out, std::stoul(std::string(ref.substr(1))));
            else
                fail("unknown entity &" + std::string(ref) + ";");
            at_ = end + 1;
        }
        return out;
    }

    std::unique_ptr<XmlElement> element()
    {
        expect('<');
        auto e = std::make_unique<XmlElement>();
        e->name = name();
        for (;;) {
            skipBlanks();
            if (at_ >= text_.size())
                fail("unended start tag");
            if (text_[at_] == '/') {
                ++at_;
                expect('>');
                return e;
            }
            if (text_[at_] == '>') {
                ++at_;
                break;
            }
            std::string attribute = name();
            expect('=');
            const char quote = at_ < text_.size() ? text_[at_] : '\0';
            if (quote != '"' && quote != '\'')
                fail("unquoted attribute");
            ++at_;
            std::string value = characters(quote);
            expect(quote);
            if (!e->attributes.emplace(attribute, value).second)
                fail("attribute twice");
        }
        for (;;) {
            e->text += characters('<');
            if (at_ >= text_.size())
                fail("unended element " + e->name);
            if (text_.substr(at_).starts_with("</")) {
                at_ += 2;
                if (name() != e->name)
                    fail("end tag does not match " + e->name);
                skipBlanks();
                expect('>');
                return e;
            }
            e->children.push_back(element());
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const
{
    for (const auto& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

const XmlElement* XmlElement::At(std::string_view path) const
{
    const XmlElement* e = this;
    while (e && !path.empty()) {
        const std::size_t cut = path.find('/');
        e = e->Child(path.substr(0, cut));
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    return e;
}

std::string XmlElement::TextAt(std::string_view path) const
{
    const XmlElement* e = At(path);
    return e ? e->text : "(missing)";
}

std::vector<std::string> XmlElement::ChildNames() const
{
    std::vector<std::string> names;
    for (const auto& child : children)
        names.push_back(child->name);
    return names;
}

std::unique_ptr<XmlElement> ReadXml(std::string_view text)
{
    try {
        return Reader(text).Document();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not well-formed XML: " << e.what();
        return nullptr;
    }
}

}  // namespace testsupport
