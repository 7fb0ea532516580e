// Reading the photo service's XML answers into dictionaries.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/PropertyList.h"
#include "platform/SecretValues.h"

// Codes of failures that are not the service's own (the service's codes are positive).
inline constexpr int KFlickrApiHttpFailureCode = -1;       // no answer, or one whose status is not 2xx
inline constexpr int KFlickrApiUnreadableAnswerCode = -2;  // an answer that is not the service's XML
inline constexpr int KFlickrApiMissingKeysCode = -3;       // no key or shared secret: nothing was sent

// Why a call failed: the service's code and message ("108", "Invalid frob"; a short reason with
// its secrets masked by their names and by the values the call sent), or one of the codes above
// with a description.
struct FlickrApiError {
  int code = 0;
  std::string message;

  // For the log and people: "108: Invalid frob".
  std::string description() const;
};

// An element as a dictionary: its attributes and child elements under their names (a name that
// repeats gives an array of them, in order) and its text, when it has any besides white space,
// under "_text".
//
// The answer of a call is its "rsp" element: with "stat" "ok" the dictionary of that element, with
// "stat" "fail" the error its "err" element names; anything else is unreadable, and so is an answer
// nested deeper than 32 elements or with more than 4096 tags, whatever its size: the work of
// reading an answer stays in proportion to its length, and small. A failure's message may quote the
// call: the values it sent (its key, signature, token) are masked wherever the message holds them.
std::variant<platform::PropertyList, FlickrApiError> flickrApiResponse(std::string_view body,
                                                                       const platform::SecretValues& sent = {});
