// Storyboards: key frames read from the SVG and the SVG written out for each moment.
#include "tools/make_video/Storyboard.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <rapidxml/rapidxml.hpp>
#include <sstream>
#include <tuple>
#include <vector>

// One animated attribute of one element: its values (one or two numbers) at key times.
struct StoryboardTrack {
  // Points into the Document's xml tree, which owns it; this element gets the attribute rewritten
  // at every frame.
  rapidxml::xml_node<>* node;
  const char* attribute;  // the SVG attribute written: "opacity", "transform", "stroke-dashoffset"
  // Key times in seconds, never decreasing, one per entry of values; parseKeys pushes both
  // together, so their lengths always match and a loaded track is never empty.
  std::vector<double> times;
  std::vector<std::vector<double>> values;
};

namespace {

using Track = StoryboardTrack;

// Smoothstep: 0 gives 0, 0.25 gives 0.15625, 0.5 gives 0.5, 1 gives 1, with zero slope at both
// ends.
double eased(double t) { return t * t * (3 - 2 * t); }

// Holds the first value up to the first key, then blends from the key before the first later key.
// With keys 0:300,400 1.5:210,170 at time 0.75 the fraction is 0.5, eased still 0.5, giving
// 255,285.
std::vector<double> valueAt(const Track& track, double time) {
  if (time <= track.times.front()) return track.values.front();
  for (size_t i = 1; i < track.times.size(); ++i) {
    // Keys at or before time are passed over, so two keys with the same time make a jump: from
    // that moment the later key's value holds.
    if (time >= track.times[i]) continue;
    const double span = track.times[i] - track.times[i - 1];
    const double f = span > 0 ? eased((time - track.times[i - 1]) / span) : 1;
    std::vector<double> value(track.values[i].size());
    for (size_t k = 0; k < value.size(); ++k)
      value[k] = track.values[i - 1][k] + (track.values[i][k] - track.values[i - 1][k]) * f;
    return value;
  }
  return track.values.back();
}

// "0:300,400 1.5:210,170": false when a key is malformed or the times go backwards.
bool parseKeys(const std::string& text, size_t components, Track& track) {
  std::istringstream keys(text);
  std::string key;
  while (keys >> key) {
    double time = 0;
    double a = 0, b = 0;
    char extra = 0;
    // The trailing %c catches anything after the last number: for one component "1:0.5" reads 2
    // fields, but "1:0.5,4" reads 3 and is refused; for two, "0:300,400" reads 3.
    const int read = components == 1 ? std::sscanf(key.c_str(), "%lf:%lf%c", &time, &a, &extra)
                                     : std::sscanf(key.c_str(), "%lf:%lf,%lf%c", &time, &a, &b, &extra);
    if (read != int(components) + 1 || (!track.times.empty() && time < track.times.back())) return false;
    track.times.push_back(time);
    track.values.push_back(components == 1 ? std::vector<double>{a} : std::vector<double>{a, b});
  }
  return !track.times.empty();
}

std::string formatted(const char* attribute, const std::vector<double>& value) {
  char text[96];
  // A translate pair goes out with 3 decimals, e.g. {255,285} as translate(255.000,285.000);
  // opacity and dash offset write value[0] with 4.
  if (std::string(attribute) == "transform") std::snprintf(text, sizeof text, "translate(%.3f,%.3f)", value[0], value[1]);
  else std::snprintf(text, sizeof text, "%.4f", value[0]);
  return text;
}

void appendText(std::string& out, const char* text, size_t size) { out.append(text, size); }

// Writes the tree back as XML; values are kept as the file had them (no entities translated).
void print(std::string& out, const rapidxml::xml_node<>* node) {
  // Only text, CDATA and element nodes are written; attribute values go back between double quotes
  // as stored.
  switch (node->type()) {
    case rapidxml::node_data:
      appendText(out, node->value(), node->value_size());
      return;
    case rapidxml::node_cdata:
      out += "<![CDATA[";
      appendText(out, node->value(), node->value_size());
      out += "]]>";
      return;
    case rapidxml::node_element:
      break;
    default:
      return;  // declarations, comments and doctypes are not needed to draw
  }
  out += '<';
  appendText(out, node->name(), node->name_size());
  for (const rapidxml::xml_attribute<>* a = node->first_attribute(); a; a = a->next_attribute()) {
    out += ' ';
    appendText(out, a->name(), a->name_size());
    out += "=\"";
    appendText(out, a->value(), a->value_size());
    out += '"';
  }
  if (!node->first_node()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const rapidxml::xml_node<>* child = node->first_node(); child; child = child->next_sibling()) print(out, child);
  out += "</";
  appendText(out, node->name(), node->name_size());
  out += '>';
}

}  // namespace

// text holds the file's bytes plus a NUL, parsed in place, so names and values in xml point into
// text and tracks point into xml; members are destroyed tracks first, then xml, then text.
struct Storyboard::Document {
  std::vector<char> text;
  rapidxml::xml_document<> xml;
  std::vector<Track> tracks;
};

Storyboard::Storyboard(std::unique_ptr<Document> document) : m_document(std::move(document)) {}
Storyboard::~Storyboard() = default;

std::unique_ptr<Storyboard> Storyboard::load(const std::string& path) {
  auto document = std::make_unique<Document>();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "make_video: cannot read %s\n", path.c_str());
    return nullptr;
  }
  document->text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  document->text.push_back('\0');
  try {
    // Entities such as &amp; stay as written, so print can write the values back unchanged.
    document->xml.parse<rapidxml::parse_no_entity_translation>(document->text.data());
  } catch (const rapidxml::parse_error& error) {
    std::fprintf(stderr, "make_video: %s is not XML: %s\n", path.c_str(), error.what());
    return nullptr;
  }
  // With no root svg element every number below is 0, so the size check refuses the file before
  // the traversal uses svg.
  rapidxml::xml_node<>* svg = document->xml.first_node("svg");
  auto number = [&](const char* name) {
    const rapidxml::xml_attribute<>* a = svg ? svg->first_attribute(name) : nullptr;
    return a ? std::atof(a->value()) : 0.0;
  };
  const int width = int(number("width"));
  const int height = int(number("height"));
  const int fps = int(number("story:fps"));
  const double duration = number("story:duration");
  // The screens show these videos at most 640 points wide, at 15 to 24 frames a second.
  if (width <= 0 || width > 640 || height <= 0 || width % 2 || height % 2 || fps < 15 || fps > 24 || duration <= 0) {
    std::fprintf(stderr,
                 "make_video: %s needs an even width of at most 640 and an even height, story:fps from 15 to 24 "
                 "and story:duration on its svg\n",
                 path.c_str());
    return nullptr;
  }

  // Every element's story: attributes become tracks, depth first.
  std::vector<rapidxml::xml_node<>*> pending{svg};
  // A stack: children are pushed in order and popped last first, and the root svg itself is read
  // too.
  while (!pending.empty()) {
    rapidxml::xml_node<>* node = pending.back();
    pending.pop_back();
    for (rapidxml::xml_node<>* child = node->first_node(); child; child = child->next_sibling())
      if (child->type() == rapidxml::node_element) pending.push_back(child);
    for (const auto& [key, attribute, components] :
         {std::tuple{"story:opacity", "opacity", 1u}, std::tuple{"story:translate", "transform", 2u},
          std::tuple{"story:dashoffset", "stroke-dashoffset", 1u}}) {
      const rapidxml::xml_attribute<>* keys = node->first_attribute(key);
      if (!keys) continue;
      Track track{node, attribute, {}, {}};
      // An element that already sets the attribute is refused, because svgAtFrame updates the
      // first attribute of that name and would find the element's own.
      if (node->first_attribute(attribute) || !parseKeys(keys->value(), components, track)) {
        std::fprintf(stderr, "make_video: %s: <%s %s=\"%s\"> is malformed or sets %s itself\n", path.c_str(),
                     node->name(), key, keys->value(), attribute);
        return nullptr;
      }
      document->tracks.push_back(std::move(track));
    }
  }
  // The story: attributes stay (the namespace makes them harmless); the animated ones are added.
  for (Track& track : document->tracks)
    track.node->append_attribute(document->xml.allocate_attribute(track.attribute, ""));

  auto storyboard = std::unique_ptr<Storyboard>(new Storyboard(std::move(document)));
  storyboard->m_width = width;
  storyboard->m_height = height;
  storyboard->m_fps = fps;
  // Rounded: 4 seconds at 20 fps gives 80 frames, 0 to 79, the last at 3.95 s; a duration under
  // half a frame gives 0 frames.
  storyboard->m_frameCount = int(std::lround(duration * fps));
  return storyboard;
}

// Overwrites every track's attribute in the shared tree, then prints it; each new string comes
// from the document's pool and stays there until the Storyboard is destroyed.
std::string Storyboard::svgAtFrame(int frame) {
  const double time = double(frame) / m_fps;
  for (Track& track : m_document->tracks) {
    const std::string value = formatted(track.attribute, valueAt(track, time));
    rapidxml::xml_attribute<>* attribute = track.node->first_attribute(track.attribute);
    attribute->value(m_document->xml.allocate_string(value.c_str()));
  }
  std::string out;
  print(out, m_document->xml.first_node("svg"));
  return out;
}
