// The display text of an engine message prepared for later localisation.
#pragma once

#include <string>

class PreLocalizedString;

// Localises the message's marked arguments in place, through the main bundle's strings tables (a
// key the tables lack stays as it is), and marks them localised, so that a second call localises
// nothing again. Then fills the format: "%s" takes the next argument's text (up to a zero byte), a
// "%" before any other byte is dropped and the walk goes on at that byte ("%d" gives "d", "%%s"
// takes an argument), and a "%" that ends the format stays. A "%s" beyond the arguments is
// copied as written and logged. The text is composed per call, so any thread may call.
std::string stringWithLocalizedData(PreLocalizedString& message);
