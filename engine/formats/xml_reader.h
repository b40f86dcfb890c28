#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/result.h"

namespace kivo {

// One element met by ForEachXmlElement, with its name resolved against the
// namespace declarations in scope. An undeclared prefix resolves to no namespace.
struct XmlElement {
    pugi::xml_node node;
    std::string_view namespaceUri;
    std::string_view localName;
    int depth = 0;  // 0 for the document element
};

// Parses untrusted XML text of at most maxBytes. A document type declaration
// is skipped, never processed, so no entity beyond the five predefined ones and
// character references is expanded and nothing outside the text is read.
// A failure's error is the parser's message and position.
Result<std::unique_ptr<pugi::xml_document>> ParseUntrustedXml(std::string_view text, std::size_t maxBytes);

// Visits every element below root in document order, without recursion.
void ForEachXmlElement(const pugi::xml_node& root, const std::function<void(const XmlElement&)>& visit);

}  // namespace kivo
