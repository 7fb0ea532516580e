// Reading helpers shared by the text forms of the image parameters.
#include "algotest/algotest/ParameterTextReading.h"

#include <iostream>

namespace algotest {
namespace parameter_text {

void printReadingLine(const std::string& name, const std::string& text) {
  // std::endl flushes the line, so it appears before any later output of the parse.
  std::cout << "Reading " << name << " from [" << text << "]" << std::endl;
}

// operator>> into a char skips leading blanks because skipws is on by default.
bool readToken(std::istream& stream, char& token) {
  return static_cast<bool>(stream >> token);
}

// The && chain stops at the first mismatch, so x may already have been overwritten when the result
// is false. For example, "3 , 4)" gives x = 3 and y = 4.
bool readPairAfterOpening(std::istream& stream, int& x, int& y) {
  char token = 0;
  return (stream >> x) && readToken(stream, token) && token == ',' && (stream >> y) && readToken(stream, token) &&
         token == ')';
}

bool readPair(std::istream& stream, int& x, int& y) {
  char token = 0;
  // "( 3 ,4 )" is accepted; "3,4)" fails at the first token.
  return readToken(stream, token) && token == '(' && readPairAfterOpening(stream, x, y);
}

}  // namespace parameter_text
}  // namespace algotest
