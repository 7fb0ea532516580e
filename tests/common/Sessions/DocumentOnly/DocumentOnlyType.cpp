// A session class reached only through its registration function and the type name in a document.
#include "DocumentOnly/DocumentOnlyTypes.h"

#include "Sessions/SerializeFactory.h"
#include "Sessions/SerializeValue.h"

namespace {

// Holds one number, so that a test can see its content read and written again.
class DocumentOnlyType : public SessionObject {
 public:
  static const std::string& staticTypeName() {
    static const std::string name = "DocumentOnlyType";
    return name;
  }
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override { serializeValue(storage, "value", m_value); }

 private:
  int m_value = 0;
};

}  // namespace

void registerDocumentOnlyTypes() {
  static TSerializeObjectFactory<DocumentOnlyType> factory;
  getSerializeFactory()->addFactory(&factory);
}
