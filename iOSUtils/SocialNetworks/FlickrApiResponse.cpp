// The photo service's answers read with rapidxml.
#include "iOSUtils/SocialNetworks/FlickrApiResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <rapidxml/rapidxml.hpp>
#include <vector>

#include "algotest/sysutils/XmlNesting.h"
#include "platform/SecretMasking.h"

namespace {

using FlickrXmlNode = rapidxml::xml_node<char>;

// The service's answers nest a few levels and hold a few elements (a frob, a token, a photo's
// id); anything deeper or larger is not one of them, and is refused before the parser builds it.
constexpr int KFlickrMaxAnswerNesting = 32;
constexpr std::size_t KFlickrMaxAnswerMarkup = 4096;

std::string flickrNodeName(const FlickrXmlNode& node) { return std::string(node.name(), node.name_size()); }

bool flickrIsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

platform::PropertyList flickrDictionaryOf(const FlickrXmlNode& element) {
  platform::PropertyList dictionary = platform::PropertyList::dictionary();
  for (auto* attribute = element.first_attribute(); attribute; attribute = attribute->next_attribute()) {
    dictionary.set(std::string(attribute->name(), attribute->name_size()),
                   platform::PropertyList::string(std::string(attribute->value(), attribute->value_size())));
  }
  std::string text;
  for (auto* child = element.first_node(); child; child = child->next_sibling()) {
    if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
      text.append(child->value(), child->value_size());
      continue;
    }
    if (child->type() != rapidxml::node_element) continue;
    // In place: the dictionary and its arrays are this call's alone, so a repeated name adds to
    // its array without copying what came before.
    platform::PropertyList value = flickrDictionaryOf(*child);
    const auto [slot, first] = dictionary.mutableDictionary().try_emplace(flickrNodeName(*child));
    platform::PropertyList& earlier = slot->second;
    if (first) {
      earlier = std::move(value);
    } else if (earlier.kind() == platform::PropertyList::Kind::Array) {
      earlier.mutableArray().push_back(std::move(value));
    } else {
      earlier = platform::PropertyList::array({std::move(earlier), std::move(value)});
    }
  }
  if (!flickrIsBlank(text)) dictionary.set("_text", platform::PropertyList::string(std::move(text)));
  return dictionary;
}

FlickrApiError flickrUnreadable(const std::string& why) { return {KFlickrApiUnreadableAnswerCode, why}; }

FlickrApiError flickrServiceError(const platform::PropertyList& answer, const platform::SecretValues& sent) {
  const platform::PropertyList& error = answer["err"];
  const std::string& codeText = error["code"].stringValue();
  int code = 0;
  const auto [end, failure] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
  if (failure != std::errc() || end != codeText.data() + codeText.size() || code <= 0) {
    return flickrUnreadable("a failure answer without an error code");
  }
  // The service's message goes to the log: it may quote the call's key, token or signature, under
  // their names or bare. Masked by value before the reason folds its white space, as a failed
  // transfer's message is.
  return {code, platform::shortReason(sent.masked(error["msg"].stringValue()))};
}

}  // namespace

std::string FlickrApiError::description() const { return std::to_string(code) + ": " + message; }

std::variant<platform::PropertyList, FlickrApiError> flickrApiResponse(std::string_view body,
                                                                       const platform::SecretValues& sent) {
  // Every node the parser makes starts with a "<" (but text, which lies between them).
  if (static_cast<std::size_t>(std::count(body.begin(), body.end(), '<')) > KFlickrMaxAnswerMarkup) {
    return flickrUnreadable("an answer with more than " + std::to_string(KFlickrMaxAnswerMarkup) + " tags");
  }
  if (sysutils::xmlNestsDeeperThan(body, KFlickrMaxAnswerNesting)) return flickrUnreadable("an answer nested too deep");
  // rapidxml parses in place and stops at a NUL, which a well-formed answer never holds.
  std::vector<char> buffer(body.begin(), body.end());
  buffer.push_back('\0');
  rapidxml::xml_document<char> document;
  try {
    document.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    return flickrUnreadable(std::string("an answer that is not XML: ") + error.what());
  }
  const FlickrXmlNode* root = document.first_node("rsp");
  if (!root) return flickrUnreadable("an answer without its rsp element");
  platform::PropertyList answer = flickrDictionaryOf(*root);
  const std::string& status = answer["stat"].stringValue();
  if (status == "ok") return answer;
  if (status == "fail") return flickrServiceError(answer, sent);
  return flickrUnreadable("an answer whose status is neither ok nor fail");
}
