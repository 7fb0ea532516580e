// The storage node over one element of a session document.
#include "Sessions/SessionStorageImpl.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Sessions/Base64.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// Element names for objects held by value or plain pointer ("object") and for objects held by
// counted reference ("ref_object"). Writing picks one by the shared flag, and each reader searches
// only its own kind, so an entry stored as one kind is not found by the other kind's reader.
constexpr const char* KObjectElement = "object";
constexpr const char* KRefObjectElement = "ref_object";

// Copies the value using its stored length, since rapidxml values are length-counted. A missing
// attribute gives an empty string, so callers that must tell the two cases apart test
// first_attribute beforehand.
std::string attributeText(const rapidxml::xml_node<char>* element, const char* attributeName) {
  const rapidxml::xml_attribute<char>* attribute = element->first_attribute(attributeName);
  return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Compares by length and then bytes, because rapidxml names are length-counted; "ab" against "abc"
// fails on the size check before any byte is read.
bool nameIs(const rapidxml::xml_node<char>* element, const std::string& name) {
  return element->name_size() == name.size() && std::memcmp(element->name(), name.data(), name.size()) == 0;
}

// A missing attribute counts as no match, so an element without a "name" attribute is never
// returned by a name search.
bool attributeIs(const rapidxml::xml_node<char>* element, const char* attributeName, const std::string& value) {
  const rapidxml::xml_attribute<char>* attribute = element->first_attribute(attributeName);
  return attribute && attribute->value_size() == value.size() &&
         std::memcmp(attribute->value(), value.data(), value.size()) == 0;
}

// An id as written ("%p": 0x and hexadecimal digits), whole: a reader that stopped at the first
// stray character would make "1x20" the id 0x1 and let one damaged byte tie unrelated objects.
bool parseObjectId(const std::string& text, void*& id) {
  // digits is the length of the prefix to skip: 2 for "0x1f" or "0X1F", 0 for a bare "1f".
  const size_t digits = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ? 2 : 0;
  // Rejects an empty text or a bare prefix, more hex digits than a pointer holds (16 on a 64-bit
  // build, so "0x" plus 17 digits fails), and any non-hex character after the prefix. "0x1f"
  // passes and gives the id 0x1f.
  if (text.size() == digits || text.size() - digits > 2 * sizeof(void*) ||
      text.find_first_not_of("0123456789abcdefABCDEF", digits) != std::string::npos) {
    return false;
  }
  // The checks above leave only hex digits that fit in a pointer, so strtoull consumes the whole
  // remaining text.
  id = reinterpret_cast<void*>(static_cast<uintptr_t>(std::strtoull(text.c_str() + digits, nullptr, 16)));
  return true;
}

// Reads the "id" attribute of an object element; false (logged with the key) when it is missing or
// does not parse.
bool readObjectId(const rapidxml::xml_node<char>* element, const std::string& name, const char* function,
                  void*& id) {
  const rapidxml::xml_attribute<char>* attribute = element->first_attribute("id");
  if (!attribute) {
    algotest::logError(__FILE__, __LINE__, function, "Cannot determine id of object \"%s\" in %s.", name.c_str(),
                       function);
    return false;
  }
  const std::string text(attribute->value(), attribute->value_size());
  if (!parseObjectId(text, id)) {
    algotest::logError(__FILE__, __LINE__, function, "Error reading id of object \"%s\" in %s.", name.c_str(),
                       function);
    return false;
  }
  return true;
}

// The "type" attribute of an object element; false (logged) when it is missing.
bool readObjectType(const rapidxml::xml_node<char>* element, const std::string& name, const char* function,
                    std::string& type) {
  // Presence is tested separately because attributeText cannot tell a missing attribute from an
  // empty one; an empty "type" passes here.
  if (!element->first_attribute("type")) {
    algotest::logError(__FILE__, __LINE__, function, "Cannot determine data type for \"%s\" in %s.", name.c_str(),
                       function);
    return false;
  }
  type = attributeText(element, "type");
  return true;
}

// These three loggers share the wording used by every object reader, each message naming the entry
// and the stored id it stopped on.
void logStillBeingRead(const char* function, const std::string& name, void* id) {
  algotest::logError(__FILE__, __LINE__, function,
                     "Object \"%s\" names object %p, which is still being read; refused.", name.c_str(), id);
}

void logSecondHolder(const char* function, const std::string& name, void* id) {
  algotest::logError(__FILE__, __LINE__, function, "Object \"%s\" names object %p, which another member already holds; refused.",
                     name.c_str(), id);
}

void logMissingData(const char* function, const std::string& name) {
  algotest::logError(__FILE__, __LINE__, function, "Cannot find data for \"%s\" while deserialize.", name.c_str());
}

// A decimal byte count of digits only; false when the text is anything else or overflows.
bool parseByteCount(const std::string& text, unsigned long& count) {
  // Signs and spaces are refused up front because strtoul would accept them: "-1" would wrap to
  // the largest unsigned long, and " 5" would read as 5.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  count = std::strtoul(text.c_str(), nullptr, 10);
  // errno is cleared before the call, so ERANGE here can only come from this conversion;
  // "99999999999999999999" overflows a 64-bit unsigned long and is rejected.
  return errno == 0;
}

}  // namespace

// A node lacking "name" or "type" gives the storage empty strings for them.
SessionStorageImpl::SessionStorageImpl(SessionStorageImpl* parent, rapidxml::xml_node<char>* node, bool loading,
                                       bool saveEnabled)
    : SessionStorageImpl(parent, node, loading, saveEnabled, attributeText(node, "name"),
                         attributeText(node, "type")) {}

SessionStorageImpl::SessionStorageImpl(SessionStorageImpl* parent, rapidxml::xml_node<char>* node, bool loading,
                                       bool saveEnabled, const std::string& name, const std::string& type)
    : m_node(node), m_loading(loading), m_name(name), m_type(type), m_parent(parent), m_saveEnabled(saveEnabled) {}

// Each storage forwards to its parent until one returns a registry. A storage without a parent has
// no registry to return a reference to, so it logs and aborts; a root storage must override this.
SessionObjectRegistry& SessionStorageImpl::registry() {
  if (!m_parent) {
    ALGOTEST_LOG_ERROR("Session storage \"%s\" has neither a parent nor a registry.", m_name.c_str());
    std::abort();
  }
  return m_parent->registry();
}

// Searches only direct children with the given element name and returns the first whose "name"
// attribute matches, so with duplicate names the earliest element wins.
rapidxml::xml_node<char>* SessionStorageImpl::findObjectElement(const std::string& name,
                                                                const char* elementName) const {
  for (rapidxml::xml_node<char>* element = m_node->first_node(elementName); element;
       element = element->next_sibling(elementName)) {
    if (attributeIs(element, "name", name)) return element;
  }
  return nullptr;
}

// A missing element and an unreadable id both give null, each logged. id is meaningful only when
// the result is non-null.
rapidxml::xml_node<char>* SessionStorageImpl::findStoredObject(const std::string& name, const char* elementName,
                                                               const char* function, void*& id) const {
  rapidxml::xml_node<char>* element = findObjectElement(name, elementName);
  if (!element) {
    logMissingData(function, name);
    return nullptr;
  }
  return readObjectId(element, name, function, id) ? element : nullptr;
}

// Entry keys are stored as element names, so the key is matched against the element's own name.
// Text, CDATA and other non-element nodes are skipped, and the first match wins when a key was
// written twice.
rapidxml::xml_node<char>* SessionStorageImpl::findChildElement(const std::string& name) const {
  for (rapidxml::xml_node<char>* element = m_node->first_node(); element; element = element->next_sibling()) {
    if (element->type() == rapidxml::node_element && nameIs(element, name)) return element;
  }
  return nullptr;
}

// rapidxml keeps pointers, not copies, so the name is copied into document-owned memory that lives
// as long as the document. Appending last keeps entries in write order.
rapidxml::xml_node<char>* SessionStorageImpl::appendElement(const std::string& name) {
  rapidxml::xml_document<char>* document = m_node->document();
  char* elementName = document->allocate_string(name.data(), name.size());
  rapidxml::xml_node<char>* element =
      document->allocate_node(rapidxml::node_element, elementName, nullptr, name.size());
  m_node->append_node(element);
  return element;
}

// Only the value is copied into the document. The attribute name pointer is stored as given, so it
// must outlive the document; every caller here passes a literal.
void SessionStorageImpl::appendAttribute(rapidxml::xml_node<char>* element, const char* name,
                                         const std::string& value) {
  rapidxml::xml_document<char>* document = m_node->document();
  char* text = document->allocate_string(value.data(), value.size());
  element->append_attribute(document->allocate_attribute(name, text, 0, value.size()));
}

// While loading, a missing group is logged and null is returned, so callers must check the result.
// Children are created with saveEnabled true whatever this storage's own flag is.
SessionStorage* SessionStorageImpl::openChild(const std::string& name, const std::string& type) {
  // An existing group is reused also when writing, so writing one key twice adds to one element.
  if (rapidxml::xml_node<char>* element = findChildElement(name)) {
    return new SessionStorageImpl(this, element, m_loading, true);
  }
  if (m_loading) {
    logMissingData(__func__, name);
    return nullptr;
  }
  rapidxml::xml_node<char>* element = appendElement(name);
  appendAttribute(element, "type", type);
  // The new element carries the key as its element name and has no "name" attribute, so name and
  // type are passed in directly instead of being read back.
  return new SessionStorageImpl(this, element, m_loading, true, name, type);
}

// openChild allocates children with new. Clearing the caller's pointer makes a second closeChild a
// delete of null.
void SessionStorageImpl::closeChild(SessionStorage*& child) {
  delete child;
  child = nullptr;
}

// Writing always appends, even when the key already exists. On load, only a missing entry takes
// defaultValue. A broken entry or a type mismatch is logged and leaves value as the caller passed
// it: reading a key stored as "int" with type "float" changes nothing.
void SessionStorageImpl::serializeTypedString(const std::string& name, const std::string& type, std::string& value,
                                              const std::string& defaultValue) {
  if (!m_loading) {
    rapidxml::xml_node<char>* element = appendElement(name);
    appendAttribute(element, "type", type);
    appendAttribute(element, "value", value);
    return;
  }
  rapidxml::xml_node<char>* element = findChildElement(name);
  if (!element) {
    logMissingData(__func__, name);
    value = defaultValue;
    return;
  }
  if (!element->first_attribute("type")) {
    ALGOTEST_LOG_ERROR("Broken entry \"%s\".", name.c_str());
    return;
  }
  if (attributeText(element, "type") != type) {
    ALGOTEST_LOG_ERROR("Different types of needed values for \"%s\".", name.c_str());
    return;
  }
  if (!element->first_attribute("value")) {
    ALGOTEST_LOG_ERROR("Broken entry \"%s\".", name.c_str());
    return;
  }
  value = attributeText(element, "value");
}

bool SessionStorageImpl::findBinaryText(const std::string& name, const char*& text, unsigned long& size) const {
  // Fixed to the public entry point's name, so log lines name the method the caller used.
  const char* function = "serializeBinary";
  rapidxml::xml_node<char>* element = findChildElement(name);
  if (!element) {
    logMissingData(function, name);
    return false;
  }
  if (!element->first_attribute("size")) {
    algotest::logError(__FILE__, __LINE__, function, "Broken entry \"%s\".", name.c_str());
    return false;
  }
  const std::string sizeText = attributeText(element, "size");
  if (!parseByteCount(sizeText, size)) {
    algotest::logError(__FILE__, __LINE__, function, "Broken entry \"%s\": size \"%s\" is not a byte count.",
                       name.c_str(), sizeText.c_str());
    return false;
  }
  const rapidxml::xml_node<char>* data = element->first_node();
  // With no data node the length is 0, so only a stated size of 0 can pass the check below.
  const unsigned long textLength = data ? data->value_size() : 0;
  // Every byte takes more than one character, so a size above the text length cannot be right
  // (and the character count below cannot overflow).
  const unsigned long neededLength = size <= textLength ? (size + 2) / 3 * 4 : 0;
  // With 8 characters: size 5 needs (5+2)/3*4 = 8 characters and is accepted. Size 7 needs 12 and
  // is refused by the second test. Size 10 is refused by the first test.
  if (size > textLength || neededLength > textLength) {
    algotest::logError(__FILE__, __LINE__, function,
                       "Broken entry \"%s\": %lu bytes stated, the entry holds %lu Base64 characters.",
                       name.c_str(), size, textLength);
    return false;
  }
  // An empty entry uses a literal empty string, so the decoder always gets a valid pointer, here
  // with length 0.
  text = data ? data->value() : "";
  // Only the padded length for the stated size is passed, so characters past it are never looked
  // at.
  const long decodedLength = base64_decoded_length(text, neededLength);
  if (decodedLength < 0) {
    algotest::logError(__FILE__, __LINE__, function, "Broken entry \"%s\": malformed Base64 text.", name.c_str());
    return false;
  }
  // The stated size and the decoded length must agree exactly, so later decodes into a buffer of
  // size bytes are bounded by a checked count.
  if (static_cast<unsigned long>(decodedLength) != size) {
    algotest::logError(__FILE__, __LINE__, function,
                       "Broken entry \"%s\": the Base64 text holds %ld bytes, size says %lu.", name.c_str(),
                       decodedLength, size);
    return false;
  }
  return true;
}

void SessionStorageImpl::serializeBinary(const std::string& name, void*& data, unsigned long& size) {
  if (!m_loading) {
    rapidxml::xml_node<char>* element = appendElement(name);
    appendAttribute(element, "type", "bin");
    // 24 bytes hold any 64-bit signed decimal (at most 20 characters with sign) plus the
    // terminator.
    char sizeText[24];
    std::snprintf(sizeText, sizeof sizeText, "%ld", static_cast<long>(size));
    appendAttribute(element, "size", sizeText);
    rapidxml::xml_document<char>* document = m_node->document();
    // Four characters per started group of three bytes: 5 bytes give 8 characters, 0 bytes give 0.
    const unsigned long textLength = (size + 2) / 3 * 4;
    // One extra byte for the terminator set below. The CDATA node is given textLength explicitly,
    // so the terminator is not part of its value.
    char* text = document->allocate_string(nullptr, textLength + 1);
    base64_encode(static_cast<const unsigned char*>(data), size, text, textLength);
    text[textLength] = '\0';
    element->append_node(document->allocate_node(rapidxml::node_cdata, nullptr, text, 0, textLength));
    return;
  }
  const char* text = nullptr;
  unsigned long storedSize = 0;
  // On a broken or missing entry, data and size keep the caller's values.
  if (!findBinaryText(name, text, storedSize)) return;
  const unsigned long textLength = (storedSize + 2) / 3 * 4;
  // The caller's buffer is reused when it holds the stored bytes; size then becomes the count the
  // decoder reports.
  if (data && size >= storedSize) {
    size = base64_decode(text, textLength, static_cast<unsigned char*>(data), size);
    return;
  }
  unsigned long decodedLength = 0;
  unsigned char* decoded = base64_decode(text, textLength, &decodedLength);
  // The caller's buffer is released and replaced only after decoding succeeded, so on failure data
  // and size are left as they were. That buffer must be one that free can release.
  if (!decoded) {
    ALGOTEST_LOG_ERROR("Out of memory reading %lu bytes of \"%s\".", storedSize, name.c_str());
    return;
  }
  std::free(data);
  data = decoded;
  size = decodedLength;
}

void SessionStorageImpl::serializeBinary(const std::string& name, void* const& data, unsigned long size) {
  if (!m_loading) {
    // The write path needs a modifiable pointer for the other overload. The local copy keeps the
    // caller's const pointer untouched, and size, passed by value, returns nothing.
    void* bytes = data;
    serializeBinary(name, bytes, size);
    return;
  }
  // Decoded straight into the caller's buffer, which is neither freed nor replaced nor overrun.
  const char* text = nullptr;
  unsigned long storedSize = 0;
  if (!findBinaryText(name, text, storedSize)) return;
  // A stored entry of 10 bytes is refused for an 8-byte buffer; one of 6 bytes is decoded into the
  // first 6 bytes of it.
  if (storedSize > size) {
    ALGOTEST_LOG_ERROR("Binary \"%s\" of %lu bytes does not fit its buffer of %lu bytes.", name.c_str(), storedSize,
                       size);
    return;
  }
  base64_decode(text, (storedSize + 2) / 3 * 4, static_cast<unsigned char*>(data), size);
}

void SessionStorageImpl::serializeObjectInternal(const std::string& name, SessionObject* object,
                                                 rapidxml::xml_node<char>* node, bool shared) {
  // On load this only reads content through a temporary child storage over the given element, with
  // no registration; a null object or node does nothing.
  if (!object) return;
  if (m_loading) {
    if (!node) return;
    SessionStorageImpl content(this, node, m_loading, true, name, object->typeName());
    object->serialize(&content);
    return;
  }
  // Every write appends a reference element, even for an object already written in this save.
  rapidxml::xml_node<char>* element = appendElement(shared ? KRefObjectElement : KObjectElement);
  appendAttribute(element, "name", name);
  appendAttribute(element, "type", object->typeName());
  char id[32];
  // The object's address is written as the id that parseObjectId reads back; "%p" of a 64-bit
  // pointer is well under 32 characters.
  std::snprintf(id, sizeof id, "%p", static_cast<void*>(object));
  appendAttribute(element, "id", id);
  // The registry is keyed by getSessionObject(), while the id written above is the address passed
  // in.
  SessionObject* identity = object->getSessionObject();
  // Written earlier in this save: the element above, without content, refers to it.
  if (registry().findObject(identity)) return;
  // The content goes inside the element that holds the id, so a reader finds both together.
  SessionStorageImpl content(this, element, m_loading, true, name, object->typeName());
  object->serialize(&content);
  // Registration follows the content, so only a completed write turns later occurrences into
  // content-less references.
  registerObject(identity, identity);
}

void SessionStorageImpl::serializeObject(const std::string& name, SessionObject* object, bool force) {
  if (!m_loading) {
    serializeObjectInternal(name, object, nullptr, false);
    return;
  }
  const char* function = "serializeObject";
  void* id = nullptr;
  // Looks only among "object" elements, so a ref_object entry of the same name is not found here.
  rapidxml::xml_node<char>* element = findStoredObject(name, KObjectElement, function, id);
  if (!element) return;
  // An id still being read means this element is nested inside its own object's content. Refusing
  // it stops endless recursion.
  if (registry().isBeingRead(id)) {
    logStillBeingRead(function, name, id);
    return;
  }
  if (registry().findObject(id)) {
    // Without force, an already-read object is left as it is. With force, it is read again into
    // the caller's object, but only from an element that has content; a back-reference element has
    // none.
    if (!force) {
      ALGOTEST_LOG_ERROR("Warning: found already loaded object \"%s\" while deserialize in serializeObject.",
                         name.c_str());
      return;
    }
    if (!element->first_node()) {
      ALGOTEST_LOG_ERROR(
          "Warning: trying to force deserialize already loaded object \"%s\" from empty data node in "
          "serializeObject.",
          name.c_str());
      return;
    }
    readContent(name, object, element, id);
    return;
  }
  // A member held by value, or the caller's own object: no pointer member may own it as well.
  registry().takeOwnership(id);
  readContent(name, object, element, id);
  // Registered under the stored id, so later elements naming the same id resolve to this object.
  if (object) registerObject(id, object->getSessionObject());
}

void SessionStorageImpl::readContent(const std::string& name, SessionObject* object, rapidxml::xml_node<char>* element,
                                     void* id) {
  // The id is marked for exactly the duration of the read, so any nested element naming it is
  // refused by the isBeingRead checks above.
  registry().beginReading(id);
  serializeObjectInternal(name, object, element, false);
  registry().endReading(id);
}

void SessionStorageImpl::serializeObject(const std::string& name, SessionObject& object, bool force) {
  serializeObject(name, &object, force);
}

// The creator is unused here: the object already exists, so nothing needs to be made.
void SessionStorageImpl::serializeCompound(const std::string& name, SessionObject& object, basic_creator&,
                                           bool force) {
  serializeObject(name, object, force);
}

// force is ignored in this overload.
void SessionStorageImpl::serializeCompound(const std::string& name, SessionObject* object, basic_creator& creator,
                                           bool) {
  if (!m_loading) {
    serializeObjectInternal(name, object, nullptr, false);
    return;
  }
  const char* function = "serializeCompound";
  void* id = nullptr;
  rapidxml::xml_node<char>* element = findStoredObject(name, KObjectElement, function, id);
  if (!element) return;
  if (registry().isBeingRead(id)) {
    logStillBeingRead(function, name, id);
    return;
  }
  bool created = false;
  if (!object) {
    // An empty member whose id is already registered gets that object instead of a new one, and no
    // content is read again. An owning member goes ahead when takeOwnership succeeds or the
    // creator accepts sharing. A borrowing member is recorded with its emptier.
    if (SessionObject* registered = registry().findObject(id)) {
      // Its content was read from another element, for a member that borrows it or for its owner.
      if (creator.ownsObject() && !registry().takeOwnership(id) && !creator.mayShare(registered)) {
        logSecondHolder(function, name, id);
        return;
      }
      if (!creator.assign(registered)) {
        ALGOTEST_LOG_ERROR("Object \"%s\" of type \"%s\" does not fit its member.", name.c_str(),
                           registered->typeName().c_str());
      } else if (!creator.ownsObject()) {
        registry().addBorrower(id, creator.emptier());
      }
      return;
    }
    std::string type;
    if (!readObjectType(element, name, function, type)) return;
    // The new object is created with the stored id. If it does not fit, forgetCreatedObject is
    // called while the pointer is still valid, and only then is the object deleted.
    object = registry().createSessionObjectByName(type.c_str(), id);
    if (!object) return;
    if (!creator.assign(object)) {
      ALGOTEST_LOG_ERROR("Object \"%s\" of type \"%s\" does not fit its member.", name.c_str(), type.c_str());
      registry().forgetCreatedObject(id);
      delete object;
      return;
    }
    created = true;
  }
  // A borrowing member leaves the object to the owner that a later element names; a preset member
  // borrows what it already held.
  if (creator.ownsObject())
    registry().takeOwnership(id);
  else if (created)
    registry().awaitOwner(id, object, creator.emptier());
  readContent(name, object, element, id);
  // Registered only after its content is read; in between, isBeingRead guards the id.
  registerObject(id, object);
}

// force is ignored here. Paths: a preset reference is read in place, a registered id is shared,
// and otherwise a new object is created.
void SessionStorageImpl::serializeRefObject(const std::string& name, ref_ptr<SessionObject>& ref,
                                            basic_creator& creator, bool) {
  SessionObject* object = ref.get();
  if (!m_loading) {
    serializeObjectInternal(name, object, nullptr, true);
    return;
  }
  const char* function = "serializeRefObject";
  void* id = nullptr;
  rapidxml::xml_node<char>* element = findStoredObject(name, KRefObjectElement, function, id);
  if (!element) return;
  if (registry().isBeingRead(id)) {
    logStillBeingRead(function, name, id);
    return;
  }
  if (object) {
    // A reference already holding an object is filled in place; it is not passed to
    // registerRefObject.
    registry().takeSharedHolding(id);
    readContent(name, object, element, id);
    registerObject(id, object);
    return;
  }
  if (SessionObject* found = registry().findObject(id)) {
    // A counted reference adopting an object that a plain member owns would delete it a second time.
    if (!registry().takeSharedHolding(id)) {
      logSecondHolder(function, name, id);
      return;
    }
    if (!creator.assign(found)) {
      ALGOTEST_LOG_ERROR("Object \"%s\" of type \"%s\" does not fit its member.", name.c_str(),
                         found->typeName().c_str());
      return;
    }
    // Reuses the counted reference already registered for this object when there is one; only
    // otherwise is a new one made and registered.
    ref_ptr<SessionObject> shared = registry().findRefObject(found);
    if (!shared) {
      shared = ref_ptr<SessionObject>(found);
      registerRefObject(shared);
    }
    ref = shared;
    return;
  }
  std::string type;
  if (!readObjectType(element, name, function, type)) return;
  object = registry().createSessionObjectByName(type.c_str(), id);
  if (!object) return;
  if (!creator.assign(object)) {
    ALGOTEST_LOG_ERROR("Object \"%s\" of type \"%s\" does not fit its member.", name.c_str(), type.c_str());
    registry().forgetCreatedObject(id);
    delete object;
    return;
  }
  // The counted reference is built and registered before its content is read; the id-to-object
  // registration comes after, as in the other readers.
  registry().takeSharedHolding(id);
  ref = ref_ptr<SessionObject>(object);
  registerRefObject(ref);
  readContent(name, object, element, id);
  registerObject(id, object);
}

// Unlike registry(), this forwards to m_parent without checking it, so a root storage must
// override both.
void SessionStorageImpl::registerObject(void* id, SessionObject* object) { m_parent->registerObject(id, object); }

void SessionStorageImpl::registerRefObject(ref_ptr<SessionObject>& object) { m_parent->registerRefObject(object); }

// Lists names of "object" elements only; ref_object elements and plain entries are left out, and
// an element without a name gives an empty string.
std::vector<std::string> SessionStorageImpl::getObjectEntryNames() const {
  std::vector<std::string> names;
  for (rapidxml::xml_node<char>* element = m_node->first_node(KObjectElement); element;
       element = element->next_sibling(KObjectElement)) {
    names.push_back(attributeText(element, "name"));
  }
  return names;
}
