/*
 * Parses XML text into a pugixml tree under a size limit and walks such a tree, handing a visitor
 * each element with its namespace resolved. The walk enters an element's declarations before
 * resolving its name and leaves them once its subtree is done, so the scope stacks mirror the open
 * elements. Names and URIs are passed on as views into the tree, so the document must outlive
 * them.
 */
#include "engine/formats/xml_reader.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kivo {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

std::string Position(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    const auto lineStart = std::find(std::make_reverse_iterator(end), text.rend(), '\n').base();
    const auto line = std::count(text.begin(), end, '\n') + 1;
    const auto column = (end - lineStart) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Namespace bindings of the open elements; a prefix maps to a stack of URIs so
// that a lookup costs the same however many declarations are in scope.
class NamespaceScopes {
public:
    void Enter(const pugi::xml_node& element) {
        scopeStarts_.push_back(declared_.size());
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns") {
                // An empty value, xmlns="", is pushed too, so it hides an outer default namespace
                // until this element is left.
                Declare("", attribute.value());
            } else if (name.starts_with("xmlns:") && name.size() > 6) {
                Declare(name.substr(6), attribute.value());
            }
        }
    }

    void Leave() {
        // Pops one URI per declaration made since the matching Enter, which brings back a prefix's
        // outer binding. Emptied stacks stay in the map, so Resolve has to check for them.
        for (std::size_t i = declared_.size(); i > scopeStarts_.back(); --i) {
            bound_[declared_[i - 1]].pop_back();
        }
        declared_.resize(scopeStarts_.back());
        scopeStarts_.pop_back();
    }

    std::string_view Resolve(std::string_view prefix) const {
        if (prefix == "xml") {
            return kXmlNamespace;
        }
        const auto found = bound_.find(prefix);
        return found == bound_.end() || found->second.empty() ? std::string_view{} : found->second.back();
    }

private:
    void Declare(std::string_view prefix, std::string_view uri) {
        bound_[prefix].push_back(uri);
        declared_.push_back(prefix);
    }

    std::unordered_map<std::string_view, std::vector<std::string_view>> bound_;
    std::vector<std::string_view> declared_;
    std::vector<std::size_t> scopeStarts_;
};

XmlElement Resolve(const pugi::xml_node& node, int depth, const NamespaceScopes& scopes) {
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) {
        return {node, scopes.Resolve(""), name, depth};
    }
    return {node, scopes.Resolve(name.substr(0, colon)), name.substr(colon + 1), depth};
}

}  // namespace

Result<std::unique_ptr<pugi::xml_document>> ParseUntrustedXml(std::string_view text, std::size_t maxBytes) {
    using Outcome = Result<std::unique_ptr<pugi::xml_document>>;
    // Checked before parsing, so an oversized text costs no tree.
    if (text.size() > maxBytes) {
        return Outcome::Failure("the document has " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(maxBytes) + " allowed");
    }
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        return Outcome::Failure(std::string(result.description()) + " at " + Position(text, result.offset));
    }
    return Outcome::Success(std::move(document));
}

void ForEachXmlElement(const pugi::xml_node& root, const std::function<void(const XmlElement&)>& visit) {
    NamespaceScopes scopes;
    pugi::xml_node node = root.first_child();
    int depth = 0;
    while (node) {
        if (node.type() == pugi::node_element) {
            scopes.Enter(node);
            visit(Resolve(node, depth, scopes));
            // The scope stays open while the children are visited; the climb below closes it.
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                ++depth;
                continue;
            }
            scopes.Leave();
        }
        // Climbs until a node has a next sibling, closing one scope per parent left. Reaching root
        // ends the walk, so root's own siblings are not visited.
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node == root) {
                return;
            }
            --depth;
            scopes.Leave();
        }
        node = node.next_sibling();
    }
}

}  // namespace kivo
