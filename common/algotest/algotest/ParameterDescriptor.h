// The base of every tunable parameter: name, description, drawing colour and edit behaviour.
#pragma once

#include <cstdint>
#include <string>

#include "algotest/algotest/ParameterImageController.h"
#include "algotest/algotest/ParameterLinearController.h"

namespace sysutils {
class DatObject;
}

namespace algotest {

// Describes one member variable of a parameter set: prints and parses it, keeps it in a value
// tree, explains it in a help line, and gives it the slider and image-editing interfaces. The
// bodies here are those of a value that is neither numeric nor an image value; the typed
// descriptors override what applies to them.
class ParameterDescriptor : public ParameterImageController, public ParameterLinearController {
 public:
  explicit ParameterDescriptor(std::string typeName) : m_type_name(std::move(typeName)) {}
  ParameterDescriptor(const ParameterDescriptor&) = delete;
  ParameterDescriptor& operator=(const ParameterDescriptor&) = delete;

  void clear() override {}
  std::string getNextClickHelpText() const override { return std::string(); }
  void move(const vect2<int>&, EParameterEditMode) override {}
  void displace(int, int) override {}
  void click(const vect2<int>&, EParameterEditMode) override {}
  void stop_adding_more() override {}
  bool rollback() override { return false; }
  void draw() override {}
  bool isFinished() const override { return true; }
  bool isImageParameter() const override { return false; }
  bool supportsEditMode(EParameterEditMode) const override { return false; }

  // Parses the text form; false (value unchanged) when the text is malformed.
  virtual bool fromString(const std::string& text) = 0;
  virtual std::string toString() const = 0;
  // Missing nodes and values give the defaults; never fails.
  virtual void readFromDatobject(const sysutils::DatObject& node) = 0;
  virtual void saveToDatobject(sysutils::DatObject& node) const = 0;
  virtual void setDefault() = 0;
  // Image values are ready once finished; all others always are.
  virtual bool isReady() const { return isImageParameter() ? isFinished() : true; }
  virtual std::string getHelpText() const = 0;
  virtual void setOffset(const vect2<int>&) {}
  // The colour, 0xAABBGGRR, for drawing the value; returns this descriptor for chaining.
  virtual ParameterDescriptor* setColor(unsigned int color);
  virtual void setEditBehaviour(EParameterEditBehaviour behaviour) { m_edit_behaviour = behaviour; }
  // Takes over what a copied parameter set's descriptor held besides its member's value: colour,
  // user flag, edit behaviour and, in the image descriptors, the editing state. The source's own
  // member is never read (it may belong to a set that no longer exists).
  virtual void copyStateFrom(const ParameterDescriptor& source);

  // Slider operations of a parameter that is no slider: stop the process.
  std::string getValueText() const override;
  void setLinearValue(float position) override;
  float getLinearValue() const override;
  void setLinearAux(const vect4<float>& value) override;
  vect4<float> getLinearAux() const override;
  bool hasLinearRange() const override { return false; }

  void setNameAndDesc(const std::string& name, const std::string& description);
  const std::string& getName() const { return m_name; }
  const std::string& getDescription() const { return m_description; }
  // "int", "bool", "float", "ImagePoint", "ImagePath", "ImageSelection"; empty for a debug output.
  const std::string& getTypeName() const { return m_type_name; }
  // A mark that a parameter set may put on one of its descriptors for its own purposes.
  void setUserFlag(bool flag) { m_user_flag = flag; }
  bool getUserFlag() const { return m_user_flag; }

 protected:
  std::string m_name;
  std::string m_description;
  std::string m_type_name;
  uint32_t m_color = 0xFFFFFFFF;  // opaque white
  bool m_user_flag = false;
  EParameterEditBehaviour m_edit_behaviour = KParameterEditDefault;
};

}  // namespace algotest
