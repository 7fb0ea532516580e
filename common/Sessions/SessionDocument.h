// Parsing and printing of session documents: the "Vellicor" root holding one "Session" element.
#pragma once

#include <string>

#include <rapidxml/rapidxml.hpp>

// The document from which every session starts and to which a top-level save resets.
extern const char* const KEmptySessionDocument;

// Parses size bytes of text (size 0: up to the terminating NUL) into document, a new one when null,
// and returns its "Session" element. On a parse error, elements nested more than 256 levels deep or
// a missing element the failure is logged, a new document is deleted, a given one emptied, and null
// returned.
rapidxml::xml_node<char>* createSessionNode(const char* text, int size, rapidxml::xml_document<char>* document);

// The document as the XML library's default printer writes it.
std::string printSessionDocument(const rapidxml::xml_document<char>& document);
