// Reading helpers shared by the text forms of the image parameters.
#pragma once

#include <istream>
#include <string>

namespace algotest {
namespace parameter_text {

// Writes "Reading <name> from [<text>]" to standard output, as every image parameter's parser does.
void printReadingLine(const std::string& name, const std::string& text);

// Reads the next non-blank character; false at the end of the text.
bool readToken(std::istream& stream, char& token);
// Reads the rest of a pair after its "(": x "," y ")", blanks allowed before each token; false at
// the first token that does not match.
bool readPairAfterOpening(std::istream& stream, int& x, int& y);
// Reads a whole pair "(" x "," y ")".
bool readPair(std::istream& stream, int& x, int& y);

}  // namespace parameter_text
}  // namespace algotest
