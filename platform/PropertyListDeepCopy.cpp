// Property-list copies that share no storage with their source.
#include "platform/PropertyList.h"

namespace platform {

// Strings and data go through the factories into new storage. Arrays and dictionaries recurse into
// each element. Scalar kinds and None hold no shared storage, so a plain copy of them is already
// independent. Keys arrive sorted, so hinting at the end places each one without a search.
PropertyList PropertyList::deepCopy() const {
  switch (m_kind) {
    case Kind::String: return string(stringValue());
    case Kind::Data: return data(dataValue());
    case Kind::Array: {
      Array elements;
      elements.reserve(arrayValue().size());
      for (const PropertyList& element : arrayValue()) elements.push_back(element.deepCopy());
      return array(std::move(elements));
    }
    case Kind::Dictionary: {
      Dictionary pairs;
      for (const auto& [key, value] : dictionaryValue()) pairs.emplace_hint(pairs.end(), key, value.deepCopy());
      return dictionary(std::move(pairs));
    }
    default: return *this;
  }
}

}  // namespace platform
